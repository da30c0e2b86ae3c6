/*
 * Converts between UTF-16 units and Windows-1252 bytes, one for one and without any state. Both
 * string conversions size their result first and fill it by index, which keeps positions equal on
 * the two sides. UnitToAnsi settles ASCII and Latin-1 by a range test and leaves the rest to
 * HighToAnsi.
 */
#include "platform/qt/ansiconv.h"

#include "platform/codepage1252.h"

#include <algorithm>
#include <array>

namespace {

char HighToAnsi(char16_t u) {
    switch (u) {
    case 0x2029:
        return '\n';
    case 0x2028:
        return '\x0B';
    default:
        break;
    }
    unsigned char byte;
    return UnicodeToCp1252(u, byte) ? static_cast<char>(byte) : AnsiNonWordByte;
}

inline char UnitToAnsi(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    return HighToAnsi(u);
}

} // namespace

char QCharToAnsi(QChar c) {
    return UnitToAnsi(c.unicode());
}

// VT alone is turned back into its separator; an LF made from U+2029 does not become U+2029 again.
QChar AnsiToQChar(unsigned char b) {
    if (b == 0x0B) return QChar(QChar::LineSeparator);
    return QChar(Cp1252ToUnicode(b));
}

std::string QStringToAnsi(const QString& text) {
    return QStringToAnsi(text, 0, text.size());
}

std::string QStringToAnsi(const QString& text, qsizetype start, qsizetype length) {
    start = std::clamp<qsizetype>(start, 0, text.size());
    // Relies on start being clamped already: with 10 units, start 8 and length 5 give 2.
    length = std::clamp<qsizetype>(length, 0, text.size() - start);
    std::string out(static_cast<std::size_t>(length), '\0');
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData()) + start;
    for (qsizetype i = 0; i < length; ++i)
        out[static_cast<std::size_t>(i)] = UnitToAnsi(units[i]);
    return out;
}

QString AnsiToQString(std::string_view text) {
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* units = out.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        units[i] = AnsiToQChar(static_cast<unsigned char>(text[i]));
    return out;
}
