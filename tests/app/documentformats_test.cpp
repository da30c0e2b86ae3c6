// The table of document formats: what a file is taken for (its content first, its name second),
// what is refused and how, the names --convert-to takes, what each format cannot hold, and the
// confinement of the pictures an HTML or Markdown page names.

#include "app/formats/documentformats.h"
#include "app/formats/documentio.h"
#include "app/formats/documentlosses.h"
#include "app/formats/htmlmarkdown.h"
#include "app/formats/zip/zipcontainer.h"
#include "tests/app/rtf_testutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// One flat colour fills the image, so a single pixel tells which picture was loaded. PNG is
// lossless, so the colour can be compared exactly.
QByteArray PngBytes(QColor color = Qt::red) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image is saved into it; the bytes then
    // collect in the array it wraps.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A zip archive holding one stored file: enough of a container to be told from a document.
QByteArray ZipWithOneFile() {
    // The explicit length of 30 is needed because the header contains zero bytes, at which a plain
    // C string would end.
    return QByteArray("PK\x03\x04\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\x05\0\0\0\x05\0\0\0\x09\0\0\0", 30) +
           "hello.txthello";
}

// Builds a package in memory with the entries in the order given. The "mimetype" entry is treated
// differently from the rest because OpenDocument wants it uncompressed and first, so callers list
// it first.
QByteArray Container(const std::vector<std::pair<QString, QByteArray>>& entries) {
    TZipWriter zip;
    for (const auto& [name, data] : entries)
        zip.Add(name, data, name != "mimetype");
    return zip.Finish();
}

// A failed ASSERT here returns from this helper only, not from the calling test. The file closes
// when the function returns, so the data is on disk before anyone loads it.
void WriteBytes(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The pictures of `doc` in order: null images for those that were left out.
std::vector<QImage> Pictures(const QTextDocument& doc) {
    // Left-out pictures still take their place in the list: a resource that is missing converts to
    // a null QImage. An index here therefore matches the position of the picture in the page.
    std::vector<QImage> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.push_back(
                    doc.resource(QTextDocument::ImageResource,
                                 QUrl(it.fragment().charFormat().toImageFormat().name()))
                        .value<QImage>());
    return pictures;
}

} // namespace

TEST(DocumentFormats, TheContentDecidesAndTheNameOnlyAmongTexts) {
    EnsureQtApplication();
    // An empty optional, named so that the table reads as "refused" where no format is expected.
    const std::optional<TDocumentFormat> refused;
    struct Case {
        const char* name;
        QByteArray content;
        std::optional<TDocumentFormat> format;
        const char* what; // when refused
    };
    // Signatures in the content beat the name, so RTF in letter.txt is still RTF. Among plain
    // texts the name decides: an HTML doctype counts in "page", which has no extension, but not in
    // notes.md or page.txt. For refusals the name can choose the wording: the same archive is "a
    // ZIP archive" as report.docx and "a Microsoft Excel Worksheet" as sheet.xlsx. A spreadsheet
    // package named sums.odt is refused, since its mimetype entry is not that of a text document.
    const Case cases[] = {
        {"letter.rtf", "{\\rtf1\\ansi Hi}", TDocumentFormat::Rtf, ""},
        {"letter.txt", "{\\rtf1\\ansi Hi}", TDocumentFormat::Rtf, ""},   // RTF whatever its name
        {"letter", "\xEF\xBB\xBF\r\n{\\rtf1 Hi}", TDocumentFormat::Rtf, ""},
        {"notes.rtf", "just words", TDocumentFormat::PlainText, ""},     // text whatever its name
        {"report.docx", "just words", TDocumentFormat::PlainText, ""},
        {"README", "# Not a heading to Wren", TDocumentFormat::PlainText, ""},
        {"notes.md", "# Title", TDocumentFormat::Markdown, ""},
        {"NOTES.Markdown", "# Title", TDocumentFormat::Markdown, ""},
        {"notes.md", "<!DOCTYPE html><p>x", TDocumentFormat::Markdown, ""},
        {"page.html", "<p>x</p>", TDocumentFormat::Html, ""},
        {"page.HTM", "plain words", TDocumentFormat::Html, ""},
        {"page", "  <!doctype HTML>\n<p>x", TDocumentFormat::Html, ""},  // says it is HTML
        {"page.xml", "<?xml version=\"1.0\"?>\n<html><p>x</p></html>", TDocumentFormat::Html, ""},
        {"page.txt", "<!DOCTYPE html><p>x", TDocumentFormat::PlainText, ""}, // named text
        {"empty.rtf", "", TDocumentFormat::PlainText, ""},
        {"cafe.txt", "caf\xe9 \x80", TDocumentFormat::PlainText, ""},    // Windows-1252
        {"tabs.txt", "a\tb\x0c\x1b[1m\x1a", TDocumentFormat::PlainText, ""},
        {"notes.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n\x01\x02", refused, "a PDF document"},
        {"notes.txt", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n\x01\x02", refused, "a PDF document"},
        {"picture.rtf", PngBytes(), refused, "a PNG image"},
        {"data.zip", ZipWithOneFile(), refused, "a ZIP archive"},
        {"report.docx", ZipWithOneFile(), refused, "a ZIP archive"},     // no document inside
        {"sheet.xlsx", ZipWithOneFile(), refused, "a Microsoft Excel Worksheet"},
        {"letter.zip", Container({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}}),
         TDocumentFormat::Docx, ""},
        {"letter", Container({{"mimetype", "application/vnd.oasis.opendocument.text"},
                              {"content.xml", "<o/>"}}),
         TDocumentFormat::Odt, ""},
        {"sums.odt", Container({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                {"content.xml", "<o/>"}}),
         refused, "a ZIP archive"},
        {"blob.txt", QByteArray("ab\0cd", 5), refused, "a binary file"},
        {"old.doc", QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + QByteArray(512, '\0'), refused,
         "a Microsoft Word Document"},
    };
    for (const Case& c : cases) {
        // Several rows share a name, such as notes.md and report.docx, so the first 24 bytes of
        // the content are added to tell them apart in a failure.
        SCOPED_TRACE(c.name + (" holding " + c.content.left(24).toStdString()));
        const TDetectedFormat detected = DetectDocumentFormat(c.content, c.name);
        EXPECT_EQ(detected.Format, c.format);
        // The description is compared for refusals only; rows with a format leave it unchecked.
        if (!c.format) {
            EXPECT_EQ(detected.What, c.what);
        }
    }
}

TEST(DocumentFormats, ARefusalNamesTheFileWhatItIsAndWhatWrenOpens) {
    EnsureQtApplication();
    const QString message = RefusalMessage("/home/u/notes.pdf", "a PDF document");
    // Only the file name appears, without its folder. The list of formats in the middle is not
    // checked, so adding one does not break this test.
    EXPECT_TRUE(message.startsWith("notes.pdf is a PDF document; Wren opens RTF, ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith(", HTML, Markdown and text files.")) << message.toStdString();

    // Loading refuses it before reading anything into the document.
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.pdf");
    WriteBytes(path, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n\x01");
    QTextDocument doc;
    // Text put in beforehand shows that a refused load leaves the document as it was.
    doc.setPlainText("kept");
    try {
        LoadDocumentFile(path, doc);
        // Reached only when the load returns normally, which would mean that the PDF was accepted.
        FAIL() << "not refused";
    } catch (const EUnreadableDocument& e) {
        // The exception carries the same sentence that RefusalMessage builds for this path, so the
        // two cannot drift apart.
        EXPECT_EQ(QString::fromStdString(e.what()), RefusalMessage(path, "a PDF document"));
    }
    EXPECT_EQ(doc.toPlainText(), "kept");
}

TEST(DocumentFormats, ConversionNamesAndFileDialogs) {
    EnsureQtApplication();
    const std::pair<const char*, std::optional<TDocumentFormat>> names[] = {
        {"rtf", TDocumentFormat::Rtf},     {"RTF", TDocumentFormat::Rtf},
        {"md", TDocumentFormat::Markdown}, {"markdown", TDocumentFormat::Markdown},
        {"html", TDocumentFormat::Html},   {"htm", TDocumentFormat::Html},
        {"txt", TDocumentFormat::PlainText}, {"text", TDocumentFormat::PlainText},
        {"docx", TDocumentFormat::Docx},   {"odt", TDocumentFormat::Odt},
        {"pdf", std::nullopt},             {"", std::nullopt},
    };
    // Names match in either case and some formats have two, such as "md" and "markdown". Unknown
    // and empty names give no format.
    for (const auto& [name, format] : names)
        EXPECT_EQ(FormatOfConvertName(name), format) << name;

    // Every writable format has a Save As entry, in the order SaveFormats gives; Open shows
    // all readable files in its first entry and every file in its last.
    const QStringList save = SaveDialogFilter().split('|');
    const std::vector<TDocumentFormat> formats = SaveFormats();
    // Each entry is a name and a pattern joined by "|", so splitting gives two parts per format,
    // with the names at even positions: format 1 is at index 2. The size is asserted first because
    // the loop indexes by it.
    ASSERT_EQ(save.size(), qsizetype(formats.size() * 2));
    for (size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(save[qsizetype(i * 2)], FormatInfo(formats[i]).Name);
    const QStringList open = OpenDialogFilter().split('|');
    // Index 1 is the pattern part of the first entry; index 0 is its name.
    EXPECT_TRUE(open[1].contains("*.md") && open[1].contains("*.rtf") && open[1].contains("*.txt"));
    EXPECT_EQ(open.last(), "*");
}

// A loss is reported only when both halves hold: bold text loses its bold as plain text but not as
// Markdown, and a document of bare words loses nothing even as plain text.
TEST(DocumentFormats, OnlyWhatTheDocumentHasAndTheFormatCannotHoldIsLost) {
    EnsureQtApplication();
    QTextDocument plain;
    plain.setPlainText("words only\nand more");
    QTextDocument bold;
    QTextCursor(&bold).insertText("strong", [] {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        return f;
    }());
    QTextDocument coloured;
    QTextCursor(&coloured).insertText("red", [] {
        QTextCharFormat f;
        f.setForeground(Qt::red);
        return f;
    }());
    QTextDocument picture;
    QTextCursor(&picture).insertImage(QImage(2, 2, QImage::Format_RGB32));
    struct Case {
        const char* what;
        // A reference, because a QTextDocument cannot be copied. The documents are declared before
        // the table and so outlive it.
        const QTextDocument& doc;
        TDocumentFormat format;
        QStringList lost;
    };
    const Case cases[] = {
        {"plain as text", plain, TDocumentFormat::PlainText, {}},
        {"plain as Markdown", plain, TDocumentFormat::Markdown, {}},
        {"bold as text", bold, TDocumentFormat::PlainText, {"bold, italic and strikeout"}},
        {"bold as Markdown", bold, TDocumentFormat::Markdown, {}},
        {"colour as Markdown", coloured, TDocumentFormat::Markdown, {"colours"}},
        {"colour as HTML", coloured, TDocumentFormat::Html, {}},
        {"picture as HTML", picture, TDocumentFormat::Html, {"pictures and objects"}},
        {"picture as RTF", picture, TDocumentFormat::Rtf, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentLosses(c.doc, c.format), c.lost) << c.what;
}

TEST(DocumentFormats, MarkdownAndHtmlKeepWhatTheyHold) {
    EnsureQtApplication();
    QTextDocument doc;
    ReadDocument("# Title\n\nSome **bold** words.\n\n- one\n- two\n", TDocumentFormat::Markdown, {},
                 doc);
    // The Markdown signs are gone and each item is a block of its own, so the text has four
    // blocks: title, paragraph and two list items.
    EXPECT_EQ(doc.toPlainText(), "Title\nSome bold words.\none\ntwo");
    EXPECT_EQ(doc.begin().blockFormat().headingLevel(), 1);
    // Writes the document in each format and reads it back, so a mistake in either direction shows
    // as a difference from the original.
    for (const TDocumentFormat format : {TDocumentFormat::Markdown, TDocumentFormat::Html}) {
        QTextDocument back;
        ReadDocument(WriteDocument(doc, format), format, {}, back);
        EXPECT_EQ(back.toPlainText(), doc.toPlainText());
        EXPECT_EQ(back.begin().blockFormat().headingLevel(), 1);
        // The third block is "one", the first list item; it must still belong to a list and not
        // merely look like one.
        EXPECT_TRUE(back.begin().next().next().textList() != nullptr);
        EXPECT_TRUE(DocumentLosses(back, format).isEmpty());
    }
}

// A page may name any path or address: only pictures in its own folder (or below) are read, and
// devices, FIFOs, the network and files elsewhere are never opened.
TEST(DocumentFormats, APageReadsPicturesOnlyFromItsOwnFolder) {
    EnsureQtApplication();
    QTemporaryDir root;
    // The page will live in "doc", so that folder is the limit, and "images" below it is still
    // inside.
    ASSERT_TRUE(QDir(root.path()).mkpath("doc/images"));
    // The colours tell the sources apart: green lies inside the folder, blue outside it, and red
    // is the picture embedded in the page.
    WriteBytes(root.filePath("doc/images/in.png"), PngBytes(Qt::green));
    WriteBytes(root.filePath("outside.png"), PngBytes(Qt::blue));
    // Nobody writes to this FIFO, so a reader that opened it in the usual way would wait for ever
    // and the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath("doc/fifo.png")).constData(), 0600), 0);
    // The link itself lies inside the folder but its target does not, so checking the path as
    // written would not be enough.
    ASSERT_TRUE(QFile::link(root.filePath("outside.png"), root.filePath("doc/link.png")));
    const QString data = "data:image/png;base64," + QString::fromLatin1(PngBytes().toBase64());
    // Eight pictures in a fixed order, which the indices below rely on. The stylesheets are there
    // because a page can name files that way too; reading /dev/zero would never come to an end.
    const QByteArray page =
        "<html><head><link rel=\"stylesheet\" href=\"/dev/zero\">"
        "<link rel=\"stylesheet\" href=\"http://example.invalid/a.css\"></head><body>"
        "<img src=\"images/in.png\"><img src=\"../outside.png\"><img src=\"" +
        root.filePath("outside.png").toUtf8() +
        "\"><img src=\"/dev/zero\"><img src=\"fifo.png\"><img src=\"link.png\">"
        "<img src=\"http://example.invalid/x.png\"><img src=\"" + data.toLatin1() +
        "\"></body></html>";
    const QString pagePath = root.filePath("doc/page.html");
    WriteBytes(pagePath, page);
    QTextDocument doc;
    EXPECT_EQ(LoadDocumentFile(pagePath, doc), TDocumentFormat::Html);
    const std::vector<QImage> pictures = Pictures(doc);
    // All eight stay in the document as picture characters; a refused one loses its image, not its
    // place.
    ASSERT_EQ(pictures.size(), 8u);
    EXPECT_EQ(pictures[0].pixelColor(0, 0), QColor(Qt::green));
    // Indices 1 to 6 are the parent path, the absolute path, the device, the FIFO, the link and
    // the web address.
    for (size_t i = 1; i < 7; ++i)
        EXPECT_TRUE(pictures[i].isNull()) << "picture " << i;
    EXPECT_EQ(pictures[7].pixelColor(0, 0), QColor(Qt::red)); // written into the page itself

    // Markdown follows the same rule; without a folder nothing is read.
    QTextDocument md;
    // No notes.md is ever written: the text is passed in directly, and the path only says which
    // folder its pictures may come from.
    ReadDocument("![in](images/in.png) ![out](../outside.png)", TDocumentFormat::Markdown,
                 root.filePath("doc/notes.md"), md);
    const std::vector<QImage> mdPictures = Pictures(md);
    ASSERT_EQ(mdPictures.size(), 2u);
    EXPECT_FALSE(mdPictures[0].isNull());
    EXPECT_TRUE(mdPictures[1].isNull());
    QTextDocument nowhere;
    ReadDocument("![in](images/in.png)", TDocumentFormat::Markdown, {}, nowhere);
    // The picture keeps its place in the text even here; only its image is null.
    ASSERT_EQ(Pictures(nowhere).size(), 1u);
    EXPECT_TRUE(Pictures(nowhere)[0].isNull());
}
