/*
 * Works out which kinds of content a document has that a given file format cannot keep. One walk
 * over the document's block and character formats, top-level tables, header and footer texts and
 * page setup gathers bits in a mask. That mask, cut down to the bits the format is marked as
 * unable to hold, is turned into words through a table whose row order is the order of the answer.
 */
#include "app/formats/documentlosses.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Ties one content bit to the words shown for it. A bit that has no row here would drop out of the
// answer without notice, so a new kind of content needs a row too.
struct TContentName {
    TDocumentContent Content;
    const char* Words;
};

constexpr TContentName ContentNames[] = {
    {dcFonts, "fonts and sizes"},
    {dcColours, "colours"},
    {dcBoldItalic, "bold, italic and strikeout"},
    {dcUnderline, "underline"},
    {dcParagraphs, "paragraph alignment, indents and line spacing"},
    {dcHeadings, "headings"},
    {dcLists, "bullets and numbering"},
    {dcTables, "tables"},
    {dcLinks, "links"},
    {dcPictures, "pictures and objects"},
    {dcFootnotes, "footnotes"},
    {dcHeadersFooters, "headers and footers"},
    {dcPageSetup, "the page size and margins"},
};

// What Qt's Markdown reader makes itself is not counted: a code span's fixed-pitch font and a
// link's colour come back from the Markdown.
unsigned CharContent(const QTextCharFormat& format, const QFont& base) {
    unsigned content = 0;
    if (format.isImageFormat()) content |= dcPictures;
    if (format.hasProperty(FootnoteProperty)) content |= dcFootnotes;
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) content |= dcLinks;
    // Weights at or below normal do not count as bold.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() > QFont::Normal)
        content |= dcBoldItalic;
    if (format.fontItalic() || format.fontStrikeOut()) content |= dcBoldItalic;
    if (format.fontUnderline() || format.hasProperty(DoubleUnderlineProperty))
        content |= dcUnderline;
    if ((!link && format.hasProperty(QTextFormat::ForegroundBrush) &&
         format.foreground().style() != Qt::NoBrush) ||
        (format.hasProperty(QTextFormat::BackgroundBrush) &&
         format.background().style() != Qt::NoBrush))
        content |= dcColours;
    // Has to come after the tests above: fixed-pitch text still counts for its colour or weight,
    // but its family and size are passed over.
    if (format.fontFixedPitch()) return content;
    const QStringList families = format.fontFamilies().toStringList();
    // The first family alone is compared, the ones after it being fallbacks.
    if (!families.isEmpty() && families.front() != base.family()) content |= dcFonts;
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0 &&
        format.fontPointSize() != base.pointSizeF())
        content |= dcFonts;
    return content;
}

// Paragraph spacing is not counted (every reader sets its own), nor a quotation's indent.
unsigned BlockContent(const QTextBlock& block) {
    unsigned content = 0;
    const QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() > 0) content |= dcHeadings;
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (format.hasProperty(QTextFormat::BlockAlignment) && horizontal != Qt::AlignLeft &&
        horizontal != Qt::AlignLeading)
        content |= dcParagraphs;
    // A quotation level excuses the side margins alone; a first-line indent, line height or
    // background in a quotation still counts.
    const bool quotation = format.intProperty(QTextFormat::BlockQuoteLevel) > 0;
    if ((!quotation && (format.leftMargin() > 0 || format.rightMargin() > 0)) ||
        format.textIndent() != 0 || format.lineHeightType() != QTextBlockFormat::SingleHeight ||
        format.background().style() != Qt::NoBrush)
        content |= dcParagraphs;
    if (block.textList()) content |= dcLists;
    return content;
}

unsigned DocumentContent(const QTextDocument& doc) {
    unsigned content = 0;
    const QFont base = doc.defaultFont();
    // Goes through the paragraphs inside table cells as well, since Qt chains all blocks of a
    // document.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        content |= BlockContent(block);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            content |= CharContent(it.fragment().charFormat(), base);
    }
    // A table nested in another needs no search of its own: the outer one has set the bit.
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (qobject_cast<QTextTable*>(frame)) content |= dcTables;
    for (const THeaderFooter which :
         {THeaderFooter::Header, THeaderFooter::Footer, THeaderFooter::FirstHeader,
          THeaderFooter::FirstFooter, THeaderFooter::LeftHeader, THeaderFooter::LeftFooter})
        if (const QTextDocument* part = DocumentHeaderFooter(doc, which); part && !part->isEmpty())
            content |= dcHeadersFooters;
    // A page setup equal to a default-built one counts as none.
    if (!(DocumentPageSetup(doc) == TPageSetup{})) content |= dcPageSetup;
    return content;
}

} // namespace

QStringList DocumentLosses(const QTextDocument& doc, TDocumentFormat format) {
    const unsigned unheld = FormatInfo(format).CannotHold;
    QStringList losses;
    // A format that holds everything is answered without walking the document.
    if (unheld == 0) return losses;
    const unsigned lost = DocumentContent(doc) & unheld;
    for (const TContentName& name : ContentNames)
        if (lost & name.Content) losses << QString::fromLatin1(name.Words);
    return losses;
}
