// TSpellMarker: judging paragraphs as Qt highlights them, the background slices, the caret rule
// and painting the marks.

#include "app/spellmarks/spellmarker.h"

#include "app/richtext/blocksinview.h"
#include "app/richtext/rxrichedit.h"
#include "app/spellmarks/wavyunderline.h"
#include "platform/qt/ansiconv.h"
#include "spell/parsers/parser.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>
#include <functional>

namespace {

// How far the wave under a paragraph's last line may reach below the paragraph's box.
constexpr int WaveBelowParagraph = 4;

// What the marker knows of a paragraph: under which generation it was judged (0: waiting) and
// the marks it shows.
class TBlockMarks : public QTextBlockUserData {
public:
    int Generation = 0;
    std::vector<TWordStop> Marks;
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

} // namespace

TSpellMarker::TSpellMarker(TRxRichEdit& edit, TSpellChecker& speller)
    : QObject(&edit), FEdit(edit), FSpeller(speller) {
    FSliceTimer.setSingleShot(true);
    FSliceTimer.setInterval(0);
    connect(&FSliceTimer, &QTimer::timeout, this, [this] { RunSlice(); });
    connect(&FEdit, &QTextEdit::cursorPositionChanged, this, [this] { CaretMoved(); });
    // Scrolling shows paragraphs that may still wait: the next slice takes them first.
    connect(FEdit.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScheduleSlice(); });
    FEdit.SetBlockMarker([this](const QTextBlock& block, const QString& text, int& state) {
        BlockHighlighted(block, text, state);
    });
    FEdit.OnPaintOverlay = [this](QPainter& painter, const QRect& exposed) {
        Paint(painter, exposed);
    };
    FSpeller.AddListener(&FListenerKey, [this](TComponent*, int kind, const TUndo* record) {
        const bool listsChanged = kind == 1 && record &&
                                  (record->Kind == ukChangeAll || record->Kind == ukIgnoreAll ||
                                   record->Kind == ukAdd || record->Kind == ukAutoCorrect);
        if (kind == 0 || listsChanged) Remark();
    });
    Remark();
}

TSpellMarker::~TSpellMarker() {
    FSpeller.RemoveListener(&FListenerKey);
    FEdit.SetBlockMarker(nullptr);
    FEdit.OnPaintOverlay = nullptr;
}

void TSpellMarker::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    if (!enabled) {
        for (QTextBlock b = FEdit.document()->begin(); b.isValid(); b = b.next())
            if (TBlockMarks* marks = MarksOf(b)) marks->Marks.clear();
        FEdit.viewport()->update();
    }
    Remark();
}

void TSpellMarker::Remark() {
    ++FGeneration;
    FScanFrom = 0;
    ScheduleSlice();
}

bool TSpellMarker::NeedsWork(const QTextBlock& block) const {
    if (!FEnabled) return false;
    const TBlockMarks* marks = MarksOf(block);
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

// Qt highlights a paragraph an edit touched (or the next one, its state having changed).
void TSpellMarker::BlockHighlighted(const QTextBlock& block, const QString& text, int& state) {
    // The state is the paragraph's last word: when it changes, Qt highlights the next paragraph
    // too, whose first word may now repeat it (or no longer). It is kept while the marks are off,
    // or the first edit after switching them on would walk every later paragraph.
    const std::string ansi = QStringToAnsi(text);
    state = static_cast<int>(std::hash<std::string>{}(FSpeller.LastWordOf(ansi)) & 0x7FFFFFFF);
    if (!FEnabled) return;
    if (TimeLeftInTurn()) {
        Judge(block, ansi, true);
        return;
    }
    // Its old marks would stand at the wrong places until a slice judges it.
    EnsureMarksOf(block).Generation = 0;
    SetMarks(block, {});
    ScheduleSlice();
}

// text: the paragraph's text in the code page. afterEdit: Qt highlights the paragraph for an
// edit, which may be a word being typed.
void TSpellMarker::Judge(const QTextBlock& block, const std::string& text, bool afterEdit) {
    std::vector<TWordStop> stops = FSpeller.FindStops(text, WordBefore(block));

    // The word being typed: in the paragraph the last edit changed, touching the caret.
    const int caret = FEdit.textCursor().position() - block.position();
    const bool typing = afterEdit && caret >= 0 && caret <= static_cast<int>(text.size()) &&
                        block.revision() == FEdit.document()->revision();
    if (FHeldBlock == block.blockNumber()) FHeldBlock = -1;
    if (typing) {
        const auto held = std::find_if(stops.begin(), stops.end(), [&](const TWordStop& stop) {
            return stop.Start <= caret && caret <= stop.Start + stop.Length;
        });
        if (held != stops.end()) {
            FHeldBlock = block.blockNumber();
            FHeldStart = held->Start;
            FHeldEnd = held->Start + held->Length;
            stops.erase(held);
        }
    }
    EnsureMarksOf(block).Generation = FGeneration;
    SetMarks(block, std::move(stops));
}

// Keeps a paragraph's marks, and repaints it when they changed and it is in view.
void TSpellMarker::SetMarks(const QTextBlock& block, std::vector<TWordStop> marks) {
    TBlockMarks& known = EnsureMarksOf(block);
    if (known.Marks == marks) return;
    known.Marks = std::move(marks);
    if (!IsLaidOut(block)) return; // not shown yet
    QRectF area = FEdit.document()->documentLayout()->blockBoundingRect(block);
    area.translate(-FEdit.ContentOffset());
    area.adjust(0, 0, 0, WaveBelowParagraph);
    const QRect visible = area.toAlignedRect() & FEdit.viewport()->rect();
    if (!visible.isEmpty()) FEdit.viewport()->update(visible);
}

std::vector<TWordStop> TSpellMarker::MarksIn(const QTextBlock& block) const {
    const TBlockMarks* marks = MarksOf(block);
    return marks ? marks->Marks : std::vector<TWordStop>{};
}

void TSpellMarker::Paint(QPainter& painter, const QRect& exposed) {
    if (!FEnabled) return;
    const QPointF offset = FEdit.ContentOffset();
    const QTextDocument& doc = *FEdit.document();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const qreal top = exposed.top() + offset.y() - WaveBelowParagraph;
    const qreal bottom = exposed.bottom() + offset.y();
    for (QTextBlock b = FirstBlockReaching(doc, top); b.isValid(); b = b.next()) {
        if (!b.isVisible()) continue;
        if (!IsLaidOut(b)) break;
        const QRectF area = layout->blockBoundingRect(b);
        if (area.top() > bottom) break;
        const TBlockMarks* marks = MarksOf(b);
        if (!marks) continue;
        for (const TWordStop& mark : marks->Marks)
            DrawWavyUnderline(painter, b, area.topLeft() - offset, mark.Start, mark.Length);
    }
}

void TSpellMarker::CaretMoved() {
    if (FHeldBlock < 0) return;
    const QTextBlock block = FEdit.document()->findBlockByNumber(FHeldBlock);
    const int caret = FEdit.textCursor().position() - block.position();
    if (block.isValid() && FHeldStart <= caret && caret <= FHeldEnd) return;
    FHeldBlock = -1;
    // The caret left the word: it is judged like any other, the document as it stands.
    if (block.isValid() && FEnabled) JudgeAsItStands(block);
}

void TSpellMarker::ScheduleSlice() {
    if (FEnabled && !FSliceTimer.isActive()) FSliceTimer.start(0);
}

void TSpellMarker::JudgeAsItStands(const QTextBlock& block) {
    Judge(block, QStringToAnsi(block.text()), false);
}

// One background slice: the visible paragraphs that wait, then the others from where the last
// slice stopped, until the slice's time is spent.
void TSpellMarker::RunSlice() {
    QElapsedTimer clock;
    clock.start();


    QTextDocument& doc = *FEdit.document();
    const auto work = [&](const QTextBlock& block) {
        if (NeedsWork(block)) JudgeAsItStands(block);
        return clock.elapsed() < SliceMilliseconds;
    };
    bool more = true;
    const qreal top = FEdit.ContentOffset().y();
    const qreal bottom = top + FEdit.viewport()->height();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = FirstBlockReaching(doc, top); more && b.isValid(); b = b.next()) {
        if (b.isVisible() && (!IsLaidOut(b) || layout->blockBoundingRect(b).top() > bottom)) break;
        more = work(b);
    }
    // While Qt still lays out a long document in the background, its steps hold the event loop
    // for tens of milliseconds: the paragraphs out of view wait until it is done rather than
    // lengthen those turns.
    const QTextBlock last = doc.lastBlock();
    if (more && last.isVisible() && !IsLaidOut(last)) {
        FSliceTimer.start(LayoutWaitMilliseconds);
        return;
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
        if (more) return; // a whole pass found nothing left to do
    }
    ScheduleSlice();
}

bool TSpellMarker::Pending() const {
    for (QTextBlock b = FEdit.document()->begin(); b.isValid(); b = b.next())
        if (NeedsWork(b)) return true;
    return false;
}

void TSpellMarker::FinishNow() {
    for (QTextBlock b = FEdit.document()->begin(); b.isValid(); b = b.next())
        if (NeedsWork(b)) JudgeAsItStands(b);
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
