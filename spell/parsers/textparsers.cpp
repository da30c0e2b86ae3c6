#include "spell/parsers/textparsers.h"

#include <algorithm>
#include <cstring>

// ---- TStringParser ----------------------------------------------------------------------------

TStringParser::TStringParser(std::string& text) : TParser(&text), TextRef(text) {
    Position = 1;
    RangeEnd = static_cast<int>(text.size());
}

TStringParser::~TStringParser() {
    ApplyReplacements();
}

void TStringParser::ApplyReplacements() {
    if (FEdits.empty()) return;
    std::string whole;
    whole.reserve(static_cast<std::size_t>(static_cast<long long>(TextRef.size()) + FShift));
    std::size_t from = 0;
    for (const TEdit& edit : FEdits) {
        whole.append(TextRef, from, edit.At - from);
        whole += edit.Text;
        from = edit.At + edit.Length;
    }
    whole.append(TextRef, from, std::string::npos);
    TextRef.swap(whole);
    FEdits.clear();
    FShift = 0;
    FEditedTo = 0;
    TextChanged();
}

void TStringParser::GetNextWord(std::string& word) {
    ApplyReplacements();
    NextWordInText(TextRef, word);
}

std::string_view TStringParser::NextWordView() {
    // A scan from inside a held edit (a replacement to be checked again) reads the whole text.
    if (!FEdits.empty() && static_cast<long long>(Position) + WordLength - 1 - FShift <
                               static_cast<long long>(FEditedTo))
        ApplyReplacements();
    if (FEdits.empty()) return FindNextWordInText(TextRef, true);
    // The words ahead lie behind every held edit, where TextRef is as it was: read there, in
    // its own counting.
    Position -= FShift;
    RangeEnd -= FShift;
    const std::string_view word = FindNextWordInText(TextRef, true);
    Position += FShift;
    RangeEnd += FShift;
    if (Finished) ApplyReplacements(); // the view is empty: nothing points into the text
    return word;
}

// The check loop selects every word it replaces, but scrolls only to a word it stops at.
void TStringParser::ScrollToWord() {
    ApplyReplacements();
    TParser::ScrollToWord();
}

void TStringParser::ReplaceWord(const std::string& text) {
    const int n = static_cast<int>(TextRef.size()) + FShift;
    if (Position < 1 || Position > n + 1) return;
    const std::size_t at = static_cast<std::size_t>(Position - 1 - FShift);
    const bool forward = !Replaying && at >= FEditedTo;
    if (forward && (!FEdits.empty() || text.size() != static_cast<std::size_t>(WordLength))) {
        TParser::ReplaceWord(text);
        const std::size_t length =
            std::min(static_cast<std::size_t>(std::max(WordLength, 0)), TextRef.size() - at);
        FEdits.push_back({at, length, text});
        FEditedTo = at + length;
        FShift += static_cast<int>(text.size()) - static_cast<int>(length);
        TextChanged();
        WordLength = static_cast<int>(text.size());
        return;
    }
    ApplyReplacements();
    TParser::ReplaceWord(text);
    TextRef.replace(Position - 1, WordLength, text);
    TextChanged();
    WordLength = static_cast<int>(text.size());
}

void TStringParser::GetSelectedText(std::string& s) {
    ApplyReplacements();
    TParser::GetSelectedText(s);
}

std::unique_ptr<TUndo> TStringParser::Undo() {
    ApplyReplacements();
    return TParser::Undo();
}

void TStringParser::MoveToWordStart() {
    ApplyReplacements();
    MoveToWordStartInText(TextRef);
}

bool TStringParser::DeleteSpace() {
    ApplyReplacements();
    const int n = static_cast<int>(TextRef.size());
    if (Position < 1 || Position > n || TextRef[Position - 1] != ' ') return false;
    return TParser::DeleteSpace();
}

void TStringParser::InsertSpace() {
    ApplyReplacements();
    const int n = static_cast<int>(TextRef.size());
    std::string text = " ";
    if (Position >= 1 && Position <= n) text += TextRef[Position - 1];
    WordLength = 1;
    Replaying = true;
    ReplaceWord(text);
    Replaying = false;
}

// ---- TBufferParser ----------------------------------------------------------------------------

TBufferParser::TBufferParser(char* buffer, std::size_t capacity)
    : TParser(buffer), Buffer(buffer), Capacity(buffer ? capacity : 0) {
    Position = 0;
    RangeEnd = static_cast<int>(TextLength()) - 1;
}

std::size_t TBufferParser::TextLength() const {
    return Buffer ? strnlen(Buffer, Capacity) : 0;
}

void TBufferParser::GetNextWord(std::string& word) {
    const std::string_view found = NextWordView();
    if (Finished) return;
    CurrentWord.assign(found);
    word = CurrentWord;
}

std::string_view TBufferParser::NextWordView() {
    IsAddress = false;
    Skipped = false;
    Position += WordLength;
    if (Position < 0) Position = 0;
    // The text is read up to its terminating zero as the scan goes, never measured in advance, so
    // a walk over the whole buffer stays linear.
    const char* const buf = Buffer;
    const std::size_t cap = Capacity;
    auto at = [buf, cap](std::size_t i) -> int {
        return i < cap && buf[i] != 0 ? static_cast<unsigned char>(buf[i]) : -1;
    };
    auto pos = [this] { return static_cast<std::size_t>(Position); };
    while (at(pos()) >= 0 && Position <= RangeEnd) {
        const int c = at(pos());
        if (IsWordChar(static_cast<unsigned char>(c))) break;
        if (SkipHTML && c == '<') {
            Skipped = true;
            while (at(pos()) >= 0 && at(pos()) != '>')
                ++Position;
        }
        ++Position;
    }
    if (at(pos()) < 0 || Position > RangeEnd) {
        Finished = true;
        return {};
    }
    MeasureWordBy(at, pos(), false);
    return {Buffer + Position, static_cast<std::size_t>(WordLength)};
}

void TBufferParser::ReplaceWord(const std::string& text) {
    ReplaceRefused = true;
    const std::size_t length = TextLength();
    if (Position < 0 || static_cast<std::size_t>(Position) > length || WordLength < 0) return;
    const std::size_t pos = static_cast<std::size_t>(Position);
    const std::size_t removed = std::min(static_cast<std::size_t>(WordLength), length - pos);
    const std::size_t newLength = length - removed + text.size();
    if (newLength + 1 > Capacity) return; // would not fit with its terminating zero
    ReplaceRefused = false;
    TParser::ReplaceWord(text);
    std::memmove(Buffer + pos + text.size(), Buffer + pos + removed, length - pos - removed);
    std::memcpy(Buffer + pos, text.data(), text.size());
    Buffer[newLength] = 0;
    WordLength = static_cast<int>(text.size());
}

void TBufferParser::MoveToWordStart() {
    const int length = static_cast<int>(TextLength());
    while (Position > 0 && Position < length &&
           IsWordChar(static_cast<unsigned char>(Buffer[Position])))
        --Position;
    if (Position > 0) ++Position;
}

bool TBufferParser::DeleteSpace() {
    const int length = static_cast<int>(TextLength());
    if (Position < 0 || Position >= length || Buffer[Position] != ' ') return false;
    return TParser::DeleteSpace();
}

void TBufferParser::InsertSpace() {
    const int length = static_cast<int>(TextLength());
    std::string text = " ";
    if (Position >= 0 && Position < length) text += Buffer[Position];
    WordLength = 1;
    Replaying = true;
    ReplaceWord(text);
    Replaying = false;
}
