#include "platform/qt/ansiconv.h"

#include <algorithm>
#include <array>

namespace {

// Windows-1252 bytes 0x80..0x9F; the holes of the code page map to the C1 control of that value.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char HighToAnsi(char16_t u) {
    switch (u) {
    case 0x2029:
        return '\n';
    case 0x2028:
        return '\x0B';
    default:
        break;
    }
    for (int k = 0; k < 32; ++k)
        if (Cp1252High[k] == u) return static_cast<char>(0x80 + k);
    return AnsiNonWordByte;
}

inline char UnitToAnsi(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    return HighToAnsi(u);
}

} // namespace

char QCharToAnsi(QChar c) {
    return UnitToAnsi(c.unicode());
}

QChar AnsiToQChar(unsigned char b) {
    if (b == 0x0B) return QChar(QChar::LineSeparator);
    if (b >= 0x80 && b < 0xA0) return QChar(Cp1252High[b - 0x80]);
    return QChar(b);
}

std::string QStringToAnsi(const QString& text) {
    return QStringToAnsi(text, 0, text.size());
}

std::string QStringToAnsi(const QString& text, qsizetype start, qsizetype length) {
    start = std::clamp<qsizetype>(start, 0, text.size());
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
