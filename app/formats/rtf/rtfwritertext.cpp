#include "app/formats/rtf/rtfwritertext.h"

#include "platform/codepage1252.h"

#include <QChar>
#include <algorithm>
#include <cstdint>

namespace rtfwrite {

namespace {
// Windows-1252 byte of a character, or 0 when it has none (used for the \u fallback).
unsigned char Cp1252Byte(char16_t c) {
    // The byte is read only once the conversion has succeeded, since it has no value before that.
    unsigned char byte;
    return UnicodeToCp1252(c, byte) && Cp1252IsDefined(byte) ? byte : 0;
}

} // namespace

void AppendHexByte(std::string& out, unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    out += digits[b >> 4];
    out += digits[b & 15];
}

void AppendHexData(std::string& out, const QByteArray& data) {
    // Two digits a byte, a line break before each run of 64 and one at the end: 130 bytes need 260
    // + 2 + 2 = 264 characters.
    out.reserve(out.size() + size_t(data.size()) * 2 + size_t(data.size()) / 64 + 2);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i % 64 == 0) out += '\n';
        AppendHexByte(out, static_cast<unsigned char>(data[i]));
    }
    out += '\n';
}

void AppendInt(std::string& out, const char* word, long long value) {
    out += word;
    out += std::to_string(value);
}

void AppendText(std::string& out, QStringView text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}') out += '\\';
            out += char(c);
            continue;
        }
        switch (c) {
        case '\t':
            out += "\\tab ";
            continue;
        case QChar::LineSeparator:
        case '\n':
        case '\r':
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case QChar::ObjectReplacementCharacter:
        case QChar::ParagraphSeparator:
            continue;
        default:
            break;
        }
        if (c < 0x20) continue;
        out += "\\u";
        out += std::to_string(int(static_cast<int16_t>(c)));
        const unsigned char fallback = Cp1252Byte(c);
        if (fallback >= 0x80) {
            out += "\\'";
            AppendHexByte(out, fallback);
        } else {
            out += '?';
        }
    }
}

int Twips(double pixels) {
    // A pixel is 1/96 inch and a twip 1/1440, hence 15. The bound is 22 inches either way.
    return std::clamp(qRound(pixels * 15), -31680, 31680);
}

} // namespace rtfwrite
