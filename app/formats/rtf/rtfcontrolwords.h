#pragma once
// The one table of the RTF control words the reader knows: each word's handler (a member of
// TRtfReader), its default parameter and a fixed argument (the alignment of \qc, the character
// of \emdash, the destination of \fonttbl...). Adding a word is one line of the table.

#include <string_view>

class TRtfReader;

// `param` is the word's parameter, or the default when it has none.
using TControlHandler = void (TRtfReader::*)(int param, bool hasParam, int arg);

struct TControlWord {
    TControlHandler Handler;
    int Default = 0;
    int Arg = 0;
};

// The entry of `word`, or nullptr when the reader does not know it.
const TControlWord* FindControlWord(std::string_view word);
