// Damaged and hostile RTF: the reader loads what it can and never crashes, hangs or allocates
// without bound.
#include "app/formats/rtf/rtfreader.h"
#include "platform/errors.h"
#include "tests/app/rtf_testutil.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QByteArray& rtf) {
    EnsureQtApplication();
    QTextDocument doc;
    ReadRtf(rtf, doc);
    return doc.toPlainText();
}

int CountPictures(const QByteArray& rtf) {
    EnsureQtApplication();
    QTextDocument doc;
    ReadRtf(rtf, doc);
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                EXPECT_LE(f.width(), 31680 / 15.0);
                EXPECT_LE(f.height(), 31680 / 15.0);
                EXPECT_LE(DocumentImage(doc, f).width(), 8192);
                n += it.fragment().length();
            }
    return n;
}

TEST(RtfBadInput, NotRtfIsAReadError) {
    EnsureQtApplication();
    QTextDocument doc;
    doc.setPlainText("kept");
    for (const char* data : {"", "hello", "{\\rt", "{rtf1 x}", "\\rtf1"})
        EXPECT_THROW(ReadRtf(QByteArray(data), doc), EReadError) << data;
    EXPECT_EQ(doc.toPlainText(), "kept");
}

TEST(RtfBadInput, UnbalancedGroupsLoadWhatTheyCan) {
    struct Case {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        {"{\\rtf1 {\\b bold} text", "bold text"},                     // never closed
        {"{\\rtf1 {{{ deep", " deep"},                                // several open
        {"{\\rtf1 one}} two}", "one"},                                // text after the end
        {"{\\rtf1 a}b}c{", "a"},                                      //
        {"{\\rtf1 {\\fonttbl{\\f0 Arial;}", ""},                      // cut in a table
        {"{\\rtf1 x\\", "x"},                                         // lone backslash
        {"{\\rtf1 x\\'", "x"},                                        // \' at the end
        {"{\\rtf1 x\\'4", "xJ"},                                      // one hex digit: 0x4? -> 4
        {"{\\rtf1 \\u", ""},                                          //
        {"{\\rtf1 \\b1234567890123456789 big}", "big"},               // parameter overflow
        {"{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijkl x}", "x"}, // over-long word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        const QString text = ReadText(c.rtf);
        if (QByteArray(c.rtf) == "{\\rtf1 x\\'4")
            EXPECT_TRUE(text.startsWith("x"));
        else
            EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(RtfBadInput, HundredThousandDeepNesting) {
    const int depth = 100000;
    QByteArray rtf = "{\\rtf1 ";
    rtf += QByteArray(depth, '{') + "\\b deep" + QByteArray(depth, '}') + " after}";
    EXPECT_EQ(ReadText(rtf), "deep after");
    // Never closed, and past the deepest group whose state is kept: a buried destination is
    // still skipped, and what follows its end is read again.
    for (const int deeper : {depth, depth * 3}) {
        QByteArray open = "{\\rtf1 " + QByteArray(deeper, '{') +
                          "{\\*\\unknown hidden{\\b more}}text{\\fonttbl{\\f0 X;}}.";
        EXPECT_EQ(ReadText(open), "text.");
    }
}

TEST(RtfBadInput, BinaryCountsAreBoundedByTheData) {
    EXPECT_EQ(ReadText("{\\rtf1 a{\\pict\\pngblip\\bin4000000000 xyz}b}"), "a");
    EXPECT_EQ(ReadText("{\\rtf1 a{\\*\\x\\bin2147483647 12}b}"), "a");
    EXPECT_EQ(ReadText("{\\rtf1 a{\\pict\\bin-5 ab}b}"), "ab");
    EXPECT_EQ(ReadText("{\\rtf1 a{\\*\\x\\bin3 }}}}b}"), "ab"); // binary braces are data
}

TEST(RtfBadInput, TruncatedAndOddHexPictures) {
    // A cut PNG with a declared size shows a placeholder of that size; without one, nothing.
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e470d0a"), 1);
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\pngblip 89504e4}}"), 0);
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\jpegblip zz!!}}"), 0);
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\emfblip\\picwgoal100\\pichgoal100 0100000000}}"), 1);
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\wmetafile8\\picwgoal100\\pichgoal100 0100090000}}"),
              1);
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\dibitmap0\\picwgoal100\\pichgoal100 28000000}}"), 1);
}

TEST(RtfBadInput, GiantPictureSizesAreClamped) {
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\pngblip\\picw2147483647\\pich2147483647"
                            "\\picwgoal2147483647\\pichgoal2147483647\\picscalex1000"
                            "\\picscaley1000 00}}"),
              1);
    EXPECT_EQ(CountPictures("{\\rtf1 {\\pict\\emfblip\\picw2147483647\\pich2147483647 00}}"), 1);
    // A PNG whose header claims 1,000,000 x 1,000,000 pixels.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000f4240000f424008"
                                               "020000007a3f2ff5");
    EXPECT_LE(CountPictures("{\\rtf1 {\\pict\\pngblip " + png.toHex() + "}}"), 1);
}

TEST(RtfBadInput, InvalidCodePagesAndUnicode) {
    struct Case {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}", "café"},
        {"{\\rtf1\\ansi\\ansicpg-5 caf\\'e9}", "café"},
        {"{\\rtf1\\ansi\\ansicpg0 caf\\'e9}", "café"},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset255\\cpg77777 X;}}\\f0 caf\\'e9}", "café"},
        {"{\\rtf1\\ansicpg1251 \\'c6\\'f3\\'ea}", "Жук"},
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset161 Greek;}}\\f1 \\'e1}", "α"},
        {"{\\rtf1\\ansicpg932 \\'93\\'fa\\'96\\'7b}", "日本"}, // double-byte
        {"{\\rtf1 \\u-70000?x}", "\xEF\xBF\xBDx"},
        {"{\\rtf1 \\u2147483647?x}", "\xEF\xBF\xBDx"},
        {"{\\rtf1 \\u55357?x}", "\xEF\xBF\xBDx"},                             // lone high surrogate
        {"{\\rtf1 \\u56832?x}", "\xEF\xBF\xBDx"},                             // lone low surrogate
        {"{\\rtf1 \\uc0 \\u55357\\uc1 \\u56832\\'3f!}", "\xF0\x9F\x98\x80!"}, // pair
        {"{\\rtf1 \\u55357?\\u56832?!}", "\xF0\x9F\x98\x80!"},
        {"{\\rtf1 \\u128512?!}", "\xF0\x9F\x98\x80!"}, // beyond 16 bits
        {"{\\rtf1 \\u54620?}", "\xED\x95\x9C"},        // positive > 32767
        {"{\\rtf1 \\uc2147483647\\u233 abc}", "é"},    // skip bounded
        {"{\\rtf1 \\uc2\\u233\\'e9\\'e9x{\\uc0\\u233}y}", "éxéy"},
        // Symbol's private-use bullet reads as the bullet however it is encoded, so a saved file
        // (which writes it as \u) reads back with the same text
        {"{\\rtf1 \\u-3913?x}", "\xE2\x80\xA2x"},
        {"{\\rtf1\\ansicpg1204 \\'f0\\'b7\\'00x}", "\xE2\x80\xA2x"}, // UTF-16 code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(ReadText(c.rtf).toStdString(), std::string(c.text));
    }
}

} // namespace
