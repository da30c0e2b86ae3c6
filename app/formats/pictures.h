#pragma once
// Picture decoding: the bitmap formats through Qt's image readers (PNG, JPEG, BMP, ICO, GIF),
// enhanced metafiles (EMF) through libemf2svg and QtSvg, Windows metafiles (WMF) through libwmf.
// Pictures are untrusted: a picture that cannot be decoded gives a null image, and no decoded
// picture is larger than MaxPictureSide pixels on a side.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

enum class TPictureFormat { Unknown, Png, Jpeg, Bmp, Dib, Gif, Ico, Emf, Wmf };

// Longest side of a decoded or rendered picture, in pixels.
constexpr int MaxPictureSide = 8192;

// The format of `data` judged by its first bytes (Unknown when not recognised). A DIB (a bitmap
// without its file header) is not recognisable and is never returned.
TPictureFormat SniffPicture(const QByteArray& data);

// Decodes `data`. `format` Unknown sniffs the data. Metafiles are rendered at `size` (pixels) when
// given, else at their own size; both are bounded. Null image on failure.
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

// Shrinks `size` proportionally so that neither side exceeds `maxSide`; empty stays empty.
QSize BoundPictureSize(QSize size, int maxSide = MaxPictureSide);
