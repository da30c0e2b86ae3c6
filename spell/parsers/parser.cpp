#include "spell/parsers/parser.h"

#include <algorithm>

const char* const DefaultWordChars =
    "abcdefghijklmnopqrstuvwxyz'ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890&";

std::uint8_t UndoCategory(int kind) {
    switch (kind) {
    case ukChangeAll:
        return 0;
    case ukDeleteRepeated:
    case ukDeleteRepeatedAndSpace:
        return 2;
    case ukIgnoreAll:
        return 3;
    case ukIgnoreRepeated:
        return 4;
    case ukAdd:
        return 5;
    case ukAutoCorrect:
        return 6;
    default:
        return 1;
    }
}

bool IsAddressSeparator(unsigned char c) {
    switch (c) {
    case '\r':
    case '\n':
    case '\t':
    case ' ':
    case '"':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ',':
    case '<':
    case '>':
    case '\'':
        return true;
    default:
        return false;
    }
}

TParser::TParser(void* target) : Target(target), WordChars(DefaultWordChars) {}

TParser::~TParser() = default;

void TParser::SetSkipHTML(bool flag) {
    SkipHTML = flag;
}

void TParser::SetWordChars(const std::string& chars) {
    WordChars = chars;
}

// The record is reported even when the list is empty: Undo takes its record out of the list
// before reporting it, and the oldest decision must be reported as undone like any other.
void TParser::NotifyUndo(TUndo* record, const TUndoEvent& event) {
    if (!event || !record) return;
    record->Category = UndoCategory(record->Kind);
    event(this, Target, record->Category, record);
}

void TParser::SetRange(int start, int end) {
    RangeStart = start;
    Position = start;
    RangeEnd = end;
    MoveToWordStart();
}

void TParser::SetRangeEx(int start, int end, int, int) {
    SetRange(start, end);
}

void TParser::StartAtCaret() {}

void TParser::LimitToSelection() {}

void TParser::GetNextWord(std::string&) {}

std::string_view TParser::NextWordView() {
    std::string& buffer = FWordBuffers[FSecondBuffer];
    FSecondBuffer = !FSecondBuffer;
    GetNextWord(buffer);
    return buffer;
}

void TParser::SelectWord() {}

void TParser::ReplaceWord(const std::string& text) {
    RangeEnd += static_cast<int>(text.size()) - WordLength;
    SetUndoReplacement(text);
}

void TParser::GetControlRect(TRect& rect) {
    rect.Left = -1;
}

void TParser::GetWordRect(TRect& rect) {
    rect.Left = -1;
}

void TParser::ScrollToWord() {}

void TParser::MoveToWordStart() {}

std::string TParser::WordBefore() {
    return {};
}

std::string_view TParser::LastWordIn(std::string_view s) const {
    std::size_t end = s.size();
    while (end > 0 && !IsWordChar(static_cast<unsigned char>(s[end - 1]))) {
        // A word the next one cannot repeat: something stands between them.
        if (!IsSpaceBetweenWords(static_cast<unsigned char>(s[end - 1]))) return {};
        --end;
    }
    std::size_t start = end;
    while (start > 0 && IsWordChar(static_cast<unsigned char>(s[start - 1])))
        --start;
    return s.substr(start, end - start);
}

bool TParser::IsBlank(std::string_view s) {
    for (char c : s)
        if (!IsSpaceBetweenWords(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string TParser::WordBeforeInText(std::string_view s) const {
    const std::size_t end = Position > 1 ? static_cast<std::size_t>(Position - 1) : 0;
    return std::string(LastWordIn(s.substr(0, std::min(end, s.size()))));
}

void TParser::BeginCheck() {}

bool TParser::DeleteSpace() {
    WordLength = 1;
    Replaying = true;
    SelectWord();
    ReplaceWord(std::string());
    Replaying = false;
    return true;
}

void TParser::InsertSpace() {
    WordLength = 1;
    Replaying = true;
    SelectWord();
    std::string s;
    GetSelectedText(s);
    ReplaceWord(" " + s);
    Replaying = false;
}

void TParser::InsertSpaceAlone() {
    WordLength = 0;
    Replaying = true;
    SelectWord();
    ReplaceWord(" ");
    Replaying = false;
}

void TParser::GetSelectedText(std::string& s) {
    s = CurrentWord;
}

void TParser::SetUndoKind(TUndoKind kind) {
    if (UndoList.empty()) return;
    TUndo* newest = UndoList.back().get();
    newest->Kind = kind;
    if (OnUndoRecorded) NotifyUndo(newest, OnUndoRecorded);
}

void TParser::SetUndoReplacement(const std::string& text) {
    if (Replaying || UndoList.empty()) return;
    TUndo* newest = UndoList.back().get();
    newest->FoundWord = CurrentWord;
    newest->Replacement = text;
}

void TParser::BeforeUndoReplace(TUndo*) {}

void TParser::AddUndo() {
    // A full list hands its oldest record on to the new one: a long run allocates nothing here.
    std::unique_ptr<TUndo> record;
    if (UndoDepth > 0 && static_cast<int>(UndoList.size()) >= UndoDepth) {
        record = std::move(UndoList.front());
        UndoList.pop_front();
        record->Renew(Column, Line, Position, WordLength);
    } else {
        record = std::make_unique<TUndo>(Column, Line, Position, WordLength);
    }
    record->FoundWord = CurrentWord;
    record->Replacement = CurrentWord;
    UndoList.push_back(std::move(record));
    while (static_cast<int>(UndoList.size()) > UndoDepth && !UndoList.empty())
        UndoList.pop_front();
}

void TParser::ApplyHeldEdits() {}

bool TParser::CanUndo() {
    return UndoList.size() > 1;
}

std::unique_ptr<TUndo> TParser::Undo() {
    // An undo edits behind the walk and reports each record as it goes: nothing is held back.
    ApplyHeldEdits();
    struct TRestoreHold {
        bool& Flag;
        bool Value;
        ~TRestoreHold() { Flag = Value; }
    } restore{HoldEdits, HoldEdits};
    HoldEdits = false;
    // Each automatic correction is undone together with the decision before it: the loop stands
    // for the recursion of the chain, one level per correction.
    for (;;) {
        if (!CanUndo()) return nullptr;
        UndoList.pop_back(); // the record of the word on display
        std::unique_ptr<TUndo> r = std::move(UndoList.back());
        UndoList.pop_back();

        Column = r->Column;
        Line = r->Line;
        Position = r->Position;
        WordLength = 0;
        if (r->Kind == ukDeleteRepeated) {
            InsertSpace();
        } else if (r->Kind == ukDeleteRepeatedAndSpace) {
            InsertSpace();
            InsertSpace();
        }
        if (r->Replacement != r->FoundWord) {
            WordLength = static_cast<int>(r->Replacement.size());
            Replaying = true;
            BeforeUndoReplace(r.get());
            SelectWord();
            ReplaceWord(r->FoundWord);
            Replaying = false;
            WordLength = 0;
        }
        NotifyUndo(r.get(), OnUndone);
        if (r->Kind == ukAutomaticReplace && !UndoList.empty()) {
            UndoList.push_back(std::move(r));
            continue;
        }
        return r;
    }
}

void TParser::NextWordInText(std::string_view s, std::string& word) {
    const std::string_view found = FindNextWordInText(s);
    if (Finished) return;
    CurrentWord.assign(found);
    word = CurrentWord;
}

std::string_view TParser::FindNextWordInText(std::string_view s, bool remember) {
    IsAddress = false;
    Skipped = false;
    Separated = false;
    // The scan runs on locals: the text's bytes could alias the fields, which would make the
    // compiler write them back at every character.
    const char* const text = s.data();
    const std::size_t n = s.size();
    const std::size_t last = std::min(n, static_cast<std::size_t>(std::max(RangeEnd, 0)));
    std::size_t from = static_cast<std::size_t>(std::max(Position + WordLength, 1) - 1);
    const std::size_t gapStart = from;
    while (from < last) {
        const TWordCharacters::TSpan span =
            remember ? FScanner.FindWord(WordChars, text, from, last, n, SkipHTML)
                     : WordChars.FindWord(text, from, last, n, SkipHTML);
        if (span.Start >= last) {
            from = last;
            break;
        }
        if (span.End > span.Start) {
            // Mostly one space: looked at only here, never in the scan.
            for (std::size_t i = gapStart; i < span.Start && i < n; ++i) {
                if (!IsSpaceBetweenWords(static_cast<unsigned char>(text[i]))) {
                    Separated = true;
                    break;
                }
            }
            Position = static_cast<int>(span.Start) + 1;
            MeasureWordEndingAt(s, span.Start, span.End, true);
            return {text + span.Start, static_cast<std::size_t>(WordLength)};
        }
        // A tag: skipped to its '>', which may lie past the range.
        Skipped = true;
        from = span.Start;
        while (from < n && text[from] != '>')
            ++from;
        ++from;
    }
    Position = static_cast<int>(from) + 1;
    Finished = true;
    return {};
}

void TParser::MoveToWordStartInText(std::string_view s) {
    const int n = static_cast<int>(s.size());
    while (Position > 1 && Position <= n && IsWordChar(static_cast<unsigned char>(s[Position - 1])))
        --Position;
    if (Position > 1) ++Position;
}

void TParser::NextWordInLines(TLineSource& lines, std::string& word) {
    IsAddress = false;
    Skipped = false;
    Separated = false;
    const int count = lines.Count();
    // Line is 0-based: a line at or past the count is past the end of the text.
    if (count <= 0 || Line >= count || Line < 0) {
        Finished = true;
        return;
    }
    Column += WordLength;
    if (Column < 1) Column = 1;
    const std::string* s = &lines.Text(Line);
    // Moves the scan to the start of the next line; false at the end of the text.
    auto nextLine = [&] {
        lines.Left(Line);
        ++Line;
        if (Line >= count) {
            Finished = true;
            return false;
        }
        Column = 1;
        s = &lines.Text(Line);
        return true;
    };
    for (;;) {
        const int n = static_cast<int>(s->size());
        if (Column > n || n == 0) {
            if (!nextLine()) return;
            continue;
        }
        if (SkipQuoted && QuoteChars.find((*s)[0]) != std::string::npos) {
            Column = n + 1; // the rest of a quoted line is skipped
            Separated = true;
            continue;
        }
        if (SkipHTML && (*s)[Column - 1] == '<') {
            Skipped = true;
            ++Column;
            // A tag may span lines; the scan stops on its '>'.
            for (;;) {
                if (Column > static_cast<int>(s->size())) {
                    if (!nextLine()) return;
                    continue;
                }
                if ((*s)[Column - 1] == '>') break;
                ++Column;
            }
        }
        if (!IsWordChar(static_cast<unsigned char>((*s)[Column - 1]))) {
            if (!IsSpaceBetweenWords(static_cast<unsigned char>((*s)[Column - 1]))) Separated = true;
            ++Column;
            continue;
        }
        Position = lines.Index(Line) + Column;
        if (Position > RangeEnd) {
            Finished = true;
            return;
        }
        MeasureWord(*s, static_cast<std::size_t>(Column - 1), true);
        CurrentWord.assign(*s, static_cast<std::size_t>(Column - 1), WordLength);
        word = CurrentWord;
        return;
    }
}

void TParser::MoveToWordStartInLine(std::string_view s) {
    const int n = static_cast<int>(s.size());
    while (Column > 1 && Column <= n && IsWordChar(static_cast<unsigned char>(s[Column - 1]))) {
        --Column;
        --Position;
    }
    if (Column > 1) {
        ++Column;
        ++Position;
    }
}
