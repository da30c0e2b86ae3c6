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

// Outlook's RTF around HTML opens a group for every element and closes it at the element's end:
// a long message nests thousands deep, and each HTML tag stays in a skipped {\*\htmltag} group.
TEST(RtfReader, OutlookMessageNestedThousandsDeepShowsItsTextNotTags) {
    for (const int depth : {10, 2700, 5000}) {
        SCOPED_TRACE(depth);
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                         "{\\*\\htmltag19 <html>}{\\*\\htmltag50 <body>}\\htmlrtf {\\htmlrtf0 ";
        for (int i = 0; i < depth; ++i)
            rtf += "{\\*\\htmltag96 <div style=\"margin:0\">}\\htmlrtf {\\htmlrtf0 ";
        rtf += "{\\*\\htmltag64 <p>}\\htmlrtf {\\htmlrtf0 Deep text\\htmlrtf\\par}\\htmlrtf0"
               "{\\*\\htmltag72 </p>}";
        for (int i = 0; i < depth; ++i)
            rtf += "{\\*\\htmltag104 </div>}\\htmlrtf }\\htmlrtf0 ";
        rtf += "{\\*\\htmltag64 <p>}\\htmlrtf {\\htmlrtf0 After\\htmlrtf\\par}\\htmlrtf0"
               "{\\*\\htmltag58 </body>}\\htmlrtf }\\htmlrtf0 {\\*\\htmltag27 </html>}}";
        EnsureQtApplication();
        QTextDocument doc;
        ReadRtf(rtf, doc);
        EXPECT_EQ(doc.toPlainText().trimmed(), "Deep text\nAfter");
    }
}

} // namespace
