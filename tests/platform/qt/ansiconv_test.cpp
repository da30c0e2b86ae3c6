/*
 * Checks conversion between QString and single-byte text, where one byte per UTF-16 unit keeps
 * positions equal on both sides.
 */
#include "platform/qt/ansiconv.h"

#include <gtest/gtest.h>

TEST(AnsiConv, OneByteForEveryUnit) {
    const QString text = QString::fromUtf8("caf\u00e9 \u20ac5 \u2019x\u2019 \u041c\u0438\u0440 ") +
                         QString::fromUtf8("\U0001F600") + QChar(QChar::ParagraphSeparator) +
                         QChar(QChar::LineSeparator) + QChar(0xFFFC) + QChar(0x81);
    const std::string bytes = QStringToAnsi(text);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(text.size()));
    // The emoji is two units and so gives two \x7F bytes. The literal is split before 5 because
    // \x805 would read as one escape.
    EXPECT_EQ(bytes, std::string("caf\xE9 \x80"
                                 "5 \x92x\x92 \x7F\x7F\x7F \x7F\x7F\n\x0B\x7F\x81"));
    EXPECT_EQ(QStringToAnsi(text, 4, 3), " \x80"
                                         "5");
    // A negative start counts as 0 without shortening the requested length.
    EXPECT_EQ(QStringToAnsi(text, -5, 2), "ca");
    EXPECT_EQ(QStringToAnsi(text, 1000, 2), "");
}

TEST(AnsiConv, EveryByteComesBackAsItWent) {
    std::string all;
    // Starting at 1 puts byte b at index b - 1.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const QString q = AnsiToQString(all);
    ASSERT_EQ(q.size(), 255);
    EXPECT_EQ(q[0x80 - 1], QChar(0x20AC));
    EXPECT_EQ(q[0x9F - 1], QChar(0x0178));
    EXPECT_EQ(q[0x0B - 1], QChar(QChar::LineSeparator));
    EXPECT_EQ(QStringToAnsi(q), all);
}
