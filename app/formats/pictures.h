#pragma once
// Picture decoding: the bitmap formats through Qt's image readers (PNG, JPEG, BMP, ICO, GIF),
// enhanced metafiles (EMF) through libemf2svg and QtSvg, Windows metafiles (WMF) through libwmf.
// Pictures are untrusted: a picture that cannot be decoded gives a null image, and no decoded
// picture is larger than MaxPictureSide pixels on a side. SVG drawings, including those the
// metafile converters make and those Qt's readers would recognise by their bytes, are drawn only
// through SanitizeSvg (svgsanitizer.h), never reading anything but their own bytes.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

enum class TPictureFormat { Unknown, Png, Jpeg, Bmp, Dib, Gif, Ico, Emf, Wmf, Svg };

// Longest side of a decoded or rendered picture, in pixels.
constexpr int MaxPictureSide = 8192;

// The format of `data` judged by its first bytes (Unknown when not recognised). A DIB (a bitmap
// without its file header) is not recognisable and is never returned.
TPictureFormat SniffPicture(const QByteArray& data);

// Decodes `data`. `format` Unknown sniffs the data. Metafiles and SVG drawings are rendered at
// `size` (pixels) when given, else at their own size; both are bounded. Null image on failure.
QImage DecodePicture(const QByteArray& data, TPictureFormat format = TPictureFormat::Unknown,
                     QSize size = {});

// Whether Qt reads pictures of this file extension here (without the dot, any case): PNG,
// WebP, SVG, TIFF and the others its image plugins bring. SVG is read whenever QtSvg is there.
bool QtReadsPictureExtension(const QString& extension);

// Decodes `data` as the picture kind its file extension names through Qt's readers (SVG drawn
// at its own size); bounded like DecodePicture. Null image on failure.
QImage DecodePictureOfExtension(const QByteArray& data, const QString& extension);

// Reads and decodes a picture file; null image when it cannot be read or decoded.
QImage LoadPictureFile(const QString& path);

// The bytes of a picture file: a regular file only (a FIFO or device is refused without
// blocking), at most as large as a picture may be; nothing otherwise.
std::optional<QByteArray> ReadPictureFile(const QString& path);

// Shrinks `size` proportionally so that neither side exceeds `maxSide`; empty stays empty.
QSize BoundPictureSize(QSize size, int maxSide = MaxPictureSide);

// The RTF picture kind of an SVG drawing kept as a drawing: Wren's own destination beside a PNG
// that other readers show (see rtfwriterpictures).
inline constexpr char SvgPictureBlip[] = "wrensvg";

// A picture file as Insert > Picture keeps it: the file's bytes themselves where RTF can carry
// them (JPEG, PNG, enhanced metafiles, metafiles, SVG drawings), else none (stored as PNG).
struct TPictureFile {
    QImage Image;       // decoded, to show
    QByteArray Data;    // the bytes an RTF picture keeps (empty: write the image as PNG)
    QString Blip;       // their RTF kind: "jpegblip", "pngblip", "emfblip", "wmetafile8", ...
    QSize SourceSize;   // the RTF picture's own size (\picw, \pich) for those bytes
    QSizeF NaturalSize; // its size on paper, in pixels at 96 per inch: from the resolution the
                        // file gives, else at 96 per inch
};

// Decodes a picture file's bytes of the kind `format` (Unknown: Qt's readers by `extension`).
// Null Image on failure.
TPictureFile DecodePictureFile(const QByteArray& data, TPictureFormat format,
                               const QString& extension);

// The picture's shown size: its natural size, scaled down to `maxWidth` (pixels at 96 per inch)
// keeping its proportions.
QSizeF FitPictureWidth(QSizeF natural, double maxWidth);
