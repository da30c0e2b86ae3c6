#pragma once
// Parsers over plain text that belongs to the caller and is edited in place.

#include "spell/parsers/parser.h"

#include <cstddef>
#include <string>

// Walks a string variable. Positions are 1-based.
class TStringParser : public TParser {
public:
    explicit TStringParser(std::string& text);

    void GetNextWord(std::string& word) override;
    std::string_view NextWordView() override;
    void ReplaceWord(const std::string& text) override;
    void MoveToWordStart() override;
    bool DeleteSpace() override;
    void InsertSpace() override;

    std::string& TextRef;
};

// Walks a zero-terminated character buffer of the caller. Positions are 0-based indices.
// The buffer comes with its capacity in bytes (terminating zero included): the text never grows
// past it. A replacement that would not fit is not made; the word stays as it was and the run
// goes on behind it.
class TBufferParser : public TParser {
public:
    TBufferParser(char* buffer, std::size_t capacity);

    void GetNextWord(std::string& word) override;
    std::string_view NextWordView() override;
    void ReplaceWord(const std::string& text) override;
    void MoveToWordStart() override;
    bool DeleteSpace() override;
    void InsertSpace() override;

    char* Buffer;
    std::size_t Capacity;

    // True when the last ReplaceWord could not be made for want of room.
    bool ReplaceRefused = false;

private:
    // Characters before the terminating zero (the capacity when there is none).
    std::size_t TextLength() const;
};
