#include "app/window/picclip.h"

#include "platform/errors.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {
constexpr qint64 MaxPictureFileSize = qint64(256) * 1024 * 1024;
} // namespace

TPictureFormat TPicClip::KindOfExtension(const QString& extension) {
    const QString ext = extension.toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return TPictureFormat::Jpeg;
    if (ext == QLatin1String("bmp")) return TPictureFormat::Bmp;
    if (ext == QLatin1String("ico")) return TPictureFormat::Ico;
    if (ext == QLatin1String("emf")) return TPictureFormat::Emf;
    if (ext == QLatin1String("wmf")) return TPictureFormat::Wmf;
    if (ext == QLatin1String("gif")) return TPictureFormat::Gif;
    if (ext == QLatin1String("png")) return TPictureFormat::Png;
    return TPictureFormat::Unknown;
}

void TPicClip::LoadFromFile(const QString& path) {
    const std::string name = path.toStdString();
    const QString extension = QFileInfo(path).suffix();
    const TPictureFormat kind = KindOfExtension(extension);
    if (kind == TPictureFormat::Unknown && !QtReadsPictureExtension(extension))
        throw EReadError("Unknown picture file extension: " + name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EReadError("Cannot open file " + name);
    // Bounded like the decoder, which refuses anything larger.
    if (file.size() > MaxPictureFileSize) throw EReadError("Picture file too large: " + name);
    const QByteArray data = file.readAll();
    QImage picture = kind != TPictureFormat::Unknown ? DecodePicture(data, kind)
                                                     : DecodePictureOfExtension(data, extension);
    if (picture.isNull()) throw EReadError("Not a valid picture: " + name);
    FPicture = std::move(picture);
    FKind = kind;
}

void TPicClip::CopyToClipboard() const {
    if (FPicture.isNull()) throw EWrenError("No picture to copy");
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) throw EWrenError("No clipboard");
    clipboard->setImage(FPicture);
}
