#pragma once
// The RTF tokenizer: a pull reader over the raw bytes that yields group starts and ends, control
// words with an optional signed parameter, control symbols, hex bytes (\'xx) and runs of text.
// Line ends outside control words are no text; a control word's delimiting space is consumed.

#include <string_view>

enum class TTokenKind { End, GroupStart, GroupEnd, Word, Symbol, Hex, Text };

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    std::string_view Word; // Word: the letters; Text: the bytes
    bool HasParam = false;
    int Param = 0;
    char Symbol = 0;        // Symbol: the character after the backslash
    unsigned char Byte = 0; // Hex: the byte value
};

class TRtfTokenizer {
public:
    TRtfTokenizer(const char* begin, const char* end) : FPos(begin), FEnd(end) {}

    TToken Next();

    // The binary data after \binN: at most what is left of the input.
    std::string_view TakeBytes(long long count);

private:
    void ReadControl(TToken& token);

    const char* FPos;
    const char* FEnd;
};
