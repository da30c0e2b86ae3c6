/*
 * Reads one picture file into memory and later offers it to the clipboard. Loading goes from the
 * extension to a kind, from the path to bytes, and from the bytes to a decoded picture. Copying
 * wraps the held picture in a temporary document of one image, so that it can be written as RTF
 * beside the plain image. Problems found on the way are thrown to the caller.
 */
#include "app/window/picclip.h"

#include "app/formats/rtf/rtfwriter.h"
#include "app/richtext/documentformat.h"
#include "platform/errors.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

TPictureFormat TPicClip::KindOfExtension(const QString& extension) {
    const QString ext = extension.toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return TPictureFormat::Jpeg;
    if (ext == QLatin1String("bmp")) return TPictureFormat::Bmp;
    if (ext == QLatin1String("ico")) return TPictureFormat::Ico;
    if (ext == QLatin1String("emf")) return TPictureFormat::Emf;
    if (ext == QLatin1String("wmf")) return TPictureFormat::Wmf;
    if (ext == QLatin1String("gif")) return TPictureFormat::Gif;
    if (ext == QLatin1String("png")) return TPictureFormat::Png;
    if (ext == QLatin1String("svg") || ext == QLatin1String("svgz")) return TPictureFormat::Svg;
    return TPictureFormat::Unknown;
}

void TPicClip::LoadFromFile(const QString& path) {
    const std::string name = path.toStdString();
    const QString extension = QFileInfo(path).suffix();
    const TPictureFormat kind = KindOfExtension(extension);
    // Unknown alone is not an error: "webp" maps to it, and goes on to the decoder with its
    // extension if Qt has a reader for it.
    if (kind == TPictureFormat::Unknown && !QtReadsPictureExtension(extension))
        throw EReadError("Unknown picture file extension: " + name);
    // Regular files only, never blocking on a FIFO; bounded like the decoder.
    const std::optional<QByteArray> data = ReadPictureFile(path);
    if (!data) throw EReadError("Cannot read picture file " + name);
    // Decoding fills a local, and the members are replaced only after the null check, so a throw
    // before that leaves the old picture and its kind together.
    TPictureFile file = DecodePictureFile(*data, kind, extension);
    if (file.Image.isNull()) throw EReadError("Not a valid picture: " + name);
    FFile = std::move(file);
    FKind = kind;
}

void TPicClip::CopyToClipboard(double maxWidth) const {
    if (Empty()) throw EWrenError("No picture to copy");
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) throw EWrenError("No clipboard");
    // The picture as a document of one picture, with the file's bytes and its shown size: a
    // paste here keeps them, and so do other word processors.
    QTextDocument part;
    QTextImageFormat format = MakeDocumentImageFormat(
        part, FFile.Image, FitPictureWidth(FFile.NaturalSize, maxWidth));
    // These three properties go in together or not at all; without file bytes the format carries
    // just the image.
    if (!FFile.Data.isEmpty()) {
        format.setProperty(PictureDataProperty, FFile.Data);
        format.setProperty(PictureBlipProperty, FFile.Blip);
        format.setProperty(PictureSourceSizeProperty, FFile.SourceSize);
    }
    QTextCursor(&part).insertImage(format);
    auto* data = new QMimeData;
    // Set before the RTF is tried, so the image is already in place if WriteRtf throws.
    data->setImageData(FFile.Image);
    try {
        data->setData(QStringLiteral("text/rtf"), WriteRtf(part));
    } catch (const EWrenError&) {
        // The image alone, then.
    }
    // The clipboard takes ownership of data here, so it must not be deleted afterwards.
    clipboard->setMimeData(data);
}
