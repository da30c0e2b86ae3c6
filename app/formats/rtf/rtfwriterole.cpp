/*
 * Serialises an object's format properties into the little-endian byte stream of an OLE 1 object.
 * A linked object's stream ends with its link fields, while an embedded one goes on to a counted
 * block of native data. For a package that block is the file wrapped with its name.
 */
#include "app/formats/rtf/rtfwriterole.h"

#include "app/richtext/documentformat.h"

#include <QTextFormat>
#include <QtEndian>

namespace rtfwrite {

namespace {
// The length counts the terminating null: "abc" gives 4 and four bytes, an empty text gives 1 and
// a single zero byte.
void AppendLengthString(QByteArray& out, const QByteArray& text) {
    QByteArray bytes = text;
    bytes.append('\0');
    char length[4];
    qToLittleEndian<quint32>(quint32(bytes.size()), length);
    out.append(length, 4);
    out.append(bytes);
}

void AppendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray OleObjectData(const QTextFormat& format) {
    const QByteArray className = format.stringProperty(ObjectClassProperty).toLocal8Bit();
    QByteArray out;
    AppendU32(out, 0x00000501);
    if (IsLinkedObject(format)) {
        AppendU32(out, 1);
        AppendLengthString(out, className);
        AppendLengthString(out, format.stringProperty(ObjectLinkProperty).toLocal8Bit());
        AppendLengthString(out, QByteArray());
        AppendLengthString(out, QByteArray()); // network name
        AppendU32(out, 0);                     // reserved
        AppendU32(out, 1);                     // update automatically
        return out;
    }
    AppendU32(out, 2);
    AppendLengthString(out, className);
    AppendLengthString(out, QByteArray());
    AppendLengthString(out, QByteArray());
    const QByteArray data = format.property(ObjectDataProperty).toByteArray();
    // Built apart from the output because its total size has to be written in front of it.
    QByteArray native;
    if (format.stringProperty(ObjectClassProperty) == DocumentPackageClass) {
        const QByteArray name = format.stringProperty(ObjectFileNameProperty).toLocal8Bit();
        native.append('\2');
        native.append('\0');
        native.append(name).append('\0'); // label
        native.append(name).append('\0'); // original path
        AppendU32(native, 0x00030000);
        // This count includes the null that follows the name, as in AppendLengthString.
        AppendU32(native, quint32(name.size() + 1));
        native.append(name).append('\0'); // temporary path
        AppendU32(native, quint32(data.size()));
        native.append(data);
    } else {
        native = data;
    }
    AppendU32(out, quint32(native.size()));
    out.append(native);
    return out;
}

} // namespace rtfwrite
