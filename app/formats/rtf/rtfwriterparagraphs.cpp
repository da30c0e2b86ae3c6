// The RTF writer's document body: frames, tables, paragraphs with their formatting, and list
// items with the text readers without lists show.

#include "app/formats/rtf/rtfwriterlists.h"
#include "app/formats/rtf/rtfwriterstate.h"
#include "app/richtext/documentformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace rtfwrite {

namespace {

// The table deeper than which tables are written flat into their cell.
constexpr int MaxTableDepth = 8;

// The empty paragraph Qt keeps before a table that starts its document is no paragraph of the
// document's own.
bool IsLeadOfTable(const QTextFrame* frame, QTextFrame::iterator it) {
    // Qt counts a block's separator in its length, so an empty paragraph has length 1 and anything
    // longer has content. The iterator is taken by value, so stepping it here does not move the
    // caller's loop.
    if (it != frame->begin() || it.currentFrame()) return false;
    const QTextBlock block = it.currentBlock();
    if (block.length() > 1) return false;
    ++it;
    return !it.atEnd() && qobject_cast<QTextTable*>(it.currentFrame());
}

// The dash-dot styles are written as plain dashes, and styles without a case here, such as groove
// or inset, become a single line.
const char* BorderStyleWord(QTextFrameFormat::BorderStyle style) {
    switch (style) {
    case QTextFrameFormat::BorderStyle_Double:
        return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_Dotted:
        return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_None:
        return "\\brdrnone";
    default:
        return "\\brdrs";
    }
}

} // namespace

// Depth grows only when a table is written as a table. A table past the limit is walked like a
// plain frame, so its paragraphs keep the depth of the cell around it.
void TRtfWriter::WriteFrame(QTextFrame* frame, int depth) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (table && depth < MaxTableDepth)
                WriteTable(table, depth + 1);
            else if (!table && child->frameFormat().hasProperty(TextBoxProperty))
                WriteTextBox(child, depth);
            else
                WriteFrame(child, depth);
        } else if (!(depth == 0 && frame == FCurrent->rootFrame() && IsLeadOfTable(frame, it))) {
            // Paragraphs reached through a frame end with \par or \sect; the mark that ends a cell
            // is chosen in WriteTable, which knows the cell's last block.
            WriteBlock(it.currentBlock(), depth, false);
        }
    }
}

// Right edges of the table's columns in twips: fixed widths as set, the rest shared out of
// the page's text width.
std::vector<int> TRtfWriter::ColumnEdges(const QTextTable* table) const {
    // A column with neither a fixed nor a percentage width gets the text width divided by the
    // number of columns. With no page setup and no constraints, three columns get 9638 / 3 = 3212
    // each, so the edges are 3212, 6424 and 9636.
    const int columns = table->columns();
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    const TPageSetup page = DocumentPageSetup(FDoc);
    int textWidth = 9638; // A4 between LibreOffice's default margins
    // Margins that leave less than an inch (1440 twips), or even a negative width, would collapse
    // the columns, so an inch is the least.
    if (page.PaperWidth > 0)
        textWidth = std::max(1440, page.PaperWidth - page.MarginLeft - page.MarginRight);
    std::vector<int> edges;
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        int width = textWidth / std::max(1, columns);
        if (c < widths.size()) {
            const QTextLength& length = widths[c];
            // At least 15 twips, one pixel, keeps a zero width from putting two edges in the same
            // place. A percentage is taken of the text width: 25 of 9638 gives 2409.
            if (length.type() == QTextLength::FixedLength)
                width = std::max(15, Twips(length.rawValue()));
            else if (length.type() == QTextLength::PercentageLength)
                width = std::max(15, int(textWidth * length.rawValue() / 100));
        }
        right += width;
        // The cap applies to the stored edge and not to the running sum, so columns past the limit
        // share the edge 31680.
        edges.push_back(std::min(right, 31680));
    }
    return edges;
}

// Borders a cell has of its own, or the grid of a table that has a border all round.
void TRtfWriter::WriteCellBorders(const QTextTable* table, const QTextTableCellFormat& cf) {
    std::string& o = FBody;
    struct TSide {
        const char* Word;
        QTextFormat::Property Width, Style, Brush;
    };
    // Pairs the control word of a side with the three Qt properties that describe it, so that one
    // loop can write the four sides.
    static const TSide sides[] = {
        {"\\clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
         QTextFormat::TableCellTopBorderBrush},
        {"\\clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
         QTextFormat::TableCellLeftBorderBrush},
        {"\\clbrdrb", QTextFormat::TableCellBottomBorder,
         QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush},
        {"\\clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
         QTextFormat::TableCellRightBorderBrush},
    };
    // Having a width property is what counts, not its value: a cell whose only border width is 0
    // still turns the table's grid off for itself and gets no borders.
    bool own = false;
    for (const TSide& side : sides)
        own = own || cf.hasProperty(side.Width);
    if (!own) {
        if (table->format().border() > 0)
            o += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                 "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
        return;
    }
    for (const TSide& side : sides) {
        const double width = cf.doubleProperty(side.Width);
        if (width <= 0) continue;
        o += side.Word;
        const auto style = cf.hasProperty(side.Style)
                               ? QTextFrameFormat::BorderStyle(cf.intProperty(side.Style))
                               : QTextFrameFormat::BorderStyle_Solid;
        o += BorderStyleWord(style);
        // A hairline that rounds to 0 twips is still written as 1, and 20 pixels (300 twips) are
        // held to 255.
        AppendInt(o, "\\brdrw", std::clamp(Twips(width), 1, 255));
        // Black is left to the reader's default border colour, so it takes no entry in the colour
        // table. The mask drops the alpha byte before the comparison.
        const QBrush brush = cf.brushProperty(side.Brush);
        if (cf.hasProperty(side.Brush) && brush.style() != Qt::NoBrush &&
            (brush.color().rgb() & 0xFFFFFF) != 0)
            AppendInt(o, "\\brdrcf", ColorIndex(brush.color()));
    }
}

// Defines one cell for each grid column, covered ones included, to match the cell ends WriteTable
// writes for the row. The edges come from ColumnEdges and need an entry for each column.
void TRtfWriter::WriteRowDefinition(QTextTable* table, int r, const std::vector<int>& edges) {
    std::string& o = FBody;
    const int left = std::max(0, Twips(table->format().leftMargin()));
    o += "\\trowd\\trgaph";
    o += std::to_string(std::clamp(Twips(table->format().cellPadding()), 0, 1440));
    AppendInt(o, "\\trleft", left);
    for (int c = 0; c < table->columns(); ++c) {
        // For a covered position Qt returns the spanning cell itself, so comparing its own row and
        // column with r and c tells the first cell from the merged ones. A 2 by 2 span gives
        // \clmgf\clvmgf and \clmrg\clvmgf in its first row, then \clmgf\clvmrg and \clmrg\clvmrg.
        const QTextTableCell cell = table->cellAt(r, c);
        // A cell spanning columns or rows is written as a first cell and merged ones.
        if (cell.columnSpan() > 1) o += cell.column() == c ? "\\clmgf" : "\\clmrg";
        if (cell.rowSpan() > 1) o += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        WriteCellBorders(table, cf);
        if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
            AppendInt(o, "\\clcbpat", ColorIndex(cf.background().color()));
        // \cellx completes the definition of a cell, so its merge, border and shading words have
        // to come before it. The edges are counted from 0 and are moved here by the table's left
        // margin.
        AppendInt(o, "\\cellx", left + edges[size_t(c)]);
    }
    o += '\n';
}

// A table in the text is written row by row with each row's definition first; a table inside
// a cell as Word writes it: its cells' paragraphs at their depth (\itap), then the row's
// definition in {\*\nesttableprops}, and a paragraph for readers without nested tables.
void TRtfWriter::WriteTable(QTextTable* table, int depth) {
    std::string& o = FBody;
    // Worked out once for the table, so that its rows share the same column edges.
    const std::vector<int> edges = ColumnEdges(table);
    const char* endCell = depth > 1 ? "\\nestcell\n" : "\\cell\n";
    for (int r = 0; r < table->rows(); ++r) {
        if (depth == 1) WriteRowDefinition(table, r, edges);
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A covered position still gets an empty cell. Without it the row would have fewer
            // cell ends than \cellx definitions, and later cells would slide to the left.
            if (cell.row() != r || cell.column() != c) {
                o += "\\pard\\intbl"; // covered by a spanning cell
                if (depth > 1) AppendInt(o, "\\itap", depth);
                o += endCell;
                continue;
            }
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (QTextFrame* child = it.currentFrame()) {
                    auto* inner = qobject_cast<QTextTable*>(child);
                    if (inner && depth < MaxTableDepth)
                        WriteTable(inner, depth + 1);
                    else
                        WriteFrame(child, depth);
                    continue;
                }
                // Looks ahead on a copy of the iterator: the cell's last block must end with the
                // cell mark in place of \par, or the cell would show an extra empty paragraph.
                auto next = it;
                ++next;
                WriteBlock(it.currentBlock(), depth, next.atEnd());
            }
        }
        if (depth == 1) {
            o += "\\row\n";
        } else {
            o += "{\\*\\nesttableprops";
            WriteRowDefinition(table, r, edges);
            o += "\\nestrow}{\\nonesttables\\par}\n";
        }
    }
}

// \pard resets the paragraph properties, so what is left out below falls back to the default and
// nothing carries over from the paragraph before. WriteBlock calls this before it writes any text.
void TRtfWriter::WriteParagraphFormat(const QTextBlock& block, int depth) {
    std::string& o = FBody;
    const QTextBlockFormat bf = block.blockFormat();
    o += "\\pard";
    if (depth > 0) o += "\\intbl";
    if (depth > 1) AppendInt(o, "\\itap", depth);
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if ((align & Qt::AlignJustify) == Qt::AlignJustify)
        o += "\\qj";
    else if (align & Qt::AlignHCenter)
        o += "\\qc";
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        o += "\\qr";
    else
        o += "\\ql";
    QTextList* list = block.textList();
    double left = bf.leftMargin();
    // A list is indented by at least one step. With an indent of 2 and steps of 40 pixels, 80
    // pixels are added, which is 1200 twips.
    if (list) left += std::max(1, list->format().indent()) * FCurrent->indentWidth();
    const int li = std::clamp(Twips(left), 0, 31680);
    int fi = Twips(bf.textIndent());
    // Gives the label a hanging indent unless the block has a positive one of its own. It is
    // bounded by the left indent so that the label does not pass the margin: \li1200 gives
    // \fi-360, but \li200 gives \fi-200.
    if (list && fi <= 0) fi = -std::min(360, li);
    if (li) AppendInt(o, "\\li", li);
    if (fi) AppendInt(o, "\\fi", fi);
    if (const int ri = std::clamp(Twips(bf.rightMargin()), 0, 31680)) AppendInt(o, "\\ri", ri);
    if (const int sb = std::clamp(Twips(bf.topMargin()), 0, 31680)) AppendInt(o, "\\sb", sb);
    if (const int sa = std::clamp(Twips(bf.bottomMargin()), 0, 31680)) AppendInt(o, "\\sa", sa);
    // The sign of \sl and the \slmult after it carry the kind of spacing. With \slmult1 the value
    // is in 240ths of a line, so 150 percent becomes 360, and 100 percent is left out as the
    // default. With \slmult0 it is in twips, negative for an exact height and positive for a
    // minimum.
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (qRound(bf.lineHeight()) != 100) {
            AppendInt(o, "\\sl", std::clamp(qRound(bf.lineHeight() * 240 / 100), 1, 31680));
            o += "\\slmult1";
        }
        break;
    case QTextBlockFormat::FixedHeight:
        AppendInt(o, "\\sl", -std::clamp(Twips(bf.lineHeight()), 1, 31680));
        o += "\\slmult0";
        break;
    case QTextBlockFormat::MinimumHeight:
        AppendInt(o, "\\sl", std::clamp(Twips(bf.lineHeight()), 1, 31680));
        o += "\\slmult0";
        break;
    default:
        break;
    }
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
        AppendInt(o, "\\cbpat", ColorIndex(bf.background().color()));
    // A section's \\sect has broken the page already.
    if ((bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && !FSectionWritten)
        o += "\\pagebb";
    // Cleared after a single paragraph, so that only the one right after \sect loses its page
    // break.
    FSectionWritten = false;
    // The alignment word applies to the \tx that follows it, so it is written first. A left tab
    // needs none.
    for (const QTextOption::Tab& tab : bf.tabPositions()) {
        switch (tab.type) {
        case QTextOption::RightTab:
            o += "\\tqr";
            break;
        case QTextOption::CenterTab:
            o += "\\tqc";
            break;
        case QTextOption::DelimiterTab:
            o += "\\tqdec";
            break;
        default:
            break;
        }
        AppendInt(o, "\\tx", std::clamp(Twips(tab.position), 1, 31680));
    }
    // The space ends the last control word and is swallowed by the reader; without it, text
    // starting with a letter or digit could be read as part of that word. A list item needs none,
    // since its label group's closing brace does the same.
    if (list)
        WriteListItem(block, list);
    else
        o += ' ';
}

// `lastInCell`: the paragraph ends its table cell.
void TRtfWriter::WriteBlock(const QTextBlock& block, int depth, bool lastInCell) {
    // Writes the properties, then the fragments, then the mark that ends the paragraph. Links and
    // fields are opened and closed as the fragments' targets change, so neighbouring fragments
    // with the same target but different formatting share one field.
    std::string& o = FBody;
    WriteParagraphFormat(block, depth);
    bool any = false;
    QString openLink, openField;
    TCharState linkOuter, fieldOuter;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        const QString link = f.isAnchor() ? f.anchorHref() : QString();
        const QString field = f.stringProperty(FieldInstructionProperty);
        // Handled before links because a field encloses them: closing goes from the link outwards,
        // opening from the field inwards. Clearing openLink makes the check below open the link
        // again inside the new field, even when its target has not changed.
        if (field != openField) {
            // A field's result holds its links, so they end first.
            if (!openLink.isEmpty()) CloseLink(linkOuter);
            openLink.clear();
            if (!openField.isEmpty()) CloseLink(fieldOuter);
            if (!field.isEmpty()) OpenField(field, fieldOuter);
            openField = field;
        }
        if (link != openLink) {
            if (!openLink.isEmpty()) CloseLink(linkOuter);
            if (!link.isEmpty()) OpenLink(link, linkOuter);
            openLink = link;
        }
        // Comes after the field changes above, so that the formatting is written inside the field
        // or link that holds the text.
        SetState(StateOf(f));
        // Raised and lowered text goes in a group of its own: LibreOffice loses a \super
        // that is not closed by a group's end.
        const QTextCharFormat::VerticalAlignment vertical = f.verticalAlignment();
        // A footnote's mark is left out here, because WriteFootnote writes it along with the note.
        const bool raised = (vertical == QTextCharFormat::AlignSuperScript ||
                             vertical == QTextCharFormat::AlignSubScript) &&
                            !f.hasProperty(FootnoteProperty);
        const TCharState outer = FState;
        if (raised) o += vertical == QTextCharFormat::AlignSuperScript ? "{\\super " : "{\\sub ";
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            // Qt merges neighbouring pictures of equal format into one fragment with a character
            // for each, so the length is the number of pictures to write.
            for (int i = 0; i < fragment.length(); ++i)
                WritePicture(image);
        } else if (f.hasProperty(FootnoteProperty)) {
            WriteFootnote(f, fragment.text());
        } else {
            AppendText(o, fragment.text());
        }
        // The closing brace makes the reader drop the formatting set inside the group, so the
        // tracked state goes back too. Otherwise the next SetState would work from formatting that
        // is no longer in force.
        if (raised) {
            o += '}';
            FState = outer;
        }
        any = true;
    }
    // Links and fields do not run on past the paragraph. Those still open are closed before its
    // end mark, the inner one first.
    if (!openLink.isEmpty()) CloseLink(linkOuter);
    if (!openField.isEmpty()) CloseLink(fieldOuter);
    if (!any) SetState(StateOf(block.charFormat())); // an empty line keeps its height
    const QTextBlock next = block.next();
    // Sections change only between paragraphs of the text itself, not inside tables. RTF keeps a
    // section's properties at its start, so the next block's page setup has to be written now,
    // right after \sect.
    if (!lastInCell && depth == 0 && next.isValid() &&
        next.blockFormat().hasProperty(SectionPageSetupProperty)) {
        // The next paragraph starts a section: this one ends the one before.
        o += "\\sect\\sectd";
        const QList<int> page = next.blockFormat().property(SectionPageSetupProperty).value<QList<int>>();
        static const char* const words[] = {"\\pgwsxn",   "\\pghsxn",   "\\marglsxn",
                                            "\\margrsxn", "\\margtsxn", "\\margbsxn"};
        // The words stand in the order of the stored list, and a seventh entry that is not 0 means
        // landscape. A shorter list is accepted, and entries of 0 or less are skipped, which
        // leaves the value to \sectd.
        for (qsizetype i = 0; i < page.size() && i < 6; ++i)
            if (page[i] > 0) AppendInt(o, words[i], std::clamp(page[i], 1, 31680));
        if (page.size() > 6 && page[6]) o += "\\lndscpsxn";
        o += '\n';
        FSectionWritten = true;
        // \sect has ended the paragraph already, so a \par after it would add an empty one.
        return;
    }
    o += !lastInCell ? "\\par\n" : depth > 1 ? "\\nestcell\n" : "\\cell\n";
}

// Writes the item twice over: as a reference to the list tables for readers that number lists
// themselves, and as ready-made label text for the others.
void TRtfWriter::WriteListItem(const QTextBlock& block, QTextList* list) {
    std::string& o = FBody;
    const int ls = ListIndex(list);
    // Qt counts indents from 1 and RTF levels from 0, so indent 1 is \ilvl0. Deeper indents stay
    // at 8, the last of the nine levels AppendListTables writes.
    const int level = std::clamp(list->format().indent() - 1, 0, 8);
    AppendInt(o, "\\ls", ls);
    AppendInt(o, "\\ilvl", level);
    // What readers without lists show: the bullet or number and a tab.
    o += "{\\listtext\\pard\\plain ";
    // The label stands in its own group, so its \plain and font end with it and the tracked
    // character state stays valid for the item's text.
    const QTextListFormat::Style style = list->format().style();
    if (IsBulletStyle(style)) {
        if (style == QTextListFormat::ListDisc) {
            AppendInt(o, "\\f", SymbolFont());
            o += " \\'b7";
        } else {
            AppendText(o, QString(QChar(char16_t(BulletCharacter(style)))));
        }
    } else {
        // Qt works out the item's number from its place in the list and adds the list's prefix and
        // suffix.
        AppendText(o, list->itemText(block));
    }
    o += "\\tab}";
}

} // namespace rtfwrite
