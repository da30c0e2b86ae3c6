#pragma once
// Parsers over plain text that belongs to the caller and is edited in place.

#include "spell/parsers/parser.h"

#include <cstddef>
#include <string>

// Walks a string variable. Positions are 1-based.
//
// Under HoldEdits a replacement at or behind the ones before it is held back: the string must
// be whole after each edit otherwise, and every edit that changes a word's length would shift
// the whole rest of it. The held replacements are made in one pass by ApplyHeldEdits, at the
// end of the text, before any other operation and when the parser goes.
class TStringParser : public TParser {
public:
    explicit TStringParser(std::string& text);
    ~TStringParser() override;

    void GetNextWord(std::string& word) override;
    std::string_view NextWordView() override;
    void ReplaceWord(const std::string& text) override;
    void MoveToWordStart() override;
    std::string WordBefore() override;
    bool DeleteSpace() override;
    void InsertSpace() override;
    void ApplyHeldEdits() override;

    std::string& TextRef;

private:
    // Holds the replacement of the current word back when it lies at or behind the held ones;
    // false when it must be made at once.
    bool HoldReplacement(const std::string& text);
    // Held characters less the characters they stand for: how far a position in the text as it
    // will be lies behind the same character in TextRef.
    std::ptrdiff_t HeldShift() const {
        return static_cast<std::ptrdiff_t>(FHeld.size()) -
               static_cast<std::ptrdiff_t>(FHeldEnd - FHeldFrom);
    }
    // The word search over TextRef with the held replacements in place.
    std::string_view FindNextWordHeld();

    // While FHolding, the text is TextRef[0, FHeldFrom) + FHeld + TextRef[FHeldEnd, end).
    bool FHolding = false;
    std::size_t FHeldFrom = 0;
    std::size_t FHeldEnd = 0;
    std::string FHeld;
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
    std::string WordBefore() override;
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
