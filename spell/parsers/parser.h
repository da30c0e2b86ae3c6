#pragma once
// The parser base: walks a text word by word for one check run, tells the spell checker where the
// current word is, selects and replaces it, and keeps the undo history of the run.
//
// Text is Windows-1252 bytes, one byte per character. Positions are 1-based character positions in
// every parser except TBufferParser, where they are 0-based indices.

#include "platform/geometry.h"
#include "spell/parsers/wordchars.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TParser;

// The separators that end an address: CR, LF, tab, space, " ( ) [ ] { } , < > and the apostrophe.
bool IsAddressSeparator(unsigned char c);
// Space, tab, line and paragraph ends, the no-break space: what may stand between a word and
// its repetition.
inline bool IsSpaceBetweenWords(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0xA0;
}

// One stop of a check run: where the word was, what it was, what replaced it and the decision.
class TUndo {
public:
    TUndo(int column, int line, int position, int wordLength)
        : Column(column), Line(line), Position(position), WordLength(wordLength) {}
    // The record as the constructor makes it, for another word; the strings keep their storage.
    void Renew(int column, int line, int position, int wordLength) {
        Category = 0;
        Kind = -1;
        Column = column;
        Line = line;
        Position = position;
        WordLength = wordLength;
        FoundWord.clear();
        Replacement.clear();
    }

    std::uint8_t Category = 0; // class of the decision, from Kind when the record is reported
    int Kind = -1;             // the decision (undo kinds below); -1 until set
    int Column;
    int Line;
    int Position;
    int WordLength;
    std::string FoundWord;   // the word as it stood in the text
    std::string Replacement; // what replaced it; equals FoundWord while nothing did
};

// Undo kinds: the dialog's action codes for the decisions, plus three of the parser's own.
enum TUndoKind : int {
    ukNone = -1, // the word on display, a plain Change or Ignore
    ukChangeAll = 4,
    ukDeleteRepeated = 5, // a repeated word deleted
    ukIgnoreAll = 6,
    ukIgnoreRepeated = 7,
    ukAdd = 8,
    ukAutoCorrect = 9,
    ukAutomaticReplace = 12,        // an auto-correct pair applied by the check loop without a stop
    ukDeleteRepeatedAndSpace = 105, // a repeated word deleted with the space behind it
};

// The category of an undo kind: 4 -> 0; 5, 105 -> 2; 6 -> 3; 7 -> 4; 8 -> 5; 9 -> 6; others 1.
std::uint8_t UndoCategory(int kind);

// OnUndoRecorded / OnUndone: (Sender, Target, Category, Record).
using TUndoEvent =
    std::function<void(TParser* Sender, void* Target, std::uint8_t Category, TUndo* Record)>;

// The default word characters: a-z, apostrophe, A-Z, 1-9, 0, ampersand.
extern const char* const DefaultWordChars;

class TParser {
public:
    // Target is what the parser works on (a control, a buffer, a string); it is never owned. For
    // the control parsers it is the control as a TComponent*.
    explicit TParser(void* target);
    virtual ~TParser();
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // The operations, in the order of the parser interface.
    virtual void SetSkipHTML(bool flag);
    virtual void SetWordChars(const std::string& chars);
    virtual void NotifyUndo(TUndo* record, const TUndoEvent& event);
    // Start and end in the parser's own counting; the start moves back to the start of its word.
    virtual void SetRange(int start, int end);
    virtual void SetRangeEx(int start, int end, int extra1, int extra2);
    virtual void StartAtCaret();
    virtual void LimitToSelection();
    // Finds the next word; sets Finished when none starts within the range (word left unchanged).
    virtual void GetNextWord(std::string& word);
    // The check loop's form of GetNextWord: the word as a view that stays valid until the next
    // call but one or a change of the text, so the loop can keep the word before it. Parsers
    // over text of their own show the word where it stands and leave CurrentWord as it was (the
    // loop sets it for the word it stops at); the others copy it, into two buffers in turn.
    virtual std::string_view NextWordView();
    virtual void SelectWord();
    // Puts text in place of the current word (select it first in a control).
    virtual void ReplaceWord(const std::string& text);
    // Screen rectangles; a left edge of -1 means none is available.
    virtual void GetControlRect(TRect& rect);
    virtual void GetWordRect(TRect& rect);
    virtual void ScrollToWord();
    virtual void MoveToWordStart();
    // The last word that ends before the current word's start, read from the text as it is now
    // (after StartAtCaret and MoveToWordStart: the word before the resume point), for the
    // repeated-word rule. Empty when there is none, or when the parser cannot read back.
    virtual std::string WordBefore();
    virtual void BeginCheck();
    // Removes the space at Position (false, and nothing changes, when there is none there).
    virtual bool DeleteSpace();
    // Inserts a space in front of the character at Position.
    virtual void InsertSpace();
    virtual void GetSelectedText(std::string& s);
    virtual void SetUndoKind(TUndoKind kind);
    virtual void SetUndoReplacement(const std::string& text);
    virtual void BeforeUndoReplace(TUndo* record);
    // A new undo record for the current word; the oldest ones go beyond UndoDepth.
    virtual void AddUndo();
    // Takes back the decision before the word on display; the caller owns the returned record.
    virtual std::unique_ptr<TUndo> Undo();
    virtual bool CanUndo();
    // Makes any replacements held back under HoldEdits, so the target holds the whole text.
    virtual void ApplyHeldEdits();

    // State, read and written by the spell checker.
    void* Target;
    int Column = 1;
    int Line = 1;
    int Position = 0;
    int WordLength = 0;
    int RangeStart = 0;
    int RangeEnd = 0;
    std::string CurrentWord;
    bool Finished = false;
    TWordCharacters WordChars;
    std::deque<std::unique_ptr<TUndo>> UndoList; // oldest first
    int UndoDepth = 20;
    bool Replaying = false;
    bool IsAddress = false;
    bool Skipped = false;
    // Something other than white space (a number, a bracket, a full stop) stands between this
    // word and the one the parser gave before it: the two are no repetition.
    bool Separated = false;
    bool SkipHTML = false;
    bool SkipInternet = true;
    bool SkipQuoted = false;
    std::string QuoteChars = ">";
    TUndoEvent OnUndoRecorded;
    TUndoEvent OnUndone;
    // The check loop's word that the host looks at the text only where the loop calls
    // ApplyHeldEdits (before it lets the host's messages through, shows a stop, calls an event
    // and ends). Until then a parser may hold forward replacements back and make them together:
    // a run of replacements that change the text's length then costs time in proportion to the
    // text, not to the text times the replacements. Every other operation of the parser that
    // reads or edits the text makes the held replacements first. Off, every edit shows at once.
    bool HoldEdits = false;

protected:
    // Membership in WordChars (exact bytes).
    bool IsWordChar(unsigned char c) const { return WordChars.Contains(c); }
    // Measures the word that starts at index start of a text whose characters at(i) gives (a
    // negative value past its end): sets WordLength, and IsAddress / Skipped for an address. The
    // word, and an address, end at the end of that text. allSchemes: "ftp:" and "news:" begin an
    // internet address as well as "http:".
    template <class CharAt> void MeasureWordBy(CharAt at, std::size_t start, bool allSchemes) {
        std::size_t len = 1;
        for (int c; (c = at(start + len)) >= 0 && IsWordChar(static_cast<unsigned char>(c));)
            ++len;
        MeasureAddressBy(at, start, len, allSchemes);
    }
    // The same over a contiguous text, where the word's run of characters is scanned directly.
    void MeasureWord(std::string_view s, std::size_t start, bool allSchemes) {
        MeasureWordEndingAt(s, start, WordChars.FindWordEnd(s.data(), start + 1, s.size()),
                            allSchemes);
    }
    // Given the end of the word's run of characters: only a word followed by '@' or ':' is
    // looked at again as an address.
    void MeasureWordEndingAt(std::string_view s, std::size_t start, std::size_t end,
                             bool allSchemes) {
        const char next = end < s.size() ? s[end] : '\0';
        if (!SkipInternet || (next != '@' && next != ':')) {
            WordLength = static_cast<int>(end - start);
            return;
        }
        MeasureAddressBy(
            [s](std::size_t i) {
                return i < s.size() ? static_cast<int>(static_cast<unsigned char>(s[i])) : -1;
            },
            start, end - start, allSchemes);
    }
    // Given the word's run of word characters (len of them from start), applies the address
    // rule and sets WordLength.
    template <class CharAt>
    void MeasureAddressBy(CharAt at, std::size_t start, std::size_t len, bool allSchemes);
    // The word rules over one text with 1-based positions (string and single-line edit parsers):
    // the word found, a view into s. remember: s is the parser's own text, read through what
    // was learnt of it on the calls before (which sees any change made since).
    std::string_view FindNextWordInText(std::string_view s, bool remember = false);
    void NextWordInText(std::string_view s, std::string& word);
    void MoveToWordStartInText(std::string_view s);
    // The last run of word characters in s when only white space follows it, the word a next
    // one may repeat; empty when s holds none or something else follows.
    std::string_view LastWordIn(std::string_view s) const;
    static bool IsBlank(std::string_view s);
    // WordBefore over one text with 1-based positions.
    std::string WordBeforeInText(std::string_view s) const;

    // The displayed lines of a multi-line control, as the line-based parsers read them.
    class TLineSource {
    public:
        virtual int Count() = 0;
        // The text of a line without its line break; empty past the last line.
        virtual const std::string& Text(int line) = 0;
        // Character index (0-based) of the first character of a line.
        virtual int Index(int line) = 0;
        // Called whenever the scan leaves a line for the next one.
        virtual void Left(int) {}

    protected:
        ~TLineSource() = default;
    };
    // The word rules over displayed lines (Line 0-based, Column 1-based; a word never continues
    // on the next line).
    void NextWordInLines(TLineSource& lines, std::string& word);
    // Backs Column and Position up to the start of the word in line text s that covers Column.
    void MoveToWordStartInLine(std::string_view s);

    // InsertSpace for the control parsers: the space is inserted alone at Position (an empty
    // selection replaced by it), so the character behind it is never read out and written back.
    void InsertSpaceAlone();

private:
    TWordScanner FScanner;
    std::string FWordBuffers[2]; // NextWordView's copies, used in turn
    bool FSecondBuffer = false;
};

template <class CharAt>
void TParser::MeasureAddressBy(CharAt at, std::size_t start, std::size_t len, bool allSchemes) {
    const int next = SkipInternet ? at(start + len) : -1;
    bool address = false;
    if (next == '@') {
        address = true;
    } else if (next == ':' && len <= 4) {
        char w[5] = {};
        for (std::size_t i = 0; i < len; ++i) {
            char ch = static_cast<char>(at(start + i));
            w[i] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
        }
        const std::string_view word(w, len);
        address = word == "http" || (allSchemes && (word == "ftp" || word == "news"));
    }
    if (address) {
        for (int c;
             (c = at(start + len)) >= 0 && !IsAddressSeparator(static_cast<unsigned char>(c));)
            ++len;
        IsAddress = true;
        Skipped = true;
    }
    WordLength = static_cast<int>(len);
}
