// TSpellMarker: judging paragraphs as Qt highlights them, the background slices and the caret rule.

#include "app/spellmarks/spellmarker.h"

#include "app/richtext/rxrichedit.h"
#include "platform/qt/ansiconv.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <functional>

namespace {

// What the marker knows of a paragraph: under which generation it was judged (0: waiting) and
// whether it shows marks (which a switch-off must clear).
class TBlockMarks : public QTextBlockUserData {
public:
    int Generation = 0;
    bool HasMarks = false;
};

TBlockMarks* MarksOf(const QTextBlock& block) {
    return static_cast<TBlockMarks*>(block.userData());
}

TBlockMarks& EnsureMarksOf(const QTextBlock& block) {
    if (TBlockMarks* marks = MarksOf(block)) return *marks;
    auto* marks = new TBlockMarks;
    QTextBlock(block).setUserData(marks); // the block owns it
    return *marks;
}

QTextCharFormat MarkFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

} // namespace

TSpellMarker::TSpellMarker(TRxRichEdit& edit, TSpellChecker& speller)
    : QObject(&edit), FEdit(edit), FSpeller(speller) {
    FSliceTimer.setSingleShot(true);
    FSliceTimer.setInterval(0);
    connect(&FSliceTimer, &QTimer::timeout, this, [this] { RunSlice(); });
    connect(&FEdit, &QTextEdit::cursorPositionChanged, this, [this] { CaretMoved(); });
    // Scrolling shows paragraphs that may still wait: they go first in the next slice.
    connect(FEdit.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        FViewChanged = true;
        ScheduleSlice();
    });
    FEdit.SetBlockMarker([this](const QTextBlock& block, const QString& text,
                                QList<QTextLayout::FormatRange>& marks,
                                int& state) { MarkBlock(block, text, marks, state); });
    Remark();
}

TSpellMarker::~TSpellMarker() {
    FEdit.SetBlockMarker(nullptr);
}

void TSpellMarker::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    Remark();
}

void TSpellMarker::Remark() {
    ++FGeneration;
    FViewChanged = true;
    FScanFrom = 0;
    ScheduleSlice();
}

bool TSpellMarker::NeedsWork(const QTextBlock& block) const {
    const TBlockMarks* marks = MarksOf(block);
    if (!FEnabled) return marks && marks->HasMarks;
    return !marks || marks->Generation != FGeneration;
}

bool TSpellMarker::TimeLeftInTurn() {
    if (!FTurnOpen) {
        FTurnOpen = true;
        FTurn.start();
        QTimer::singleShot(0, this, [this] { FTurnOpen = false; });
    }
    return FTurn.elapsed() < SliceMilliseconds;
}

std::string TSpellMarker::WordBefore(const QTextBlock& block) {
    const QTextBlock previous = block.previous();
    if (!previous.isValid()) return {};
    return FSpeller.LastWordOf(QStringToAnsi(previous.text()));
}

void TSpellMarker::MarkBlock(const QTextBlock& block, const QString& text,
                             QList<QTextLayout::FormatRange>& marks, int& state) {
    TBlockMarks& known = EnsureMarksOf(block);
    if (!FEnabled) {
        known.Generation = FGeneration;
        known.HasMarks = false;
        return;
    }
    const std::string ansi = QStringToAnsi(text);
    // The state is the paragraph's last word: when it changes, Qt highlights the next paragraph
    // too, whose first word may now repeat it (or no longer).
    state = static_cast<int>(std::hash<std::string>{}(FSpeller.LastWordOf(ansi)) & 0x7FFFFFFF);
    if (!FForce && !TimeLeftInTurn()) {
        known.Generation = 0;
        known.HasMarks = false;
        ScheduleSlice();
        return;
    }
    const std::vector<TWordStop> stops = FSpeller.FindStops(ansi, WordBefore(block));

    // The word being typed: in the paragraph the last edit changed, touching the caret.
    const int caret = FEdit.textCursor().position() - block.position();
    const bool typing = caret >= 0 && caret <= text.size() &&
                        block.revision() == FEdit.document()->revision();
    if (FHeldBlock == block.blockNumber()) FHeldBlock = -1;
    static const QTextCharFormat format = MarkFormat();
    for (const TWordStop& stop : stops) {
        if (typing && stop.Start <= caret && caret <= stop.Start + stop.Length) {
            FHeldBlock = block.blockNumber();
            FHeldStart = stop.Start;
            FHeldEnd = stop.Start + stop.Length;
            continue;
        }
        marks.append({stop.Start, stop.Length, format});
    }
    known.Generation = FGeneration;
    known.HasMarks = !marks.isEmpty();
}

void TSpellMarker::CaretMoved() {
    if (FHeldBlock < 0) return;
    const QTextBlock block = FEdit.document()->findBlockByNumber(FHeldBlock);
    const int caret = FEdit.textCursor().position() - block.position();
    if (block.isValid() && FHeldStart <= caret && caret <= FHeldEnd) return;
    FHeldBlock = -1;
    if (!block.isValid()) return;
    // The caret left the word: it is judged like any other, the document as it stands.
    FForce = true;
    FEdit.RehighlightBlock(block);
    FForce = false;
}

void TSpellMarker::ScheduleSlice() {
    if (!FSliceTimer.isActive()) FSliceTimer.start();
}

// One background slice: the visible paragraphs that wait, then the others from where the last
// slice stopped, until the slice's time is spent.
void TSpellMarker::RunSlice() {
    QElapsedTimer clock;
    clock.start();
    QTextDocument& doc = *FEdit.document();
    FForce = true;
    const auto work = [&](const QTextBlock& block) {
        if (NeedsWork(block)) FEdit.RehighlightBlock(block);
        return clock.elapsed() < SliceMilliseconds;
    };
    bool more = true;
    // Finding the visible paragraphs costs a hit test that walks the layout of every paragraph
    // above them (a tenth of a second in the King James Bible): it is done once per change of
    // the view, not in every slice, or slices would spend their time finding work.
    if (FViewChanged) {
        FViewChanged = false;
        const QTextBlock top = FEdit.cursorForPosition(QPoint(0, 0)).block();
        const qreal bottom = FEdit.verticalScrollBar()->value() + FEdit.viewport()->height();
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        for (QTextBlock b = top; b.isValid(); b = b.next()) {
            if (!(more = work(b))) {
                FViewChanged = true; // the rest of the screen goes first next time
                break;
            }
            if (layout->blockBoundingRect(b).bottom() >= bottom) break;
        }
    }
    if (more) {
        const int count = doc.blockCount();
        QTextBlock b = doc.findBlockByNumber(FScanFrom < count ? FScanFrom : 0);
        int visited = 0;
        while (more && visited < count) {
            if (!b.isValid()) b = doc.begin();
            more = work(b);
            b = b.next();
            ++visited;
        }
        FScanFrom = b.isValid() ? b.blockNumber() : 0;
        if (more) { // a whole pass found nothing left to do
            FForce = false;
            return;
        }
    }
    FForce = false;
    ScheduleSlice();
}

bool TSpellMarker::Pending() const {
    for (QTextBlock b = FEdit.document()->begin(); b.isValid(); b = b.next())
        if (NeedsWork(b)) return true;
    return false;
}

void TSpellMarker::FinishNow() {
    FForce = true;
    for (QTextBlock b = FEdit.document()->begin(); b.isValid(); b = b.next())
        if (NeedsWork(b)) FEdit.RehighlightBlock(b);
    FForce = false;
    FSliceTimer.stop();
}

std::optional<TSpellMarker::TMarkedWord> TSpellMarker::WordAt(int position) {
    const QTextBlock block = FEdit.document()->findBlock(position);
    if (!block.isValid()) return std::nullopt;
    const QString text = block.text();
    const int offset = position - block.position();
    for (const TWordStop& stop : FSpeller.FindStops(QStringToAnsi(text), WordBefore(block))) {
        if (stop.Start <= offset && offset <= stop.Start + stop.Length)
            return TMarkedWord{block.position() + stop.Start, stop.Length, stop.Kind,
                               text.mid(stop.Start, stop.Length)};
    }
    return std::nullopt;
}
