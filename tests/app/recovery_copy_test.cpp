// Recovery copies: the header, the locks that keep two processes off each other's copies, and the
// keeper that writes and removes a document's copy.

#include "app/formats/rtf/rtfreader.h"
#include "app/recovery/recoverycopy.h"
#include "app/richtext/documentformat.h"
#include "app/recovery/recoverykeeper.h"
#include "platform/errors.h"
#include "umain_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

// Lets the event loop run until `done` holds or five seconds have passed.
template <typename Predicate>
bool EventuallyTrue(Predicate done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(RecoveryHeader, NamesAndTimesComeBackAsWritten) {
    const QDateTime time = QDateTime::fromString("2026-03-04T05:06:07.089Z", Qt::ISODateWithMs);
    for (const QString& name : {QStringLiteral("untitled"), QStringLiteral("/home/a/Letter.rtf"),
                               QStringLiteral("/tmp/two\nlines \"quoted\" \\ ünïcødé.txt")}) {
        const std::optional<TRecoveryHeader> back =
            DecodeRecoveryHeader(EncodeRecoveryHeader({name, time}));
        ASSERT_TRUE(back) << name.toStdString();
        EXPECT_EQ(back->Name, name);
        EXPECT_EQ(back->Time, time);
    }
}

TEST(RecoveryHeader, WhatIsNotAHeaderIsRefused) {
    for (const char* data : {"", "{", "[]", "{\"time\":\"2026-01-01T00:00:00Z\"}", "{\"name\":\"\"}",
                             "{\"name\":7}", "{\\rtf1 x}"})
        EXPECT_FALSE(DecodeRecoveryHeader(data)) << data;
}

class RecoveryCopies : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        ASSERT_TRUE(Folder.isValid());
    }

    // A copy as a killed Wren leaves it: files written, lock released.
    void LeaveCopy(const QString& id, const QString& name, const QByteArray& rtf) {
        TRecoveryCopy copy(Folder.path(), id);
        ASSERT_TRUE(copy.Lock());
        WriteBytes(copy.HeaderPath(), EncodeRecoveryHeader({name, QDateTime::currentDateTimeUtc()}));
        if (!rtf.isNull()) WriteBytes(copy.RtfPath(), rtf);
    }

    static QByteArray ReadFileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteBytes(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QTemporaryDir Folder;
};

TEST_F(RecoveryCopies, ACopyKeptByALivingOwnerIsNotFound) {
    LeaveCopy("100-00000000000000aa", "/a.rtf", "{\\rtf1 a}");
    LeaveCopy("200-00000000000000bb", "/b.rtf", "{\\rtf1 b}");
    TRecoveryCopy owner(Folder.path(), "200-00000000000000bb");
    ASSERT_TRUE(owner.Lock());

    auto found = FindOrphanCopies(Folder.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Header.Name, "/a.rtf");
    // Found copies are locked by the finder: a second finder gets neither.
    EXPECT_TRUE(FindOrphanCopies(Folder.path()).empty());

    found.clear(); // the finder lets them go
    owner.Release();
    EXPECT_EQ(FindOrphanCopies(Folder.path()).size(), 2u);
}

TEST_F(RecoveryCopies, LeftoversWithoutADocumentAreCleanedAndStrangersLeftAlone) {
    LeaveCopy("300-00000000000000cc", "/c.rtf", QByteArray()); // killed before the RTF
    WriteBytes(Folder.filePath("notes.rtf"), "{\\rtf1 mine}");
    WriteBytes(Folder.filePath("400-00000000000000dd.rtf"), "{\\rtf1 d}"); // header lost

    const auto found = FindOrphanCopies(Folder.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Header.Name, "untitled");
    EXPECT_FALSE(Exists(Folder.filePath("300-00000000000000cc.header")));
    EXPECT_FALSE(Exists(Folder.filePath("300-00000000000000cc.lock")));
    EXPECT_TRUE(Exists(Folder.filePath("notes.rtf")));
}

// A folder of thousands of copies, more than the process may open files: only the newest few
// are offered and held, each of the others costs no descriptor, and the next look offers the
// next newest.
TEST_F(RecoveryCopies, ManyCopiesOfferTheNewestFewWithoutADescriptorEach) {
    constexpr int Count = 1500;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-Count);
    for (int i = 0; i < Count; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(100 + i).arg(i, 16, 16, QLatin1Char('0'));
        const QString base = Folder.filePath(id);
        WriteBytes(base + ".header",
                   EncodeRecoveryHeader({QStringLiteral("/doc%1.rtf").arg(i), start.addSecs(i)}));
        WriteBytes(base + ".rtf", "{\\rtf1 x}");
        QFile rtf(base + ".rtf");
        ASSERT_TRUE(rtf.open(QIODevice::ReadWrite));
        rtf.setFileTime(start.addSecs(i), QFileDevice::FileModificationTime);
    }
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit low = old;
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    auto first = FindOrphanCopies(Folder.path());
    auto second = FindOrphanCopies(Folder.path());
    ::setrlimit(RLIMIT_NOFILE, &old);

    ASSERT_EQ(first.size(), MaxOfferedCopies);
    // Oldest first among the newest.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i]->Header.Name,
                  QStringLiteral("/doc%1.rtf").arg(Count - int(MaxOfferedCopies) + int(i)));
    ASSERT_EQ(second.size(), MaxOfferedCopies);
    EXPECT_EQ(second.back()->Header.Name,
              QStringLiteral("/doc%1.rtf").arg(Count - int(MaxOfferedCopies) - 1));
}

// Nothing in the folder is followed through a link: a copy whose document or lock is a link is
// not offered, one whose header is a link reads as untitled, and a copy that is written again
// replaces a link put in place of its files instead of writing the file it names.
TEST_F(RecoveryCopies, LinksInTheFolderAreNeverFollowed) {
    QTemporaryDir outside;
    const QString target = outside.filePath("precious.rtf");
    WriteBytes(target, "{\\rtf1 precious}");
    const QString header = outside.filePath("header");
    WriteBytes(header, EncodeRecoveryHeader({target, QDateTime::currentDateTimeUtc()}));

    LeaveCopy("100-00000000000000aa", "/a.rtf", QByteArray());
    ASSERT_TRUE(QFile::link(target, Folder.filePath("100-00000000000000aa.rtf")));
    LeaveCopy("200-00000000000000bb", "/b.rtf", "{\\rtf1 b}");
    QFile::remove(Folder.filePath("200-00000000000000bb.lock"));
    ASSERT_TRUE(QFile::link(outside.filePath("lock"), Folder.filePath("200-00000000000000bb.lock")));
    LeaveCopy("300-00000000000000cc", "/c.rtf", "{\\rtf1 c}");
    QFile::remove(Folder.filePath("300-00000000000000cc.header"));
    ASSERT_TRUE(QFile::link(header, Folder.filePath("300-00000000000000cc.header")));

    auto found = FindOrphanCopies(Folder.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Id(), "300-00000000000000cc");
    EXPECT_EQ(found[0]->Header.Name, "untitled");
    EXPECT_FALSE(Exists(outside.filePath("lock")));

    // The document under a link is refused when read, too.
    TRecoveryCopy linked(Folder.path(), "100-00000000000000aa");
    EXPECT_THROW(linked.ReadDocument(), EReadError);

    // Adopted, and its document then swapped for a link: the next copy replaces the link.
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("typed"));
    doc.setModified(true);
    TRecoveryKeeper keeper(&doc, Folder.path(), {});
    keeper.Adopt(std::move(found[0]));
    QFile::remove(Folder.filePath("300-00000000000000cc.rtf"));
    ASSERT_TRUE(QFile::link(target, Folder.filePath("300-00000000000000cc.rtf")));
    keeper.WriteNow();
    keeper.WaitForWrite();
    EXPECT_EQ(ReadFileBytes(target), "{\\rtf1 precious}");
    EXPECT_FALSE(QFileInfo(Folder.filePath("300-00000000000000cc.rtf")).isSymLink());
    EXPECT_TRUE(ReadFileBytes(Folder.filePath("300-00000000000000cc.rtf")).contains("typed"));
}

// A copy vouches for the file it names only while that file is as it was when the copy was
// written: changed, replaced, removed, never stamped, or named by a relative path, it is not.
TEST_F(RecoveryCopies, TheNamedFileMustBeAsTheCopyFoundIt) {
    const QString path = Folder.filePath("letter.rtf");
    WriteBytes(path, "{\\rtf1 old}");
    const TRecoveryHeader stamped{path, QDateTime::currentDateTimeUtc(), StampOfFile(path)};
    const std::optional<TRecoveryHeader> back = DecodeRecoveryHeader(EncodeRecoveryHeader(stamped));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->File == stamped.File);
    EXPECT_TRUE(NamedFileUnchanged(*back));

    const QString missing = Folder.filePath("new.rtf");
    EXPECT_TRUE(NamedFileUnchanged({missing, {}, StampOfFile(missing)}));
    EXPECT_FALSE(NamedFileUnchanged({path, {}, std::nullopt}));
    EXPECT_FALSE(NamedFileUnchanged({"letter.rtf", {}, StampOfFile("letter.rtf")}));

    WriteBytes(path, "{\\rtf1 changed by someone}");
    EXPECT_FALSE(NamedFileUnchanged(*back));
    QFile::remove(path);
    EXPECT_FALSE(NamedFileUnchanged(*back));
    WriteBytes(missing, "{\\rtf1 made since}");
    EXPECT_FALSE(NamedFileUnchanged({missing, {}, TFileStamp{}}));
}

class RecoveryKeeperTest : public RecoveryCopies {
protected:
    void SetUp() override {
        RecoveryCopies::SetUp();
        QTextCursor cursor(&Doc);
        cursor.insertText(QStringLiteral("plain "));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("bold"), bold);
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        cursor.insertImage(MakeDocumentImageFormat(Doc, picture));
        Doc.setModified(true);
    }

    QTextDocument Doc;
};

TEST_F(RecoveryKeeperTest, TheCopyHoldsTheDocumentAndGoesOnDiscard) {
    TRecoveryKeeper keeper(&Doc, Folder.filePath("recovery"), {});
    keeper.DocumentName = [] { return QStringLiteral("/home/a/Letter.rtf"); };
    keeper.WriteNow();
    keeper.WaitForWrite();
    ASSERT_TRUE(keeper.HasCopy());
    const TRecoveryCopy& copy = *keeper.Copy();

    QFile rtf(copy.RtfPath());
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    QTextDocument back;
    ReadRtf(rtf.readAll(), back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("plain bold") + QChar::ObjectReplacementCharacter);
    QTextCursor at(&back);
    at.setPosition(3);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Normal);
    at.setPosition(8);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(11);
    const QImage picture = DocumentImage(back, at.charFormat().toImageFormat());
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::red));
    QFile header(copy.HeaderPath());
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecodeRecoveryHeader(header.readAll())->Name, "/home/a/Letter.rtf");
    // The folder is the user's alone.
    EXPECT_EQ(QFileInfo(Folder.filePath("recovery")).permissions() & 0x0077, 0);

    const QStringList paths{copy.RtfPath(), copy.HeaderPath(), copy.LockPath()};
    keeper.Discard();
    EXPECT_FALSE(keeper.HasCopy());
    for (const QString& path : paths)
        EXPECT_FALSE(Exists(path)) << path.toStdString();
}

TEST_F(RecoveryKeeperTest, AnUnmodifiedDocumentHasNoCopy) {
    TRecoveryKeeper keeper(&Doc, Folder.path(), {});
    keeper.WriteNow();
    keeper.WaitForWrite();
    ASSERT_TRUE(keeper.HasCopy());
    const QString rtf = keeper.Copy()->RtfPath();
    Doc.setModified(false); // saved, or undone to what the file holds
    keeper.WriteNow();
    EXPECT_FALSE(keeper.HasCopy());
    EXPECT_FALSE(Exists(rtf));
}

TEST_F(RecoveryKeeperTest, ChangesAreKeptAfterAPauseAndDuringEndlessTyping) {
    struct Case {
        TRecoveryDelays Delays;
        const char* What;
    };
    // Each case leaves only one timer short enough to fire while the test waits.
    for (const Case& c : {Case{{50, 600000}, "pause"}, Case{{600000, 50}, "endless typing"}}) {
        TRecoveryKeeper keeper(&Doc, Folder.path(), c.Delays);
        QTextCursor(&Doc).insertText(QStringLiteral("x"));
        EXPECT_TRUE(EventuallyTrue([&] { return keeper.HasCopy(); })) << c.What;
        keeper.WaitForWrite();
        keeper.Discard();
    }
}

TEST_F(RecoveryKeeperTest, AFolderThatCannotBeMadeWarnsOnce) {
    // Its parent is a file (root may write anywhere else).
    WriteBytes(Folder.filePath("blocked"), "x");
    TRecoveryKeeper keeper(&Doc, Folder.filePath("blocked/recovery"), {});
    int warnings = 0;
    keeper.OnWriteFailed = [&](const QString&) { ++warnings; };
    for (int attempt = 0; attempt < 3; ++attempt)
        keeper.WriteNow();
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(keeper.HasCopy());
}

TEST_F(RecoveryKeeperTest, FailedWritesWarnOncePerRunOfFailures) {
    TRecoveryKeeper keeper(&Doc, Folder.path(), {});
    QStringList warnings;
    keeper.OnWriteFailed = [&](const QString& error) { warnings << error; };
    auto write = [&] {
        keeper.WriteNow();
        keeper.WaitForWrite();
    };
    write();
    ASSERT_TRUE(keeper.HasCopy());
    const QString rtf = keeper.Copy()->RtfPath();
    // A folder in the copy's place makes every replacement of it fail, as a full disk does.
    auto block = [&] { ASSERT_TRUE(QFile::remove(rtf) && QDir().mkdir(rtf)); };
    auto unblock = [&] { ASSERT_TRUE(QDir().rmdir(rtf)); };

    block();
    write();
    write();
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings.value(0).isEmpty());
    unblock();
    write();
    EXPECT_TRUE(Exists(rtf));
    EXPECT_EQ(warnings.size(), 1);
    block();
    write();
    EXPECT_EQ(warnings.size(), 2); // a new run of failures is told again
    unblock();
}
