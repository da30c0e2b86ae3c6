#pragma once
// Text files as the spell checker reads them: Windows-1252 bytes, one per character, with the
// line starts needed to report where a word stands.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 text (a leading byte-order mark dropped) becomes Windows-1252, one byte per character;
// characters the code page lacks become a byte that is never part of a word (0x7F). Text that
// is not valid UTF-8 is taken as Windows-1252 already.
std::string DecodeTextFile(std::string_view bytes);
// The same, in place (the text never grows).
void DecodeTextFileInPlace(std::string& bytes);

// Windows-1252 to UTF-8, for printing words: as a string, or added to the end of one.
std::string AnsiToUtf8(std::string_view text);
void AppendAnsiAsUtf8(std::string& out, std::string_view text);

// 1-based line and column of a 0-based character offset; CR LF, LF and CR end a line. Texts
// are shorter than 4 GiB (a longer one throws std::length_error).
class TLineIndex {
public:
    explicit TLineIndex(std::string_view text);
    void Locate(std::size_t offset, int& line, int& column) const;

private:
    std::vector<std::uint32_t> FStarts; // counted first, so the index is filled in one block
    mutable std::size_t FLast = 0; // the line Locate found last
};

// A text file read whole, decoded to Windows-1252 and, unless told otherwise, indexed by lines
// (a caller that reports no places saves the pass). Error is the errno of a read that failed
// (0 when the file was read); a file longer than MaxTextFileSize (or a stream that runs on past
// it) fails with EFBIG.
struct TTextFile {
    std::string Text;
    TLineIndex Lines{std::string_view()};
    int Error = 0;
};
// Character positions in a check run are ints, and the run's end lies at half their range:
// texts stay well below it, with room for automatic corrections to lengthen them.
constexpr std::size_t MaxTextFileSize = std::size_t{1} << 29;
TTextFile LoadTextFile(const std::string& path, bool indexLines = true);
