#pragma once
// Parsers over plain text that belongs to the caller and is edited in place.

#include "spell/parsers/parser.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Walks a string variable. Positions are 1-based.
//
// Replacements that change a word's length on the way forward are held back and made in one
// pass, so that a run of them costs time linear in the text (each made at once would move the
// whole rest of the text). Meanwhile the words ahead are read from the string's unchanged tail.
// The string is whole again wherever the run hands control back: at a stop (ScrollToWord), at the
// end of the text, before any other edit, and when the parser is destroyed.
class TStringParser : public TParser {
public:
    explicit TStringParser(std::string& text);
    ~TStringParser() override;

    void GetNextWord(std::string& word) override;
    std::string_view NextWordView() override;
    void ScrollToWord() override;
    void ReplaceWord(const std::string& text) override;
    void MoveToWordStart() override;
    bool DeleteSpace() override;
    void InsertSpace() override;
    void GetSelectedText(std::string& s) override;
    std::unique_ptr<TUndo> Undo() override;

    // Makes the replacements held back; TextRef is the whole text afterwards.
    void ApplyReplacements();

    std::string& TextRef;

private:
    struct TEdit {
        std::size_t At;     // in TextRef as it stands
        std::size_t Length; // bytes of TextRef replaced
        std::string Text;
    };
    std::vector<TEdit> FEdits; // in text order
    int FShift = 0;            // positions behind the last held edit, less those in TextRef
    std::size_t FEditedTo = 0; // end of the last held edit in TextRef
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
