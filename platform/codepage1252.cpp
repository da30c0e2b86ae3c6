/*
 * Values that are the same in Windows-1252 and Unicode convert directly, and only 0x80..0x9F goes
 * through a 32-entry table, read by index one way and searched the other.
 */
#include "platform/codepage1252.h"

namespace {

// Bytes 0x80..0x9F; everything else is Latin-1. The holes hold the C1 control of their value.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t Cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char16_t(byte);
}

bool UnicodeToCp1252(char32_t character, unsigned char& byte) {
    // C1 values skip this shortcut: 0x81 is still found in the table, while 0x80 has no entry and
    // fails, leaving byte untouched.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        byte = static_cast<unsigned char>(character);
        return true;
    }
    for (int k = 0; k < 32; ++k) {
        if (High[k] == character) {
            byte = static_cast<unsigned char>(0x80 + k);
            return true;
        }
    }
    return false;
}

bool Cp1252IsDefined(unsigned char byte) {
    return byte < 0x80 || byte >= 0xA0 || High[byte - 0x80] != byte;
}
