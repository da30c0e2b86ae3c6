#include "app/formats/rtf/rtfreader.h"
#include "platform/errors.h"
#include "tests/app/rtf_testutil.h"

#include <QDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const QString CorpusDir = QStringLiteral(WREN_TEST_DATA_DIR "/rtf");

QString ReadDump(const QByteArray& rtf) {
    EnsureQtApplication();
    QTextDocument doc;
    ReadRtf(rtf, doc);
    return DumpDocument(doc);
}

// Each name.rtf of the corpus reads to the dump in name.expected. With WREN_UPDATE_EXPECTED set
// in the environment the expected files are written instead (review them before committing).
TEST(RtfReader, Corpus) {
    const QStringList files = QDir(CorpusDir).entryList({"*.rtf"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    const bool update = qEnvironmentVariableIsSet("WREN_UPDATE_EXPECTED");
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString dump = ReadDump(ReadTestFile(CorpusDir + "/" + name));
        const QString expectedPath = CorpusDir + "/" + QString(name).replace(".rtf", ".expected");
        if (update) {
            QFile out(expectedPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(dump.toUtf8());
            continue;
        }
        EXPECT_EQ(dump.toStdString(), QString::fromUtf8(ReadTestFile(expectedPath)).toStdString());
    }
}

} // namespace
