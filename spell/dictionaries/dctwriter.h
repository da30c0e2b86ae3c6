#pragma once
// The dictionary compiler's core: turns a word list into the bytes of a .dct main dictionary
// (see dictionary.h for the layout). Used by tools/dctbuild, the tests and the fuzz targets.
//
// The words become a minimal letter graph: nodes with the same letter, word-end flag and
// children are stored once, and so are equal child lists. Nodes reached through a child list
// need 16-bit indices; when one graph would need more, the words are split into several
// sub-dictionaries, each as large as the limit allows. The same words always give the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TDctWordList {
    std::vector<std::string> Words; // Windows-1252 bytes, in input order (duplicates kept)
    std::size_t Skipped = 0;        // lines that hold no word the file can store
};

// Splits a word list (one word a line; LF, CR LF or CR) into Windows-1252 words. The text is
// taken as UTF-8 when it is valid UTF-8, else as Windows-1252. Blank lines are ignored; words
// with characters Windows-1252 cannot hold, control characters or more than 255 bytes are
// skipped and counted. Surrounding blanks are removed.
TDctWordList ReadDctWordList(std::string_view text);

// Converts UTF-8 text to Windows-1252; false when a character has no Windows-1252 form.
bool Utf8ToWindows1252(std::string_view utf8, std::string& out);
bool IsValidUtf8(std::string_view text);

struct TDctBuildInfo {
    std::size_t Words = 0;           // distinct words stored
    std::size_t SubDictionaries = 0; //
    std::size_t Nodes = 0;           // node entries over all sub-dictionaries
    std::size_t ChildListBytes = 0;  // child-list bytes over all sub-dictionaries
};

// Compiles distinct words (Windows-1252, 1 to 255 bytes, none holding a control character) into
// a .dct file's bytes. The title is cut or padded with blanks to 25 bytes. The letter set holds
// every byte used by the words, the most frequent first. Throws EWrenError for a word it cannot
// store or a list too large for the format.
// MaxListIndex is the highest node index a child list may name; only tests lower it, to make
// small lists split into several sub-dictionaries.
std::string BuildDctFile(std::vector<std::string> words, std::string_view title,
                         TDctBuildInfo* info = nullptr, std::uint32_t maxListIndex = 0xFFFF);
