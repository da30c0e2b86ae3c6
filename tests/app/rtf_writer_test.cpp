/*
 * Writes documents as RTF, reads them back and compares the two sides. The documents are built by
 * hand, taken from the corpus or set from short plain texts, and the comparison uses DumpDocument
 * or, for the short texts, plain text alone. The last test goes through real files to check failed
 * saves and loads.
 */
#include "app/richtext/documentformat.h"
#include "app/formats/documentio.h"
#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "platform/errors.h"
#include "tests/app/rtf_testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// Returns the dump of the copy that was read back; the caller compares it with the dump of the
// original.
QString RoundTrip(const QTextDocument& doc) {
    QTextDocument back;
    ReadRtf(WriteRtf(doc), back);
    return DumpDocument(back);
}

// Gives each run an explicit family and size, so both show in the dump. The caller's function runs
// last and can replace them, as the "mono 9.5" run does.
QTextCharFormat Format(std::function<void(QTextCharFormat&)> set) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Liberation Sans")});
    f.setFontPointSize(12);
    set(f);
    return f;
}

// A document with every attribute the writer keeps.
void BuildRichDocument(QTextDocument& doc) {
    // The one cursor moves along with each insertion, so the calls below append in reading order.
    QTextCursor c(&doc);
    c.insertText("plain ", Format([](auto&) {}));
    c.insertText("bold ", Format([](auto& f) { f.setFontWeight(QFont::Bold); }));
    c.insertText("italic ", Format([](auto& f) { f.setFontItalic(true); }));
    c.insertText("under ", Format([](auto& f) { f.setFontUnderline(true); }));
    c.insertText("strike ", Format([](auto& f) { f.setFontStrikeOut(true); }));
    c.insertText("mono 9.5 ", Format([](auto& f) {
                     f.setFontFamilies({QStringLiteral("Liberation Mono")});
                     // RTF counts font sizes in half points, so 9.5 is stored as 19 and survives
                     // exactly.
                     f.setFontPointSize(9.5);
                 }));
    c.insertText("red on yellow", Format([](auto& f) {
                     f.setForeground(QColor(255, 0, 0));
                     f.setBackground(QColor(255, 255, 0));
                 }));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    // Braces and backslashes are RTF syntax and come back only if the writer escapes them; a tab
    // needs a control word of its own.
    c.insertText("centre {braces} \\back\\slash\ttab", Format([](auto&) {}));
    // The line separator breaks the line inside the paragraph and must not come back as a new
    // paragraph.
    c.insertText(QString("line") + QChar::LineSeparator + "break", Format([](auto&) {}));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLeftMargin(48);
    right.setRightMargin(24);
    // A negative indent makes a hanging first line: it starts at 48 - 12 = 36 pixels. At 15 twips
    // per pixel all three values are whole twips, so nothing is rounded.
    right.setTextIndent(-12);
    c.insertBlock(right);
    // Covers characters inside and outside Windows-1252. The emoji lies beyond 16 bits, so Qt
    // holds it as two units, and both must survive for it to come back.
    c.insertText(QString::fromUtf8("é ü € — “q” Жук 日本語 😀 \u00a0nbsp"), Format([](auto&) {}));
    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    c.insertBlock(justify);
    c.insertText("bullet one", Format([](auto&) {}));
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    // createList turns the current paragraph into the first item. The plain insertBlock() that
    // follows copies its format, which makes the next paragraph the second item.
    c.createList(bullets);
    c.insertBlock();
    c.insertText("bullet two", Format([](auto&) {}));
    // A fresh block format has no list, so this paragraph leaves the bullets.
    c.insertBlock(QTextBlockFormat());
    c.insertText("number one", Format([](auto&) {}));
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(2);
    c.createList(numbers);
    c.insertBlock();
    c.insertText("number two", Format([](auto&) {}));
    c.insertBlock(QTextBlockFormat());
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 255));
    c.insertText("picture ", Format([](auto&) {}));
    // Shown at twice its 30 by 20 pixels, so mixing up the display size and the image size would
    // change the dump.
    c.insertImage(MakeDocumentImageFormat(doc, picture, QSizeF(60, 40)));
    QTextImageFormat embedded = MakeDocumentImageFormat(doc, picture);
    embedded.setProperty(ObjectClassProperty, DocumentPackageClass);
    embedded.setProperty(ObjectFileNameProperty, QStringLiteral("notes.txt"));
    // The length is given because the data holds a zero byte, which would end a C string after
    // "file": 4 + 1 + 5 + 2 = 12 bytes.
    embedded.setProperty(ObjectDataProperty, QByteArray("file\0bytes\r\n", 12));
    c.insertImage(embedded);
    QTextImageFormat linked = MakeDocumentImageFormat(doc, picture);
    linked.setProperty(ObjectClassProperty, DocumentPackageClass);
    // A linked object carries only a path, no data of its own.
    linked.setProperty(ObjectLinkProperty, QStringLiteral("/home/user/report.odt"));
    c.insertImage(linked);
    c.insertBlock(QTextBlockFormat()); // an empty last paragraph
}

TEST(RtfWriter, RoundTripKeepsEveryAttribute) {
    EnsureQtApplication();
    QTextDocument doc;
    BuildRichDocument(doc);
    const QString expected = DumpDocument(doc);
    EXPECT_EQ(RoundTrip(doc).toStdString(), expected.toStdString());
    // Objects keep their data exactly.
    QTextDocument back;
    // The dump records just the size of an object's data, so the bytes are compared here
    // separately.
    ReadRtf(WriteRtf(doc), back);
    int objects = 0;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The linked object is passed over because it has no data to compare.
            if (IsDocumentObject(f) && !IsLinkedObject(f)) {
                ++objects;
                EXPECT_EQ(f.property(ObjectDataProperty).toByteArray(),
                          QByteArray("file\0bytes\r\n", 12));
            }
        }
    // Without this count the loop would also succeed if the embedded object had vanished.
    EXPECT_EQ(objects, 1);
}

TEST(RtfWriter, CorpusSurvivesWriteAndRead) {
    EnsureQtApplication();
    const QString dir = QStringLiteral(WREN_TEST_DATA_DIR "/rtf");
    for (const QString& name : QDir(dir).entryList({"*.rtf"}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument doc;
        ReadRtf(ReadTestFile(dir + "/" + name), doc);
        // The first reading is the yardstick here, not the .expected files, so this shows only
        // what a write and second read change, not what the first read missed.
        EXPECT_EQ(RoundTrip(doc).toStdString(), DumpDocument(doc).toStdString());
    }
}

TEST(RtfWriter, EdgeDocumentsRoundTrip) {
    EnsureQtApplication();
    // Covers an empty document, text with and without an empty last paragraph, nothing but empty
    // paragraphs, an empty one in the middle, and RTF's three special characters.
    const char* const texts[] = {"", "one", "one\n", "\n\n", "a\nb\n\nc", "{}\\"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(text));
        QTextDocument back;
        ReadRtf(WriteRtf(doc), back);
        EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    }
}

TEST(RtfWriter, SaveReportsFailuresAndKeepsOldFile) {
    EnsureQtApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument doc;
    doc.setPlainText("saved");
    const QString path = dir.filePath("doc.rtf");
    SaveDocumentFile(doc, path, TDocumentFormat::Rtf);
    QTextDocument back;
    // Loading also reports which format it found, which must match the one saved.
    EXPECT_EQ(LoadDocumentFile(path, back), TDocumentFormat::Rtf);
    EXPECT_EQ(back.toPlainText(), "saved");
    // The parent folder doesn't exist, so the save must throw instead of failing silently.
    EXPECT_THROW(SaveDocumentFile(doc, dir.filePath("missing/doc.rtf"), TDocumentFormat::Rtf),
                 EWrenError);
    EXPECT_THROW(LoadDocumentFile(dir.filePath("missing.rtf"), back), EReadError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.rtf"}); // no temp left
}

} // namespace
