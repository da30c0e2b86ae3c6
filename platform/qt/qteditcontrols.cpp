/*
 * Puts Qt edit widgets behind the program's edit-control interface: selection and replacement
 * calls go to the widget's cursor, and text passes through the ANSI conversion. For the multi-line
 * widgets a table with one entry per displayed line answers the line queries. Signals from the
 * document and its layout only note what has become stale. The next line query runs Sync, which
 * splices in a single change, re-reads from the first changed paragraph, or starts over. Code that
 * reads the table therefore has to call Sync first, directly or through another query.
 */
#include "platform/qt/qteditcontrols.h"

#include "platform/qt/ansiconv.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace {

// The system font, as the parsers measure their line height with it.
QFontMetrics SystemFontMetrics() {
    return QFontMetrics(QGuiApplication::font());
}

// A null widget falls back to the primary screen. With no screen at all, the largest int stands
// for an unbounded extent.
int ScreenExtent(const QWidget* w, bool width) {
    const QScreen* screen = w ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return std::numeric_limits<int>::max();
    const QRect g = screen->geometry();
    return width ? g.width() : g.height();
}

TPoint ToPoint(const QPoint& p) {
    return TPoint{p.x(), p.y()};
}

} // namespace

// ---- TQtLineEdit ------------------------------------------------------------------------------

TQtLineEdit::TQtLineEdit(QLineEdit* edit) : FEdit(edit) {}

QLineEdit* TQtLineEdit::Widget() const {
    return FEdit.data();
}

std::string TQtLineEdit::Name() const {
    return FEdit ? FEdit->objectName().toStdString() : std::string();
}

std::string TQtLineEdit::Text() const {
    return FEdit ? QStringToAnsi(FEdit->text()) : "";
}

int TQtLineEdit::GetTextLen() const {
    return FEdit ? int(FEdit->text().size()) : 0;
}

// QLineEdit gives -1 as the selection start when nothing is selected, so the caret position stands
// for an empty selection.
int TQtLineEdit::SelStart() const {
    if (!FEdit) return 0;
    return FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
}

// Moving the caret drops the selection, so the start has to be set before the length; SetSelLength
// then measures from what SelStart returns.
void TQtLineEdit::SetSelStart(int start) {
    if (FEdit) FEdit->setCursorPosition(std::clamp(start, 0, GetTextLen()));
}

int TQtLineEdit::SelLength() const {
    return FEdit ? FEdit->selectionLength() : 0;
}

void TQtLineEdit::SetSelLength(int length) {
    if (!FEdit) return;
    const int start = SelStart();
    // The length is held to the text left after the start: from 3 in a text of 10 characters, at
    // most 7 can be selected.
    FEdit->setSelection(start, std::clamp(length, 0, GetTextLen() - start));
}

std::string TQtLineEdit::SelText() const {
    return FEdit ? QStringToAnsi(FEdit->selectedText()) : "";
}

// insert() replaces the selected text, or inserts at the caret when nothing is selected.
void TQtLineEdit::ReplaceSel(const std::string& text, bool) {
    if (FEdit) FEdit->insert(AnsiToQString(text)); // enters the line edit's undo history
}

TPoint TQtLineEdit::PosFromChar(int index) const {
    if (!FEdit) return {};
    // The cursor's rectangle places the text, horizontal scrolling included; other characters
    // lie at their advance from it.
    const QRect cursor = FEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The displayed text is measured, not the stored one, because they differ when the field masks
    // its input.
    const QString text = FEdit->displayText();
    const QFontMetrics fm(FEdit->font());
    index = std::clamp(index, 0, int(text.size()));
    const int caret = std::clamp(FEdit->cursorPosition(), 0, int(text.size()));
    // With the caret drawn at 50, 30 pixels of text before the index and 20 before the caret, x is
    // 50 + 30 - 20 = 60.
    const int x = cursor.left() + fm.horizontalAdvance(text.left(index)) -
                  fm.horizontalAdvance(text.left(caret));
    return TPoint{x, cursor.top()};
}

bool TQtLineEdit::HandleAllocated() const {
    return !FEdit.isNull();
}

// Without a widget there is nothing to map by, so the point comes back unchanged.
TPoint TQtLineEdit::ClientToScreen(TPoint client) const {
    if (!FEdit) return client;
    return ToPoint(FEdit->mapToGlobal(QPoint(client.X, client.Y)));
}

int TQtLineEdit::Width() const {
    return FEdit ? FEdit->width() : 0;
}
int TQtLineEdit::Height() const {
    return FEdit ? FEdit->height() : 0;
}
int TQtLineEdit::ClientHeight() const {
    return FEdit ? FEdit->contentsRect().height() : 0;
}
int TQtLineEdit::SystemFontHeight() const {
    return SystemFontMetrics().height();
}
int TQtLineEdit::SystemFontExternalLeading() const {
    return SystemFontMetrics().leading();
}
int TQtLineEdit::ScreenWidth() const {
    return ScreenExtent(FEdit, true);
}
int TQtLineEdit::ScreenHeight() const {
    return ScreenExtent(FEdit, false);
}

// ---- TQtTextMemoCore --------------------------------------------------------------------------

TQtTextMemoCore::TQtTextMemoCore(QTextEdit* edit) : FTextEdit(edit) {}

// Each constructor sets one of the two pointers and leaves the other null. The methods test which
// one is set; both are null once the widget is destroyed.
TQtTextMemoCore::TQtTextMemoCore(QPlainTextEdit* edit) : FPlainEdit(edit) {}

// FWatch is destroyed with this object and takes its connections along. Their lambdas hold `this`,
// and the document may live longer.
TQtTextMemoCore::~TQtTextMemoCore() = default;

QWidget* TQtTextMemoCore::Widget() const {
    if (FTextEdit) return FTextEdit;
    return FPlainEdit;
}

QAbstractScrollArea* TQtTextMemoCore::Area() const {
    if (FTextEdit) return FTextEdit;
    return FPlainEdit;
}

QTextDocument* TQtTextMemoCore::Document() const {
    if (FTextEdit) return FTextEdit->document();
    if (FPlainEdit) return FPlainEdit->document();
    return nullptr;
}

// The width the lines are broken to, which Sync compares with the one the table was built for. It
// is -1 without wrapping, so resizing such a plain text widget does not discard the table.
qreal TQtTextMemoCore::LayoutWidth(QTextDocument* doc) const {
    if (FPlainEdit) // a plain text edit lays out to its viewport's width
        return FPlainEdit->lineWrapMode() == QPlainTextEdit::NoWrap
                   ? -1
                   : FPlainEdit->viewport()->width();
    return doc->textWidth();
}

// Empties the table and forgets the noted changes too, since their positions refer to lines that
// are no longer there. With FComplete false, the next Sync reads the whole document.
void TQtTextMemoCore::Invalidate() const {
    FLines.clear();
    FComplete = false;
    FDirtyFrom = -1;
    FChangePending = false;
    FBlockRead = -1;
    FLineRead = -1;
}

// Only takes note of the change; the lines are read later, in Sync. The cached paragraph and line
// are dropped at once, so LineRef cannot return text from before the change.
void TQtTextMemoCore::Changed(int from, int removed, int added) const {
    if (FBuilding) return;
    FBlockRead = -1;
    FLineRead = -1;
    // A change is kept in full only against a complete table with nothing else stale, because
    // Splice looks up its positions in that table.
    if (FDirtyFrom < 0 && !FChangePending && FComplete) {
        FChangePending = true;
        FChangeFrom = from;
        FChangeRemoved = removed;
        FChangeAdded = added;
        return;
    }
    // More than one change: everything from the first of them is read again.
    if (FChangePending) from = std::min(from, FChangeFrom);
    FChangePending = false;
    // The lowest position wins: a change at 40 while one at 12 is pending leaves FDirtyFrom at 12.
    FDirtyFrom = FDirtyFrom < 0 ? from : std::min(FDirtyFrom, from);
}

void TQtTextMemoCore::Relaid() const {
    // Laid out afresh without a change of the text (another font, say): unless a change of the
    // text explains it, every line break may have moved.
    if (FBuilding || FChangePending || FDirtyFrom >= 0) return;
    // Position 0 lies in the first paragraph, so the next Sync drops every line.
    FDirtyFrom = 0;
    FBlockRead = -1;
    FLineRead = -1;
}

void TQtTextMemoCore::Watch(QTextDocument* doc) const {
    // Replacing the context object deletes the old one, and Qt removes the connections tied to it.
    // A document watched earlier can then no longer mark this table stale.
    FWatch = std::make_unique<QObject>();
    FDoc = doc;
    if (!doc) return;
    QObject* ctx = FWatch.get();
    QObject::connect(doc, &QTextDocument::contentsChange, ctx,
                     [this](int from, int removed, int added) { Changed(from, removed, added); });
    auto relaid = [this] { Relaid(); };
    // A lambda, because it runs again whenever the document gets another layout: connections made
    // to the old layout object do not carry over to the new one.
    auto watchLayout = [this, doc, relaid] {
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        QObject::connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, FWatch.get(),
                         relaid);
        // A plain text layout drops its lines when it lays out afresh and says so by update().
        if (qobject_cast<QPlainTextDocumentLayout*>(layout))
            QObject::connect(layout, &QAbstractTextDocumentLayout::update, FWatch.get(),
                             [relaid](const QRectF&) { relaid(); });
    };
    QObject::connect(doc, &QTextDocument::documentLayoutChanged, ctx, [this, watchLayout] {
        // Another layout may break every line differently, so a pending change can no longer be
        // spliced into the old lines.
        FDirtyFrom = 0;
        FChangePending = false;
        watchLayout();
    });
    watchLayout();
}

// Brings the table up to date, checking the widest causes first: another document, another width,
// one pending change, then a stale tail. Invalidate also clears the notes that the later steps act
// on, so after it only the final rebuild runs. When nothing is stale, the call costs a few
// comparisons.
void TQtTextMemoCore::Sync() const {
    QTextDocument* doc = Document();
    if (!doc) {
        FWatch.reset();
        Invalidate();
        // An empty table marked complete makes the line queries answer as for an empty document.
        FComplete = true;
        return;
    }
    // FDoc turns null when its document is deleted, and differs when the widget has been given
    // another one. FWatch is null on the first call and after a spell without a document.
    if (doc != FDoc.data() || !FWatch) {
        Watch(doc);
        Invalidate();
    }
    const qreal width = LayoutWidth(doc);
    if (width != FWidth) {
        FWidth = width;
        Invalidate();
    }
    // Splice clears the pending flag itself and returns false when it cannot match the paragraphs.
    // The change then counts as a stale tail starting at its position.
    if (FChangePending && !Splice()) {
        FDirtyFrom = FDirtyFrom < 0 ? FChangeFrom : std::min(FDirtyFrom, FChangeFrom);
        FChangePending = false;
    }
    if (FDirtyFrom >= 0) {
        // Paragraphs before the one that holds the first change keep their lines.
        const int block = doc->findBlock(std::clamp(FDirtyFrom, 0, TextLength())).blockNumber();
        // The entries are ordered by paragraph number, which allows the binary search. The whole
        // paragraph goes, not just the lines after the change, because an edit can also move the
        // breaks before it.
        auto it = std::lower_bound(FLines.begin(), FLines.end(), block,
                                   [](const TSpan& s, int b) { return s.Block < b; });
        FLines.erase(it, FLines.end());
        FComplete = false;
        FDirtyFrom = -1;
    }
    if (!FComplete) {
        // Laying out can emit the very signals that Watch connects. Without this flag they would
        // mark the table stale while it is being built, and the next query would build it again.
        FBuilding = true;
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        if (!qobject_cast<QPlainTextDocumentLayout*>(layout))
            layout->documentSize(); // a QTextEdit lays out what it has left for later
        // characterCount() includes the final paragraph separator, so it is 1 for a document
        // without text.
        if (doc->characterCount() <= 1)
            FLines.clear(); // an empty document has no lines
        else
            AppendLines(FLines, FLines.empty() ? 0 : FLines.back().Block + 1, -1);
        FComplete = true;
        FBuilding = false;
    }
}

// Example: in five paragraphs, 0 to 4, a break is inserted inside paragraph 2 (removed 0, added
// 1). The change ends in old paragraph 2 and new paragraph 3; with a neighbour on each side, old 1
// to 3 are replaced by new 1 to 4. One paragraph follows on both sides (5 - 3 equals 6 - 4), so
// old paragraph 4 keeps its lines and becomes 5, with its positions moved by 1.
bool TQtTextMemoCore::Splice() const {
    FChangePending = false;
    QTextDocument* doc = FDoc.data();
    if (FLines.empty() || doc->characterCount() <= 1) return false;
    const int delta = FChangeAdded - FChangeRemoved;
    // The old length has to come from the table, as the document already holds the new text.
    const int oldLength = FLines.back().Start + FLines.back().Length;
    // The paragraphs the change touched, before and after it, with one more on either side in
    // case the change was reported a character short.
    auto lineAt = [this](int pos) {
        // Finds the last line that starts at or before the position. With starts 0, 3 and 6,
        // position 4 gives index 1.
        auto it = std::upper_bound(FLines.begin(), FLines.end(), pos,
                                   [](int p, const TSpan& s) { return p < s.Start; });
        return it == FLines.begin() ? 0 : static_cast<int>(it - FLines.begin()) - 1;
    };
    int firstBlock = FLines[lineAt(std::clamp(FChangeFrom, 0, oldLength))].Block;
    int lastOld = FLines[lineAt(std::clamp(FChangeFrom + FChangeRemoved, 0, oldLength))].Block;
    firstBlock = std::max(firstBlock - 1, 0);
    const int newLength = TextLength();
    int lastNew =
        doc->findBlock(std::clamp(FChangeFrom + FChangeAdded, 0, newLength)).blockNumber();
    const int oldBlocks = FLines.back().Block + 1;
    const int newBlocks = doc->blockCount();
    // The neighbour behind is added only if both sides have one, so both numbers stay within their
    // documents and their difference is unchanged.
    if (lastOld + 1 < oldBlocks && lastNew + 1 < newBlocks) {
        ++lastOld;
        ++lastNew;
    }
    // What follows the touched paragraphs must be the same number of paragraphs on both sides.
    if (oldBlocks - lastOld != newBlocks - lastNew || lastNew < firstBlock) return false;

    FBuilding = true;
    std::vector<TSpan> fresh;
    AppendLines(fresh, firstBlock, lastNew);
    FBuilding = false;
    // lo to hi covers the old lines of paragraphs firstBlock to lastOld. The search for hi relies
    // on the old numbers, so it comes before the shift below.
    auto lo = std::lower_bound(FLines.begin(), FLines.end(), firstBlock,
                               [](const TSpan& s, int b) { return s.Block < b; });
    auto hi = std::lower_bound(lo, FLines.end(), lastOld + 1,
                               [](const TSpan& s, int b) { return s.Block < b; });
    const int blockShift = lastNew - lastOld;
    // The text behind the touched paragraphs is the same, so its line breaks stand and only
    // positions and paragraph numbers move.
    for (auto it = hi; it != FLines.end(); ++it) {
        it->Start += delta;
        it->BlockStart += delta;
        it->Block += blockShift;
    }
    const auto at = FLines.erase(lo, hi);
    FLines.insert(at, fresh.begin(), fresh.end());
    return true;
}

// A paragraph at position 10 with 12 characters, wrapped after 7, gives two entries: start 10 with
// length 7, and start 17 with length 5, both with BlockStart 10.
void TQtTextMemoCore::AppendLines(std::vector<TSpan>& lines, int first, int last) const {
    QTextDocument* doc = FDoc.data();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    int number = first;
    for (QTextBlock b = doc->findBlockByNumber(first); b.isValid() && (last < 0 || number <= last);
         b = b.next(), ++number) {
        layout->blockBoundingRect(b); // lays the paragraph out when it is not yet
        const int pos = b.position();
        // A block's length counts its separator, which does not belong to any displayed line.
        const int len = std::max(b.length() - 1, 0);
        const QTextLayout* tl = b.layout();
        const int n = tl ? tl->lineCount() : 0;
        // A paragraph without laid-out lines still gets one entry, so no paragraph number is
        // skipped in the table.
        if (n <= 0) {
            lines.push_back({pos, len, number, pos});
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const QTextLine line = tl->lineAt(i);
            // textStart() counts from the start of the paragraph. The clamps keep each line inside
            // it and its length from going negative.
            const int s = std::clamp(line.textStart(), 0, len);
            const int e = i + 1 < n ? std::clamp(line.textStart() + line.textLength(), s, len)
                                    : len; // the last line runs to the paragraph's end
            lines.push_back({pos + s, e - s, number, pos});
        }
    }
}

std::string TQtTextMemoCore::Name() const {
    const QWidget* w = Widget();
    return w ? w->objectName().toStdString() : std::string();
}

// toRawText() keeps the document's own characters, paragraph separators included, so offsets into
// the text agree with cursor positions.
std::string TQtTextMemoCore::Text() const {
    const QTextDocument* doc = Document();
    return doc ? QStringToAnsi(doc->toRawText()) : std::string();
}

// The final paragraph separator is counted by characterCount() but is not text.
int TQtTextMemoCore::TextLength() const {
    const QTextDocument* doc = Document();
    return doc ? std::max(doc->characterCount() - 1, 0) : 0;
}

int TQtTextMemoCore::SelStart() const {
    if (FTextEdit) return FTextEdit->textCursor().selectionStart();
    if (FPlainEdit) return FPlainEdit->textCursor().selectionStart();
    return 0;
}

int TQtTextMemoCore::SelLength() const {
    QTextCursor c;
    if (FTextEdit)
        c = FTextEdit->textCursor();
    else if (FPlainEdit)
        c = FPlainEdit->textCursor();
    else
        return 0;
    return c.selectionEnd() - c.selectionStart();
}

// A fresh cursor has no anchor apart from its position, so setting it also drops the current
// selection.
void TQtTextMemoCore::SetSelStart(int start) {
    QTextDocument* doc = Document();
    if (!doc) return;
    QTextCursor c(doc);
    c.setPosition(std::clamp(start, 0, TextLength()));
    if (FTextEdit)
        FTextEdit->setTextCursor(c);
    else
        FPlainEdit->setTextCursor(c);
}

void TQtTextMemoCore::SetSelLength(int length) {
    QTextDocument* doc = Document();
    if (!doc) return;
    const int start = SelStart();
    QTextCursor c(doc);
    // The anchor stays at the start and the caret ends up behind the selection. A negative length
    // selects nothing.
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(length, 0), start, TextLength()),
                  QTextCursor::KeepAnchor);
    if (FTextEdit)
        FTextEdit->setTextCursor(c);
    else
        FPlainEdit->setTextCursor(c);
}

std::string TQtTextMemoCore::SelText() const {
    if (FTextEdit) return QStringToAnsi(FTextEdit->textCursor().selectedText());
    if (FPlainEdit) return QStringToAnsi(FPlainEdit->textCursor().selectedText());
    return {};
}

void TQtTextMemoCore::ReplaceSel(const std::string& text) {
    if (!Document()) return;
    // textCursor() returns a copy. Handing it back below leaves the widget's caret behind the
    // inserted text with nothing selected.
    QTextCursor c = FTextEdit ? FTextEdit->textCursor() : FPlainEdit->textCursor();
    // One step of the widget's undo history; the new text takes the format of the text it
    // replaces.
    c.beginEditBlock();
    c.insertText(AnsiToQString(text));
    c.endEditBlock();
    if (FTextEdit)
        FTextEdit->setTextCursor(c);
    else
        FPlainEdit->setTextCursor(c);
}

// Start and Length refer to the text before any of the edits, so the edits must come in ascending
// order without overlapping: the running shift treats each earlier edit as lying in front of the
// next.
void TQtTextMemoCore::ReplaceRanges(const std::vector<TCustomMemo::TRangeEdit>& edits) {
    QTextDocument* doc = Document();
    if (!doc || edits.empty()) return;
    // One edit block: one step of the widget's undo history, and one change the document lays
    // out (and this table splices) when the block ends. Edit by edit, each would lay out again
    // and move every paragraph behind it, which made a run of replacements quadratic.
    QTextCursor c(doc);
    c.beginEditBlock();
    int shift = 0;
    for (const TCustomMemo::TRangeEdit& e : edits) {
        // Read anew for each edit, because the ones before it have already changed the length.
        const int length = TextLength();
        const int start = std::clamp(e.Start + shift, 0, length);
        c.setPosition(start);
        c.setPosition(std::clamp(start + std::max(e.Length, 0), start, length),
                      QTextCursor::KeepAnchor);
        c.insertText(AnsiToQString(e.Text));
        // Replacing 2 characters at 0 by 3 makes the shift 1, so an edit given at 5 is applied at
        // 6. Counting bytes works because one byte stands for one UTF-16 unit.
        shift += static_cast<int>(e.Text.size()) - e.Length;
    }
    c.endEditBlock();
    if (FTextEdit)
        FTextEdit->setTextCursor(c);
    else if (FPlainEdit)
        FPlainEdit->setTextCursor(c);
}

// cursorRect() answers in viewport coordinates, the same ones ClientToScreen maps from. A separate
// cursor is used, so the user's caret stays where it is.
TPoint TQtTextMemoCore::PosFromChar(int index) const {
    QTextDocument* doc = Document();
    if (!doc) return {};
    QTextCursor c(doc);
    c.setPosition(std::clamp(index, 0, TextLength()));
    const QRect r = FTextEdit ? FTextEdit->cursorRect(c) : FPlainEdit->cursorRect(c);
    return TPoint{r.left(), r.top()};
}

int TQtTextMemoCore::LineCount() const {
    Sync();
    return static_cast<int>(FLines.size());
}

// Keeps the line last read and the converted text of its paragraph, so the lines of a long wrapped
// paragraph share one conversion. Sync has to run before the cache is tested, since it may drop
// the cached line. An index outside the table gives an empty string.
const std::string& TQtTextMemoCore::LineRef(int index) const {
    Sync();
    if (index == FLineRead) return FLineText;
    FLineRead = index;
    FLineText.clear();
    if (index < 0 || index >= static_cast<int>(FLines.size())) return FLineText;
    const TSpan& span = FLines[index];
    if (span.Block != FBlockRead) {
        FBlockRead = span.Block;
        FBlockText = QStringToAnsi(FDoc->findBlockByNumber(span.Block).text());
    }
    // For a line starting at 17 in a paragraph starting at 10, the copy begins at offset 7. The
    // limit on the offset keeps assign() from throwing if the converted text is shorter.
    FLineText.assign(FBlockText,
                     std::min<std::size_t>(span.Start - span.BlockStart, FBlockText.size()),
                     span.Length);
    return FLineText;
}

int TQtTextMemoCore::LineIndex(int line) const {
    Sync();
    if (FLines.empty() && line == 0) return 0;
    if (line < 0 || line >= static_cast<int>(FLines.size())) return -1;
    return FLines[line].Start;
}

int TQtTextMemoCore::LineFromChar(int index) const {
    Sync();
    if (FLines.empty()) return 0;
    if (index < 0) index = SelStart();
    auto it = std::upper_bound(FLines.begin(), FLines.end(), index,
                               [](int i, const TSpan& s) { return i < s.Start; });
    return it == FLines.begin() ? 0 : static_cast<int>(it - FLines.begin()) - 1;
}

int TQtTextMemoCore::FirstVisibleLine() const {
    // The inner max keeps the upper bound at 0 for an empty document, as clamp needs bounds in
    // order.
    if (FPlainEdit) // a plain text edit scrolls by displayed lines
        return std::clamp(FPlainEdit->verticalScrollBar()->value(), 0,
                          std::max(LineCount() - 1, 0));
    // The line under the viewport's first row of pixels. Sync first: it finishes the layout a
    // QTextEdit leaves for later, and a hit test on a half-laid document lands on its end.
    if (FTextEdit) {
        Sync();
        return LineFromChar(FTextEdit->cursorForPosition(QPoint(0, 1)).position());
    }
    return 0;
}

// Scrolls relative to the first visible line. A QTextEdit's bar counts pixels, so the target line
// is first turned into its height within the document.
void TQtTextMemoCore::LineScroll(int lines) {
    if (lines == 0 || !Document()) return;
    if (FPlainEdit) {
        // A plain text edit scrolls by displayed lines already.
        QScrollBar* bar = FPlainEdit->verticalScrollBar();
        bar->setValue(bar->value() + lines);
        return;
    }
    const int count = LineCount();
    if (count == 0) return;
    const int target = std::clamp(FirstVisibleLine() + lines, 0, count - 1);
    int y = 0;
    if (target > 0) {
        const TSpan span = FLines[target];
        const QTextBlock block = FDoc->findBlockByNumber(span.Block);
        const QRectF rect = FDoc->documentLayout()->blockBoundingRect(block);
        const QTextLayout* tl = block.layout();
        QTextLine line = tl ? tl->lineForTextPosition(span.Start - span.BlockStart) : QTextLine();
        // The line's y counts from the top of its paragraph, so the paragraph's own top is added.
        y = static_cast<int>(rect.top() + (line.isValid() ? line.y() : 0.0));
    }
    FTextEdit->verticalScrollBar()->setValue(y); // the bar stops at either end
}

bool TQtTextMemoCore::HandleAllocated() const {
    return Widget() != nullptr;
}

// The viewport is mapped, not the widget, because the frame and scroll bars lie outside the client
// area.
TPoint TQtTextMemoCore::ClientToScreen(TPoint client) const {
    const QAbstractScrollArea* area = Area();
    if (!area) return client;
    return ToPoint(area->viewport()->mapToGlobal(QPoint(client.X, client.Y)));
}

int TQtTextMemoCore::Width() const {
    return Widget() ? Widget()->width() : 0;
}
int TQtTextMemoCore::Height() const {
    return Widget() ? Widget()->height() : 0;
}
int TQtTextMemoCore::ClientHeight() const {
    return Area() ? Area()->viewport()->height() : 0;
}
int TQtTextMemoCore::SystemFontHeight() const {
    return SystemFontMetrics().height();
}
int TQtTextMemoCore::SystemFontExternalLeading() const {
    return SystemFontMetrics().leading();
}
int TQtTextMemoCore::ScreenWidth() const {
    return ScreenExtent(Widget(), true);
}
int TQtTextMemoCore::ScreenHeight() const {
    return ScreenExtent(Widget(), false);
}

// The cast holds because this class's constructor accepts only a QTextEdit; a destroyed widget
// gives null.
QTextEdit* TQtTextEditMemo::Widget() const {
    return static_cast<QTextEdit*>(FCore.Widget());
}

QTextEdit* TQtTextEditRichEdit::Widget() const {
    return static_cast<QTextEdit*>(FCore.Widget());
}

// The constructor takes a QPlainTextEdit, so the core's widget is one, or null once it is
// destroyed.
QPlainTextEdit* TQtPlainTextEditMemo::Widget() const {
    return static_cast<QPlainTextEdit*>(FCore.Widget());
}
