/*
 * Moves documents between files, bytes and QTextDocument using the format table. Loading reads the
 * bytes once, detects their format and passes the same bytes to that format's reader; saving
 * produces all the bytes before touching the file. Failures leave as exceptions, which callers
 * must handle.
 */
#include "app/formats/documentio.h"

#include "app/formats/documentread.h"
#include "platform/qt/qtfiles.h"

#include <QFileInfo>
#include <QTextDocument>

// The path serves only as a name for detection and for the message; the file is not opened here.
TDocumentFormat DocumentFormatOf(const QByteArray& data, const QString& path) {
    const TDetectedFormat detected = DetectDocumentFormat(data, path);
    if (!detected.Format) throw EUnreadableDocument(RefusalMessage(path, detected.What));
    return *detected.Format;
}

void ReadDocument(const QByteArray& data, TDocumentFormat format, const QString& path,
                  QTextDocument& doc) {
    const TFormatInfo& info = FormatInfo(format);
    if (!info.Read)
        throw EUnreadableDocument(RefusalMessage(path, QStringLiteral("a ") + info.Name +
                                                           QStringLiteral(" file")));
    TReadContext context;
    // With no path the folder stays empty, so HTML and Markdown load no pictures from disk.
    if (!path.isEmpty()) context.Folder = QFileInfo(path).absolutePath();
    info.Read(data, doc, context);
}

QByteArray WriteDocument(const QTextDocument& doc, TDocumentFormat format) {
    const TFormatInfo& info = FormatInfo(format);
    if (!info.Write) throw EWrenError("Wren cannot write " + info.Name.toStdString() + " files");
    return info.Write(doc);
}

TDocumentFormat LoadDocumentFile(const QString& path, QTextDocument& doc) {
    const QByteArray data = ReadDocumentFile(path);
    const TDocumentFormat format = DocumentFormatOf(data, path);
    ReadDocument(data, format, path, doc);
    return format;
}

void SaveDocumentFile(const QTextDocument& doc, const QString& path, TDocumentFormat format) {
    // WriteDocument finishes before WriteFileAtomic is entered, so a format that cannot be
    // written, or a writer that throws, leaves an existing file as it was.
    WriteFileAtomic(path, WriteDocument(doc, format));
}
