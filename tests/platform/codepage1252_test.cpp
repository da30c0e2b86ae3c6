/*
 * Checks the conversion between Windows-1252 bytes and Unicode characters in both directions. A
 * table of chosen bytes pins the characters, a loop over all 256 shows that nothing is lost on the
 * way there and back, and a few characters outside the code page must be turned down.
 */
#include "platform/codepage1252.h"

#include <gtest/gtest.h>

namespace {

// Defined is separate from Character because an unassigned byte still converts to a character.
struct TByteCase {
    unsigned char Byte;
    char16_t Character;
    bool Defined;
};

// ASCII and Latin-1 keep their values, 0x80..0x9F take the code page's characters, the five
// holes stand for the C1 controls of the same value.
constexpr TByteCase ByteCases[] = {
    {0x00, 0x0000, true}, {0x41, 0x0041, true}, {0x7F, 0x007F, true},   {0x80, 0x20AC, true},
    {0x81, 0x0081, false}, {0x8A, 0x0160, true}, {0x8D, 0x008D, false}, {0x8F, 0x008F, false},
    {0x90, 0x0090, false}, {0x93, 0x201C, true}, {0x9D, 0x009D, false}, {0x9F, 0x0178, true},
    {0xA0, 0x00A0, true}, {0xE9, 0x00E9, true}, {0xFF, 0x00FF, true},
};

TEST(Codepage1252, EachByteHasItsCharacter) {
    for (const TByteCase& c : ByteCases) {
        SCOPED_TRACE(int(c.Byte));
        EXPECT_EQ(Cp1252ToUnicode(c.Byte), c.Character);
        EXPECT_EQ(Cp1252IsDefined(c.Byte), c.Defined);
    }
}

// The five undefined bytes are included, so text holding them survives loading and saving.
TEST(Codepage1252, EveryByteSurvivesARoundTrip) {
    for (int b = 0; b < 256; ++b) {
        unsigned char back = 0;
        ASSERT_TRUE(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b)), back)) << b;
        EXPECT_EQ(back, b);
    }
}

TEST(Codepage1252, CharactersOutsideTheCodePageHaveNoByte) {
    // U+0100 must not be cut down to byte 0x00, and U+20AD lies just after the euro sign, U+20AC.
    for (const char32_t c : {U'\u0100', U'\u2028', U'\u20AD', U'\uFFFD', U'\U0001F600'}) {
        unsigned char byte = 0;
        EXPECT_FALSE(UnicodeToCp1252(c, byte)) << int(c);
    }
}

} // namespace
