/*
 * Turns the frames of a QTextDocument into the XML of one DOCX part: the main document, a header
 * or a footer. WritePart walks the root frame; blocks become paragraphs with their runs, links,
 * pictures and footnote marks, and tables recurse into their cells. What belongs to this part
 * alone, its relations and link ids, stays in the writer, while lists, notes and media go into a
 * TDocxWriteState shared by the writers of a file, which later supplies the other parts. For the
 * body, SetSection has to come before WritePart and Relations() after it. Child elements are
 * written in the order the schema fixes, so moving a block of code can make the file invalid.
 */
#include "app/formats/docx/docxwriterbody.h"

#include "app/formats/packagedpictures.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace {

// Pixels at 96 to the inch into twips at 1440 to the inch: 15 twips to the pixel.
int Twips(double pixels) {
    return qRound(pixels * 15);
}

// "#ff0000" becomes "FF0000", the form w:color and w:fill take. Any transparency is dropped.
QString Hex(const QColor& color) {
    return color.name().mid(1).toUpper();
}

// The named highlight colours of w:highlight; others go as shading.
QString HighlightName(const QColor& c) {
    static const QHash<QRgb, QString> names = {
        {qRgb(255, 255, 0), "yellow"},     {qRgb(0, 255, 0), "green"},
        {qRgb(0, 255, 255), "cyan"},       {qRgb(255, 0, 255), "magenta"},
        {qRgb(0, 0, 255), "blue"},         {qRgb(255, 0, 0), "red"},
        {qRgb(0, 0, 128), "darkBlue"},     {qRgb(0, 128, 128), "darkCyan"},
        {qRgb(0, 128, 0), "darkGreen"},    {qRgb(128, 0, 128), "darkMagenta"},
        {qRgb(128, 0, 0), "darkRed"},      {qRgb(128, 128, 0), "darkYellow"},
        {qRgb(128, 128, 128), "darkGray"}, {qRgb(192, 192, 192), "lightGray"},
        {qRgb(0, 0, 0), "black"}};
    // Alpha is set to opaque, as in the keys made by qRgb, so a half-transparent yellow is still
    // found as "yellow". A colour that is not in the table gives an empty string, which makes
    // WriteRunProperties fall back to shading.
    return names.value(c.rgb() | 0xff000000u);
}

} // namespace

// FXml writes straight into FOut, so the text of the part builds up there. `body` decides on the
// w:body wrapper, the section, footnotes and the form of the relation ids.
TDocxPartWriter::TDocxPartWriter(TDocxWriteState& state, const QTextDocument& doc,
                                 TZipWriter& zip, bool body)
    : FState(state), FDoc(doc), FZip(zip), FBody(body), FXml(&FOut) {}

// Writes the whole part and returns it. Call it once per writer: FOut and the relations are not
// reset. The prefixes for drawings are bound on every root, whether or not a picture follows.
QByteArray TDocxPartWriter::WritePart(const char* root) {
    FXml.writeStartDocument(QStringLiteral("1.0"), true);
    FXml.writeStartElement(root);
    FXml.writeAttribute("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    FXml.writeAttribute("xmlns:r",
                        "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    FXml.writeAttribute("xmlns:wp",
                        "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
    FXml.writeAttribute("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
    FXml.writeAttribute("xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    // The main document wraps its content in w:body; headers and footers hold their paragraphs
    // directly under the root.
    if (FBody) FXml.writeStartElement("w:body");
    WriteFrame(FDoc.rootFrame());
    if (FBody) {
        // The section properties of the document have to be the last child of w:body.
        WriteSection();
        FXml.writeEndElement();
    }
    FXml.writeEndElement();
    FXml.writeEndDocument();
    return FOut;
}

// Adds a relation to this part and returns its id, counted from 1: "rId1" in the body, "rIdp1" in
// a header or footer. It does not look for an equal entry, so callers that want to share one, as
// links do, keep the id themselves.
QString TDocxPartWriter::Relation(const QString& type, const QString& target, bool external) {
    const QString id = "rId" + QString(FBody ? "" : "p") + QString::number(FRelations.size() + 1);
    FRelations.push_back({id, type, target, external});
    return id;
}

// Walks a frame in document order. A frame that is not a table has its content written in place,
// as if the frame were not there; its own borders and margins are not carried over.
void TDocxPartWriter::WriteFrame(QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                WriteTable(table);
            else
                WriteFrame(child);
        } else {
            WriteParagraph(it.currentBlock());
        }
    }
}

// Column widths in twips: fixed widths as set, the rest shared out of the page's text width.
std::vector<int> TDocxPartWriter::ColumnWidths(const QTextTable* table) const {
    const int columns = table->columns();
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    const TPageSetup page = DocumentPageSetup(FDoc);
    // The text width in twips for a document that sets no paper width.
    int textWidth = 9638;
    // The page setup is already in twips. A paper width of 11906 with margins of 1134 on both
    // sides leaves 9638. At least 1440, one inch, is kept when the margins take up nearly the
    // whole page.
    if (page.PaperWidth > 0)
        textWidth = std::max(1440, page.PaperWidth - page.MarginLeft - page.MarginRight);
    std::vector<int> out;
    for (int c = 0; c < columns; ++c) {
        // The starting value is an equal share of the full text width: 3212 of 9638 for three
        // columns. A fixed or percentage constraint replaces it for its own column, and the other
        // columns keep their equal share. A 25 percent column gets 2409.
        int width = textWidth / std::max(1, columns);
        if (c < widths.size()) {
            if (widths[c].type() == QTextLength::FixedLength)
                width = Twips(widths[c].rawValue());
            else if (widths[c].type() == QTextLength::PercentageLength)
                width = int(textWidth * widths[c].rawValue() / 100);
        }
        // Keeps a column between one pixel and 22 inches, so that no zero or negative width
        // reaches the grid.
        out.push_back(std::clamp(width, 15, 31680));
    }
    return out;
}

// Writes a table in three steps: its properties, the grid of column widths, then the rows. Cells
// hold paragraphs and nested tables, for which this method calls itself. The table's borders and
// shading are defaults that a cell's own settings override.
void TDocxPartWriter::WriteTable(QTextTable* table) {
    QXmlStreamWriter& x = FXml;
    const QTextTableFormat tf = table->format();
    const std::vector<int> widths = ColumnWidths(table);
    x.writeStartElement("w:tbl");
    x.writeStartElement("w:tblPr");
    x.writeEmptyElement("w:tblW");
    if (tf.width().type() == QTextLength::PercentageLength) {
        // The type "pct" counts fiftieths of a percent, so 50 percent is written as 2500. Any
        // other width becomes "auto", and the column widths then decide.
        x.writeAttribute("w:w", QString::number(qRound(tf.width().rawValue() * 50)));
        x.writeAttribute("w:type", "pct");
    } else {
        x.writeAttribute("w:w", "0");
        x.writeAttribute("w:type", "auto");
    }
    const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
    // Left is the default of w:jc, so left-aligned tables write nothing.
    if (align & (Qt::AlignHCenter | Qt::AlignRight)) {
        x.writeEmptyElement("w:jc");
        x.writeAttribute("w:val", align & Qt::AlignHCenter ? "center" : "right");
    }
    if (const int indent = Twips(tf.leftMargin()); indent > 0) {
        x.writeEmptyElement("w:tblInd");
        x.writeAttribute("w:w", QString::number(std::min(indent, 31680)));
        x.writeAttribute("w:type", "dxa");
    }
    if (tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None) {
        // A border without a brush is drawn black.
        const QColor color = tf.borderBrush().style() != Qt::NoBrush ? tf.borderBrush().color()
                                                                     : QColor(Qt::black);
        x.writeStartElement("w:tblBorders");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
            x.writeEmptyElement(side);
            x.writeAttribute("w:val", "single");
            // w:sz counts eighths of a point. A pixel is 0.75 pt, hence the factor 6: a border of
            // 1 gives 6 and a border of 2 gives 12. The limits 2 and 96 stand for a quarter point
            // and 12 points.
            x.writeAttribute("w:sz", QString::number(std::clamp(qRound(tf.border() * 6), 2, 96)));
            x.writeAttribute("w:space", "0");
            x.writeAttribute("w:color", Hex(color));
        }
        x.writeEndElement();
    }
    if (tf.hasProperty(QTextFormat::BackgroundBrush) && tf.background().style() != Qt::NoBrush) {
        x.writeEmptyElement("w:shd");
        // "clear" means no pattern, so the cell shows the plain w:fill colour.
        x.writeAttribute("w:val", "clear");
        x.writeAttribute("w:color", "auto");
        x.writeAttribute("w:fill", Hex(tf.background().color()));
    }
    // With the fixed layout Word keeps to the grid widths instead of fitting the columns to their
    // content.
    x.writeEmptyElement("w:tblLayout");
    x.writeAttribute("w:type", "fixed");
    x.writeStartElement("w:tblCellMar");
    // Qt's cell padding is written for the left and right sides only; top and bottom are left at
    // the default.
    for (const char* side : {"w:left", "w:right"}) {
        x.writeEmptyElement(side);
        x.writeAttribute("w:w", QString::number(std::clamp(Twips(tf.cellPadding()), 0, 1440)));
        x.writeAttribute("w:type", "dxa");
    }
    x.writeEndElement();
    x.writeEndElement(); // tblPr
    x.writeStartElement("w:tblGrid");
    for (const int w : widths) {
        x.writeEmptyElement("w:gridCol");
        x.writeAttribute("w:w", QString::number(w));
    }
    x.writeEndElement();
    for (int r = 0; r < table->rows(); ++r) {
        x.writeStartElement("w:tr");
        // Marks the leading rows that Word repeats at the top of each page the table runs on to.
        if (r < tf.headerRowCount()) {
            x.writeStartElement("w:trPr");
            x.writeEmptyElement("w:tblHeader");
            x.writeEndElement();
        }
        for (int c = 0; c < table->columns(); ++c) {
            // For every position inside a merged cell, cellAt returns that same cell, with the row
            // and column of its top left corner. The tests below compare these with r and c to
            // tell the corner from the rest.
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c) continue; // covered by the cell to its left
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            x.writeStartElement("w:tc");
            x.writeStartElement("w:tcPr");
            // The cell is as wide as the columns it spans: columns of 1000 and 1500 twips give
            // 2500.
            int width = 0;
            for (int k = c; k < c + cell.columnSpan() && k < int(widths.size()); ++k)
                width += widths[size_t(k)];
            x.writeEmptyElement("w:tcW");
            x.writeAttribute("w:w", QString::number(width));
            x.writeAttribute("w:type", "dxa");
            if (cell.columnSpan() > 1) {
                x.writeEmptyElement("w:gridSpan");
                x.writeAttribute("w:val", QString::number(cell.columnSpan()));
            }
            // DOCX has no count of spanned rows. Each row writes a cell of its own: the top one
            // says "restart" and those below carry an empty w:vMerge, which means they continue
            // it. A cell over rows 1 to 3 thus gives one restart and two continuations.
            if (cell.rowSpan() > 1) {
                x.writeEmptyElement("w:vMerge");
                if (cell.row() == r) x.writeAttribute("w:val", "restart");
            }
            const struct {
                const char* Name;
                QTextFormat::Property Width, Style, Brush;
            } sides[] = {
                {"w:top", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                 QTextFormat::TableCellTopBorderBrush},
                {"w:left", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                 QTextFormat::TableCellLeftBorderBrush},
                {"w:bottom", QTextFormat::TableCellBottomBorder,
                 QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush},
                {"w:right", QTextFormat::TableCellRightBorder,
                 QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush}};
            // Borders are written for a cell only if it sets at least one side. A side without a
            // property of its own is skipped below and so keeps the border of the table.
            bool anyBorder = false;
            for (const auto& s : sides) anyBorder |= cf.hasProperty(s.Width);
            if (anyBorder) {
                x.writeStartElement("w:tcBorders");
                for (const auto& s : sides) {
                    if (!cf.hasProperty(s.Width)) continue;
                    const double w = cf.doubleProperty(s.Width);
                    // A side switched off has to be written as "nil"; leaving it out would let the
                    // table's border show through.
                    const bool none = w <= 0 || cf.intProperty(s.Style) == QTextFrameFormat::BorderStyle_None;
                    x.writeEmptyElement(s.Name);
                    x.writeAttribute("w:val", none ? "nil" : "single");
                    if (!none) {
                        x.writeAttribute("w:sz", QString::number(std::clamp(qRound(w * 6), 2, 96)));
                        x.writeAttribute("w:space", "0");
                        const QBrush brush = cf.brushProperty(s.Brush);
                        // As with the table, a side without a brush is black.
                        x.writeAttribute("w:color", brush.style() != Qt::NoBrush
                                                        ? Hex(brush.color())
                                                        : QStringLiteral("000000"));
                    }
                }
                x.writeEndElement();
            }
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush) {
                x.writeEmptyElement("w:shd");
                x.writeAttribute("w:val", "clear");
                x.writeAttribute("w:color", "auto");
                x.writeAttribute("w:fill", Hex(cf.background().color()));
            }
            // Top is the default in DOCX, so other alignments than middle and bottom write
            // nothing.
            if (const QTextCharFormat::VerticalAlignment v = cf.verticalAlignment();
                v == QTextCharFormat::AlignMiddle || v == QTextCharFormat::AlignBottom) {
                x.writeEmptyElement("w:vAlign");
                x.writeAttribute("w:val", v == QTextCharFormat::AlignMiddle ? "center" : "bottom");
            }
            x.writeEndElement(); // tcPr
            // The content of a vertically merged cell belongs to its top row. The cells below it
            // still need a paragraph, since w:tc may not be without one.
            if (cell.row() != r) {
                x.writeEmptyElement("w:p"); // continues the cell above
            } else {
                // The same choice between table, frame and block as in WriteFrame, repeated here
                // because a table cell is not a QTextFrame but has its own iterator.
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame* child = it.currentFrame()) {
                        if (auto* nested = qobject_cast<QTextTable*>(child))
                            WriteTable(nested);
                        else
                            WriteFrame(child);
                    } else {
                        WriteParagraph(it.currentBlock());
                    }
                }
            }
            x.writeEndElement(); // tc
        }
        x.writeEndElement(); // tr
    }
    x.writeEndElement(); // tbl
}

// Writes w:pPr for a block: heading style, page break, list, shading, tabs, spacing, indents and
// alignment, in the order the schema asks for. The formatting is written directly on the
// paragraph, since the styles part carries no spacing or indents.
void TDocxPartWriter::WriteParagraphProperties(const QTextBlock& block) {
    QXmlStreamWriter& x = FXml;
    const QTextBlockFormat bf = block.blockFormat();
    x.writeStartElement("w:pPr");
    // StylesPart defines six heading styles; a level outside 1 to 6 is written as an ordinary
    // paragraph rather than naming a style that does not exist.
    if (const int level = bf.headingLevel(); level >= 1 && level <= 6) {
        x.writeEmptyElement("w:pStyle");
        x.writeAttribute("w:val", "Heading" + QString::number(level));
    }
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        x.writeEmptyElement("w:pageBreakBefore");
    QTextList* list = block.textList();
    if (list) {
        // The first paragraph of a list registers it: its format is appended and the new size
        // becomes its number. The first list gets 1 and sits at Lists[0], which is how
        // NumberingPart finds it. Later paragraphs find the same QTextList in the map, so the
        // numbering runs on through them.
        auto it = FState.ListIds.find(list);
        if (it == FState.ListIds.end()) {
            FState.Lists.push_back(list->format());
            it = FState.ListIds.insert(list, int(FState.Lists.size()));
        }
        x.writeStartElement("w:numPr");
        x.writeEmptyElement("w:ilvl");
        // Qt counts list indents from 1 and w:ilvl from 0: indent 1 gives level 0. An indent of 0
        // also gives level 0, and anything above 9 stays at 8, the last level defined.
        x.writeAttribute("w:val", QString::number(std::clamp(list->format().indent() - 1, 0, 8)));
        x.writeEmptyElement("w:numId");
        x.writeAttribute("w:val", QString::number(*it));
        x.writeEndElement();
    }
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush) {
        x.writeEmptyElement("w:shd");
        x.writeAttribute("w:val", "clear");
        x.writeAttribute("w:color", "auto");
        x.writeAttribute("w:fill", Hex(bf.background().color()));
    }
    // Tab positions go from pixels to twips. Qt's delimiter tab becomes "decimal"; the delimiter
    // character itself is not written.
    if (const QList<QTextOption::Tab> tabs = bf.tabPositions(); !tabs.isEmpty()) {
        x.writeStartElement("w:tabs");
        for (const QTextOption::Tab& tab : tabs) {
            x.writeEmptyElement("w:tab");
            x.writeAttribute("w:val", tab.type == QTextOption::RightTab    ? "right"
                                      : tab.type == QTextOption::CenterTab ? "center"
                                      : tab.type == QTextOption::DelimiterTab ? "decimal"
                                                                              : "left");
            x.writeAttribute("w:pos", QString::number(std::clamp(Twips(tab.position), 0, 31680)));
        }
        x.writeEndElement();
    }
    // Written for every paragraph, even with zero margins, so that the distances do not depend on
    // the defaults of the reading program.
    x.writeEmptyElement("w:spacing");
    x.writeAttribute("w:before", QString::number(std::clamp(Twips(bf.topMargin()), 0, 31680)));
    x.writeAttribute("w:after", QString::number(std::clamp(Twips(bf.bottomMargin()), 0, 31680)));
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // With the rule "auto" the line height counts 240ths of a single line: 100 percent is 240
        // and 150 percent is 360. The two cases below are lengths in twips instead, so 20 pixels
        // give 300.
        x.writeAttribute("w:line", QString::number(std::clamp(qRound(bf.lineHeight() * 240 / 100), 1, 31680)));
        x.writeAttribute("w:lineRule", "auto");
        break;
    case QTextBlockFormat::FixedHeight:
        x.writeAttribute("w:line", QString::number(std::clamp(Twips(bf.lineHeight()), 1, 31680)));
        x.writeAttribute("w:lineRule", "exact");
        break;
    case QTextBlockFormat::MinimumHeight:
        x.writeAttribute("w:line", QString::number(std::clamp(Twips(bf.lineHeight()), 1, 31680)));
        x.writeAttribute("w:lineRule", "atLeast");
        break;
    // Other types, single line height among them, leave w:line out and so get normal spacing.
    default:
        break;
    }
    double left = bf.leftMargin();
    // Qt keeps a list's indent in the list and not in the block, so it is added here. At indent 2
    // with an indent width of 40 and no margin, the text starts at 80 pixels, or 1200 twips. This
    // value takes precedence over the indent of the level in the numbering part.
    if (list) left += std::max(1, list->format().indent()) * FDoc.indentWidth();
    int first = Twips(bf.textIndent());
    // A list paragraph without a positive first-line indent hangs its label to the left of the
    // text, by 360 twips or by the whole left indent if that is smaller, so the label does not
    // start left of the margin. A left indent of 600 puts the label at 240; a left indent of 150
    // puts it at 0.
    if (list && first <= 0) first = -std::min(360, Twips(left));
    x.writeEmptyElement("w:ind");
    x.writeAttribute("w:left", QString::number(std::clamp(Twips(left), 0, 31680)));
    x.writeAttribute("w:right", QString::number(std::clamp(Twips(bf.rightMargin()), 0, 31680)));
    // The sign selects the attribute, as w:firstLine and w:hanging both take positive amounts:
    // -360 is written as a hanging indent of 360.
    if (first >= 0)
        x.writeAttribute("w:firstLine", QString::number(std::min(first, 31680)));
    else
        x.writeAttribute("w:hanging", QString::number(std::min(-first, 31680)));
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    x.writeEmptyElement("w:jc");
    if ((align & Qt::AlignJustify) == Qt::AlignJustify)
        x.writeAttribute("w:val", "both");
    else if (align & Qt::AlignHCenter)
        x.writeAttribute("w:val", "center");
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        x.writeAttribute("w:val", "right");
    else
        x.writeAttribute("w:val", "left");
    // A block's length includes its paragraph separator, so 1 means no text. Such a paragraph has
    // no run to carry the font size, which therefore goes on the paragraph mark.
    if (block.length() <= 1) { // an empty line keeps its height
        x.writeStartElement("w:rPr");
        WriteRunProperties(block.charFormat());
        x.writeEndElement();
    }
    x.writeEndElement();
}

// Writes the children of w:rPr; the caller opens and closes the element, because the same content
// serves runs and the paragraph mark. Only what the format sets is written, and the document
// defaults cover the rest. `footnoteMark` forces superscript whatever the format says.
void TDocxPartWriter::WriteRunProperties(const QTextCharFormat& f, bool footnoteMark) {
    QXmlStreamWriter& x = FXml;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty()) {
        x.writeEmptyElement("w:rFonts");
        // Of a list of families only the first is written, as each slot of w:rFonts holds a single
        // name.
        for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"})
            x.writeAttribute(a, XmlSafeText(families.front()));
    }
    // DOCX bold is on or off, so weights from DemiBold up count as bold and lighter ones are not
    // marked.
    if (f.fontWeight() >= QFont::DemiBold) x.writeEmptyElement("w:b");
    if (f.fontItalic()) x.writeEmptyElement("w:i");
    if (f.fontCapitalization() == QFont::AllUppercase) x.writeEmptyElement("w:caps");
    if (f.fontCapitalization() == QFont::SmallCaps) x.writeEmptyElement("w:smallCaps");
    if (f.fontStrikeOut()) x.writeEmptyElement("w:strike");
    // The colour of a link's text is not written; other text keeps the colour it sets.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush &&
        !f.isAnchor()) {
        x.writeEmptyElement("w:color");
        x.writeAttribute("w:val", Hex(f.foreground().color()));
    }
    if (f.fontPointSize() > 0) {
        x.writeEmptyElement("w:sz");
        // Half points: 10.5 pt gives 21. A size of 0 means the format sets none, and the default
        // size applies.
        x.writeAttribute("w:val", QString::number(std::clamp(qRound(f.fontPointSize() * 2), 2, 3276)));
    }
    const bool background = f.hasProperty(QTextFormat::BackgroundBrush) &&
                            f.background().style() != Qt::NoBrush;
    // A background is written once, either as a named highlight here or, if its colour has no
    // name, as w:shd further down. The two are apart because w:u stands between them in the
    // schema's order.
    const QString highlight = background ? HighlightName(f.background().color()) : QString();
    if (!highlight.isEmpty()) {
        x.writeEmptyElement("w:highlight");
        x.writeAttribute("w:val", highlight);
    }
    if (f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline) {
        x.writeEmptyElement("w:u");
        const QTextCharFormat::UnderlineStyle s = f.underlineStyle();
        // Qt has no double underline style, so the property for it is asked first and wins over
        // the style. Styles without a name in this list are written as "single".
        x.writeAttribute("w:val", f.boolProperty(DoubleUnderlineProperty) ? "double"
                                  : s == QTextCharFormat::WaveUnderline   ? "wave"
                                  : s == QTextCharFormat::DotLine         ? "dotted"
                                  : s == QTextCharFormat::DashUnderline   ? "dash"
                                                                          : "single");
    }
    if (background && highlight.isEmpty()) {
        x.writeEmptyElement("w:shd");
        x.writeAttribute("w:val", "clear");
        x.writeAttribute("w:color", "auto");
        x.writeAttribute("w:fill", Hex(f.background().color()));
    }
    const QTextCharFormat::VerticalAlignment v = f.verticalAlignment();
    // The footnote flag is tested in both places so that a mark in subscript text still comes out
    // raised.
    if (footnoteMark || v == QTextCharFormat::AlignSuperScript || v == QTextCharFormat::AlignSubScript) {
        x.writeEmptyElement("w:vertAlign");
        x.writeAttribute("w:val", v == QTextCharFormat::AlignSubScript && !footnoteMark
                                      ? "subscript"
                                      : "superscript");
    }
}

// Writes one run for text of a single format. Tabs and line breaks are elements of their own in
// DOCX, so the text is cut at them: "a", tab, "b" gives a w:t, a w:tab and a second w:t inside the
// same w:r.
void TDocxPartWriter::WriteText(const QString& text, const QTextCharFormat& format) {
    QXmlStreamWriter& x = FXml;
    x.writeStartElement("w:r");
    x.writeStartElement("w:rPr");
    WriteRunProperties(format);
    x.writeEndElement();
    QString run;
    // Writes the text gathered so far and empties the buffer. It has to run before each tab or
    // break to keep the order, and once more after the loop for the tail. With nothing gathered,
    // as between two tabs, it writes no empty w:t.
    const auto flush = [&] {
        if (run.isEmpty()) return;
        x.writeStartElement("w:t");
        x.writeAttribute("xml:space", "preserve");
        x.writeCharacters(XmlSafeText(run));
        x.writeEndElement();
        run.clear();
    };
    for (const QChar c : text) {
        if (c == u'\t') {
            flush();
            x.writeEmptyElement("w:tab");
        } else if (c == QChar::LineSeparator || c == u'\n') {
            flush();
            x.writeEmptyElement("w:br");
        } else if (c != QChar::ObjectReplacementCharacter) {
            run += c;
        }
    }
    flush();
    x.writeEndElement();
}

// Writes an inline picture as a run of its own. The file goes into the package at its first use
// and is shared through FState after that, also between the body and the headers.
void TDocxPartWriter::WritePicture(const QTextImageFormat& format) {
    QXmlStreamWriter& x = FXml;
    const QImage image = DocumentImage(FDoc, format);
    // A picture that cannot be loaded is left out before anything is written, so no relation or
    // half-open run remains.
    if (image.isNull()) return;
    // The suffix keeps a picture that carries its own data apart from one of the same name that
    // does not.
    const QString key = format.name() + (format.hasProperty(PictureDataProperty) ? "#data" : "");
    QString media = FState.Media.value(key);
    if (media.isEmpty()) {
        const TPackagedPicture picture = PackagedPicture(FDoc, format);
        // The number is the count of files stored so far plus one, so it has to be taken before
        // the insert below: the first picture becomes media/image1 with its extension.
        media = QStringLiteral("media/image%1.%2").arg(FState.Media.size() + 1).arg(picture.Extension);
        FZip.Add("word/" + media, picture.Bytes, false);
        FState.Media.insert(key, media);
        FState.MediaTypes.insert(picture.Extension, picture.MimeType);
    }
    // Made even when the file is already packed, because a relation is valid only within the part
    // that uses it.
    const QString id = Relation("image", media, false);
    // Width and height fall back to the image's pixels separately, so a format with just one of
    // them set uses that one as it is and does not scale the other.
    const double w = format.width() > 0 ? format.width() : image.width();
    const double h = format.height() > 0 ? format.height() : image.height();
    // DrawingML measures in EMU, 914400 to the inch or 9525 to the pixel: 100 pixels give 952500.
    // The 64-bit rounding leaves room for large pictures.
    const QString cx = QString::number(qRound64(w * 9525)), cy = QString::number(qRound64(h * 9525));
    // The counter lives in the shared state, so ids differ between pictures across the body,
    // headers and footers, even when they show the same file.
    const QString number = QString::number(++FState.Pictures);
    x.writeStartElement("w:r");
    x.writeStartElement("w:drawing");
    x.writeStartElement("wp:inline");
    for (const char* d : {"distT", "distB", "distL", "distR"}) x.writeAttribute(d, "0");
    x.writeEmptyElement("wp:extent");
    x.writeAttribute("cx", cx);
    x.writeAttribute("cy", cy);
    x.writeEmptyElement("wp:docPr");
    x.writeAttribute("id", number);
    x.writeAttribute("name", "Picture " + number);
    x.writeStartElement("a:graphic");
    x.writeStartElement("a:graphicData");
    x.writeAttribute("uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    x.writeStartElement("pic:pic");
    x.writeStartElement("pic:nvPicPr");
    x.writeEmptyElement("pic:cNvPr");
    x.writeAttribute("id", number);
    x.writeAttribute("name", "Picture " + number);
    x.writeEmptyElement("pic:cNvPicPr");
    x.writeEndElement();
    x.writeStartElement("pic:blipFill");
    x.writeEmptyElement("a:blip");
    x.writeAttribute("r:embed", id);
    // Stretches the image over the whole frame, whose size is given by cx and cy.
    x.writeStartElement("a:stretch");
    x.writeEmptyElement("a:fillRect");
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement("pic:spPr");
    x.writeStartElement("a:xfrm");
    x.writeEmptyElement("a:off");
    x.writeAttribute("x", "0");
    x.writeAttribute("y", "0");
    // The same size as in wp:extent: that one reserves the room in the line, this one sizes the
    // picture shape.
    x.writeEmptyElement("a:ext");
    x.writeAttribute("cx", cx);
    x.writeAttribute("cy", cy);
    x.writeEndElement();
    x.writeStartElement("a:prstGeom");
    x.writeAttribute("prst", "rect");
    x.writeEmptyElement("a:avLst");
    x.writeEndElement();
    x.writeEndElement(); // spPr
    x.writeEndElement(); // pic
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
    x.writeEndElement(); // inline
    x.writeEndElement(); // drawing
    x.writeEndElement(); // r
}

// Writes a block as w:p: its properties first, then a run or picture for each fragment.
// Neighbouring fragments with the same link share one w:hyperlink, so a link with a bold word in
// the middle stays a single link. `openLink` holds the target of the element now open, or is empty
// if none is.
void TDocxPartWriter::WriteParagraph(const QTextBlock& block) {
    QXmlStreamWriter& x = FXml;
    x.writeStartElement("w:p");
    WriteParagraphProperties(block);
    QString openLink;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        const QString link = f.isAnchor() ? f.anchorHref() : QString();
        if (link != openLink) {
            // The old link has to be closed before the next one opens, as hyperlinks may not
            // overlap.
            if (!openLink.isEmpty()) x.writeEndElement();
            if (!link.isEmpty()) {
                x.writeStartElement("w:hyperlink");
                // A link into the document itself, such as "#chapter", names its bookmark in
                // w:anchor without the "#" and needs no relation. Other targets go through an
                // external relation.
                if (link.startsWith(u'#')) {
                    x.writeAttribute("w:anchor", XmlSafeText(link.mid(1)));
                } else {
                    // Repeated links to one target share a relation within this part. The
                    // reference stays valid across the call, since Relation adds to FRelations and
                    // not to this map.
                    QString& id = FLinkIds[link];
                    if (id.isEmpty()) id = Relation("hyperlink", link, true);
                    x.writeAttribute("r:id", id);
                }
            }
            openLink = link;
        }
        if (f.isImageFormat()) {
            // Equal pictures in a row form one fragment with one placeholder character each, so
            // its length is the number of pictures to write.
            for (int i = 0; i < fragment.length(); ++i) WritePicture(f.toImageFormat());
        } else if (f.hasProperty(FootnoteProperty) && FBody) {
            // The note's text is kept for FootnotesPart, and its place in the list, counted from
            // 1, is its id. This happens in the body only; in a header or footer the mark falls
            // through to the last branch and is written as plain text.
            FState.Footnotes.push_back(f.stringProperty(FootnoteProperty));
            const QString id = QString::number(FState.Footnotes.size());
            x.writeStartElement("w:r");
            x.writeStartElement("w:rPr");
            WriteRunProperties(f, true);
            x.writeEndElement();
            x.writeEmptyElement("w:footnoteReference");
            x.writeAttribute("w:id", id);
            // With the id 1, a mark that reads "1" is left to Word's automatic numbering, while
            // "*" is written out and flagged so that Word does not add a number as well.
            if (fragment.text() != id) { // a mark of its own, not the note's number
                x.writeAttribute("w:customMarkFollows", "1");
                x.writeStartElement("w:t");
                x.writeAttribute("xml:space", "preserve");
                x.writeCharacters(XmlSafeText(fragment.text()));
                x.writeEndElement();
            }
            x.writeEndElement();
        } else {
            WriteText(fragment.text(), f);
        }
    }
    // A link that runs to the end of the paragraph is still open here.
    if (!openLink.isEmpty()) x.writeEndElement();
    x.writeEndElement();
}

// Writes the page setup and the header and footer references given through SetSection. The
// references come first and w:titlePg comes last, as the schema orders them.
void TDocxPartWriter::WriteSection() {
    QXmlStreamWriter& x = FXml;
    x.writeStartElement("w:sectPr");
    bool first = false;
    for (const auto& [kind, id] : FHeadersFooters) {
        const bool header = kind == THeaderFooter::Header || kind == THeaderFooter::FirstHeader ||
                            kind == THeaderFooter::LeftHeader;
        x.writeEmptyElement(header ? "w:headerReference" : "w:footerReference");
        const bool isFirst = kind == THeaderFooter::FirstHeader || kind == THeaderFooter::FirstFooter;
        // Remembers that a first-page header or footer exists, since the switch for it can be
        // written only after the page size and margins.
        first |= isFirst;
        // The left kinds become "even". Word follows them only with w:evenAndOddHeaders in the
        // settings, which WriteDocx writes when either of them exists.
        x.writeAttribute("w:type", isFirst ? "first"
                                   : kind == THeaderFooter::LeftHeader || kind == THeaderFooter::LeftFooter
                                       ? "even"
                                       : "default");
        x.writeAttribute("r:id", id);
    }
    const TPageSetup page = DocumentPageSetup(FDoc);
    // Without a full paper size the element is left out and the reading program uses its own
    // default.
    if (page.PaperWidth > 0 && page.PaperHeight > 0) {
        x.writeEmptyElement("w:pgSz");
        x.writeAttribute("w:w", QString::number(page.PaperWidth));
        x.writeAttribute("w:h", QString::number(page.PaperHeight));
        // Width and height are already those of the turned page; the attribute only says so.
        if (page.PaperWidth > page.PaperHeight) x.writeAttribute("w:orient", "landscape");
    }
    // One margin that is not zero is enough for all four to be written.
    if (page.MarginLeft || page.MarginRight || page.MarginTop || page.MarginBottom) {
        x.writeEmptyElement("w:pgMar");
        x.writeAttribute("w:top", QString::number(page.MarginTop));
        x.writeAttribute("w:right", QString::number(page.MarginRight));
        x.writeAttribute("w:bottom", QString::number(page.MarginBottom));
        x.writeAttribute("w:left", QString::number(page.MarginLeft));
        // The header sits halfway into the top margin but at most 720 twips, half an inch, from
        // the edge: a margin of 1134 gives 567, one of 1800 gives 720. The footer follows the same
        // rule at the bottom.
        x.writeAttribute("w:header", QString::number(std::min(720, page.MarginTop / 2)));
        x.writeAttribute("w:footer", QString::number(std::min(720, page.MarginBottom / 2)));
        x.writeAttribute("w:gutter", "0");
    }
    // Without this element Word ignores the references of type "first".
    if (first) x.writeEmptyElement("w:titlePg");
    x.writeEndElement();
}
