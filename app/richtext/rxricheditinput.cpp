// TRxRichEdit: the mouse and the keyboard: links under the mouse open on a click, Ctrl+Y redoes.
#include "app/richtext/rxrichedit.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/linkfinder.h"
#include "app/richtext/longparagraphs.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTextTable>
#include <QTextTableCell>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

QString TRxRichEdit::LinkAt(int position) const {
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid()) return {};
    const int offset = position - block.position();
    if (const auto anchor = AnchorAt(block, offset); !anchor.first.isEmpty()) return anchor.first;
    const QString text = block.text();
    for (const TLinkSpan& link : FindLinks(text))
        if (offset >= link.Start && offset < link.Start + link.Length)
            return text.mid(link.Start, link.Length);
    return {};
}

namespace {

// The link under a viewport point: its text and its document position, or empty.
std::pair<QString, int> LinkAtPoint(const TRxRichEdit& edit, QPoint pos) {
    const QTextCursor c = edit.cursorForPosition(pos);
    const QTextBlock block = c.block();
    if (!block.isValid() || !block.layout()) return {};
    const QPointF docPos = QPointF(pos) + QPointF(edit.horizontalScrollBar()->value(),
                                                  edit.verticalScrollBar()->value());
    const QRectF blockRect = edit.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    const QPointF inBlock = docPos - blockRect.topLeft();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (inBlock.y() < line.y() || inBlock.y() >= line.y() + line.height()) continue;
        if (inBlock.x() < line.x() || inBlock.x() > line.x() + line.naturalTextWidth()) return {};
        const int offset = line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
        if (const auto anchor = AnchorAt(block, offset); !anchor.first.isEmpty()) return anchor;
        const QString text = block.text();
        for (const TLinkSpan& link : FindLinks(text))
            if (offset >= link.Start && offset < link.Start + link.Length)
                return {text.mid(link.Start, link.Length), block.position() + link.Start};
        return {};
    }
    return {};
}

} // namespace

namespace {

// Tab in a table cell goes to the next cell, and in the last cell adds a row first; Shift+Tab
// goes back one cell (none before the first). As a word processor's tables do, instead of
// typing a tab into the cell. True when the key has been handled.
bool TableTabKey(QTextEdit& edit, QKeyEvent* event) {
    const bool forward = event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier;
    const bool back = event->key() == Qt::Key_Backtab ||
                      (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ShiftModifier);
    if (!forward && !back) return false;
    QTextCursor c = edit.textCursor();
    QTextTable* table = c.currentTable();
    if (!table) return false;
    const QTextTableCell cell = table->cellAt(c);
    if (!cell.isValid()) return false;
    QTextTableCell target;
    if (forward) {
        int row = cell.row();
        int column = cell.column() + cell.columnSpan();
        if (column >= table->columns()) {
            column = 0;
            row = cell.row() + cell.rowSpan();
        }
        if (row >= table->rows()) table->appendRows(1);
        target = table->cellAt(row, column);
    } else {
        int row = cell.row();
        int column = cell.column() - 1;
        if (column < 0) {
            column = table->columns() - 1;
            --row;
        }
        if (row < 0) return true; // the first cell: stays
        target = table->cellAt(row, column);
    }
    if (!target.isValid()) return true;
    edit.setTextCursor(target.firstCursorPosition());
    edit.ensureCursorVisible();
    return true;
}

} // namespace

void TRxRichEdit::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    // Ctrl+Y redoes, as in the rich edit controls of the other desktop; Qt binds redo to
    // Ctrl+Shift+Z alone on X11 desktops.
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) &&
        !isReadOnly()) {
        redo();
        event->accept();
        return;
    }
    if (!isReadOnly() && TableTabKey(*this, event)) {
        event->accept();
        return;
    }
    if (!isReadOnly() && SoftBreakKey(event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// The keys that act differently at a soft break (longparagraphs.h): Enter starts a real
// paragraph, and Delete and Backspace remove the character beyond the break, which the user
// cannot see. True when the key has been handled.
bool TRxRichEdit::SoftBreakKey(QKeyEvent* event) {
    QTextCursor c = textCursor();
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        if (!c.blockFormat().hasProperty(SoftBreakProperty)) return false;
        c.insertBlock(LongParagraphs::WithoutMark(c.blockFormat()), c.block().charFormat());
        setTextCursor(c);
        ensureCursorVisible();
        return true;
    }
    if (c.hasSelection()) return false;
    if (event->matches(QKeySequence::Delete) && c.atBlockEnd() &&
        LongParagraphs::IsSoftBreak(c.block().next()) && c.block().next().length() > 1) {
        c.movePosition(QTextCursor::NextCharacter);
        setTextCursor(c); // Qt deletes from there
    } else if (event->key() == Qt::Key_Backspace && c.atBlockStart() &&
               LongParagraphs::IsSoftBreak(c.block()) && c.block().previous().length() > 1) {
        c.movePosition(QTextCursor::PreviousCharacter);
        setTextCursor(c);
    }
    return false;
}

void TRxRichEdit::mousePressEvent(QMouseEvent* event) {
    const auto [link, start] = LinkAtPoint(*this, event->position().toPoint());
    FPressedLink = link;
    FPressedLinkStart = start;
    FPressedLinkButton = link.isEmpty() ? Qt::NoButton : event->button();
    QTextEdit::mousePressEvent(event);
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
}

void TRxRichEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    if (FPressedLinkButton == Qt::NoButton || event->button() != FPressedLinkButton) return;
    const QString pressed = FPressedLink;
    const int pressedStart = FPressedLinkStart;
    FPressedLink.clear();
    FPressedLinkButton = Qt::NoButton;
    const auto [link, start] = LinkAtPoint(*this, event->position().toPoint());
    if (!link.isEmpty() && link == pressed && start == pressedStart && OnURLClick)
        OnURLClick(this, link, event->button());
}

void TRxRichEdit::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton) {
        const bool overLink = !LinkAtPoint(*this, event->position().toPoint()).first.isEmpty();
        viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
}

void TRxRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on a link opens it (on release) instead of showing the menu.
    if (event->reason() == QContextMenuEvent::Mouse &&
        !LinkAtPoint(*this, viewport()->mapFromGlobal(event->globalPos())).first.isEmpty()) {
        event->accept();
        return;
    }
    if (OnContextMenu && OnContextMenu(this, event)) {
        event->accept();
        return;
    }
    QTextEdit::contextMenuEvent(event);
}
