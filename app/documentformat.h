#pragma once
// How Wren's document model (a QTextDocument) holds what a rich-text file can carry beyond
// formatted text. The RTF reader and writer, the rich text control and the Insert Object command
// all follow these conventions, so a picture or object survives editing, saving and loading.
//
// Pictures: one object-replacement character with a QTextImageFormat. Its name() is the URL of a
// document image resource (QTextDocument::ImageResource) holding the decoded QImage; width() and
// height() give the shown size in pixels at 96 per inch (15 twips each). Names are made by
// AddDocumentImage and are unique within their document.
//
// Embedded and linked objects: the same kind of image-format character (its picture is the
// object's shown result), carrying custom properties:
//   ObjectClassProperty    QString     the object's class ("Package" for an embedded file)
//   ObjectFileNameProperty QString     name of the embedded file, as shown to the user
//   ObjectDataProperty     QByteArray  the embedded data (the file's bytes for "Package")
//   ObjectLinkProperty     QString     path of the linked file; non-empty means a linked object
// A character is an object exactly when it has ObjectClassProperty.
//
// Text formatting uses Qt's own properties: bold is fontWeight() >= QFont::DemiBold, italic,
// underline (fontUnderline), strikeout (fontStrikeOut), font name (fontFamilies().front()), size
// (fontPointSize, 0 = the document's default), colour (foreground; none = automatic colour),
// highlight (background). Paragraphs: alignment; leftMargin, rightMargin and textIndent in
// pixels at 96 per inch, like pictures. Bullets are a QTextList of style QTextListFormat::ListDisc
// (numbers: ListDecimal etc.) whose indent() is the level + 1; a list paragraph's whole left indent
// is its leftMargin plus indent() * the document's indentWidth().

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

enum TDocumentProperty {
    ObjectClassProperty = QTextFormat::UserProperty + 1,
    ObjectFileNameProperty = QTextFormat::UserProperty + 2,
    ObjectDataProperty = QTextFormat::UserProperty + 3,
    ObjectLinkProperty = QTextFormat::UserProperty + 4,
};

// The class of an embedded file (OLE's packager).
inline const QString DocumentPackageClass = QStringLiteral("Package");

inline bool IsDocumentObject(const QTextFormat& format) {
    return format.hasProperty(ObjectClassProperty);
}

inline bool IsLinkedObject(const QTextFormat& format) {
    return IsDocumentObject(format) && !format.stringProperty(ObjectLinkProperty).isEmpty();
}

// Adds `image` to `doc` as an image resource under a new unique name and returns the name.
inline QString AddDocumentImage(QTextDocument& doc, const QImage& image) {
    // The counter lives on the document so names never repeat within it, even after deletions.
    const char* counterName = "wrenImageCounter";
    const int n = doc.property(counterName).toInt() + 1;
    doc.setProperty(counterName, n);
    const QString name = QStringLiteral("wren-image:%1").arg(n);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

// The image resource a picture or object character shows (null when missing).
inline QImage DocumentImage(const QTextDocument& doc, const QTextImageFormat& format) {
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (v.canConvert<QImage>()) return v.value<QImage>();
    return {};
}

// An image format showing `image` (added to `doc`) at `size` pixels; an empty size means the
// image's own size.
inline QTextImageFormat MakeDocumentImageFormat(QTextDocument& doc, const QImage& image,
                                                QSizeF size = {}) {
    QTextImageFormat format;
    format.setName(AddDocumentImage(doc, image));
    if (size.isEmpty()) size = QSizeF(image.size());
    format.setWidth(size.width());
    format.setHeight(size.height());
    return format;
}
