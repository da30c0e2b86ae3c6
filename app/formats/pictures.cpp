/*
 * Decodes picture bytes into bounded images and prepares picture files for keeping in a document.
 * DecodePicture() picks a decoder by kind, with SniffPicture() judging the first bytes where the
 * kind is unknown or given as BMP. Bitmaps go to Qt's readers, a headerless bitmap after a file
 * header is built for it, while both metafile kinds are first converted to SVG. Drawings,
 * converted or original, meet in RenderSvg(), which sanitizes them before drawing.
 * DecodePictureFile() builds on this and adds the paper size and the bytes to keep.
 */
#include "app/formats/pictures.h"

#include "app/formats/svgsanitizer.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include "platform/files.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace {

// Largest picture file we decode, in bytes; larger data is refused, not truncated.
constexpr qsizetype MaxPictureBytes = 256 * 1024 * 1024;

// Puts four bytes together with the lowest first, so 01 02 00 00 gives 513. A read past the end
// gives 0, which callers can't tell from a stored 0; where that matters they check the length too.
quint32 ReadLE32(const QByteArray& data, qsizetype at) {
    if (at < 0 || at + 4 > data.size()) return 0;
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data.at(at + i));
    return value;
}

// The same four bytes as a signed number, for metafile frame edges, which can be negative.
qint32 ReadLE32s(const QByteArray& data, qsizetype at) {
    return static_cast<qint32>(ReadLE32(data, at));
}

quint16 ReadLE16(const QByteArray& data, qsizetype at) {
    if (at < 0 || at + 2 > data.size()) return 0;
    return quint16(static_cast<unsigned char>(data.at(at)) |
                   (static_cast<unsigned char>(data.at(at + 1)) << 8));
}

QImage RenderSvg(const QByteArray& svg, QSize size);

// Qt's readers, but never its SVG reader: it would follow the drawing's references.
QImage DecodeWithQt(const QByteArray& data, const char* format) {
    // This test has to come before any QImageReader sees the data, whatever format was named,
    // since text that looks like SVG would otherwise reach Qt's own reader.
    if (MayBeSvg(data)) return RenderSvg(data, {});
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The content decides only when the caller names no format.
    reader.setDecideFormatFromContent(format == nullptr);
    // A size known from the header lets the reader deliver the picture already reduced. Some
    // formats don't tell their size before reading, so the check after read() bounds those.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxPictureSide || size.height() > MaxPictureSide))
        reader.setScaledSize(BoundPictureSize(size));
    QImage image = reader.read();
    if (!image.isNull() && (image.width() > MaxPictureSide || image.height() > MaxPictureSide))
        image = image.scaled(BoundPictureSize(image.size()), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

// A device-independent bitmap is a BMP file without its 14-byte file header.
QImage DecodeDib(const QByteArray& dib) {
    // The header's first field is its own length. 12 means the old short header, with the bit
    // count at offset 10 and palette entries of 3 bytes; longer headers have it at offset 14 and
    // use 4 bytes per entry.
    const quint32 headerSize = ReadLE32(dib, 0);
    if (headerSize < 12 || headerSize > 1024 || headerSize > quint32(dib.size())) return {};
    quint32 bitCount = 0;
    quint32 colorsUsed = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        bitCount = ReadLE16(dib, 10);
    } else {
        bitCount = ReadLE16(dib, 14);
        compression = ReadLE32(dib, 16);
        colorsUsed = ReadLE32(dib, 32);
    }
    // A stated colour count of up to 256 wins; without one, pictures of 8 bits or fewer have a
    // full palette of 2 to the power of the bit count.
    quint64 paletteBytes = 0;
    const quint32 entrySize = headerSize == 12 ? 3 : 4;
    if (colorsUsed > 0 && colorsUsed <= 256)
        paletteBytes = quint64(colorsUsed) * entrySize;
    else if (bitCount <= 8)
        paletteBytes = quint64(1u << bitCount) * entrySize;
    if (headerSize == 40 && (compression == 3 || compression == 6))
        paletteBytes += compression == 3 ? 12 : 16; // the colour masks follow the header
    // The file header must say where the pixels start. With a 40-byte header, 8 bits per pixel and
    // no stated colour count, that is 14 + 40 + 256 * 4 = 1078.
    const quint64 offset = 14 + quint64(headerSize) + paletteBytes;
    // The offset counts the 14 bytes about to be put in front, so the data's length is raised by
    // the same 14.
    if (offset > quint64(dib.size()) + 14) return {};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // Offset 2 takes the length of the whole file and offset 10 the start of the pixels; the other
    // header bytes stay zero.
    qToLittleEndian<quint32>(quint32(dib.size() + 14), file.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), file.data() + 10);
    file += dib;
    return DecodeWithQt(file, "BMP");
}

// Draws an SVG drawing from its own bytes only (see SanitizeSvg).
QImage RenderSvg(const QByteArray& svg, QSize size) {
    const std::optional<QByteArray> safe = SanitizeSvg(svg);
    if (!safe) return {};
    QSvgRenderer renderer(*safe);
    if (!renderer.isValid()) return {};
    // An empty size means the drawing's own. Bounding comes after that choice, so it also holds
    // for a huge size stated by the drawing itself.
    if (size.isEmpty()) size = renderer.defaultSize();
    size = BoundPictureSize(size);
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // A new QImage has undefined contents, and the drawing need not cover all of it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

// The natural size of an enhanced metafile in pixels at 96 per inch, from its frame (0.01 mm).
QSize EmfSize(const QByteArray& data) {
    // The frame's left, top, right and bottom edges lie at offsets 24, 28, 32 and 36. Subtracting
    // in 64 bits keeps extreme edges from overflowing. A frame 21000 wide (210 mm) gives 21000 *
    // 96 / 2540 = 793 pixels; an inverted or empty frame gives no size.
    const qint64 w = qint64(ReadLE32s(data, 32)) - ReadLE32s(data, 24);
    const qint64 h = qint64(ReadLE32s(data, 36)) - ReadLE32s(data, 28);
    if (w <= 0 || h <= 0) return {};
    const qint64 pw = std::min<qint64>(w * 96 / 2540, MaxPictureSide);
    const qint64 ph = std::min<qint64>(h * 96 / 2540, MaxPictureSide);
    return QSize(int(std::max<qint64>(pw, 1)), int(std::max<qint64>(ph, 1)));
}

QImage DecodeEmf(const QByteArray& data, QSize size) {
    // An enhanced metafile opens with a record of type 1 and has its signature at offset 40;
    // anything else is turned away before the converter runs.
    if (data.size() < 88 || ReadLE32(data, 0) != 1 || ReadLE32(data, 40) != 0x464D4520) return {};
    if (size.isEmpty()) size = EmfSize(data);
    size = BoundPictureSize(size);
    // Without a usable frame the picture is still drawn, at 96 x 96.
    if (size.isEmpty()) size = QSize(96, 96);
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("svg");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    QByteArray copy = data; // the library takes a mutable buffer
    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &out, &outLength, &options);
    QByteArray svg;
    // The converter's buffer is ours to free, so it is released even when the conversion reports
    // failure; the text is copied out first.
    if (out) {
        if (ok) svg = QByteArray(out, qsizetype(outLength));
        std::free(out);
    }
    if (svg.isEmpty()) return {};
    return RenderSvg(svg, size);
}

QImage DecodeWmf(const QByteArray& data, QSize size) {
    if (data.size() < 18) return {};
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed create can still leave an api object behind.
        if (api) wmf_api_destroy(api);
        return {};
    }
    // The library gets its own mutable copy, which has to outlive wmf_mem_close().
    QByteArray copy = data;
    QByteArray svg;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), long(copy.size())) ==
        wmf_E_None) {
        wmfD_Rect bbox{};
        // The scan finds the bounding box, which the device and wmf_play() both need, so it must
        // come before them.
        if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
            if (size.isEmpty()) {
                unsigned int w = 0, h = 0;
                // The size comes back unsigned; capping it at 100000 before the cast keeps it from
                // turning negative as an int. BoundPictureSize() then brings it within the usual
                // limit.
                if (wmf_display_size(api, &w, &h, 96, 96) == wmf_E_None)
                    size = QSize(int(std::min(w, 100000u)), int(std::min(h, 100000u)));
            }
            size = BoundPictureSize(size);
            if (size.isEmpty()) size = QSize(96, 96);
            wmf_svg_t* device = WMF_SVG_GetData(api);
            device->out = wmf_stream_create(api, nullptr);
            device->Description = const_cast<char*>("picture");
            device->bbox = bbox;
            device->width = unsigned(size.width());
            device->height = unsigned(size.height());
            device->flags |= WMF_SVG_INLINE_IMAGES; // bitmaps as data inside the SVG
            const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
            char* text = nullptr;
            unsigned long length = 0;
            // Destroying the memory stream is what hands over the text written to it, so this
            // happens even after a failed play. Only a complete play is used, but the text is
            // freed either way, while the api still exists.
            if (device->out) wmf_stream_destroy(api, device->out, &text, &length);
            device->out = nullptr;
            if (played && text) svg = QByteArray(text, qsizetype(length));
            if (text) wmf_free(api, text);
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    if (svg.isEmpty()) return {};
    return RenderSvg(svg, size);
}

} // namespace

// One scale serves both sides: 16384 x 4096 has scale 0.5 and becomes 8192 x 2048. A side that
// would round down to 0 stays 1, so 16384 x 1 becomes 8192 x 1.
QSize BoundPictureSize(QSize size, int maxSide) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    if (size.width() <= maxSide && size.height() <= maxSide) return size;
    const double scale = double(maxSide) / double(std::max(size.width(), size.height()));
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

TPictureFormat SniffPicture(const QByteArray& data) {
    auto starts = [&](const char* magic, qsizetype n) {
        return data.size() >= n && std::memcmp(data.constData(), magic, size_t(n)) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8)) return TPictureFormat::Png;
    if (starts("\xff\xd8\xff", 3)) return TPictureFormat::Jpeg;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return TPictureFormat::Gif;
    if (starts("BM", 2)) return TPictureFormat::Bmp;
    if (starts("\0\0\1\0", 4)) return TPictureFormat::Ico;
    // Type 1 alone is too common a start, so the signature at offset 40 has to agree, which takes
    // at least 44 bytes.
    if (data.size() >= 44 && ReadLE32(data, 0) == 1 && ReadLE32(data, 40) == 0x464D4520)
        return TPictureFormat::Emf;
    // This key opens the placeable header that may stand before a Windows metafile.
    if (ReadLE32(data, 0) == 0x9AC6CDD7u) return TPictureFormat::Wmf;
    const quint16 type = ReadLE16(data, 0);
    // A metafile without that header is known by its plain one: type 1 or 2, a header length of 9
    // words and version 0x0100 or 0x0300.
    if (data.size() >= 18 && (type == 1 || type == 2) && ReadLE16(data, 2) == 9 &&
        (ReadLE16(data, 4) == 0x0100 || ReadLE16(data, 4) == 0x0300))
        return TPictureFormat::Wmf;
    return TPictureFormat::Unknown;
}

QImage DecodePicture(const QByteArray& data, TPictureFormat format, QSize size) {
    if (data.isEmpty() || data.size() > MaxPictureBytes) return {};
    // Data given as BMP is sniffed too, so a PNG passed under that name is decoded as PNG. Bytes
    // that aren't recognised leave the given format as it was; the other formats are taken at
    // their word.
    if (format == TPictureFormat::Unknown || format == TPictureFormat::Bmp)
        format = SniffPicture(data) == TPictureFormat::Unknown ? format : SniffPicture(data);
    switch (format) {
    case TPictureFormat::Png:
        return DecodeWithQt(data, "PNG");
    case TPictureFormat::Jpeg:
        return DecodeWithQt(data, "JPEG");
    case TPictureFormat::Gif:
        return DecodeWithQt(data, "GIF");
    case TPictureFormat::Bmp:
        return DecodeWithQt(data, "BMP");
    case TPictureFormat::Ico:
        return DecodeWithQt(data, "ICO");
    case TPictureFormat::Dib:
        return DecodeDib(data);
    case TPictureFormat::Emf:
        return DecodeEmf(data, size);
    case TPictureFormat::Wmf:
        return DecodeWmf(data, size);
    case TPictureFormat::Svg:
        return RenderSvg(data, size);
    case TPictureFormat::Unknown:
        break;
    }
    // Only unrecognised data comes here, and Qt then looks for a reader by content.
    return DecodeWithQt(data, nullptr);
}

bool QtReadsPictureExtension(const QString& extension) {
    const QByteArray ext = extension.toLower().toLatin1();
    if (ext.isEmpty()) return false;
    // Answered without asking QImageReader, because drawings go through RenderSvg() and not
    // through an image plugin.
    if (ext == "svg" || ext == "svgz") return true;
    return QImageReader::supportedImageFormats().contains(ext);
}

QImage DecodePictureOfExtension(const QByteArray& data, const QString& extension) {
    if (data.isEmpty() || data.size() > MaxPictureBytes) return {};
    const QByteArray ext = extension.toLower().toLatin1();
    if (ext == "svg" || ext == "svgz") return RenderSvg(data, {});
    // Here the extension picks Qt's reader, unlike in DecodePicture(), where unknown data is
    // judged by content.
    return DecodeWithQt(data, ext.constData());
}

QImage LoadPictureFile(const QString& path) {
    const std::optional<QByteArray> data = ReadPictureFile(path);
    return data ? DecodePicture(*data) : QImage();
}

std::optional<QByteArray> ReadPictureFile(const QString& path) {
    std::string contents;
    bool truncated = false;
    const QByteArray name = QFile::encodeName(path);
    // A file over the limit counts as a failure even though its first part was read, so callers
    // don't get a cut-off picture.
    if (!ReadFileBounded(std::string(name.constData(), size_t(name.size())), MaxPictureBytes,
                         contents, &truncated) ||
        truncated)
        return std::nullopt;
    return QByteArray(contents.data(), qsizetype(contents.size()));
}

namespace {

// The size of `image` on paper in pixels at 96 per inch, from the resolution its file gave;
// a file that gives none (Qt then leaves its own default) counts as 96 per inch.
QSizeF PaperSize(const QImage& image) {
    // A fresh image shows which resolution Qt gives when a file states none; comparing with it
    // avoids assuming a fixed default.
    const QImage fresh(1, 1, QImage::Format_RGB32);
    const int dpmX = image.dotsPerMeterX();
    const int dpmY = image.dotsPerMeterY();
    // From 10 to 10,000 per inch: anything else is not a resolution anyone scanned at.
    auto plausible = [](int dpm) { return dpm >= 394 && dpm <= 393701; };
    if ((dpmX == fresh.dotsPerMeterX() && dpmY == fresh.dotsPerMeterY()) || !plausible(dpmX) ||
        !plausible(dpmY))
        return QSizeF(image.size());
    constexpr double Dpm96 = 96 / 0.0254;
    // Each axis uses its own resolution, so pixels that aren't square come out right on paper. A
    // width of 3000 pixels at 11811 per metre (300 per inch) gives about 960.
    return QSizeF(image.width() * Dpm96 / dpmX, image.height() * Dpm96 / dpmY);
}

} // namespace

TPictureFile DecodePictureFile(const QByteArray& data, TPictureFormat format,
                               const QString& extension) {
    TPictureFile file;
    const QByteArray ext = extension.toLower().toLatin1();
    // SniffPicture() doesn't report SVG, so the extension has to mark a drawing here for the last
    // branch below to find it.
    if (format == TPictureFormat::Unknown && (ext == "svg" || ext == "svgz"))
        format = TPictureFormat::Svg;
    file.Image = format == TPictureFormat::Unknown ? DecodePictureOfExtension(data, extension)
                                                   : DecodePicture(data, format);
    // On failure the bytes, kind and sizes stay empty along with the image.
    if (file.Image.isNull()) return file;
    file.NaturalSize = PaperSize(file.Image);
    // What the bytes really are decides how RTF keeps them, whatever the name said.
    const TPictureFormat found = SniffPicture(data);
    const QSize pixels = file.Image.size();
    // Metafiles are measured in hundredths of a millimetre.
    const QSize hundredthsMm(qRound(file.NaturalSize.width() * 2540 / 96),
                             qRound(file.NaturalSize.height() * 2540 / 96));
    if (found == TPictureFormat::Jpeg) {
        file.Blip = QStringLiteral("jpegblip");
        file.Data = data;
        file.SourceSize = pixels;
    } else if (found == TPictureFormat::Png) {
        file.Blip = QStringLiteral("pngblip");
        file.Data = data;
        file.SourceSize = pixels;
    } else if (found == TPictureFormat::Emf) {
        file.Blip = QStringLiteral("emfblip");
        file.Data = data;
        file.SourceSize = hundredthsMm;
    } else if (found == TPictureFormat::Wmf) {
        // RTF holds the metafile without the placeable header of .wmf files.
        file.Blip = QStringLiteral("wmetafile8");
        // The placeable header is 22 bytes long and is cut off only when its key is there.
        file.Data = ReadLE32(data, 0) == 0x9AC6CDD7u ? data.mid(22) : data;
        file.SourceSize = hundredthsMm;
    } else if (format == TPictureFormat::Svg) {
        // DecodePicture() returned only the image, so the drawing is sanitized again to get the
        // bytes to keep. If that gives nothing, Data stays empty and the picture is stored as PNG.
        const std::optional<QByteArray> drawing = SanitizeSvg(data);
        if (drawing) {
            file.Blip = QString::fromLatin1(SvgPictureBlip);
            file.Data = *drawing; // kept without what it pointed at elsewhere
            file.SourceSize = pixels;
        }
    }
    return file;
}

// Only shrinks: 1200 x 600 in a width of 600 gives 600 x 300, while a narrower picture keeps its
// size. A maxWidth of 0 or less sets no limit.
QSizeF FitPictureWidth(QSizeF natural, double maxWidth) {
    if (natural.isEmpty() || maxWidth <= 0 || natural.width() <= maxWidth) return natural;
    return QSizeF(maxWidth, natural.height() * maxWidth / natural.width());
}
