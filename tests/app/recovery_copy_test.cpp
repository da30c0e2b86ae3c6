// Recovery copies: the header, the locks that keep two processes off each other's copies, and the
// keeper that writes and removes a document's copy.

#include "app/formats/rtf/rtfreader.h"
#include "app/recovery/recoverycopy.h"
#include "app/richtext/documentformat.h"
#include "app/recovery/recoverykeeper.h"
#include "umain_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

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
