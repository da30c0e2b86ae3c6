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

void TRtfWriter::WriteFrame(QTextFrame* frame, bool inTable) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child); table && !inTable)
                WriteTable(table);
            else
                WriteFrame(child, inTable); // nested tables are written flat
        } else {
            WriteBlock(it.currentBlock(), inTable, false);
        }
    }
}

// Right edges of the table's columns in twips: fixed widths as set, the rest shared out of
// the page's text width.
std::vector<int> TRtfWriter::ColumnEdges(const QTextTable* table) const {
    const int columns = table->columns();
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    const TPageSetup page = DocumentPageSetup(FDoc);
    int textWidth = 9638; // A4 between LibreOffice's default margins
    if (page.PaperWidth > 0)
        textWidth = std::max(1440, page.PaperWidth - page.MarginLeft - page.MarginRight);
    std::vector<int> edges;
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        int width = textWidth / std::max(1, columns);
        if (c < widths.size()) {
            const QTextLength& length = widths[c];
            if (length.type() == QTextLength::FixedLength)
                width = std::max(15, Twips(length.rawValue()));
            else if (length.type() == QTextLength::PercentageLength)
                width = std::max(15, int(textWidth * length.rawValue() / 100));
        }
        right += width;
        edges.push_back(std::min(right, 31680));
    }
    return edges;
}

void TRtfWriter::WriteTable(QTextTable* table) {
    std::string& o = FBody;
    const std::vector<int> edges = ColumnEdges(table);
    const int left = std::max(0, Twips(table->format().leftMargin()));
    for (int r = 0; r < table->rows(); ++r) {
        o += "\\trowd\\trgaph";
        o += std::to_string(std::clamp(Twips(table->format().cellPadding()), 0, 1440));
        AppendInt(o, "\\trleft", left);
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A cell spanning several columns is written as a first cell and merged ones.
            if (cell.columnSpan() > 1) o += cell.column() == c ? "\\clmgf" : "\\clmrg";
            if (table->format().border() > 0)
                o += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                     "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            AppendInt(o, "\\cellx", left + edges[size_t(c)]);
        }
        o += '\n';
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c) {
                o += "\\pard\\intbl\\cell\n"; // covered by a spanning cell
                continue;
            }
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame()) {
                    WriteFrame(it.currentFrame(), true);
                    continue;
                }
                auto next = it;
                ++next;
                WriteBlock(it.currentBlock(), true, next.atEnd());
            }
        }
        o += "\\row\n";
    }
}

void TRtfWriter::WriteParagraphFormat(const QTextBlock& block, bool inTable) {
    std::string& o = FBody;
    const QTextBlockFormat bf = block.blockFormat();
    o += "\\pard";
    if (inTable) o += "\\intbl";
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
    if (list) left += std::max(1, list->format().indent()) * FDoc.indentWidth();
    const int li = std::clamp(Twips(left), 0, 31680);
    int fi = Twips(bf.textIndent());
    if (list && fi <= 0) fi = -std::min(360, li);
    if (li) AppendInt(o, "\\li", li);
    if (fi) AppendInt(o, "\\fi", fi);
    if (const int ri = std::clamp(Twips(bf.rightMargin()), 0, 31680)) AppendInt(o, "\\ri", ri);
    if (const int sb = std::clamp(Twips(bf.topMargin()), 0, 31680)) AppendInt(o, "\\sb", sb);
    if (const int sa = std::clamp(Twips(bf.bottomMargin()), 0, 31680)) AppendInt(o, "\\sa", sa);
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
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) o += "\\pagebb";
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
    if (list)
        WriteListItem(block, list);
    else
        o += ' ';
}

// `lastInCell`: the paragraph ends its table cell.
void TRtfWriter::WriteBlock(const QTextBlock& block, bool inTable, bool lastInCell) {
    std::string& o = FBody;
    WriteParagraphFormat(block, inTable);
    bool any = false;
    QString openLink;
    TCharState linkOuter;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        const QString link = f.isAnchor() ? f.anchorHref() : QString();
        if (link != openLink) {
            if (!openLink.isEmpty()) CloseLink(linkOuter);
            if (!link.isEmpty()) OpenLink(link, linkOuter);
            openLink = link;
        }
        SetState(StateOf(f));
        // Raised and lowered text goes in a group of its own: LibreOffice loses a \super
        // that is not closed by a group's end.
        const QTextCharFormat::VerticalAlignment vertical = f.verticalAlignment();
        const bool raised = (vertical == QTextCharFormat::AlignSuperScript ||
                             vertical == QTextCharFormat::AlignSubScript) &&
                            !f.hasProperty(FootnoteProperty);
        const TCharState outer = FState;
        if (raised) o += vertical == QTextCharFormat::AlignSuperScript ? "{\\super " : "{\\sub ";
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            for (int i = 0; i < fragment.length(); ++i)
                WritePicture(image);
        } else if (f.hasProperty(FootnoteProperty)) {
            WriteFootnote(f);
        } else {
            AppendText(o, fragment.text());
        }
        if (raised) {
            o += '}';
            FState = outer;
        }
        any = true;
    }
    if (!openLink.isEmpty()) CloseLink(linkOuter);
    if (!any) SetState(StateOf(block.charFormat())); // an empty line keeps its height
    o += lastInCell ? "\\cell\n" : "\\par\n";
}

void TRtfWriter::WriteListItem(const QTextBlock& block, QTextList* list) {
    std::string& o = FBody;
    const int ls = ListIndex(list);
    const int level = std::clamp(list->format().indent() - 1, 0, 8);
    AppendInt(o, "\\ls", ls);
    AppendInt(o, "\\ilvl", level);
    // What readers without lists show: the bullet or number and a tab.
    o += "{\\listtext\\pard\\plain ";
    const QTextListFormat::Style style = list->format().style();
    if (IsBulletStyle(style)) {
        if (style == QTextListFormat::ListDisc) {
            AppendInt(o, "\\f", SymbolFont());
            o += " \\'b7";
        } else {
            AppendText(o, QString(QChar(char16_t(BulletCharacter(style)))));
        }
    } else {
        AppendText(o, list->itemText(block));
    }
    o += "\\tab}";
}

} // namespace rtfwrite
