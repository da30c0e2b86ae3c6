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
// is its leftMargin plus indent() * the document's indentWidth(). A numbered list's label is
// its numberPrefix(), the number and its numberSuffix() ("a)" is LowerAlpha with suffix ")").
//
// What Qt's model has no place for travels in custom properties:
//   FootnoteProperty        QString     on a footnote's mark (its text, e.g. "1", superscript):
//                                       the note's text; the mark shows it as a tool tip
//   PictureDataProperty     QByteArray  on a picture read from a file: its bytes as they came,
//   PictureBlipProperty     QString     its type's control word ("jpegblip", "wmetafile8", ...)
//   PictureSourceSizeProperty QSize     and its \picw / \pichN, so an unchanged picture is
//                                       written back byte for byte
//   DoubleUnderlineProperty bool        double underline (shown single; Qt draws no double line)
// Hyperlinks are anchors (isAnchor, anchorHref). Tables are QTextTables. The page a document
// was laid out for (paper size and margins, in twips) is a property of the QTextDocument, read
// and written with DocumentPageSetup / SetDocumentPageSetup; the default tab width is its
// defaultTextOption().tabStopDistance().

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
    FootnoteProperty = QTextFormat::UserProperty + 5,
    PictureDataProperty = QTextFormat::UserProperty + 6,
    PictureBlipProperty = QTextFormat::UserProperty + 7,
    PictureSourceSizeProperty = QTextFormat::UserProperty + 8,
    DoubleUnderlineProperty = QTextFormat::UserProperty + 9,
    // On a block format: the block continues the previous block's paragraph (longparagraphs.h).
    SoftBreakProperty = QTextFormat::UserProperty + 10,

    // ---- Structure that word processors' files carry beyond Qt's model --------------------------
    // Tables keep their cells' borders and shading in Qt's own QTextTableCellFormat properties
    // (TableCellTopBorder..., TableCellTopBorderStyle..., TableCellTopBorderBrush..., background):
    // a cell with none of the border properties and a table of border 0 have no lines at all.
    // A table whose format has a border > 0 and whose cells say nothing has a grid (Insert Table).
    //
    // On a block format: the block starts a new section on a new page, whose page is described
    // by a QList<int> {paper width, paper height, margin left, right, top, bottom, landscape (0/1)}
    // in twips, 0 where unknown.
    SectionPageSetupProperty = QTextFormat::UserProperty + 11,
    // On a character format: the text is the shown result of a field whose instruction
    // ("PAGE", "DATE \@ \"d MMMM yyyy\"", "SYMBOL 183 \f \"Symbol\"") this QString holds; runs next
    // to each other with the same instruction are one field's result.
    FieldInstructionProperty = QTextFormat::UserProperty + 12,
    // On a footnote's mark (FootnoteProperty): true when the note is an endnote, numbered apart
    // from the footnotes (i, ii, iii...).
    EndnoteProperty = QTextFormat::UserProperty + 13,
    // On a picture's image format: the picture floated over the text in the file it came from; a
    // QList<int> {left, top, right, bottom} of its frame in twips from its anchor, so a save writes
    // it floating again. Shown in the text at its anchor.
    FloatingPositionProperty = QTextFormat::UserProperty + 14,
    // On a QTextFrame's format: the frame is a text box (\shptxt) kept in the text at its anchor;
    // FloatingPositionProperty on the frame format gives where it floated.
    TextBoxProperty = QTextFormat::UserProperty + 15,
};

// Paper size and margins in twips; 0 where unknown (the printer's own then apply).
struct TPageSetup {
    int PaperWidth = 0, PaperHeight = 0;
    int MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
    bool operator==(const TPageSetup&) const = default;
};

inline TPageSetup DocumentPageSetup(const QTextDocument& doc) {
    const QList<int> v = doc.property("wrenPageSetup").value<QList<int>>();
    if (v.size() != 6) return {};
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

inline void SetDocumentPageSetup(QTextDocument& doc, const TPageSetup& p) {
    doc.setProperty("wrenPageSetup",
                    QVariant::fromValue(QList<int>{p.PaperWidth, p.PaperHeight, p.MarginLeft,
                                                   p.MarginRight, p.MarginTop, p.MarginBottom}));
}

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
