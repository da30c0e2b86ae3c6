#include "tools/wrenspell/textfile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(WrenspellTextFile, DecodesUtf8ToWindows1252AndKeepsOtherBytes) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {"\xEF\xBB\xBFna\xC3\xAFve", "na\xEFve"},             // BOM dropped, i-diaeresis
        {"\xE2\x82\xAC 5 \xE2\x80\x94 ok", "\x80 5 \x97 ok"}, // euro sign, em dash
        {"\xE4\xB8\xAD x", "\x7F x"},                         // not in the code page
        {"\xF0\x9F\x98\x80!", "\x7F!"},                       // outside the BMP: one character
        {"caf\xE9", "caf\xE9"},                               // not UTF-8: taken as it is
        {"\xC3", "\xC3"},                                     // truncated sequence
        {"\xC0\xAF", "\xC0\xAF"},                             // overlong form
        {"\xED\xA0\x80", "\xED\xA0\x80"},                     // surrogate
        // Long plain stretches before the first byte above 127, and after a BOM.
        {std::string(70, 'a') + "\xC3\xA9", std::string(70, 'a') + "\xE9"},
        {std::string(128, 'a') + "caf\xE9", std::string(128, 'a') + "caf\xE9"},
        {"\xEF\xBB\xBF" + std::string(100, 'b'), std::string(100, 'b')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeTextFile(c.in), c.out) << c.in;
}

TEST(WrenspellTextFile, AnsiToUtf8RoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(DecodeTextFile(AnsiToUtf8(all)), all);
}

TEST(WrenspellTextFile, LinesAndColumnsForEveryLineBreak) {
    struct Case {
        std::size_t offset;
        int line, column;
    };
    const struct {
        std::string text;
        std::vector<Case> cases;
    } texts[] = {
        {"ab\ncd\r\nef\rg\n\nh",
         {{0, 1, 1},
          {1, 1, 2},
          {3, 2, 1},
          {4, 2, 2},
          {7, 3, 1},
          {10, 4, 1},
          {12, 5, 1},
          {13, 6, 1}}},
        // Line feeds only.
        {"ab\ncd\n\nef\n", {{0, 1, 1}, {2, 1, 3}, {3, 2, 1}, {6, 3, 1}, {7, 4, 1}, {10, 5, 1}}},
    };
    // No text at all (not even a buffer): one line.
    int line = 0, column = 0;
    TLineIndex(std::string_view()).Locate(0, line, column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 1);
    // Forwards, as a check finds words, and backwards, which one index must answer as well.
    for (const auto& t : texts) {
        TLineIndex index(t.text);
        auto check = [&index](const Case& c) {
            int line = 0, column = 0;
            index.Locate(c.offset, line, column);
            EXPECT_EQ(line, c.line) << c.offset;
            EXPECT_EQ(column, c.column) << c.offset;
        };
        for (const Case& c : t.cases)
            check(c);
        for (auto c = t.cases.rbegin(); c != t.cases.rend(); ++c)
            check(*c);
    }
}
