/*
 * Caches the pictures read from a package as image formats of one document, and turns such a
 * format back into bytes for a package. Format() keeps the bytes of the part in the format's
 * PictureDataProperty, beside the decoded image. PackagedPicture() takes them from there and
 * re-encodes the image only when those bytes are missing or of a kind it doesn't list.
 */
#include "app/formats/packagedpictures.h"

#include "app/formats/pictures.h"
#include "app/richtext/documentformat.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <algorithm>

namespace {

// The RTF name of a picture's kind, so an RTF save writes the bytes back as they came.
QString BlipOf(TPictureFormat format) {
    switch (format) {
    case TPictureFormat::Png:
        return QStringLiteral("pngblip");
    case TPictureFormat::Jpeg:
        return QStringLiteral("jpegblip");
    case TPictureFormat::Emf:
        return QStringLiteral("emfblip");
    default:
        return {};
    }
}

} // namespace

QTextImageFormat TPackagedPictures::Format(const QString& name,
                                           const std::function<QByteArray()>& read, QSizeF size) {
    // The cache goes by name alone, so read() runs once per name and the entry stays free of any
    // shown size.
    auto it = FDecoded.find(name);
    if (it == FDecoded.end()) {
        const QByteArray bytes = read();
        const TPictureFormat kind = SniffPicture(bytes);
        QImage image = DecodePicture(bytes, kind);
        if (image.isNull()) image = DecodePictureOfExtension(bytes, QFileInfo(name).suffix());
        if (image.isNull()) {
            // The grey box has whole sides of at least 1: a size of 0.4 x 5 gives 1 x 5, and 2048
            // x 1024 gives 1024 x 512.
            const QSize box = BoundPictureSize(
                size.isEmpty() ? QSize(32, 32) : size.toSize().expandedTo({1, 1}), 1024);
            image = QImage(box, QImage::Format_RGB32);
            image.fill(Qt::lightGray);
        }
        QTextImageFormat format = MakeDocumentImageFormat(FDoc, image);
        format.setProperty(PictureDataProperty, bytes);
        const QString blip = BlipOf(kind);
        if (!blip.isEmpty()) {
            format.setProperty(PictureBlipProperty, blip);
            format.setProperty(PictureSourceSizeProperty, image.size());
        }
        it = FDecoded.emplace(name, format).first;
    }
    // Works on a copy, so one use's width and height don't reach the cached entry.
    QTextImageFormat format = it->second;
    if (!size.isEmpty()) {
        // Caps each shown side at 2112 pixels (31680 / 15); the image keeps its own pixels.
        format.setWidth(std::min(size.width(), 31680 / 15.0));
        format.setHeight(std::min(size.height(), 31680 / 15.0));
    }
    return format;
}

TPackagedPicture PackagedPicture(const QTextDocument& doc, const QTextImageFormat& format) {
    const QByteArray data = format.property(PictureDataProperty).toByteArray();
    switch (data.isEmpty() ? TPictureFormat::Unknown : SniffPicture(data)) {
    case TPictureFormat::Png:
        return {data, "png", "image/png"};
    case TPictureFormat::Jpeg:
        return {data, "jpeg", "image/jpeg"};
    case TPictureFormat::Gif:
        return {data, "gif", "image/gif"};
    case TPictureFormat::Bmp:
        return {data, "bmp", "image/bmp"};
    case TPictureFormat::Emf:
        return {data, "emf", "image/x-emf"};
    case TPictureFormat::Wmf:
        return {data, "wmf", "image/x-wmf"};
    default:
        break;
    }
    // Reached for icons, unrecognised bytes and pictures without kept bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DocumentImage(doc, format).save(&buffer, "PNG");
    return {png, "png", "image/png"};
}
