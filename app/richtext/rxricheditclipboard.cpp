// TRxRichEdit: undo, the clipboard and pastes: the selection goes out as RTF too, and RTF and
// pictures come in with their formatting (plain text only in plain-text mode).
#include "app/richtext/rxrichedit.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/longparagraphs.h"
#include "app/formats/pictures.h"
#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "platform/errors.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>

namespace {

const QString RtfMimeType = QStringLiteral("text/rtf");

} // namespace

void TRxRichEdit::Undo() {
    undo();
}
void TRxRichEdit::Redo() {
    redo();
}
bool TRxRichEdit::CanUndo() const {
    return document()->isUndoAvailable();
}
bool TRxRichEdit::CanRedo() const {
    return document()->isRedoAvailable();
}

void TRxRichEdit::CutToClipboard() {
    cut();
}
void TRxRichEdit::CopyToClipboard() {
    copy();
}
void TRxRichEdit::PasteFromClipboard() {
    paste();
}
bool TRxRichEdit::CanPaste() const {
    return canPaste();
}

bool TRxRichEdit::canInsertFromMimeData(const QMimeData* source) const {
    if (!source) return false;
    if (FPlainText) return source->hasText();
    return source->hasImage() || source->hasFormat(RtfMimeType) ||
           QTextEdit::canInsertFromMimeData(source);
}

QMimeData* TRxRichEdit::createMimeDataFromSelection() const {
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    const QTextCursor sel = textCursor();
    if (!data || !sel.hasSelection()) return data;
    if (FPlainText) {
        QString text = LongParagraphs::SelectedText(sel);
        if (text.size() == sel.selectionEnd() - sel.selectionStart()) return data;
        // Qt's own data would show the soft breaks as paragraph breaks.
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        text.replace(QChar::Nbsp, u' ');
        delete data;
        data = new QMimeData;
        data->setText(text);
        return data;
    }
    // The selection as RTF, with its pictures, for ourselves and other word processors.
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    QTextCursor(&part).insertFragment(sel.selection());
    for (QTextBlock b = part.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QString name = f.toImageFormat().name();
                part.addResource(QTextDocument::ImageResource, QUrl(name),
                                 DocumentImage(*document(), f.toImageFormat()));
            }
        }
    }
    if (LongParagraphs::Join(part)) {
        delete data;
        data = new QMimeData;
        data->setText(part.toPlainText());
        data->setHtml(part.toHtml());
    }
    try {
        data->setData(RtfMimeType, WriteRtf(part));
    } catch (const EWrenError&) {
        // The other formats are still on offer.
    }
    return data;
}

void TRxRichEdit::InsertRtf(const QByteArray& rtf) {
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    ReadRtf(rtf, part);
    // Pictures move over under new names of this document.
    QTextCursor pc(&part);
    for (QTextBlock b = part.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (!f.isImageFormat()) continue;
            QTextImageFormat image = f.toImageFormat();
            const QTextImageFormat moved = MakeDocumentImageFormat(
                *document(), DocumentImage(part, image), QSizeF(image.width(), image.height()));
            image.setName(moved.name());
            pc.setPosition(frag.position());
            pc.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            pc.setCharFormat(image);
        }
    }
    QTextCursor c = textCursor();
    c.insertFragment(QTextDocumentFragment(&part));
    setTextCursor(c);
}

QVariant TRxRichEdit::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource) return QVariant::fromValue(QByteArray());
    QImage image;
    const QByteArray url = name.toEncoded();
    if (url.startsWith("data:")) {
        const qsizetype comma = url.indexOf(',');
        if (comma > 0) {
            const QByteArray head = url.left(comma);
            const QByteArray body = QByteArray::fromPercentEncoding(url.mid(comma + 1));
            image = DecodePicture(head.endsWith(";base64") ? QByteArray::fromBase64(body) : body);
        }
    }
    // An empty picture, never nothing: Qt would then read the name as a file.
    return QVariant::fromValue(image);
}

void TRxRichEdit::insertFromMimeData(const QMimeData* source) {
    if (!source) return;
    if (FPlainText) {
        if (source->hasText()) SetSelText(source->text());
        ensureCursorVisible();
        return;
    }
    if (source->hasFormat(RtfMimeType)) {
        try {
            InsertRtf(source->data(RtfMimeType));
            ensureCursorVisible();
            return;
        } catch (const EWrenError&) {
            // Damaged RTF: take the clipboard's other formats.
        }
    }
    if (source->hasImage()) {
        InsertPicture(qvariant_cast<QImage>(source->imageData()));
        ensureCursorVisible();
        return;
    }
    if (source->hasText() && !source->hasHtml() &&
        textCursor().blockFormat().hasProperty(SoftBreakProperty)) {
        SetSelText(source->text()); // its paragraph breaks must not take the soft-break mark
        ensureCursorVisible();
        return;
    }
    const int start = textCursor().selectionStart();
    QTextEdit::insertFromMimeData(source);
    if (source->hasHtml()) FixRelativeSizes(start, textCursor().position());
}

// Qt's HTML import gives headings (<h1>, <font size=7>) a size relative to the document's
// default font, shown but kept nowhere a file or the toolbar reads: the pasted text gets the
// size it shows as its own, in the paste's undo step.
void TRxRichEdit::FixRelativeSizes(int from, int to) {
    QTextCursor c(document());
    bool joined = false;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() + frag.length() <= from || frag.position() >= to) continue;
            const QTextCharFormat f = frag.charFormat();
            if (!f.hasProperty(QTextFormat::FontSizeAdjustment)) continue;
            // The fragment's format whole, as the adjustment wins over any size beside it.
            QTextCharFormat fixed = f;
            fixed.clearProperty(QTextFormat::FontSizeAdjustment);
            fixed.setFontPointSize(f.font().pointSizeF());
            if (!joined) {
                c.joinPreviousEditBlock();
                joined = true;
            }
            c.setPosition(std::max(from, frag.position()));
            c.setPosition(std::min(to, frag.position() + frag.length()), QTextCursor::KeepAnchor);
            c.setCharFormat(fixed);
        }
    }
    if (joined) c.endEditBlock();
}
