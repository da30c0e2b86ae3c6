/*
 * Walks and edits text in memory, either a caller's string or a caller's zero-terminated buffer of
 * fixed capacity. A scan resumes at Position plus WordLength, so a replacement sets WordLength to
 * the new text's length and the next search starts behind it. Under HoldEdits the string parser
 * gathers forward replacements into one stretch, FHeld, which stands for the characters FHeldFrom
 * up to FHeldEnd of the string, and writes it in one go. The buffer parser writes a change at once
 * or refuses it when it does not fit.
 */
#include "spell/parsers/textparsers.h"

#include <algorithm>
#include <cstring>

// ---- TStringParser ----------------------------------------------------------------------------

TStringParser::TStringParser(std::string& text) : TParser(&text), TextRef(text) {
    Position = 1;
    RangeEnd = static_cast<int>(text.size());
}

// Held text may still be written here, so the string must outlive the parser. An exception leaving
// a destructor would end the program.
TStringParser::~TStringParser() {
    try {
        ApplyHeldEdits();
    } catch (...) {
        // Out of memory with the parser going: the string keeps the text before the held
        // replacements, whole.
    }
}

void TStringParser::GetNextWord(std::string& word) {
    if (!FHolding) {
        NextWordInText(TextRef, word);
        return;
    }
    const std::string_view found = FindNextWordHeld();
    if (Finished) return;
    CurrentWord.assign(found);
    word = CurrentWord;
}

std::string_view TStringParser::NextWordView() {
    return FHolding ? FindNextWordHeld() : FindNextWordInText(TextRef, true);
}

std::string_view TStringParser::FindNextWordHeld() {
    // The search starts behind the held text (after a replacement, at its end); one that would
    // start inside it, after WordLength := 0 say, reads the text made whole.
    const std::ptrdiff_t from = std::max(Position + WordLength, 1) - 1;
    // In "aa bb cc" with "aa" held as "xyz", Position 1 and WordLength 3 give from = 3, just the
    // end of the held text, so the search can go on without writing.
    if (from < static_cast<std::ptrdiff_t>(FHeldFrom + FHeld.size())) {
        ApplyHeldEdits();
        return FindNextWordInText(TextRef, true);
    }
    // Behind the held text TextRef is as it will be, HeldShift characters earlier: the search
    // runs there in its positions, which TextRef's bytes never change meanwhile.
    const int shift = static_cast<int>(HeldShift());
    // Position and RangeEnd count in the text as it will be, so both move into TextRef's count for
    // the search and back after it, found or not.
    Position -= shift;
    RangeEnd -= shift;
    const std::string_view found = FindNextWordInText(TextRef, true);
    Position += shift;
    RangeEnd += shift;
    if (Finished) ApplyHeldEdits();
    return found;
}

void TStringParser::ReplaceWord(const std::string& text) {
    if (HoldEdits && !Replaying && HoldReplacement(text)) return;
    ApplyHeldEdits();
    const int n = static_cast<int>(TextRef.size());
    if (Position < 1 || Position > n + 1) return;
    TParser::ReplaceWord(text);
    TextRef.replace(Position - 1, WordLength, text);
    WordLength = static_cast<int>(text.size());
}

// Returns false before changing anything, so ReplaceWord can fall back to a direct edit. The
// stretch only grows at its end, hence a place inside the held text is declined.
bool TStringParser::HoldReplacement(const std::string& text) {
    if (Position < 1 || WordLength < 0) return false;
    const std::size_t at = static_cast<std::size_t>(Position - 1);
    if (FHolding && at < FHeldFrom + FHeld.size()) return false;
    const std::size_t atNow = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) - HeldShift());
    const std::size_t length = static_cast<std::size_t>(WordLength);
    if (atNow > TextRef.size() || length > TextRef.size() - atNow) return false;
    TParser::ReplaceWord(text);
    if (!FHolding) {
        FHolding = true;
        FHeldFrom = FHeldEnd = atNow;
        FHeld.clear();
    }
    // The untouched characters between the last replacement and this one join the stretch first.
    // With "aa bb cc" and "xyz" held for "aa", replacing "bb" by "q" adds the space, then "q":
    // FHeld is "xyz q" and FHeldEnd moves from 2 to 5.
    FHeld.append(TextRef, FHeldEnd, atNow - FHeldEnd);
    FHeld += text;
    FHeldEnd = atNow + length;
    WordLength = static_cast<int>(text.size());
    return true;
}

// Position and WordLength need no change here, as they already count the held replacements in.
void TStringParser::ApplyHeldEdits() {
    if (!FHolding) return;
    TextRef.replace(FHeldFrom, FHeldEnd - FHeldFrom, FHeld);
    FHolding = false;
    FHeld.clear(); // keeps its storage for the next stretch of the run
    FHeldFrom = FHeldEnd = 0;
}

void TStringParser::MoveToWordStart() {
    ApplyHeldEdits();
    MoveToWordStartInText(TextRef);
}

std::string TStringParser::WordBefore() {
    ApplyHeldEdits();
    return WordBeforeInText(TextRef);
}

bool TStringParser::DeleteSpace() {
    ApplyHeldEdits();
    const int n = static_cast<int>(TextRef.size());
    if (Position < 1 || Position > n || TextRef[Position - 1] != ' ') return false;
    return TParser::DeleteSpace();
}

void TStringParser::InsertSpace() {
    ApplyHeldEdits();
    const int n = static_cast<int>(TextRef.size());
    // The character at Position is replaced by a space and itself: "ab" at Position 2 becomes "a
    // b". Replaying keeps ReplaceWord from holding this edit back.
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
    // The last index of the text, or -1 when it is empty, which ends the first search at once.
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
    Separated = false;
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
        if (!IsSpaceBetweenWords(static_cast<unsigned char>(c))) Separated = true;
        // The inner loop stops on '>' and the step below passes it, so in "<b>word" the word is
        // found at index 3. Skipped stays set for that word.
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
    // Only the start of a word is held to RangeEnd; the word itself may run past it.
    MeasureWordBy(at, pos(), false);
    return {Buffer + Position, static_cast<std::size_t>(WordLength)};
}

void TBufferParser::ReplaceWord(const std::string& text) {
    // Set first so that each early return leaves it true; it is cleared once the new text is known
    // to fit. With Capacity 8 and "abc def", "abcd" for "abc" needs 9 bytes and is refused.
    ReplaceRefused = true;
    const std::size_t length = TextLength();
    if (Position < 0 || static_cast<std::size_t>(Position) > length || WordLength < 0) return;
    const std::size_t pos = static_cast<std::size_t>(Position);
    const std::size_t removed = std::min(static_cast<std::size_t>(WordLength), length - pos);
    const std::size_t newLength = length - removed + text.size();
    if (newLength + 1 > Capacity) return; // would not fit with its terminating zero
    ReplaceRefused = false;
    TParser::ReplaceWord(text);
    // The tail moves before the new text is copied, or a longer text would overwrite it. The
    // ranges may overlap, hence memmove.
    std::memmove(Buffer + pos + text.size(), Buffer + pos + removed, length - pos - removed);
    std::memcpy(Buffer + pos, text.data(), text.size());
    Buffer[newLength] = 0;
    WordLength = static_cast<int>(text.size());
}

void TBufferParser::MoveToWordStart() {
    const int length = static_cast<int>(TextLength());
    // Runs back to the character before the word, and the step after the loop returns to its first
    // letter: in "a cat" from 4 down to 1, then 2. A word at index 0 needs no such step.
    while (Position > 0 && Position < length &&
           IsWordChar(static_cast<unsigned char>(Buffer[Position])))
        --Position;
    if (Position > 0) ++Position;
}

std::string TBufferParser::WordBefore() {
    const std::size_t end = Position > 0 ? static_cast<std::size_t>(Position) : 0;
    return std::string(LastWordIn(std::string_view(Buffer, std::min(end, TextLength()))));
}

bool TBufferParser::DeleteSpace() {
    const int length = static_cast<int>(TextLength());
    if (Position < 0 || Position >= length || Buffer[Position] != ' ') return false;
    return TParser::DeleteSpace();
}

// Needs one spare byte: in a full buffer ReplaceWord refuses, the text stays as it was and
// WordLength is left at 1.
void TBufferParser::InsertSpace() {
    const int length = static_cast<int>(TextLength());
    std::string text = " ";
    if (Position >= 0 && Position < length) text += Buffer[Position];
    WordLength = 1;
    Replaying = true;
    ReplaceWord(text);
    Replaying = false;
}
