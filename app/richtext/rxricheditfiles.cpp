// TRxRichEdit: the document as files and RTF text, and the switch to plain text.
#include "app/richtext/rxrichedit.h"

#include "app/formats/documentio.h"
#include "app/formats/documentread.h"
#include "app/richtext/longparagraphs.h"
#include "app/formats/plaintext.h"
#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "platform/errors.h"
#include "platform/qt/qtfiles.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <string>

namespace {

// The document's text without pictures and objects.
QString PlainContent(const QTextDocument& doc) {
    QString text = LongParagraphs::PlainText(doc);
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// Holds the document's change signal and layout back while a file comes in and is split: Qt would
// otherwise lay out each very long paragraph whole before it is split.
class TLoadBatch {
public:
    explicit TLoadBatch(QTextDocument* doc) : FCursor(doc) { FCursor.beginEditBlock(); }
    ~TLoadBatch() { FCursor.endEditBlock(); }
    TLoadBatch(const TLoadBatch&) = delete;
    TLoadBatch& operator=(const TLoadBatch&) = delete;

private:
    QTextCursor FCursor;
};

// The document as a writer sees it: long paragraphs split for the view are whole again.
QByteArray DocumentBytes(const QTextDocument& doc, TDocumentFormat format) {
    if (const auto joined = LongParagraphs::JoinedCopy(doc)) return WriteDocument(*joined, format);
    return WriteDocument(doc, format);
}

QByteArray DocumentRtf(const QTextDocument& doc) {
    return DocumentBytes(doc, TDocumentFormat::Rtf);
}

} // namespace

void TRxRichEdit::ReadFile(const QByteArray& data, TDocumentFormat format, const QString& path) {
    QTextDocument* doc = document();
    ResetDocument();
    TLoadBatch batch(doc);
    ReadDocument(data, format, path, *doc);
    LongParagraphs::Split(*doc);
}

TDocumentFormat TRxRichEdit::LoadFromFile(const QString& path) {
    const QByteArray data = ReadDocumentFile(path);
    const TDocumentFormat format = DocumentFormatOf(data, path); // refuses what is no document

    QTextDocument* doc = document();
    const bool wasUndo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    try {
        ReadFile(data, format, path);
    } catch (...) {
        doc->setUndoRedoEnabled(wasUndo);
        doc->clearUndoRedoStacks();
        doc->setModified(false);
        CaretToStart();
        throw;
    }
    if (FPlainText) DropFormatting();
    doc->setUndoRedoEnabled(wasUndo);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    CaretToStart();
    return format;
}

void TRxRichEdit::SaveToFile(const QString& path, TDocumentFormat format) const {
    WriteFileAtomic(path, DocumentBytes(*document(), format));
}

void TRxRichEdit::SaveToFile(const QString& path) const {
    const std::optional<TDocumentFormat> named = FormatOfExtension(path);
    SaveToFile(path, named && FormatInfo(*named).Write
                         ? *named
                         : (FPlainText ? TDocumentFormat::PlainText : TDocumentFormat::Rtf));
}

QByteArray TRxRichEdit::RtfText() const {
    return DocumentRtf(*document());
}

void TRxRichEdit::SetRtfText(const QByteArray& rtf) {
    QTextDocument* doc = document();
    const bool wasUndo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    try {
        ResetDocument();
        TLoadBatch batch(doc);
        ReadRtf(rtf, *doc);
        LongParagraphs::Split(*doc);
    } catch (...) {
        doc->setUndoRedoEnabled(wasUndo);
        CaretToStart();
        throw;
    }
    if (FPlainText) DropFormatting();
    doc->setUndoRedoEnabled(wasUndo);
    doc->clearUndoRedoStacks();
    CaretToStart();
}

void TRxRichEdit::DropFormatting() {
    QTextDocument* doc = document();
    const int start = SelStart();
    const bool modified = doc->isModified();
    const QString text = PlainContent(*doc);
    const bool wasUndo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    ResetDocument();
    {
        TLoadBatch batch(doc);
        doc->setPlainText(text);
        LongParagraphs::Split(*doc);
    }
    doc->setUndoRedoEnabled(wasUndo);
    doc->clearUndoRedoStacks();
    doc->setModified(modified);
    CaretToStart();
    SetSelStart(start);
}

// One step of the undo history, so that Undo gives the formatted document back after a save as
// plain text; the modified flag is left as it was.
void TRxRichEdit::ConvertToPlainText() {
    QTextDocument* doc = document();
    const int start = SelStart();
    const bool modified = doc->isModified();
    const QString text = PlainContent(*doc);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // What the removal leaves behind: the first paragraph's list, paragraph and character formats.
    if (QTextList* list = c.currentList()) list->remove(c.block());
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    c.setCharFormat(QTextCharFormat());
    c.insertText(text, QTextCharFormat());
    LongParagraphs::Split(*doc);
    c.endEditBlock();
    doc->setModified(modified);
    SetSelStart(std::min(start, TextLength()));
}

void TRxRichEdit::SetPlainText(bool on) {
    if (on == FPlainText) return;
    FPlainText = on;
    setAcceptRichText(!on);
    if (on) ConvertToPlainText();
}
