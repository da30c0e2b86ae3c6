#pragma once
// Parsers that walk the text of an edit control in place: they read the words from the control,
// select and replace them through its selection, scroll them into view and report where they are
// on the screen. None keeps a copy of the text between calls.
//
// Positions: Position is 1-based into the whole text (the control's 0-based selection start of
// the word is Position - 1); Line is the 0-based displayed line; Column is 1-based in that line.

#include "platform/editcontrols.h"
#include "spell/parsers/parser.h"

#include <string>
#include <vector>

// A multi-line control read line by line through its displayed lines.
//
// Under HoldEdits the replacements of a stretch of the walk are held back and made together,
// through the control's ReplaceRanges: a control that lays out its text after every edit then
// lays it out once for the stretch, not once for each word. While edits are held, Line and
// Column count in the control's text as it stands (where the walk goes on) and Position in the
// text as it will be.
class TCustomMemoParser : public TParser {
public:
    explicit TCustomMemoParser(TCustomMemo* memo);

    void SetRange(int start, int end) override;
    void StartAtCaret() override;
    void LimitToSelection() override;
    void GetNextWord(std::string& word) override;
    void SelectWord() override;
    void ReplaceWord(const std::string& text) override;
    void GetControlRect(TRect& rect) override;
    void GetWordRect(TRect& rect) override;
    void ScrollToWord() override;
    void MoveToWordStart() override;
    std::string WordBefore() override;
    bool DeleteSpace() override;
    void InsertSpace() override;
    void GetSelectedText(std::string& s) override;
    void ApplyHeldEdits() override;

    TCustomMemo* Memo;
    int LineHeight = 0;
    int HalfPage = 0;

protected:
    // Client position of a character: the edit-control form here, the rich-edit form in the
    // rich edit parser.
    virtual TPoint CharPos(int index) const;

private:
    // Holds the replacement of the current word back when it lies behind the held ones; false
    // when it must be made at once.
    bool HoldReplacement(const std::string& text);
    // The line and column of a 1-based position in the control's text.
    void PlaceInLines(int position, int& line, int& column) const;

    bool FHolding = false;
    std::vector<TCustomMemo::TRangeEdit> FHeld; // in the control's text as it stands
    int FHeldShift = 0; // characters the held replacements add (negative: take away)
    int FHeldFrom = 0;  // 0-based index of the first held replacement
    int FHeldEnd = 0;   // 0-based index behind the last one, in the text as it will be
    // The walk stands on the last held replacement; the word it replaced was this long.
    bool FOnHeldWord = false;
    int FHeldWordLength = 0;
};

// The memo parser with the rich-edit form of a character's position for the word rectangle.
class TCustomRichEditParser : public TCustomMemoParser {
public:
    explicit TCustomRichEditParser(TCustomRichEdit* richEdit);

    void GetWordRect(TRect& rect) override;

    TCustomRichEdit* RichEdit;

protected:
    TPoint CharPos(int index) const override;
};

// A single-line control read as one string with the word rules of the string parser.
class TCustomEditParser : public TParser {
public:
    explicit TCustomEditParser(TCustomEdit* edit);

    void StartAtCaret() override;
    void LimitToSelection() override;
    void GetNextWord(std::string& word) override;
    void SelectWord() override;
    void ReplaceWord(const std::string& text) override;
    void GetControlRect(TRect& rect) override;
    void GetWordRect(TRect& rect) override;
    void MoveToWordStart() override;
    std::string WordBefore() override;
    bool DeleteSpace() override;
    void InsertSpace() override;
    void GetSelectedText(std::string& s) override;

    TCustomEdit* Edit;
    int LineHeight = 0;
};

// Private notifications the window-message parser sends to the control it checks.
enum : unsigned {
    WM_SPELL_WORDFOUND = WM_USER + 0x1234, // wParam Column, lParam Line; -1, -1 when finished
    WM_SPELL_LINELEFT = WM_USER + 0x1235,  // wParam 0, lParam the index of the line left
};

// Any multi-line editor driven only through window messages. Its replacements enter the
// editor's own undo history.
class TWinAPIEditorSpellParser : public TParser {
public:
    static constexpr int LineBufferSize = 4096;

    explicit TWinAPIEditorSpellParser(TWindowMessageEditor* editor);

    void SetRange(int start, int end) override;
    void StartAtCaret() override;
    void LimitToSelection() override;
    void GetNextWord(std::string& word) override;
    void SelectWord() override;
    void ReplaceWord(const std::string& text) override;
    void GetControlRect(TRect& rect) override;
    void GetWordRect(TRect& rect) override;
    void ScrollToWord() override;
    void MoveToWordStart() override;
    void BeginCheck() override;
    bool DeleteSpace() override;
    void InsertSpace() override;
    void GetSelectedText(std::string& s) override;

    TWindowMessageEditor* Editor;
    int LineHeight = 0;
    int HalfPage = 0;

private:
    std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) const;
    int LineCount() const;
    int LineIndex(int line) const;
    int LineFromChar(int index) const;
    // The text of a line, at most LineBufferSize characters; the line last read is held while
    // one operation runs (ForgetLine at its start).
    const std::string& LineText(int line);
    void ForgetLine() { FHeldLine = -1; }
    void GetSel(int& start, int& end) const;
    void GetNextWordInner(std::string& word);

    int FHeldLine = -1;
    std::string FHeldText;
};
