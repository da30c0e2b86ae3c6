/*
 * Decodes length-prefixed, little-endian object data into a TRtfObject, and draws a framed box for
 * an object without a picture. ParseOleObject reads the header fields strictly in file order
 * through a TOleReader, whose position moves on as it reads, and then keeps either the link or the
 * embedded bytes. For the packager's class a second reader goes through those bytes to reach the
 * file inside.
 */
#include "app/formats/rtf/rtfole.h"

#include "app/richtext/documentformat.h"
#include "app/formats/pictures.h"

#include <QString>

namespace {

// A cursor over a byte array that it only refers to, so the array must outlive the reader. Each
// read returns false when the data runs out; LengthString may by then have moved past its length,
// so callers stop at the first failure.
class TOleReader {
public:
    explicit TOleReader(const QByteArray& data) : FData(data) {}
    bool U32(quint32& value) {
        if (FPos + 4 > FData.size()) return false;
        value = 0;
        // Goes from the highest byte down, so the bytes 01 02 00 00 give 0x0201, or 513.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(FData.at(FPos + i));
        FPos += 4;
        return true;
    }
    bool U16(quint16& value) {
        if (FPos + 2 > FData.size()) return false;
        value = quint16(static_cast<unsigned char>(FData.at(FPos)) |
                        (static_cast<unsigned char>(FData.at(FPos + 1)) << 8));
        FPos += 2;
        return true;
    }
    bool Bytes(quint32 count, QByteArray& out) {
        // The count comes from the data itself, so it is checked against what is left before
        // anything is copied.
        if (count > quint32(FData.size() - FPos)) return false;
        out = FData.mid(FPos, qsizetype(count));
        FPos += count;
        return true;
    }
    bool LengthString(QString& out) {
        quint32 length = 0;
        QByteArray bytes;
        if (!U32(length) || !Bytes(length, bytes)) return false;
        // The text stops at the first zero byte, if there is one, though the position has already
        // passed the whole field.
        const qsizetype nul = bytes.indexOf('\0');
        out = QString::fromLocal8Bit(nul >= 0 ? bytes.left(nul) : bytes);
        return true;
    }
    bool CString(QString& out) {
        const qsizetype nul = FData.indexOf('\0', FPos);
        if (nul < 0) return false;
        out = QString::fromLocal8Bit(FData.mid(FPos, nul - FPos));
        FPos = nul + 1;
        return true;
    }

private:
    const QByteArray& FData;
    qsizetype FPos = 0;
};
} // namespace

// Fills the class, file name, data and link of `object` from OLE 1 object data; false when the
// data is not in that form.
bool ParseOleObject(const QByteArray& objData, TRtfObject& object) {
    TOleReader reader(objData);
    quint32 version = 0, formatId = 0;
    QString className, topic, item;
    if (!reader.U32(version) || !reader.U32(formatId) || !reader.LengthString(className) ||
        !reader.LengthString(topic) || !reader.LengthString(item))
        return false;
    if (formatId == 1) { // linked
        object.ClassName = className;
        object.LinkPath = topic;
        return true;
    }
    if (formatId != 2) return false;
    quint32 nativeSize = 0;
    QByteArray native;
    // Nothing in object is set until the payload has been read in full, so a false return leaves
    // it untouched.
    if (!reader.U32(nativeSize) || !reader.Bytes(nativeSize, native)) return false;
    object.ClassName = className;
    object.Data = native;
    if (className == DocumentPackageClass) {
        // The packager's native data: a label, the original path, a temporary path and the file.
        TOleReader package(native);
        quint16 signature = 0;
        quint32 unknown = 0, pathLength = 0, dataSize = 0;
        QString label, originalPath, tempPath;
        QByteArray path, file;
        // The chain keeps the reads in field order and stops at the first that fails; object then
        // keeps the whole native data set above, and the result is still true.
        if (package.U16(signature) && package.CString(label) && package.CString(originalPath) &&
            package.U32(unknown) && package.U32(pathLength) && package.Bytes(pathLength, path) &&
            package.U32(dataSize) && package.Bytes(dataSize, file)) {
            object.FileName = label;
            object.Data = file;
        }
    }
    return true;
}

// A grey box with a frame for an object whose result has no picture.
QImage PlaceholderPicture(QSize size) {
    // A size without width or height becomes 32 by 32 before it is bounded.
    size = BoundPictureSize(size.isEmpty() ? QSize(32, 32) : size, 1024);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    for (int x = 0; x < size.width(); ++x) {
        image.setPixel(x, 0, 0xFF808080);
        image.setPixel(x, size.height() - 1, 0xFF808080);
    }
    for (int y = 0; y < size.height(); ++y) {
        image.setPixel(0, y, 0xFF808080);
        image.setPixel(size.width() - 1, y, 0xFF808080);
    }
    return image;
}
