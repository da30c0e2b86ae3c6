// TRxRichEdit: pictures and embedded or linked files in the document, and printing it.
#include "app/richtext/rxrichedit.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/documentprinting.h"
#include "platform/errors.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>

namespace {

// Embedded files are held in the document; larger ones are refused.
constexpr qint64 MaxEmbeddedFileSize = qint64(256) << 20;

} // namespace

// A null image, or a control with FPlainText set, leaves the document as it is. textCursor() gives
// a copy, so it is set back to put the caret after the new picture.
void TRxRichEdit::InsertPicture(const QImage& image) {
    if (image.isNull() || FPlainText) return;
    QTextCursor c = textCursor();
    c.insertImage(MakeDocumentImageFormat(*document(), image));
    setTextCursor(c);
}

void TRxRichEdit::InsertObject(const QString& path, bool asLink) {
    if (FPlainText) return;
    QFileInfo info(path);
    QByteArray data;
    if (!asLink) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EReadError("Cannot open file \"" + path.toStdString() + "\"");
        // The size is checked before readAll, so an oversized file is never loaded. The limit is
        // 268435456 bytes, and a file of just that size still passes.
        if (file.size() > MaxEmbeddedFileSize)
            throw EReadError("File \"" + path.toStdString() + "\" is too large to embed");
        data = file.readAll();
    }
    // Shown as an icon with the file's name under it.
    const QString name = info.fileName();
    const QFontMetrics fm(font());
    // The width follows the name within bounds: a name 20 pixels wide gives 64, one of 100 gives
    // 108, and one of 400 gives 240 and is elided to 236 when drawn.
    const int width = std::max(64, std::min(240, fm.horizontalAdvance(name) + 8));
    QImage picture(width, 40 + fm.height() + 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is put into the document.
        QPainter p(&picture);
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        icon.paint(&p, QRect((width - 32) / 2, 4, 32, 32));
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(QRect(0, 40, width, fm.height() + 4), Qt::AlignCenter,
                   fm.elidedText(name, Qt::ElideMiddle, width - 4));
    }
    QTextImageFormat format = MakeDocumentImageFormat(*document(), picture);
    format.setProperty(ObjectClassProperty, DocumentPackageClass);
    format.setProperty(ObjectFileNameProperty, name);
    // A link stores the absolute path and no bytes, so a later change of working directory does
    // not break it.
    if (asLink)
        format.setProperty(ObjectLinkProperty, info.absoluteFilePath());
    else
        format.setProperty(ObjectDataProperty, data);
    QTextCursor c = textCursor();
    c.insertImage(format);
    setTextCursor(c);
}

// FPrinter wins when set. Otherwise a printer is made on first use and kept in FOwnPrinter, so
// callers must not delete the result.
QPrinter* TRxRichEdit::Printer() const {
    if (FPrinter) return FPrinter;
    if (!FOwnPrinter) FOwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return FOwnPrinter.get();
}

void TRxRichEdit::Print(const QString& title) {
    QPrinter* printer = Printer();
    // Only native output needs a real printer; output to a file passes without one.
    if (printer->outputFormat() == QPrinter::NativeFormat &&
        (printer->printerName().isEmpty() || !printer->isValid()))
        throw EWrenError("There is no default printer currently selected");
    printer->setDocName(title);
    PrintOn(*printer);
    if (printer->printerState() == QPrinter::Error) throw EWrenError("Printing failed");
}

void TRxRichEdit::PrintOn(QPrinter& printer) const {
    PrintDocument(*document(), printer);
}
