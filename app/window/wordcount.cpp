/*
 * Keeps a count for each paragraph, so that an edit recounts only the paragraphs it touched.
 * ContentsChange takes their old counts off the sum, marks them uncounted and widens the dirty
 * range; CountDirty counts them and adds them back. FSum is thus the sum of the counted entries. A
 * zero timer gathers a burst of edits into one Changed signal, while Total counts at once without
 * waiting for it.
 */
#include "app/window/wordcount.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

// Characters are UTF-16 units, spaces included, so one outside the basic plane counts as two: "ab
// cd" has 2 words and 6 characters.
TTextCount CountText(QStringView text) {
    TTextCount count;
    bool inWord = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // An embedded object ends a word without being a character. The paragraph separator is not
        // counted either, so a selection across paragraphs agrees with counts made paragraph by
        // paragraph.
        const bool object = u == 0xFFFC;
        if (!object && u != 0x2029) ++count.Characters;
        if (object || c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count.Words;
        }
    }
    return count;
}

namespace {
// Negative, so it cannot be mistaken for an empty paragraph's 0 and 0.
constexpr TTextCount Uncounted{-1, -1};
} // namespace

TWordCount::TWordCount(QTextDocument* document, QObject* parent)
    : QObject(parent), FDocument(document), FTimer(new QTimer(this)) {
    FTimer->setSingleShot(true);
    FTimer->setInterval(0);
    connect(FTimer, &QTimer::timeout, this, [this] {
        CountDirty();
        emit Changed();
    });
    // A document tells its changes only once it has a layout (a shown one always has).
    document->documentLayout();
    connect(document, &QTextDocument::contentsChange, this, &TWordCount::ContentsChange);
    MarkAllDirty();
    CountDirty();
}

TWordCount::~TWordCount() = default;

TTextCount TWordCount::Total() {
    CountDirty();
    return FSum;
}

void TWordCount::MarkAllDirty() {
    FBlocks.assign(size_t(FDocument->blockCount()), Uncounted);
    FLength = FDocument->characterCount();
    FSum = {};
    FDirtyFrom = 0;
    FDirtyTo = int(FBlocks.size()) - 1;
}

void TWordCount::ContentsChange(int position, int removed, int added) {
    // Started before the early return below, so a full recount is announced too.
    FTimer->start();
    FLength += added - removed;
    const int last = FDocument->characterCount() - 1;
    const int first = FDocument->findBlock(std::clamp(position, 0, last)).blockNumber();
    const int newLast = FDocument->findBlock(std::clamp(position + added, 0, last)).blockNumber();
    // The paragraphs first .. newLast now stand where first .. oldLast stood before the change.
    const int shift = FDocument->blockCount() - int(FBlocks.size());
    // Enter typed in paragraph 2 of 5 gives first 2, newLast 3 and shift 1, so oldLast is 2: one
    // old entry makes way for two uncounted ones.
    const int oldLast = newLast - shift;
    if (first < 0 || newLast < first || oldLast < first - 1 || oldLast >= int(FBlocks.size())) {
        MarkAllDirty(); // a change that does not fit what was counted: start again
        return;
    }
    for (int i = first; i <= oldLast; ++i) {
        const TTextCount& old = FBlocks[size_t(i)];
        // Uncounted entries are not in the sum and must not be taken off it.
        if (old.Words < 0) continue;
        FSum.Words -= old.Words;
        FSum.Characters -= old.Characters;
    }
    const auto at = FBlocks.begin() + first;
    if (shift == 0) {
        std::fill(at, at + (newLast - first + 1), Uncounted);
    } else {
        FBlocks.erase(at, at + (oldLast - first + 1));
        FBlocks.insert(FBlocks.begin() + first, size_t(newLast - first + 1), Uncounted);
    }
    if (FDirtyFrom <= FDirtyTo) {
        // A bound behind the change moves with its paragraph; one inside it falls back to first.
        auto moved = [&](int n) { return n > oldLast ? n + shift : std::min(n, first); };
        FDirtyFrom = std::min(moved(FDirtyFrom), first);
        FDirtyTo = std::max(moved(FDirtyTo), newLast);
    } else {
        FDirtyFrom = first;
        FDirtyTo = newLast;
    }
}

void TWordCount::CountDirty() {
    // A change that reached us in no signal (a cleared document) shows in the paragraph count
    // or the length.
    if (int(FBlocks.size()) != FDocument->blockCount() || FLength != FDocument->characterCount())
        MarkAllDirty();
    if (FDirtyFrom > FDirtyTo) return;
    const int to = std::min(FDirtyTo, int(FBlocks.size()) - 1);
    QTextBlock block = FDocument->findBlockByNumber(std::max(0, FDirtyFrom));
    for (int n = block.blockNumber(); block.isValid() && n <= to; block = block.next(), ++n) {
        TTextCount& entry = FBlocks[size_t(n)];
        // Joining distant edits into one range takes in counted paragraphs between them; adding
        // those again would count them twice.
        if (entry.Words >= 0) continue;
        entry = CountText(block.text());
        FSum.Words += entry.Words;
        FSum.Characters += entry.Characters;
    }
    // From 1 to 0 is the empty range.
    FDirtyFrom = 1;
    FDirtyTo = 0;
}
