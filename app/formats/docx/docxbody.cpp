/*
 * Turns the XML of a docx body into Qt text, tables and pictures by recursive descent, writing
 * through one cursor. Blocks lead to paragraphs, tables and sections; paragraphs lead through
 * inline wrappers to runs, and table cells lead back to paragraphs. What must outlast one element
 * is kept in members: whether an empty paragraph is waiting to be filled, a pending page break or
 * note mark, the open fields and the current link. Styles, numbering and notes are looked up in
 * the package while reading, so they have to be there first; page setup and header references are
 * left in it.
 */
#include "app/formats/docx/docxbody.h"

#include "app/formats/zip/zipcontainer.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <tuple>

namespace {

// Tables nested deeper than this are read as their cells' paragraphs: Qt's layout of nested
// tables takes about three times as long for every two levels (14 deep, a second), so a deeper
// file would hold the window for minutes. Word processors' own files rarely pass 4.
constexpr int MaxTableDepth = 8;
// Columns a table may have; the cells past them join the last.
constexpr int MaxColumns = 64;
// Rows a table may have; more rows continue as paragraphs.
constexpr int MaxRows = 100000;
// Fields nested deeper than this are damage.
constexpr size_t MaxFieldDepth = 32;

// An inch is 914400 EMU and 96 pixels, so a pixel is 9525 EMU: 1905000 gives 200. Text that is no
// number gives 0, a negative one is raised to 0, and the top is 2112 pixels, or 22 inches.
double EmuToPixels(const QString& value) {
    bool ok = false;
    const double emu = value.toDouble(&ok);
    return ok ? std::clamp(emu / 9525.0, 0.0, 31680 / 15.0) : 0;
}

// 1440 twips or 96 pixels make an inch, hence 15 twips a pixel: 720 becomes 48. The limits match
// those of EmuToPixels.
double TwipsToPixels(const QString& value) {
    bool ok = false;
    const double twips = value.toDouble(&ok);
    return ok ? std::clamp(twips, 0.0, 31680.0) / 15.0 : 0;
}

// Stays in whole twips, for the page setup. Text that toInt cannot read counts as 0, as does a
// negative margin; the top is 63360 twips, 44 inches.
int Twips(const QString& value) {
    return std::clamp(value.toInt(), 0, 31680 * 2);
}

struct TCellBorders {
    TDocxBorder Top, Left, Bottom, Right;
};

// Overwrites just the sides the element names, so calling it on a copy of the table's borders lays
// a cell's own over them. The inner lines are skipped when their pointers are null, as for a cell.
void ReadBorders(TXmlReader& xml, TCellBorders& b, TDocxBorder* insideH = nullptr,
                 TDocxBorder* insideV = nullptr) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"top")
            b.Top = ReadDocxBorder(xml);
        else if (n == u"left" || n == u"start")
            b.Left = ReadDocxBorder(xml);
        else if (n == u"bottom")
            b.Bottom = ReadDocxBorder(xml);
        else if (n == u"right" || n == u"end")
            b.Right = ReadDocxBorder(xml);
        else if (n == u"insideH" && insideH)
            *insideH = ReadDocxBorder(xml);
        else if (n == u"insideV" && insideV)
            *insideV = ReadDocxBorder(xml);
        else
            xml.Skip();
    }
}

// Leaves a side that was not given as it is. A side given with width 0 is different: its style
// becomes None, which switches the line off. A border without a valid colour is drawn black.
void ApplyCellBorders(QTextTableCellFormat& f, const TCellBorders& b) {
    const auto side = [&](const TDocxBorder& border, auto setWidth, auto setStyle, auto setBrush) {
        if (!border.Given) return;
        (f.*setWidth)(border.Width);
        (f.*setStyle)(border.Width > 0 ? QTextFrameFormat::BorderStyle_Solid
                                       : QTextFrameFormat::BorderStyle_None);
        (f.*setBrush)(border.Color.isValid() ? border.Color : QColor(Qt::black));
    };
    side(b.Top, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
         &QTextTableCellFormat::setTopBorderBrush);
    side(b.Left, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle,
         &QTextTableCellFormat::setLeftBorderBrush);
    side(b.Bottom, &QTextTableCellFormat::setBottomBorder,
         &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setBottomBorderBrush);
    side(b.Right, &QTextTableCellFormat::setRightBorder,
         &QTextTableCellFormat::setRightBorderStyle, &QTextTableCellFormat::setRightBorderBrush);
}

// Width of a VML length ("72pt", "1in", "2.5cm", "96px"; points when bare) in pixels.
double VmlLength(QStringView value) {
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9.]+)\\s*([a-z]*)"));
    const QRegularExpressionMatch m = number.match(value.toString());
    if (!m.hasMatch()) return 0;
    double v = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    // Points are the last branch, so a bare number or an unknown unit is read as points: 72 gives
    // 96 pixels, as does 2.54cm.
    if (unit == u"in")
        v *= 96;
    else if (unit == u"cm")
        v *= 96 / 2.54;
    else if (unit == u"mm")
        v *= 96 / 25.4;
    else if (unit != u"px")
        v *= 96 / 72.0;
    return std::clamp(v, 0.0, 31680 / 15.0);
}

} // namespace

// Takes the address, quoted or bare, from a HYPERLINK instruction and puts the quoted text after
// \l behind a #: HYPERLINK "page.html" \l "top" gives page.html#top. Another kind of field does
// not match and gives an empty string, which the callers take as no link.
QString DocxFieldLink(const QString& instruction) {
    static const QRegularExpression link(
        QStringLiteral("^\\s*HYPERLINK\\s+(?:\"([^\"]*)\"|(\\S+))?(?:.*\\\\l\\s+\"([^\"]*)\")?"));
    const QRegularExpressionMatch m = link.match(instruction);
    if (!m.hasMatch()) return {};
    QString target = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    if (!m.captured(3).isEmpty()) target += "#" + m.captured(3);
    return target;
}

TDocxBodyReader::TDocxBodyReader(TDocxPackage& package, const TDocxRelations& relations,
                                 QTextDocument& doc)
    : FPackage(package), FRelations(relations), FDoc(doc), FCursor(&doc), FPictures(doc) {
    FCursor.movePosition(QTextCursor::End);
}

// Wrapper elements are entered as though their children stood here themselves, so a paragraph in a
// content control is read like one outside. Elements not named are skipped whole, deleted content
// among them.
void TDocxBodyReader::ReadBlocks(TXmlReader& xml) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"p")
            ReadParagraph(xml);
        else if (n == u"tbl")
            ReadTable(xml);
        else if (n == u"sectPr")
            ReadSection(xml);
        else if (n == u"sdt" || n == u"sdtContent" || n == u"customXml" || n == u"ins")
            ReadBlocks(xml);
        else
            xml.Skip();
    }
}

// FAtStart says that an empty paragraph is already waiting at the cursor, as in a new cell or
// after a table. It is filled in place, or the cell would begin with an empty line. Otherwise a
// block is inserted with blank formats, since it would inherit those of the paragraph before.
void TDocxBodyReader::NewParagraph() {
    if (!FAtStart) FCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    FAtStart = false;
}

// The paragraph's formats must be set before its first run, because runs build on base. So
// applyFormat runs exactly once: after a leading pPr, before a first child of another kind, or at
// the end when there are no children.
void TDocxBodyReader::ReadParagraph(TXmlReader& xml) {
    NewParagraph();
    TDocxParagraph direct;
    bool first = true;
    QTextCharFormat base;
    const auto applyFormat = [&] {
        const TDocxParagraph& style = FPackage.Styles.Paragraph(direct.Style);
        TDocxParagraph para = style;
        para.Merge(direct);
        base = style.Mark; // runs start from the style's, not the paragraph mark's, formatting
        QTextBlockFormat block = para.Block;
        // Number id 0 is how a paragraph turns off the numbering its style brings.
        const TDocxNumbering::TLevel* level =
            para.HasNumbering() && para.NumId != u"0"
                ? FPackage.Numbering.Level(para.NumId, std::max(0, para.Level))
                : nullptr;
        if (level && !level->None) {
            // The label hangs in the list's own indent, so the margin holds only the rest.
            const int depth = std::max(0, para.Level) + 1;
            // A left margin set on the paragraph itself wins over the level's; a level without one
            // (negative) falls back on the merged margin. Qt indents a list by depth times
            // indentWidth on its own, so that part is taken off: 96 at depth 2 with an indent
            // width of 40 leaves 16, and 48 there leaves 0.
            double left = direct.Block.hasProperty(QTextFormat::BlockLeftMargin) ||
                                  level->Left < 0
                              ? block.leftMargin()
                              : level->Left;
            left -= depth * FDoc.indentWidth();
            block.setLeftMargin(std::max(0.0, left));
            block.setTextIndent(std::max(0.0, block.textIndent()));
        }
        // List membership is stored in the block format, which this call replaces whole, so the
        // paragraph may join its list only afterwards.
        FCursor.setBlockFormat(block);
        FCursor.setBlockCharFormat(para.Mark);
        if (level && !level->None)
            FLists.Add(FCursor, para.NumId, std::max(0, para.Level), level->Label);
        FlushPageBreak(); // one that ended the paragraph before
    };
    while (xml.NextChild()) {
        if (first && xml.Name() == u"pPr") {
            ReadDocxParagraphProperties(xml, direct);
            first = false;
            applyFormat();
            continue;
        }
        if (first) {
            first = false;
            applyFormat();
        }
        ReadInline(xml, base);
    }
    if (first) applyFormat();
    // A paragraph holding nothing but a page break takes the break itself. With text in front of
    // the break, the flag stays set and the next paragraph's applyFormat uses it.
    if (FPageBreakPending && FCursor.block().length() <= 1) FlushPageBreak();
}

// One child of a paragraph or of an element that holds runs.
void TDocxBodyReader::ReadInline(TXmlReader& xml, const QTextCharFormat& base) {
    const QStringView n = xml.Name();
    if (n == u"r") {
        ReadRun(xml, base);
    } else if (n == u"hyperlink") {
        const QString saved = FLink;
        const TDocxRelation relation = FRelations.value(xml.Attr(u"id"));
        // An internal relation gives no address; an anchor alone gives #name, a place in this
        // document.
        FLink = relation.External ? relation.Target : QString();
        if (const QString anchor = xml.Attr(u"anchor"); !anchor.isEmpty())
            FLink += "#" + anchor;
        while (xml.NextChild())
            ReadInline(xml, base);
        FLink = saved;
    } else if (n == u"fldSimple") {
        const QString saved = FLink;
        if (const QString link = DocxFieldLink(xml.Attr(u"instr")); !link.isEmpty()) FLink = link;
        while (xml.NextChild())
            ReadInline(xml, base);
        FLink = saved;
    } else if (n == u"ins" || n == u"smartTag" || n == u"sdt" || n == u"sdtContent" ||
               n == u"customXml" || n == u"dir" || n == u"bdo" || n == u"moveTo") {
        // These wrappers change nothing about their runs. Moved text is read at moveTo, while
        // moveFrom falls to the last branch, so it appears once, at its new place.
        while (xml.NextChild())
            ReadInline(xml, base);
    } else if (n == u"pPr") {
        xml.Skip(); // a second one is damage
    } else {
        xml.Skip(); // deletions, bookmarks, comments, proofing marks, equations
    }
}

// The innermost open field that has a link wins, then the enclosing hyperlink element or simple
// field. A field's Link is empty until its separator has been read, so until then it does not hide
// an outer one.
QString TDocxBodyReader::CurrentLink() const {
    for (auto it = FFields.rbegin(); it != FFields.rend(); ++it)
        if (!it->Link.isEmpty()) return it->Link;
    return FLink;
}

// Looks at the whole stack, not just the top: the result of a field nested in another's
// instruction belongs to that instruction and must not show as text.
bool TDocxBodyReader::InFieldInstruction() const {
    return std::any_of(FFields.begin(), FFields.end(),
                       [](const TField& f) { return !f.Separated; });
}

void TDocxBodyReader::InsertText(const QString& text, const QTextCharFormat& format) {
    // Returning here leaves a pending page break or note mark waiting for the next text that is
    // really inserted.
    if (text.isEmpty() || InFieldInstruction()) return;
    FlushPageBreak();
    QTextCharFormat f = format;
    const QString link = CurrentLink();
    if (!link.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(link);
    }
    // Just the first piece of text after the reference becomes the mark, as the flag is cleared at
    // once. A vertical position the run sets itself is kept.
    if (FHavePendingNote) { // the custom mark of a footnote
        FHavePendingNote = false;
        f.setProperty(FootnoteProperty, FPendingNote);
        f.setToolTip(FPendingNote);
        if (f.verticalAlignment() == QTextCharFormat::AlignNormal)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    }
    FCursor.insertText(text, f);
}

// A page break goes before what follows it: the rest of its paragraph, else the next paragraph.
void TDocxBodyReader::FlushPageBreak() {
    if (!FPageBreakPending) return;
    FPageBreakPending = false;
    // The length counts the paragraph's separator, so 1 is an empty paragraph, which needs no
    // split.
    if (FCursor.block().length() > 1) {
        QTextBlockFormat format = FCursor.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex); // the rest is no new list item
        FCursor.insertBlock(format, FCursor.charFormat());
    }
    // Read afresh from where the cursor stands now; a paragraph that was not split keeps its place
    // in a list.
    QTextBlockFormat format = FCursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    FCursor.setBlockFormat(format);
}

void TDocxBodyReader::ReadRun(TXmlReader& xml, const QTextCharFormat& base) {
    QTextCharFormat format = base;
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"rPr") {
            QTextCharFormat direct;
            QString style;
            ReadDocxRunProperties(xml, direct, &style);
            // The character style goes on first and the run's own properties over it, so the
            // direct ones win. Both affect just the children after rPr.
            if (!style.isEmpty()) format.merge(FPackage.Styles.Character(style));
            format.merge(direct);
            continue;
        }
        if (n == u"t") {
            InsertText(xml.Text(), format);
            continue;
        }
        if (n == u"instrText") {
            const QString text = xml.Text();
            // An instruction can be spread over several runs, so its pieces are gathered until the
            // separator.
            if (!FFields.empty() && !FFields.back().Separated) FFields.back().Instruction += text;
            continue;
        }
        if (n == u"tab") {
            InsertText(QStringLiteral("\t"), format);
        } else if (n == u"br") {
            // A page break is held back until it is known what follows it. Column and other breaks
            // become a line separator, which keeps the paragraph whole.
            if (xml.Attr(u"type") == u"page" && !InFieldInstruction())
                FPageBreakPending = true;
            else
                InsertText(QString(QChar::LineSeparator), format);
        } else if (n == u"cr") {
            InsertText(QString(QChar::LineSeparator), format);
        } else if (n == u"noBreakHyphen") {
            InsertText(QString(QChar(0x2011)), format);
        } else if (n == u"softHyphen") {
            InsertText(QString(QChar(0x00AD)), format);
        } else if (n == u"sym") {
            bool ok = false;
            uint code = xml.Attr(u"char").toUInt(&ok, 16);
            if (ok && code >= 0xF000 && code <= 0xF0FF) code -= 0xF000; // symbol fonts' own area
            // Control codes, and what lies from the surrogates up, are dropped; F0B7 has become B7
            // by now and passes.
            if (ok && code >= 0x20 && code < 0xD800) InsertText(QString(QChar(char16_t(code))), format);
        } else if (n == u"fldChar") {
            // A field runs from begin through its instruction to separate, then its result, then
            // end. At separate the instruction is complete and can be parsed for a link, which
            // then covers the result text. A separate or end without an open field is ignored.
            const QString kind = xml.Attr(u"fldCharType");
            if (kind == u"begin" && FFields.size() < MaxFieldDepth) {
                FFields.push_back({});
            } else if (kind == u"separate" && !FFields.empty()) {
                FFields.back().Separated = true;
                FFields.back().Link = DocxFieldLink(FFields.back().Instruction);
            } else if (kind == u"end" && !FFields.empty()) {
                FFields.pop_back();
            }
        } else if (n == u"footnoteReference" || n == u"endnoteReference") {
            const QString note = FPackage.Footnotes.value(xml.Attr(u"id"));
            if (xml.Attr(u"customMarkFollows") == u"1" || xml.Attr(u"customMarkFollows") == u"true") {
                // The mark is the text that comes next, so the note waits for InsertText.
                FPendingNote = note;
                FHavePendingNote = true;
            } else {
                // The number does not go through InsertText, so the page break has to be flushed
                // here as well. Link properties are cleared to make it a note mark and not part of
                // a link. The counter is in the package, so numbering does not start again with
                // another reader of it.
                QTextCharFormat f = format;
                f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                f.setProperty(FootnoteProperty, note);
                f.setToolTip(note);
                f.setAnchor(false);
                f.clearProperty(QTextFormat::AnchorHref);
                FlushPageBreak();
                FCursor.insertText(QString::number(++FPackage.FootnoteCount), f);
            }
        } else if (n == u"drawing") {
            ReadDrawing(xml, format);
            continue;
        } else if (n == u"pict" || n == u"object") {
            ReadVmlPicture(xml, format);
            continue;
        } else if (n == u"AlternateContent") {
            // Newer content with an older fallback: the fallback is what this reader knows.
            while (xml.NextChild()) {
                if (xml.Name() == u"Fallback") {
                    while (xml.NextChild()) {
                        if (xml.Name() == u"drawing")
                            ReadDrawing(xml, format);
                        else if (xml.Name() == u"pict")
                            ReadVmlPicture(xml, format);
                        else
                            xml.Skip();
                    }
                } else {
                    // The newer variant is passed over, or its picture could come in twice.
                    xml.Skip();
                }
            }
            continue;
        }
        // Elements known by their attributes alone are still open here; the branches that read to
        // the end tag have continued past this.
        xml.Skip();
    }
}

// Searches the whole subtree, with depth counting the open elements from the drawing itself as 1.
// The first usable extent and the first blip win. The picture goes in after the loop, when both
// are known; without a relation nothing is inserted.
void TDocxBodyReader::ReadDrawing(TXmlReader& xml, const QTextCharFormat& format) {
    QSizeF size;
    QString relation;
    for (int depth = 1; depth > 0 && !xml.AtEnd();) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.Name() == u"extent" && size.isEmpty())
                size = QSizeF(EmuToPixels(xml.Attr(u"cx")), EmuToPixels(xml.Attr(u"cy")));
            else if (xml.Name() == u"blip" && relation.isEmpty())
                relation = xml.Attr(u"embed");
            else if (xml.Name() == u"txbxContent") { // a text box: not kept
                // Skip consumes the end tag too, so the count raised for this element is taken
                // back by hand.
                xml.Skip();
                --depth;
            }
        }
    }
    if (!relation.isEmpty()) InsertPicture(relation, size, format);
}

// The same walk as ReadDrawing, but the size is in the shape's style text: width:72pt;height:36pt
// gives 96 by 48 pixels. A missing side stays 0, which leaves the size empty, so a later shape may
// still supply it.
void TDocxBodyReader::ReadVmlPicture(TXmlReader& xml, const QTextCharFormat& format) {
    QSizeF size;
    QString relation;
    for (int depth = 1; depth > 0 && !xml.AtEnd();) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.Name() == u"shape" && size.isEmpty()) {
                double w = 0, h = 0;
                for (const QString& item : xml.Attr(u"style").split(u';')) {
                    const QString key = item.section(u':', 0, 0).trimmed();
                    const QString value = item.section(u':', 1).trimmed();
                    if (key == u"width") w = VmlLength(value);
                    if (key == u"height") h = VmlLength(value);
                }
                size = QSizeF(w, h);
            } else if (xml.Name() == u"imagedata" && relation.isEmpty()) {
                relation = xml.Attr(u"id");
            } else if (xml.Name() == u"txbxContent") {
                xml.Skip();
                --depth;
            }
        }
    }
    if (!relation.isEmpty()) InsertPicture(relation, size, format);
}

void TDocxBodyReader::InsertPicture(const QString& relation, QSizeF size,
                                    const QTextCharFormat& format) {
    const TDocxRelation target = FRelations.value(relation);
    // A picture linked from outside the package is left out, not fetched, and so is one whose part
    // is absent from the zip.
    if (target.External || target.Target.isEmpty() || !FPackage.Zip.Has(target.Target)) return;
    if (InFieldInstruction()) return;
    FlushPageBreak();
    QTextImageFormat f = FPictures.Format(
        target.Target, [&] { return FPackage.Zip.Read(target.Target); }, size);
    if (const QString link = CurrentLink(); !link.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(link);
    }
    f.setVerticalAlignment(format.verticalAlignment());
    FCursor.insertImage(f);
}

// Starts from nothing each time, so with several sections the last one read decides the page, the
// headers and the title page.
void TDocxBodyReader::ReadSection(TXmlReader& xml) {
    TPageSetup page;
    FPackage.HeadersFooters.clear();
    FPackage.TitlePage = false;
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"pgSz") {
            page.PaperWidth = Twips(xml.Attr(u"w"));
            page.PaperHeight = Twips(xml.Attr(u"h"));
        } else if (n == u"pgMar") {
            page.MarginLeft = Twips(xml.Attr(u"left"));
            page.MarginRight = Twips(xml.Attr(u"right"));
            page.MarginTop = Twips(xml.Attr(u"top"));
            page.MarginBottom = Twips(xml.Attr(u"bottom"));
        } else if (n == u"headerReference" || n == u"footerReference") {
            const bool header = n == u"headerReference";
            // A missing or unknown type means the ordinary header or footer; even pages are the
            // left ones.
            const QString type = xml.Attr(u"type");
            const THeaderFooter kind =
                type == u"first"  ? (header ? THeaderFooter::FirstHeader : THeaderFooter::FirstFooter)
                : type == u"even" ? (header ? THeaderFooter::LeftHeader : THeaderFooter::LeftFooter)
                                  : (header ? THeaderFooter::Header : THeaderFooter::Footer);
            if (FPackage.HeadersFooters.size() < 6)
                FPackage.HeadersFooters.emplace_back(kind, xml.Attr(u"id"));
        } else if (n == u"titlePg") {
            const QString v = xml.Attr(u"val");
            FPackage.TitlePage = v.isNull() || v == u"1" || v == u"true" || v == u"on";
        }
        xml.Skip();
    }
    // A paper size needs both sides: one that is missing or unreadable clears the other.
    if (page.PaperWidth <= 0 || page.PaperHeight <= 0) page.PaperWidth = page.PaperHeight = 0;
    FPackage.Page = page;
}

// ---- tables -----------------------------------------------------------------------------------

void TDocxBodyReader::ReadTable(TXmlReader& xml) {
    if (FTableDepth >= MaxTableDepth) { // too deep: the cells' paragraphs in order
        // Row and cell tags only move the depth count. ReadParagraph consumes its own end tag, so
        // a p does not raise it.
        for (int depth = 1; depth > 0 && !xml.AtEnd();) {
            const QXmlStreamReader::TokenType token = xml.Next();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            else if (token == QXmlStreamReader::StartElement && xml.Name() == u"p")
                ReadParagraph(xml);
            else if (token == QXmlStreamReader::StartElement)
                ++depth;
        }
        return;
    }
    // From here the table is built in two steps: rows and cells are created and filled as the XML
    // comes, while formats and merges are noted down. Merges wait for the end so that, during
    // reading, a row and column still name a cell of their own.
    QTextTableFormat tf;
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(108 / 15.0); // Word's default cell margin
    tf.setBorder(0);
    QList<QTextLength> widths;
    QTextTable* table = nullptr;
    int row = -1;
    struct TSpan {
        int Row, Column, Columns, Rows;
    };
    std::vector<TSpan> spans;
    // Cell formats are set once the cells are read: a cell's format lives where its first
    // paragraph's character format does, which reading the paragraph sets.
    std::vector<std::tuple<int, int, QTextTableCellFormat>> cellFormats;
    std::vector<int> verticalStart; // per column: index in spans of the cell a vMerge continues
    TDocxBorder insideH, insideV;
    TCellBorders tableBorders;
    const QTextCursor before = FCursor;
    ++FTableDepth;
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"tblPr") {
            while (xml.NextChild()) {
                const QStringView p = xml.Name();
                if (p == u"tblBorders") {
                    ReadBorders(xml, tableBorders, &insideH, &insideV);
                    continue;
                }
                if (p == u"tblW" && xml.Attr(u"type") == u"pct") {
                    QString w = xml.Attr(u"w");
                    // The width is a percentage such as 50%, or a number in fiftieths of a
                    // percent, where 2500 is 50.
                    const double pct = w.endsWith(u'%') ? w.chopped(1).toDouble() : w.toDouble() / 50;
                    if (pct > 0 && pct <= 100)
                        tf.setWidth(QTextLength(QTextLength::PercentageLength, pct));
                } else if (p == u"tblInd") {
                    tf.setLeftMargin(TwipsToPixels(xml.Attr(u"w")));
                } else if (p == u"jc") {
                    const QString v = xml.Attr(u"val");
                    if (v == u"center") tf.setAlignment(Qt::AlignHCenter);
                    if (v == u"right" || v == u"end") tf.setAlignment(Qt::AlignRight);
                } else if (p == u"shd") {
                    const QColor c = DocxColor(xml.Attr(u"fill"));
                    if (c.isValid()) tf.setBackground(c);
                } else if (p == u"tblCellMar") {
                    while (xml.NextChild()) {
                        if (xml.Name() == u"left" || xml.Name() == u"start")
                            tf.setCellPadding(TwipsToPixels(xml.Attr(u"w")));
                        xml.Skip();
                    }
                    continue;
                }
                xml.Skip();
            }
            const TDocxBorder* sides[] = {&tableBorders.Top, &tableBorders.Left,
                                          &tableBorders.Bottom, &tableBorders.Right, &insideH,
                                          &insideV};
            // A Qt table format has one border for all sides: the first visible one is taken,
            // outer sides before inner lines. The sides of single cells are set through
            // ApplyCellBorders.
            for (const TDocxBorder* side : sides)
                if (side->Given && side->Width > 0) {
                    tf.setBorder(side->Width);
                    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    tf.setBorderBrush(side->Color.isValid() ? side->Color : QColor(Qt::black));
                    break;
                }
            continue;
        }
        if (n == u"tblGrid") {
            while (xml.NextChild()) {
                if (xml.Name() == u"gridCol" && widths.size() < MaxColumns)
                    widths << QTextLength(QTextLength::FixedLength,
                                          std::max(1.0, TwipsToPixels(xml.Attr(u"w"))));
                xml.Skip();
            }
            continue;
        }
        if (n != u"tr" || row + 1 >= MaxRows) {
            xml.Skip();
            continue;
        }
        // A row.
        if (!table) {
            // Qt puts the table after the cursor's paragraph, and a paragraph after the table.
            if (!widths.isEmpty()) tf.setColumnWidthConstraints(widths);
            // Made at the first row, when the properties and the grid, which come before it, are
            // known. Without a grid it starts with one column and grows as cells need more.
            table = FCursor.insertTable(1, std::max<int>(1, int(widths.size())), tf);
        } else {
            table->appendRows(1);
        }
        ++row;
        // Adds entries at the first row alone; later rows keep them, as a vertical merge looks
        // back at the rows above.
        verticalStart.resize(size_t(MaxColumns), -1);
        int column = 0;
        while (xml.NextChild()) {
            if (xml.Name() == u"trPr") {
                while (xml.NextChild()) {
                    if (xml.Name() == u"gridBefore")
                        column = std::clamp(xml.Attr(u"val").toInt(), 0, MaxColumns - 1);
                    else if (xml.Name() == u"tblHeader" && row == table->format().headerRowCount()) {
                        // Qt counts header rows from the top, so a row is added while the run is
                        // unbroken: with a count of 1, row 1 extends it and row 2 does not.
                        QTextTableFormat f = table->format();
                        f.setHeaderRowCount(row + 1);
                        table->setFormat(f);
                    }
                    xml.Skip();
                }
                continue;
            }
            if (xml.Name() != u"tc") {
                xml.Skip();
                continue;
            }
            int columns = 1;
            QString vertical; // "restart", "continue" or none
            bool merged = false;
            QTextTableCellFormat cellFormat;
            // Borders come in three layers: the table's outer sides, its inner lines where given,
            // then the sides tcBorders names.
            TCellBorders cellBorders = tableBorders;
            if (insideH.Given) cellBorders.Top = cellBorders.Bottom = insideH;
            if (insideV.Given) cellBorders.Left = cellBorders.Right = insideV;
            bool firstChild = true;
            const int at = std::min(column, MaxColumns - 1);
            if (at >= table->columns()) table->appendColumns(at + 1 - table->columns());
            QTextTableCell cell = table->cellAt(row, at);
            // Has to wait until a leading tcPr has been read, since it uses the span and merge
            // found there, and runs once per cell. FAtStart is set because Qt gives a new cell an
            // empty paragraph. A cell merged into the one above leaves no span or format behind.
            const auto startContent = [&] {
                FCursor = cell.firstCursorPosition();
                FAtStart = true;
                if (merged) return;
                if (vertical == u"restart" || vertical.isEmpty()) {
                    spans.push_back({row, at, columns, 1});
                    // A restart enters its index in the columns it covers; a plain cell enters -1,
                    // which ends a merge from above there.
                    for (int c = at; c < std::min(at + columns, MaxColumns); ++c)
                        verticalStart[size_t(c)] = vertical == u"restart" ? int(spans.size()) - 1 : -1;
                }
                ApplyCellBorders(cellFormat, cellBorders);
                cellFormats.emplace_back(row, at, cellFormat);
            };
            while (xml.NextChild()) {
                if (firstChild && xml.Name() == u"tcPr") {
                    firstChild = false;
                    while (xml.NextChild()) {
                        const QStringView p = xml.Name();
                        if (p == u"gridSpan") {
                            columns = std::clamp(xml.Attr(u"val").toInt(), 1, MaxColumns);
                        } else if (p == u"vMerge") {
                            vertical = xml.Attr(u"val");
                            if (vertical.isEmpty()) vertical = QStringLiteral("continue");
                        } else if (p == u"shd") {
                            const QColor c = DocxColor(xml.Attr(u"fill"));
                            if (c.isValid()) cellFormat.setBackground(c);
                        } else if (p == u"tcBorders") {
                            ReadBorders(xml, cellBorders);
                            continue;
                        } else if (p == u"vAlign") {
                            const QString v = xml.Attr(u"val");
                            cellFormat.setVerticalAlignment(
                                v == u"center"   ? QTextCharFormat::AlignMiddle
                                : v == u"bottom" ? QTextCharFormat::AlignBottom
                                                 : QTextCharFormat::AlignTop);
                        }
                        xml.Skip();
                    }
                    if (vertical == u"continue") {
                        const int start = verticalStart[size_t(at)];
                        // The merge goes on just where the span ends right above this row: one
                        // starting at row 2 with 1 row is extended to 2 rows by row 3, but not by
                        // row 4. A continue with nothing to join is read as an ordinary cell.
                        if (start >= 0 && spans[size_t(start)].Row + spans[size_t(start)].Rows == row) {
                            ++spans[size_t(start)].Rows;
                            merged = true;
                        }
                    }
                    startContent();
                    continue;
                }
                if (firstChild) {
                    firstChild = false;
                    startContent();
                }
                if (merged) { // continues the cell above: its content is that cell's
                    xml.Skip();
                    continue;
                }
                if (xml.Name() == u"p")
                    ReadParagraph(xml);
                else if (xml.Name() == u"tbl")
                    ReadTable(xml);
                else if (xml.Name() == u"sdt" || xml.Name() == u"sdtContent" ||
                         xml.Name() == u"customXml")
                    ReadBlocks(xml);
                else
                    xml.Skip();
            }
            // A cell element without children still needs its span and format noted.
            if (firstChild) startContent();
            column = std::min(column + columns, MaxColumns);
            // The spanned columns have to exist before mergeCells can join them.
            if (column > table->columns()) table->appendColumns(column - table->columns());
        }
    }
    --FTableDepth;
    // Without a row nothing was inserted, so the next paragraph carries on as if there had been no
    // table.
    if (!table) {
        FCursor = before;
        return;
    }
    for (const auto& [r, c, format] : cellFormats) {
        QTextTableCell cell = table->cellAt(r, c);
        // Laid over the format the cell has now, so what reading its paragraphs stored there is
        // kept.
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        f.merge(format);
        cell.setFormat(f);
    }
    // Trimmed to the table's edge: 3 columns from column 62 of 64 become 2. A cell of one row and
    // one column has nothing to merge.
    for (const TSpan& span : spans)
        if (span.Columns > 1 || span.Rows > 1)
            table->mergeCells(span.Row, span.Column, std::min(span.Rows, table->rows() - span.Row),
                              std::min(span.Columns, table->columns() - span.Column));
    // Goes to the paragraph Qt keeps after the table; FAtStart lets the next paragraph fill it, so
    // no empty line is left between.
    FCursor.setPosition(table->lastPosition() + 1);
    FAtStart = true;
}
