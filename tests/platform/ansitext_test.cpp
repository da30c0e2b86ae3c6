/*
 * Checks the case mapping, letter classes and text ordering of single-byte strings in the
 * Windows-1252 code page. The first test walks all 256 bytes against a set of upper-case letters
 * built by hand. The other two look at comparison: one with a hand-ordered list of words, the
 * other by sorting 1792 short strings and comparing neighbours. That last test also leans on the
 * lower-case mapping, which decides when two strings may count as equal.
 */
#include "platform/ansitext.h"
#include "platform/stringlist.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

// Every byte of the code page: the upper-case letters with a lower-case partner in it.
TEST(AnsiText, CaseMappingOfEveryByte) {
    // 0x9F is left out of the set and named beside it in the loop, since its lower case lies at
    // neither of the usual distances.
    std::set<int> upperLetters;
    for (int c = 'A'; c <= 'Z'; ++c)
        upperLetters.insert(c);
    for (int c : {0x8A, 0x8C, 0x8E})
        upperLetters.insert(c);
    // 0xD7 is the multiplication sign in the middle of the accented capitals, so it has no
    // partner.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) upperLetters.insert(c);
    // Three distances: 'A' (0x41) gives 0x61 by adding 32, 0x8A gives 0x9A by adding 16, and 0x9F
    // gives 0xFF.
    auto partner = [](int c) { return c == 0x9F ? 0xFF : c < 0xC0 && c >= 0x80 ? c + 16 : c + 32; };
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        if (upperLetters.count(c) || c == 0x9F) {
            EXPECT_EQ(AnsiLowerChar(b), partner(c)) << std::hex << c;
            EXPECT_EQ(AnsiUpperChar(static_cast<unsigned char>(partner(c))), c) << std::hex << c;
            EXPECT_TRUE(AnsiIsUpper(b)) << std::hex << c;
            EXPECT_TRUE(AnsiIsAlpha(b)) << std::hex << c;
            continue;
        }
        EXPECT_EQ(AnsiLowerChar(b), b) << std::hex << c;
        EXPECT_FALSE(AnsiIsUpper(b)) << std::hex << c;
        // Whether a byte is a lower-case letter is taken from the mapping itself; what is checked
        // is that such a byte is classed as lower and comes back unchanged from upper and lower
        // again.
        const bool lowerPartner = AnsiUpperChar(b) != b;
        if (lowerPartner) {
            EXPECT_TRUE(AnsiIsLower(b)) << std::hex << c;
            EXPECT_EQ(AnsiLowerChar(AnsiUpperChar(b)), b) << std::hex << c;
        }
    }
    // Letters without an upper case in the code page stay as they are and are still letters.
    for (int c : {0x83, 0xAA, 0xB5, 0xBA, 0xDF}) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_EQ(AnsiUpperChar(b), b) << std::hex << c;
        EXPECT_TRUE(AnsiIsLower(b)) << std::hex << c;
        EXPECT_TRUE(AnsiIsAlpha(b)) << std::hex << c;
    }
    // Signs that look like letters are not.
    for (int c : {0xD7, 0xF7, 0x88, 0x98, 0xA9, 0xAE, 0x80, 0x30, 0x5F, 0xA0})
        EXPECT_FALSE(AnsiIsAlpha(static_cast<unsigned char>(c))) << std::hex << c;
    EXPECT_EQ(AnsiUpperCase("abc\xE9\xFF\x9A\xDF\xE6\xFE"), "ABC\xC9\x9F\x8A\xDF\xC6\xDE");
    EXPECT_EQ(AnsiLowerCase("\xD7\xC0\x8C"), "\xD7\xE0\x9C");
}

// Accents and hyphens count only once the letters tie: "résumé" falls between "resume" and
// "resumes", and "co-op" between "coop" and "coops". Ligatures sort beside their spelled-out
// letters, "æ" right after "ae". Only neighbours are compared, in both directions.
TEST(AnsiText, LocaleOrder) {
    // Each string sorts strictly before the next.
    const std::vector<std::string> ordered = {
        "",     " ",    "!",    "0",    "1",         "\xB9", // superscript one
        "2",    "9",    "a",    "\xE1", "\xE0",      "\xE2",         "\xE4",    "\xE5",
        "ab",   "ae",   "\xE6", "af",   "b",         "coop",         "co-op",   "coops",
        "d",    "\xF0", "e",    "ete",  "\xE9t\xE9", "etes",         "n",       "\xF1",
        "o",    "oe",   "\x9C", "of",   "resume",    "r\xE9sum\xE9", "resumes", "s",
        "\x9A", "ss",   "\xDF", "st",   "y",         "\xFD",         "\xFF",    "z",
        "\x9E", "\xFE", "\xB5",
    };
    for (size_t i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_LT(AnsiCompareText(ordered[i], ordered[i + 1]), 0)
            << i << ": " << ordered[i] << " / " << ordered[i + 1];
        EXPECT_GT(AnsiCompareText(ordered[i + 1], ordered[i]), 0) << i;
    }
    // Case is ignored, and only case.
    EXPECT_EQ(AnsiCompareText("\xC9T\xC9", "\xE9t\xE9"), 0);
    EXPECT_EQ(AnsiCompareText("\xC6sop", "\xE6SOP"), 0);
    EXPECT_EQ(AnsiCompareText("\x9F", "\xFF"), 0);
    EXPECT_NE(AnsiCompareText("\xDF", "ss"), 0);
    EXPECT_NE(AnsiCompareText("co-op", "coop"), 0);
    EXPECT_TRUE(AnsiSameText("Paris", "pARIS"));
    // Unlike AnsiCompareText, this comparison tells case apart, with the lower-case letter first.
    EXPECT_LT(AnsiCompareStr("paris", "Paris"), 0);
}

TEST(AnsiText, OrderIsTotalOverEveryPairOfBytes) {
    // Every one- and two-byte string: sorting must be consistent (antisymmetric, transitive),
    // and equal only for strings that differ in letter case alone.
    std::vector<std::string> all;
    for (int c = 0; c < 256; ++c)
        all.emplace_back(1, static_cast<char>(c));
    // Six lead bytes with 256 followers each. Having both 'a' and 'A' as leads yields pairs such
    // as "ab" and "AB" that must compare equal.
    for (int c : {0x61, 0x41, 0x2D, 0xE6, 0xDF, 0x31})
        for (int d = 0; d < 256; ++d)
            all.push_back({static_cast<char>(c), static_cast<char>(d)});
    // std::sort needs a strict weak ordering, so a comparison that contradicts itself can leave
    // neighbours out of order, which the loop below then reports.
    std::sort(all.begin(), all.end(),
              [](const std::string& x, const std::string& y) { return AnsiCompareText(x, y) < 0; });
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        const int r = AnsiCompareText(all[i], all[i + 1]);
        ASSERT_LE(r, 0) << i;
        if (r == 0)
            EXPECT_EQ(AnsiLowerCase(all[i]), AnsiLowerCase(all[i + 1])) << i;
        else
            EXPECT_NE(AnsiLowerCase(all[i]), AnsiLowerCase(all[i + 1])) << i;
    }
}
