/*
 * Puts one image into a document twice and checks that the names differ, the size falls back to
 * the image's own 4 by 3 pixels, the pixels can be fetched back, and properties alone mark objects
 * and links.
 */
#include "app/richtext/documentformat.h"

#include <gtest/gtest.h>

TEST(DocumentFormat, ImageNamesAreUniqueAndResolve) {
    QTextDocument doc;
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QTextImageFormat a = MakeDocumentImageFormat(doc, red);
    QTextImageFormat b = MakeDocumentImageFormat(doc, red, QSizeF(8, 6));
    EXPECT_NE(a.name(), b.name());
    EXPECT_EQ(a.width(), 4);
    EXPECT_EQ(b.height(), 6);
    EXPECT_EQ(DocumentImage(doc, a).pixel(0, 0), red.pixel(0, 0));
    EXPECT_FALSE(IsDocumentObject(a));
    a.setProperty(ObjectClassProperty, DocumentPackageClass);
    EXPECT_TRUE(IsDocumentObject(a));
    EXPECT_FALSE(IsLinkedObject(a));
    a.setProperty(ObjectLinkProperty, QStringLiteral("/tmp/x.txt"));
    EXPECT_TRUE(IsLinkedObject(a));
}
