/*
 * Walks the words of live edit controls: finds the next word with the base parser's scans, selects
 * it, replaces it through the control's selection and reports where it stands on the screen. The
 * usual path is GetNextWord, then SelectWord, then ReplaceWord or a rectangle, both of which work
 * on the selection. The multi-line walkers feed displayed lines to NextWordInLines, while the
 * single-line one hands its whole text to NextWordInText. WordLength links the steps: the next
 * search starts that many characters on, so a replacement sets it to the new text's length. The
 * memo walker can also queue replacements and make them together.
 */
#include "spell/parsers/editparsers.h"

#include <algorithm>
#include <cstring>

namespace {

// Half the number of whole lines that fit: a height of 300 with lines of 16 gives 18 lines, so 9.
// A line height of zero gives 0 instead of a division by zero.
int HalfPageOf(const TControl& control, int lineHeight) {
    return lineHeight > 0 ? (control.ClientHeight() / lineHeight) / 2 : 0;
}

TRect ClientRectOnScreen(const TControl& control) {
    const TPoint origin = control.ClientToScreen(TPoint{0, 0});
    return TRect{origin.X, origin.Y, origin.X + control.Width(), origin.Y + control.Height()};
}

// A memo's displayed lines; the text of the line last asked for is held for the call.
class TMemoLines {
public:
    explicit TMemoLines(TCustomMemo& memo) : FMemo(memo) {}
    int Count() { return FMemo.LineCount(); }
    // A line outside the text reads as empty. The reference is to the one held string, so asking
    // for another line overwrites it.
    const std::string& Text(int line) {
        if (line != FLine) {
            FText = line >= 0 && line < FMemo.LineCount() ? FMemo.Line(line) : std::string();
            FLine = line;
        }
        return FText;
    }
    int Index(int line) { return FMemo.LineIndex(line); }

private:
    TCustomMemo& FMemo;
    int FLine = -1;
    std::string FText;
};

} // namespace

// ---- TCustomMemoParser ------------------------------------------------------------------------

TCustomMemoParser::TCustomMemoParser(TCustomMemo* memo)
    : TParser(static_cast<TComponent*>(memo)), Memo(memo) {
    Line = 0;
    Column = 1;
    Position = 0;
    RangeEnd = memo->GetTextLen();
    LineHeight = memo->SystemFontHeight();
    HalfPage = HalfPageOf(*memo, LineHeight);
}

// Start and end count in the text with all replacements made, so the held ones go in before the
// line is looked up. The 0-based start, read as a 1-based position, names the character before it,
// which is what MoveToWordStart expects: in "foo bar" a start of 5 looks at "b", steps back to the
// space at 4 and then forward to 5, the first letter of "bar".
void TCustomMemoParser::SetRange(int start, int end) {
    ApplyHeldEdits();
    RangeStart = start;
    Position = start;
    RangeEnd = end;
    Line = Memo->LineFromChar(start);
    Column = Position - Memo->LineIndex(Line);
    MoveToWordStart();
}

void TCustomMemoParser::StartAtCaret() {
    // SetRange makes the held edits too, but only after its arguments are read; SelStart would
    // then come from the old text.
    ApplyHeldEdits();
    SetRange(Memo->SelStart(), RangeEnd);
}

void TCustomMemoParser::LimitToSelection() {
    ApplyHeldEdits();
    SetRange(Position, Memo->SelStart() + Memo->SelLength());
}

void TCustomMemoParser::MoveToWordStart() {
    ApplyHeldEdits();
    TMemoLines lines(*Memo);
    MoveToWordStartInLine(lines.Text(Line));
}

std::string TCustomMemoParser::WordBefore() {
    ApplyHeldEdits();
    TMemoLines lines(*Memo);
    // The line of the resume point up to it, then whole lines back to the first word found.
    for (int line = std::min(Line, lines.Count() - 1); line >= 0; --line) {
        std::string_view s = lines.Text(line);
        // Only the resume line is cut, to the part before Column: with Column 5 in "foo bar" that
        // leaves "foo ". If Line has run past the end, the last line is taken whole.
        if (line == Line)
            s = s.substr(0, std::min(Column > 1 ? static_cast<std::size_t>(Column - 1) : 0, s.size()));
        // The first line that isn't blank decides, even when LastWordIn returns nothing because
        // punctuation stands behind its last word.
        if (!IsBlank(s)) return std::string(LastWordIn(s));
    }
    return {};
}

void TCustomMemoParser::GetNextWord(std::string& word) {
    // With edits held, the walk goes on in the control's text as it stands, behind them: from
    // the end of the word the last one replaced, or from the word found last.
    bool held = FHolding;
    if (held && FOnHeldWord) {
        // Confirms that Position has not been changed since the replacement. The replaced word's
        // own length then comes back into WordLength, because the control still shows that word
        // and the scan must step over it, not over the new text.
        held = Position - 1 + WordLength == FHeldEnd;
        if (held) WordLength = FHeldWordLength;
    } else if (held) {
        held = Position - 1 >= FHeldEnd;
    }
    if (FHolding && !held) ApplyHeldEdits(); // moved by hand: read the text made whole
    FOnHeldWord = false;
    if (held) {
        // The scan compares positions in the control's text with RangeEnd, so both are moved into
        // that text and back afterwards. With "teh cat" and "teh" held as "these", the shift is 2:
        // RangeEnd goes from 9 to 7, "cat" is found at 5, and Position becomes 7, its place in
        // "these cat".
        Position -= FHeldShift;
        RangeEnd -= FHeldShift;
    }
    struct Source : TLineSource {
        explicit Source(TCustomMemo& memo) : Lines(memo) {}
        int Count() override { return Lines.Count(); }
        const std::string& Text(int line) override { return Lines.Text(line); }
        int Index(int line) override { return Lines.Index(line); }
        TMemoLines Lines;
    } source(*Memo);
    NextWordInLines(source, word);
    if (held) {
        Position += FHeldShift;
        RangeEnd += FHeldShift;
        // The end of the walk makes the last stretch, so no replacement stays queued once Finished
        // is reported.
        if (Finished) ApplyHeldEdits();
    }
}

void TCustomMemoParser::SelectWord() {
    // Position already allows for the held edits, so in the control's present text it would mark
    // the wrong characters. HoldReplacement needs only Position and WordLength.
    if (FHolding) return; // the held replacements leave the selection behind the last one
    Memo->SetSelStart(Position - 1);
    Memo->SetSelLength(WordLength);
}

void TCustomMemoParser::ReplaceWord(const std::string& text) {
    // Edits made while Replaying, such as an undo or a deleted space, are never queued.
    if (HoldEdits && !Replaying && HoldReplacement(text)) return;
    ApplyHeldEdits();
    // The base call comes before WordLength changes, since it moves RangeEnd by the difference: a
    // word of 3 characters replaced by 5 moves it by 2.
    TParser::ReplaceWord(text);
    Memo->ReplaceSel(text, false);
    WordLength = static_cast<int>(text.size());
}

void TCustomMemoParser::GetSelectedText(std::string& s) {
    ApplyHeldEdits();
    s = Memo->SelText();
}

// Checks that the character at Column really is a space; otherwise nothing changes and the result
// is false. The base method then selects one character at Position, so Line and Column must agree
// with Position, which ApplyHeldEdits sees to.
bool TCustomMemoParser::DeleteSpace() {
    ApplyHeldEdits();
    if (Line < 0 || Line >= Memo->LineCount() || Column < 1) return false;
    const std::string s = Memo->Line(Line);
    if (Column > static_cast<int>(s.size()) || s[Column - 1] != ' ') return false;
    return TParser::DeleteSpace();
}

// Inserts at Position with an empty selection, where the base InsertSpace would retype the
// character standing there.
void TCustomMemoParser::InsertSpace() {
    ApplyHeldEdits();
    InsertSpaceAlone();
}

void TCustomMemoParser::GetControlRect(TRect& rect) {
    rect = ClientRectOnScreen(*Memo);
}

TPoint TCustomMemoParser::CharPos(int index) const {
    return Memo->PosFromChar(index);
}

// Measures the selection, so the word must be selected first. The bottom edge is one line height
// below the end point, as character positions give the top of a line.
void TCustomMemoParser::GetWordRect(TRect& rect) {
    ApplyHeldEdits();
    const int start = Memo->SelStart();
    const TPoint p1 = Memo->ClientToScreen(CharPos(start));
    const TPoint p2 = Memo->ClientToScreen(CharPos(start + Memo->SelLength()));
    rect = TRect{p1.X, p1.Y, p2.X, p2.Y + LineHeight};
}

void TCustomMemoParser::ScrollToWord() {
    ApplyHeldEdits();
    const int k = Memo->LineFromChar(Memo->SelStart());
    Memo->LineScroll(k - HalfPage - Memo->FirstVisibleLine());
}

bool TCustomMemoParser::HoldReplacement(const std::string& text) {
    if (Position < 1 || WordLength < 0) return false;
    const int at = Position - 1;
    // Keeps the held edits in ascending order without overlap, which the single running shift
    // depends on.
    if (FHolding && at < FHeldEnd) return false;
    TParser::ReplaceWord(text);
    if (!FHolding) {
        FHolding = true;
        FHeldShift = 0;
        // The shift is still 0 here, so this index is the same in both texts.
        FHeldFrom = at;
    }
    // Uses the shift of the earlier edits only, so it must run before the next line adds this one.
    // After "teh" became "these", a word at index 6 is recorded at 4.
    FHeld.push_back({at - FHeldShift, WordLength, text});
    FHeldShift += static_cast<int>(text.size()) - WordLength;
    FHeldEnd = at + static_cast<int>(text.size());
    FHeldWordLength = WordLength;
    FOnHeldWord = true;
    WordLength = static_cast<int>(text.size());
    return true;
}

// For position 7 in a line starting at index 5, the column is 2. The max keeps position 0 on the
// first line.
void TCustomMemoParser::PlaceInLines(int position, int& line, int& column) const {
    line = Memo->LineFromChar(std::max(position - 1, 0));
    column = position - Memo->LineIndex(line);
}

void TCustomMemoParser::ApplyHeldEdits() {
    if (!FHolding) return;
    // The flag is cleared and the list emptied before the control is touched, so a call that comes
    // back here meanwhile finds nothing to do.
    FHolding = false;
    FOnHeldWord = false;
    std::vector<TCustomMemo::TRangeEdit> edits;
    edits.swap(FHeld);
    Memo->ReplaceRanges(edits);
    // Lines and columns from the first replacement on were counted in the text as it stood.
    for (const auto& r : UndoList)
        if (r->Position - 1 >= FHeldFrom) PlaceInLines(r->Position, r->Line, r->Column);
    // Position already counts in the finished text; only its line and column have to be looked up
    // again. A finished walk keeps the ones it ended with.
    if (!Finished) PlaceInLines(Position, Line, Column);
    FHeldShift = 0;
    FHeldFrom = FHeldEnd = 0;
}

// ---- TCustomRichEditParser --------------------------------------------------------------------

TCustomRichEditParser::TCustomRichEditParser(TCustomRichEdit* richEdit)
    : TCustomMemoParser(richEdit), RichEdit(richEdit) {}

TPoint TCustomRichEditParser::CharPos(int index) const {
    return RichEdit->PosFromCharRich(index);
}

// The base method reaches this class's CharPos through the virtual call.
void TCustomRichEditParser::GetWordRect(TRect& rect) {
    TCustomMemoParser::GetWordRect(rect);
}

// ---- TCustomEditParser ------------------------------------------------------------------------

TCustomEditParser::TCustomEditParser(TCustomEdit* edit)
    : TParser(static_cast<TComponent*>(edit)), Edit(edit) {
    Position = 1;
    RangeEnd = edit->GetTextLen();
    LineHeight = edit->SystemFontHeight();
}

// The caret's 0-based index is taken as the 1-based position of the character before it, and
// MoveToWordStart goes from there to the start of the word the caret is in.
void TCustomEditParser::StartAtCaret() {
    Position = Edit->SelStart();
    MoveToWordStart();
}

// Moves only the end; the start stays where Position is, so a check of the selection needs
// StartAtCaret as well.
void TCustomEditParser::LimitToSelection() {
    RangeEnd = Edit->SelStart() + Edit->SelLength();
}

void TCustomEditParser::GetNextWord(std::string& word) {
    NextWordInText(Edit->Text(), word);
}

void TCustomEditParser::MoveToWordStart() {
    MoveToWordStartInText(Edit->Text());
}

std::string TCustomEditParser::WordBefore() {
    return WordBeforeInText(Edit->Text());
}

void TCustomEditParser::SelectWord() {
    Edit->SetSelStart(Position - 1);
    Edit->SetSelLength(WordLength);
}

void TCustomEditParser::ReplaceWord(const std::string& text) {
    TParser::ReplaceWord(text);
    Edit->ReplaceSel(text, false);
    WordLength = static_cast<int>(text.size());
}

void TCustomEditParser::GetSelectedText(std::string& s) {
    s = Edit->SelText();
}

bool TCustomEditParser::DeleteSpace() {
    const std::string s = Edit->Text();
    if (Position < 1 || Position > static_cast<int>(s.size()) || s[Position - 1] != ' ')
        return false;
    return TParser::DeleteSpace();
}

void TCustomEditParser::InsertSpace() {
    InsertSpaceAlone();
}

void TCustomEditParser::GetControlRect(TRect& rect) {
    rect = ClientRectOnScreen(*Edit);
}

void TCustomEditParser::GetWordRect(TRect& rect) {
    const int start = Edit->SelStart();
    const TPoint p1 = Edit->ClientToScreen(Edit->PosFromChar(start));
    TPoint p2 = Edit->ClientToScreen(Edit->PosFromChar(start + Edit->SelLength()));
    // An end point beyond the screen takes the start's coordinate, which gives a rectangle of no
    // width instead of a far-off edge.
    if (p2.X > Edit->ScreenWidth()) p2.X = p1.X;
    if (p2.Y > Edit->ScreenHeight()) p2.Y = p1.Y;
    rect = TRect{p1.X, p1.Y, p2.X, p2.Y + LineHeight};
}

// ---- TWinAPIEditorSpellParser -----------------------------------------------------------------

TWinAPIEditorSpellParser::TWinAPIEditorSpellParser(TWindowMessageEditor* editor)
    : TParser(static_cast<TComponent*>(editor)), Editor(editor) {
    Line = 0;
    Column = 1;
    Position = 0;
    RangeEnd = static_cast<int>(Send(WM_GETTEXTLENGTH, 0, 0));
    LineHeight = editor->SystemFontHeight() + editor->SystemFontExternalLeading();
    HalfPage = HalfPageOf(*editor, LineHeight);
}

std::intptr_t TWinAPIEditorSpellParser::Send(unsigned message, std::uintptr_t wParam,
                                             std::intptr_t lParam) const {
    return Editor->Perform(message, wParam, lParam);
}

// An edit control reports one line even when it has no text. That case is turned into 0, which
// ends the scan at once.
int TWinAPIEditorSpellParser::LineCount() const {
    if (!Editor->HandleAllocated()) return 0;
    const int count = static_cast<int>(Send(EM_GETLINECOUNT, 0, 0));
    if (count == 1 && Send(EM_LINELENGTH, 0, 0) == 0 && Send(WM_GETTEXTLENGTH, 0, 0) == 0) return 0;
    return count;
}

int TWinAPIEditorSpellParser::LineIndex(int line) const {
    return static_cast<int>(Send(EM_LINEINDEX, static_cast<std::uintptr_t>(line), 0));
}

int TWinAPIEditorSpellParser::LineFromChar(int index) const {
    return static_cast<int>(Send(EM_LINEFROMCHAR, static_cast<std::uintptr_t>(index), 0));
}

const std::string& TWinAPIEditorSpellParser::LineText(int line) {
    if (line == FHeldLine) return FHeldText;
    FHeldLine = line;
    FHeldText.clear();
    if (line < 0) return FHeldText;
    char buffer[LineBufferSize];
    const std::uint16_t size = LineBufferSize;
    // EM_GETLINE reads the buffer's capacity from its first two bytes. It adds no terminating
    // zero, so the text's length comes from the returned count.
    std::memcpy(buffer, &size, sizeof size);
    const std::intptr_t copied = Send(EM_GETLINE, static_cast<std::uintptr_t>(line),
                                      reinterpret_cast<std::intptr_t>(buffer));
    if (copied > 0) FHeldText.assign(buffer, std::min<std::intptr_t>(copied, LineBufferSize));
    return FHeldText;
}

void TWinAPIEditorSpellParser::GetSel(int& start, int& end) const {
    int s = 0, e = 0;
    // The bounds come through the pointers because the message's return value has only 16 bits for
    // each.
    Send(EM_GETSEL, reinterpret_cast<std::uintptr_t>(&s), reinterpret_cast<std::intptr_t>(&e));
    start = s;
    end = e;
}

void TWinAPIEditorSpellParser::SetRange(int start, int end) {
    ForgetLine();
    RangeStart = start;
    Position = start;
    RangeEnd = end;
    Line = LineFromChar(start);
    Column = Position - LineIndex(Line);
    MoveToWordStart();
}

void TWinAPIEditorSpellParser::StartAtCaret() {
    int start, end;
    GetSel(start, end);
    SetRange(start, RangeEnd);
}

void TWinAPIEditorSpellParser::LimitToSelection() {
    int start, end;
    GetSel(start, end);
    SetRange(Position, end);
}

void TWinAPIEditorSpellParser::MoveToWordStart() {
    ForgetLine();
    MoveToWordStartInLine(Line >= 0 && Line < LineCount() ? LineText(Line) : std::string());
}

void TWinAPIEditorSpellParser::GetNextWord(std::string& word) {
    ForgetLine();
    struct Source : TLineSource {
        explicit Source(TWinAPIEditorSpellParser& p) : P(p) {}
        int Count() override { return P.LineCount(); }
        const std::string& Text(int line) override { return P.LineText(line); }
        int Index(int line) override { return P.LineIndex(line); }
        void Left(int line) override { P.Send(WM_SPELL_LINELEFT, 0, line); }
        TWinAPIEditorSpellParser& P;
    } source(*this);
    NextWordInLines(source, word);
    // The control hears about each search that ends: -1 and -1 at the end of the text, otherwise
    // the word's place. Nothing is sent for a word flagged as an address.
    if (Finished)
        Send(WM_SPELL_WORDFOUND, static_cast<std::uintptr_t>(-1), -1);
    else if (!IsAddress)
        Send(WM_SPELL_WORDFOUND, static_cast<std::uintptr_t>(Column), Line);
}

// Without the zero length, the first search would skip as many characters as the last word had.
void TWinAPIEditorSpellParser::BeginCheck() {
    WordLength = 0;
    Finished = false;
}

void TWinAPIEditorSpellParser::SelectWord() {
    Send(EM_SETSEL, static_cast<std::uintptr_t>(Position - 1), Position - 1 + WordLength);
}

void TWinAPIEditorSpellParser::ReplaceWord(const std::string& text) {
    TParser::ReplaceWord(text);
    Send(EM_REPLACESEL, 1, reinterpret_cast<std::intptr_t>(text.c_str()));
    WordLength = static_cast<int>(text.size());
}

// Puts the selection together from the lines it touches, as only line reads are used here. For
// "ab\r\ncd" with 1 to 5 selected, the first line gives "b" and a line break, the second "c".
void TWinAPIEditorSpellParser::GetSelectedText(std::string& s) {
    ForgetLine();
    s.clear();
    int start, end;
    GetSel(start, end);
    const int count = LineCount();
    for (int line = LineFromChar(start); line >= 0 && line < count; ++line) {
        const int index = LineIndex(line);
        if (index < 0 || index > end) break;
        const std::string& text = LineText(line);
        const int length = static_cast<int>(text.size());
        const int from = std::max(start - index, 0);
        const int to = std::min(end - index, length);
        if (to > from)
            s.append(text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        if (end > index + length) s += "\r\n";
    }
}

bool TWinAPIEditorSpellParser::DeleteSpace() {
    ForgetLine();
    if (Line < 0 || Line >= LineCount() || Column < 1) return false;
    const std::string& s = LineText(Line);
    if (Column > static_cast<int>(s.size()) || s[Column - 1] != ' ') return false;
    return TParser::DeleteSpace();
}

void TWinAPIEditorSpellParser::InsertSpace() {
    InsertSpaceAlone();
}

void TWinAPIEditorSpellParser::GetControlRect(TRect& rect) {
    rect = ClientRectOnScreen(*Editor);
}

void TWinAPIEditorSpellParser::GetWordRect(TRect& rect) {
    int start, end;
    GetSel(start, end);
    TPoint p1, p2;
    // This form of the message fills the point passed in wParam and takes the character index in
    // lParam.
    Send(EM_POSFROMCHAR, reinterpret_cast<std::uintptr_t>(&p1), start);
    Send(EM_POSFROMCHAR, reinterpret_cast<std::uintptr_t>(&p2), end);
    p1 = Editor->ClientToScreen(p1);
    p2 = Editor->ClientToScreen(p2);
    rect = TRect{p1.X, p1.Y, p2.X, p2.Y + LineHeight};
}

void TWinAPIEditorSpellParser::ScrollToWord() {
    int start, end;
    GetSel(start, end);
    const int k = LineFromChar(start);
    const int first = static_cast<int>(Send(EM_GETFIRSTVISIBLELINE, 0, 0));
    Send(EM_LINESCROLL, 0, k - HalfPage - first);
}
