// The zip container of DOCX and ODT files: what is written reads back, and hostile containers
// (not a zip, too large once inflated, lying about their sizes) are refused before they cost
// memory or time.
#include "app/formats/documentread.h"
#include "app/formats/zip/zipcontainer.h"
#include "platform/errors.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray TwoEntries() {
    TZipWriter writer;
    writer.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
    writer.Add("content.xml", QByteArray(100000, 'x'));
    return writer.Finish();
}

// Sets the inflated size every header of the container declares for its entries.
QByteArray WithDeclaredSize(QByteArray zip, quint32 size) {
    const struct {
        const char* Signature;
        int SizeOffset;
    } headers[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
    for (const auto& h : headers)
        for (qsizetype at = zip.indexOf(h.Signature); at >= 0;
             at = zip.indexOf(h.Signature, at + 4))
            qToLittleEndian<quint32>(size, zip.data() + at + h.SizeOffset);
    return zip;
}

TEST(ZipContainer, WrittenEntriesReadBackInOrderStoredOrDeflated) {
    const QByteArray zip = TwoEntries();
    // The first entry is stored: its name and bytes stand plainly at the start (as ODT needs).
    EXPECT_EQ(zip.mid(30, 8), "mimetype");
    EXPECT_EQ(zip.mid(38, 39), "application/vnd.oasis.opendocument.text");
    EXPECT_LT(zip.size(), 10000); // the second is deflated
    TZipReader reader(zip);
    EXPECT_EQ(reader.Names(), QStringList({"mimetype", "content.xml"}));
    EXPECT_EQ(reader.Read("content.xml"), QByteArray(100000, 'x'));
    EXPECT_EQ(reader.BytesRead(), 100000);
    EXPECT_THROW(reader.Read("styles.xml"), EReadError);
}

TEST(ZipContainer, HasEntryOnlyForReadableContainers) {
    const QByteArray zip = TwoEntries();
    EXPECT_TRUE(ZipHasEntry(zip, "content.xml"));
    EXPECT_FALSE(ZipHasEntry(zip, "word/document.xml"));
    for (const QByteArray& bad : {QByteArray(), QByteArray("PK\x03\x04"), zip.left(zip.size() / 2),
                                  QByteArray("{\\rtf1 x}"), QByteArray(1000, '\0')})
        EXPECT_FALSE(ZipHasEntry(bad, "content.xml")) << bad.left(20).toHex().toStdString();
}

TEST(ZipContainer, RefusesPartsPastTheirBoundOrTheirDeclaredSize) {
    TZipWriter writer;
    writer.Add("content.xml", QByteArray(100000, 'x'));
    const QByteArray zip = writer.Finish();
    // Declaring more than a document may hold is refused before inflating.
    TZipReader huge(WithDeclaredSize(zip, quint32(MaxDocumentFileSize + 1)));
    EXPECT_THROW(huge.Read("content.xml"), EReadError);
    // Declaring less than it inflates to (a bomb that hides its size) is refused as it inflates.
    const QByteArray lying = WithDeclaredSize(zip, 1000);
    TZipReader small(lying);
    EXPECT_THROW(small.Read("content.xml"), EReadError);
}

} // namespace
