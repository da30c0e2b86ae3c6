/*
 * Checks plain text in both directions. Byte strings are decoded and compared with the expected
 * text, then a document is written to bytes, saved to a temporary folder and loaded again. In
 * memory lines end in \n, while the written form uses \r\n.
 */
#include "app/formats/documentio.h"
#include "app/formats/plaintext.h"
#include "platform/errors.h"
#include "tests/app/rtf_testutil.h"

#include <QTemporaryDir>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

TEST(PlainText, DecodesUtf8OrWindows1252AndEveryLineEnd) {
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // A \r\n pair is one line end, but a \r or \n outside such a pair counts by itself: \r\r\n
    // gives two, and so does \n\r. One invalid UTF-8 sequence makes the whole input Windows-1252.
    const Case cases[] = {
        {"a\r\nb\nc\rd", "a\nb\nc\nd"},
        {"a\r\r\nb\n\r", "a\n\nb\n\n"},
        {"\xEF\xBB\xBFh\xC3\xA9llo \xE2\x82\xAC", QString::fromUtf8("héllo €")},
        {"caf\xE9 \x80 \x93q\x94", QString::fromUtf8("café € “q”")}, // not UTF-8
        {"trunc\xC3", QString::fromUtf8("truncÃ")},                  // cut UTF-8 sequence
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(DecodePlainText(c.bytes), c.text);
    }
}

TEST(PlainText, WritesUtf8WithCrLfAndReadsBack) {
    EnsureQtApplication();
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QString::fromUtf8("héllo"));
    c.insertText(QString(QChar::LineSeparator));
    c.insertText("soft");
    c.insertBlock();
    c.insertImage(QImage(2, 2, QImage::Format_RGB32).scaled(2, 2));
    c.insertText("end");
    // The soft break and the paragraph end both become \r\n, and the picture leaves nothing
    // behind.
    EXPECT_EQ(WritePlainText(doc), QByteArray("h\xC3\xA9llo\r\nsoft\r\nend"));

    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    SaveDocumentFile(doc, path, TDocumentFormat::PlainText);
    QTextDocument back;
    EXPECT_EQ(LoadDocumentFile(path, back), TDocumentFormat::PlainText);
    EXPECT_EQ(back.toPlainText(), QString::fromUtf8("héllo\nsoft\nend"));
    EXPECT_THROW(SaveDocumentFile(doc, dir.filePath("no/such/dir.txt"), TDocumentFormat::PlainText),
                 EWrenError);
}

} // namespace
