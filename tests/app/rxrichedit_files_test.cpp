// Loading and saving: the extension picks the format, a failed read is retried once in the
// other format, plain-text mode drops formatting and objects.

#include "app/formats/documentread.h"
#include "app/richtext/longparagraphs.h"
#include "platform/errors.h"
#include "rxrichedit_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <sys/stat.h>

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int ObjectCount(const QTextDocument& doc) {
    return int(doc.toPlainText().count(QChar::ObjectReplacementCharacter));
}

} // namespace

TEST_F(RxRichEditTest, RtfRoundTripKeepsTextAndClearsModifiedAndUndo) {
    Type("First {brace} \\ line\nSecond line, caf\u00e9 \u20ac");
    Edit->SelectAll();
    Edit->SetStyle(fsBold);
    const QString text = Edit->Text();
    const QString path = PathOf("doc.rtf");
    Edit->SaveToFile(path);
    EXPECT_TRUE(ReadFile(path).startsWith("{\\rtf"));
    EXPECT_TRUE(Edit->Modified()) << "saving leaves the flag to the caller";

    Edit->Clear();
    EXPECT_FALSE(Edit->Modified());
    EXPECT_EQ(Edit->Text(), "");
    Type("something");
    Edit->LoadFromFile(path);
    EXPECT_EQ(Edit->Text(), text);
    EXPECT_FALSE(Edit->Modified());
    EXPECT_FALSE(Edit->CanUndo());
    EXPECT_EQ(Edit->SelStart(), 0);
}

// The content decides between RTF and text whatever the name says, and the format read is
// returned so the file can be written back in it.
TEST_F(RxRichEditTest, ContentChoosesTheFormatWhateverTheName) {
    const QByteArray rtf = "{\\rtf1\\ansi Hello\\par World}";
    const QByteArray plain = "Just text\r\nsecond";
    struct Case {
        const char* name;
        QByteArray content;
        QString shows;
        TDocumentFormat format;
    } cases[] = {
        {"a.txt", rtf, "Hello\nWorld", TDocumentFormat::Rtf},
        {"b.TXT", plain, "Just text\nsecond", TDocumentFormat::PlainText},
        {"c.rtf", rtf, "Hello\nWorld", TDocumentFormat::Rtf},
        {"e.rtf", plain, "Just text\nsecond", TDocumentFormat::PlainText},
        {"f.doc", plain, "Just text\nsecond", TDocumentFormat::PlainText},
        {"g", rtf, "Hello\nWorld", TDocumentFormat::Rtf},
        {"README", plain, "Just text\nsecond", TDocumentFormat::PlainText},
        {"notes.md", "# Title\n\nSome *words*", "Title\nSome words", TDocumentFormat::Markdown},
    };
    for (const Case& k : cases) {
        const QString path = PathOf(k.name);
        WriteFile(path, k.content);
        Edit->Clear();
        EXPECT_EQ(Edit->LoadFromFile(path), k.format) << k.name;
        EXPECT_EQ(Edit->Text(), k.shows) << k.name;
    }
}

TEST_F(RxRichEditTest, PlainTextLineEndsAndEncoding) {
    struct Case {
        QByteArray content;
        QString shows;
    } cases[] = {
        {"a\nb\nc", "a\nb\nc"},
        {"a\rb\r\nc", "a\nb\nc"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"caf\xc3\xa9", "caf\u00e9"},         // UTF-8
        {"caf\xe9 \x80", "caf\u00e9 \u20ac"}, // not UTF-8: Windows-1252
    };
    for (const Case& k : cases) {
        WriteFile(PathOf("p.txt"), k.content);
        Edit->Clear();
        Edit->LoadFromFile(PathOf("p.txt"));
        EXPECT_EQ(Edit->Text(), k.shows) << k.content.toStdString();
    }
    Edit->Clear();
    Type("one\ntwo \u20ac");
    Edit->InsertPicture(QImage(4, 4, QImage::Format_RGB32));
    Edit->SaveToFile(PathOf("out.txt"));
    EXPECT_EQ(ReadFile(PathOf("out.txt")), QByteArray("one\r\ntwo \xe2\x82\xac"))
        << "UTF-8 without BOM, CR LF, no picture";
}

TEST_F(RxRichEditTest, LoadAndSaveFailuresAreErrors) {
    EXPECT_THROW(Edit->LoadFromFile(PathOf("missing.rtf")), EReadError);
    EXPECT_THROW(Edit->LoadFromFile(Dir.path()), EReadError);

    Type("keep me");
    const QString bad = PathOf("no/such/folder/x.rtf");
    try {
        Edit->SaveToFile(bad);
        FAIL() << "no error";
    } catch (const EWrenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + bad.toStdString());
    }

    EXPECT_THROW(Edit->SaveToFile(Dir.path()), EWrenError) << "a folder";

    // A failed save leaves the old file whole (where permissions bind us: not as root).
    const QString path = PathOf("old.rtf");
    Edit->SaveToFile(path);
    const QByteArray before = ReadFile(path);
    QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(Dir.path()).isWritable()) {
        Type(" and more");
        EXPECT_THROW(Edit->SaveToFile(path), EWrenError);
    }
    QFile::setPermissions(Dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(RxRichEditTest, PlainTextModeDropsFormattingAndObjectsForGood) {
    Type("Bold start\nnext");
    Edit->SetSelection(0, 4);
    Edit->SetStyle(fsBold);
    Edit->SetColor(0x0000FF);
    Edit->SetSelStart(4);
    Edit->InsertPicture(QImage(8, 8, QImage::Format_RGB32));
    Edit->SetSelection(0, 1);
    Edit->SetNumbering(nsBullet);
    ASSERT_EQ(ObjectCount(*Edit->document()), 1);
    Edit->SetModified(false);

    Edit->SetPlainText(true);
    EXPECT_EQ(Edit->Text(), "Bold start\nnext");
    EXPECT_EQ(ObjectCount(*Edit->document()), 0);
    EXPECT_FALSE(Edit->Modified());
    Edit->SetSelection(0, 4);
    EXPECT_EQ(Edit->Style(), 0);
    EXPECT_EQ(Edit->Color(), clWindowText);
    EXPECT_EQ(Edit->Numbering(), nsNone);

    // Any extension but rtf writes plain text while the mode is on.
    Edit->SaveToFile(PathOf("x.dat"));
    EXPECT_EQ(ReadFile(PathOf("x.dat")), QByteArray("Bold start\r\nnext"));
    Edit->SaveToFile(PathOf("x.rtf"));
    EXPECT_TRUE(ReadFile(PathOf("x.rtf")).startsWith("{\\rtf"));

    Edit->SetPlainText(false);
    Edit->SetSelection(0, 4);
    EXPECT_EQ(Edit->Style(), 0) << "formatting does not come back";
    Edit->SaveToFile(PathOf("y.dat"));
    EXPECT_TRUE(ReadFile(PathOf("y.dat")).startsWith("{\\rtf"));
}

// Files that are not regular files are refused at once: a FIFO once blocked in open() and
// /dev/zero grew memory until the machine ran out. A file over the size bound is refused before
// it is read (sparse here: it takes no room on the disk).
TEST_F(RxRichEditTest, SpecialAndOversizedFilesAreRefusedUnread) {
    Type("kept");
    const QString fifo = PathOf("fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QString("/dev/zero"), QString("/dev/urandom")}) {
        try {
            Edit->LoadFromFile(path);
            ADD_FAILURE() << path.toStdString() << " was read";
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos)
                << e.what();
        }
    }
    const QString huge = PathOf("huge.txt");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MaxDocumentFileSize + 1));
    }
    try {
        Edit->LoadFromFile(huge);
        ADD_FAILURE() << "the huge file was read";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Edit->Text(), "kept");
}

// A line that is one long word wraps anywhere (wrapped at word boundaries, the layout of such a
// line takes time quadratic in its length: minutes for a megabyte); ordinary text keeps word
// wrapping, and so does the next document once this one is cleared.
TEST_F(RxRichEditTest, VeryLongWordsWrapAnywhere) {
    Edit->SetWordWrap(true);
    const QString path = PathOf("long.txt");
    WriteFile(path, "short words here\r\n" + QByteArray(20000, 'x') + "\r\nend");
    Edit->show();
    Edit->LoadFromFile(path);
    EXPECT_EQ(Edit->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_GT(Edit->document()->documentLayout()->documentSize().height(), 1000.0);
    EXPECT_TRUE(LongParagraphs::PlainText(*Edit->document()).contains(QString(20000, u'x')));

    Edit->Clear();
    EXPECT_EQ(Edit->wordWrapMode(), QTextOption::WordWrap);
    Type(QString(100, 'y') + " " + QString(4000, 'z'));
    EXPECT_EQ(Edit->wordWrapMode(), QTextOption::WordWrap);
    Type(QString(200, 'z')); // the word reaches 4,200 characters
    EXPECT_EQ(Edit->wordWrapMode(), QTextOption::WrapAnywhere);
}
