#pragma once
// Pictures inside DOCX and ODT packages: reading a part's bytes into the picture conventions of
// app/richtext/documentformat.h (the bytes kept as they came), and the bytes and kind to write
// for a picture of the document.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QTextFormat>
#include <functional>
#include <map>

class QTextDocument;

// Decoded pictures of one document, each part decoded once however often the text shows it.
class TPackagedPictures {
public:
    explicit TPackagedPictures(QTextDocument& doc) : FDoc(doc) {}
    // The format of a picture shown at `size` pixels (its own size when empty) from the bytes
    // of part `name`, which `bytes` reads the first time; a picture that cannot be decoded shows
    // as a grey box of its size.
    QTextImageFormat Format(const QString& name, const std::function<QByteArray()>& bytes,
                            QSizeF size);

private:
    QTextDocument& FDoc;
    std::map<QString, QTextImageFormat> FDecoded;
};

// A picture as it is written into a package.
struct TPackagedPicture {
    QByteArray Bytes;
    QString Extension; // "png", "jpeg", ...
    QString MimeType;  // "image/png", ...
};

// The bytes of the picture `format` shows: as they came from its file when the document has
// them in a kind packages hold, else its image as PNG.
TPackagedPicture PackagedPicture(const QTextDocument& doc, const QTextImageFormat& format);
