/*
 * Runs pictures through sniffing and decoding, first as bare bytes and then inside RTF \pict
 * groups. The input is an image drawn red on the left and blue on the right and encoded on the
 * spot, or a metafile read from PictureDir. Most results end in ExpectTwoColours, which samples
 * one pixel in each half, so lossy compression and scaling pass while a mirrored, blank or
 * undecoded picture fails. Each test calls EnsureQtApplication before it decodes anything.
 */
#include "app/formats/pictures.h"
#include "app/formats/rtf/rtfreader.h"
#include "tests/app/rtf_testutil.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

const QString PictureDir = QStringLiteral(WREN_TEST_DATA_DIR "/rtf/pictures");

// Left half red, right half blue.
QImage TwoColours(QSize size) {
    // RGB32 has no alpha to lose on the way through JPEG or BMP. The colours below are 0xAARRGGBB,
    // and at width 32 columns 0 to 15 are red and 16 to 31 blue.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < size.width() / 2 ? 0xFFFF0000 : 0xFF0000FF);
    return image;
}

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Full quality keeps JPEG noise well inside the colour bounds of ExpectTwoColours.
    writer.setQuality(100);
    // EXPECT rather than ASSERT, since gtest's fatal checks can't be used in a function that
    // returns a value. After a failed write the caller gets whatever bytes reached the buffer.
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

void ExpectTwoColours(const QImage& image) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its next check.
    ASSERT_FALSE(image.isNull());
    // The samples lie in the middle of each half, far from the edge where scaling blends the
    // colours: for 32 by 16 they are (8, 8) and (24, 8), with the edge at 16.
    const QColor left = image.pixelColor(image.width() / 4, image.height() / 2);
    const QColor right = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
}

TEST(Pictures, BitmapFormatsThroughQt) {
    EnsureQtApplication();
    const QImage source = TwoColours(QSize(32, 16));
    struct Case {
        const char* writer;
        TPictureFormat format;
    };
    // Each format is decoded twice: without a format, so the bytes alone must identify it, and
    // with the format named.
    for (const Case& c : {Case{"png", TPictureFormat::Png}, Case{"jpg", TPictureFormat::Jpeg},
                          Case{"bmp", TPictureFormat::Bmp}, Case{"ico", TPictureFormat::Ico}}) {
        SCOPED_TRACE(c.writer);
        const QByteArray bytes = Encode(source, c.writer);
        EXPECT_EQ(SniffPicture(bytes), c.format);
        ExpectTwoColours(DecodePicture(bytes));
        ExpectTwoColours(DecodePicture(bytes, c.format));
    }
    // A DIB is a BMP without its file header.
    ExpectTwoColours(DecodePicture(Encode(source, "bmp").mid(14), TPictureFormat::Dib));
    // A one-pixel red GIF.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ff0000000000"
                                               "2c00000000010001000002024401003b");
    // Qt reads GIF but has no writer for it, so this picture is spelled out instead of coming from
    // Encode.
    EXPECT_EQ(SniffPicture(gif), TPictureFormat::Gif);
    const QImage pixel = DecodePicture(gif);
    ASSERT_FALSE(pixel.isNull());
    EXPECT_EQ(pixel.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(Pictures, MetafilesRenderAtTheirSize) {
    EnsureQtApplication();
    const QByteArray emf = ReadTestFile(PictureDir + "/shape.emf");
    EXPECT_EQ(SniffPicture(emf), TPictureFormat::Emf);
    const QImage emfImage = DecodePicture(emf);
    // The two pixels of tolerance leave room for rounding when the metafile's own units become
    // pixels.
    EXPECT_NEAR(emfImage.width(), 200, 2);
    EXPECT_NEAR(emfImage.height(), 100, 2);
    ExpectTwoColours(emfImage);
    // The requested size keeps the 2:1 shape. Only the colours are checked here, not the size that
    // comes back.
    ExpectTwoColours(DecodePicture(emf, TPictureFormat::Emf, QSize(60, 30)));

    const QByteArray wmf = ReadTestFile(PictureDir + "/shape.wmf");
    EXPECT_EQ(SniffPicture(wmf), TPictureFormat::Wmf);
    ExpectTwoColours(DecodePicture(wmf));
    ExpectTwoColours(DecodePicture(wmf, TPictureFormat::Wmf, QSize(60, 30)));
    // Without its placeable header, as RTF carries it.
    ExpectTwoColours(DecodePicture(wmf.mid(22), TPictureFormat::Wmf, QSize(200, 100)));

    // The metafile LibreOffice writes for old readers: a red bitmap.
    const QImage lo = DecodePicture(ReadTestFile(PictureDir + "/lo_bitmap.wmf"),
                                    TPictureFormat::Wmf, QSize(40, 20));
    // Reading a pixel of a null image is invalid, so the test stops here if decoding failed.
    ASSERT_FALSE(lo.isNull());
    EXPECT_GT(lo.pixelColor(20, 10).red(), 200);
}

TEST(Pictures, DamagedPicturesGiveNullImages) {
    EnsureQtApplication();
    const QByteArray png = Encode(TwoColours(QSize(8, 8)), "png");
    const QByteArray emf = ReadTestFile(PictureDir + "/shape.emf");
    const QByteArray wmf = ReadTestFile(PictureDir + "/shape.wmf");
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so the first three cuts end
    // inside them and 60 ends after them.
    for (int cut : {1, 10, 30, 60}) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(DecodePicture(png.left(cut)).isNull());
        // The result is ignored on purpose: a cut metafile may still give some image, unlike a cut
        // PNG.
        DecodePicture(emf.left(cut), TPictureFormat::Emf); // must not crash
        DecodePicture(wmf.left(cut), TPictureFormat::Wmf);
    }
    EXPECT_TRUE(DecodePicture("not a picture").isNull());
    // Naming the format skips the question of what the bytes are, so the empty input itself must
    // give the null image.
    EXPECT_TRUE(DecodePicture(QByteArray(), TPictureFormat::Dib).isNull());
    // The longer side comes down to the limit and the shorter one follows in proportion, here 2:1.
    EXPECT_EQ(BoundPictureSize(QSize(100000, 50000)), QSize(MaxPictureSide, MaxPictureSide / 2));
}

// Every picture kind an RTF file may carry arrives in the document.
TEST(Pictures, RtfPictureKinds) {
    EnsureQtApplication();
    const QImage source = TwoColours(QSize(32, 16));
    // RTF carries a WMF without the 22-byte placeable header that the file on disk starts with.
    const QByteArray wmf = ReadTestFile(PictureDir + "/shape.wmf").mid(22);
    struct Case {
        const char* kind;
        QByteArray data;
    };
    const Case cases[] = {
        {"\\pngblip", Encode(source, "png")},
        {"\\jpegblip", Encode(source, "jpg")},
        {"\\dibitmap0", Encode(source, "bmp").mid(14)},
        {"\\emfblip", ReadTestFile(PictureDir + "/shape.emf")},
        {"\\wmetafile8", wmf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Goal sizes are in twips, 1440 to the inch, so at 96 pixels per inch 3000 / 15 = 200 and
        // 1500 / 15 = 100. The space after the number matters: without it the first hex digits
        // would be read as part of 1500.
        const QByteArray rtf = QByteArray("{\\rtf1 {\\pict") + c.kind +
                               "\\picwgoal3000\\pichgoal1500 " + c.data.toHex() + "}}";
        QTextDocument doc;
        ReadRtf(rtf, doc);
        // The picture is the only content, so it must be the first fragment of the first
        // paragraph.
        const QTextCharFormat f = doc.begin().begin().fragment().charFormat();
        ASSERT_TRUE(f.isImageFormat());
        // The goal size decides how large the picture is shown, not the 32 by 16 pixels of the
        // encoded bitmaps.
        EXPECT_EQ(f.toImageFormat().width(), 200);
        EXPECT_EQ(f.toImageFormat().height(), 100);
        ExpectTwoColours(DocumentImage(doc, f.toImageFormat()));
        // \bin carries the same bytes raw.
        const QByteArray bin = QByteArray("{\\rtf1 {\\pict") + c.kind +
                               "\\picwgoal3000\\pichgoal1500\\bin" +
                               QByteArray::number(c.data.size()) + " " + c.data + "}}";
        // The number after \bin is the exact count of raw bytes, not counting the one space that
        // ends the control word. Those bytes can include braces and backslashes, so only the count
        // tells where the picture ends.
        QTextDocument binDoc;
        ReadRtf(bin, binDoc);
        ExpectTwoColours(
            DocumentImage(binDoc, binDoc.begin().begin().fragment().charFormat().toImageFormat()));
    }
}

} // namespace
