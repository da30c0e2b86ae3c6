/*
 * Reads the body of an ODT document from XML and builds it in a QTextDocument through a single
 * cursor. ReadBlocks hands paragraphs, lists and tables to their readers, which call one another
 * for nested content; text and pictures are inserted from ReadInline and ReadFrame. The methods
 * share the cursor, the current link, the white space state and FAtStart, which says that the
 * cursor already stands in an empty paragraph to fill. Each reader must leave the XML at the end
 * of its own element, because its caller goes on from there.
 */
#include "app/formats/odt/odtbody.h"

#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"

#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// Tables nested deeper than this are read as their cells' paragraphs (as in DOCX: Qt's layout
// of nested tables grows about threefold every two levels).
constexpr int MaxTableDepth = 8;
constexpr int MaxColumns = 64;
constexpr int MaxRows = 100000;
// Repeated spaces, rows and columns a file may ask for.
constexpr int MaxRepeat = 1000;
// Ten nested lists are read; a list inside the tenth is skipped together with its text.
constexpr int MaxListDepth = 10;

// A missing count means 1. "0" and text that is no number also give 1, and "5000" gives 1000.
int Count(const QString& value) {
    return value.isEmpty() ? 1 : std::clamp(value.toInt(), 1, MaxRepeat);
}

} // namespace

TOdtBodyReader::TOdtBodyReader(TOdtStyles& styles, TZipReader& zip, QTextDocument& doc)
    : FStyles(styles), FZip(zip), FDoc(doc), FCursor(&doc), FPictures(doc) {
    FCursor.movePosition(QTextCursor::End);
}

void TOdtBodyReader::ReadBlocks(TXmlReader& xml) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"p" || n == u"h")
            ReadParagraph(xml, n == u"h", nullptr);
        else if (n == u"list")
            ReadList(xml, {});
        else if (n == u"table")
            ReadTable(xml);
        else if (n == u"section" || n == u"index-body" || n == u"table-of-content" ||
                 n == u"alphabetical-index" || n == u"illustration-index" ||
                 n == u"bibliography" || n == u"user-index" || n == u"object-index" ||
                 n == u"table-index")
            ReadBlocks(xml);
        else
            xml.Skip(); // sequence declarations, index sources, forms, tracked changes
    }
}

// At the start of a cell, or just after a table, the empty paragraph is already there, and
// inserting another would leave a blank line. The empty formats keep the previous paragraph's look
// from carrying over, and FLastWasSpace makes ReadInline drop leading white space.
void TOdtBodyReader::NewParagraph() {
    if (!FAtStart) FCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    FAtStart = false;
    FLastWasSpace = true;
}

void TOdtBodyReader::ReadParagraph(TXmlReader& xml, bool heading, TListContext* list) {
    NewParagraph();
    const TOdtStyle style = FStyles.Resolve(QStringLiteral("paragraph"), xml.Attr(u"style-name"));
    QTextBlockFormat block = style.Paragraph;
    if (heading) {
        // The element's own level wins, then the style's, and a heading gets at least 1: "3" gives
        // 3, "12" gives 10, and a missing level with a style outline of 0 gives 1.
        const int level = std::clamp(xml.Attr(u"outline-level").toInt(), 0, 10);
        block.setHeadingLevel(level > 0 ? level : std::max(1, style.Outline));
    }
    const TOdtListLevel* label = nullptr;
    // Only the first paragraph of an item may take the label. The flag is set through the pointer
    // to the item's context, so the item's later paragraphs find it set and are merely indented.
    if (list && !list->Labelled) {
        list->Labelled = true;
        QString listStyle = list->Style;
        if (listStyle.isEmpty()) listStyle = style.ListStyle;
        label = FStyles.ListLevel(listStyle, list->Level);
        if (label && label->None) label = nullptr;
    }
    if (list) {
        // The label hangs in the list's own indent, so the margin holds only the rest.
        const double indent = list->Level * FDoc.indentWidth();
        // With an indentWidth of 40, a list at Level 2 has an indent of 80. A labelled paragraph
        // with a margin of 100 keeps 20, as the list supplies the other 80; an unlabelled one with
        // a margin of 50 is raised to 80 to line up with it.
        if (label)
            block.setLeftMargin(std::max(0.0, block.leftMargin() - indent));
        else if (block.leftMargin() < indent)
            block.setLeftMargin(indent);
        // A negative first-line indent would pull the text left, into the space where the label
        // hangs.
        block.setTextIndent(std::max(0.0, block.textIndent()));
    }
    FCursor.setBlockFormat(block);
    FCursor.setBlockCharFormat(style.Text);
    // This follows setBlockFormat because list membership is held in the block format, and setting
    // a fresh one afterwards would drop it. Level counts from 1 here and from 0 in Add.
    if (label) FLists.Add(FCursor, list->Id, list->Level - 1, label->Label);
    ReadInline(xml, style.Text);
}

void TOdtBodyReader::InsertText(QString text, const QTextCharFormat& format) {
    if (text.isEmpty()) return;
    QTextCharFormat f = format;
    if (!FLink.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(FLink);
    }
    FCursor.insertText(text, f);
}

// The mixed content of a paragraph or span, to the end of the current element.
void TOdtBodyReader::ReadInline(TXmlReader& xml, const QTextCharFormat& format) {
    // The first end tag met here is taken as the end of this paragraph or span, so each branch
    // below has to consume its child element together with its end tag.
    for (;;) {
        const QXmlStreamReader::TokenType token = xml.Next();
        if (token == QXmlStreamReader::EndElement || xml.AtEnd()) return;
        if (token == QXmlStreamReader::Characters) {
            // Runs of white space show as one space.
            QString text;
            // FLastWasSpace outlives this run, so white space also collapses across spans: "a "
            // followed by a span holding " b" gives "a b".
            for (const QChar c : xml.TokenText()) {
                const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                if (space && FLastWasSpace) continue;
                text += space ? QChar(u' ') : c;
                FLastWasSpace = space;
            }
            InsertText(text, format);
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView n = xml.Name();
        if (n == u"span") {
            QTextCharFormat f = format;
            // Merging onto the enclosing format lets a nested span keep what its own style does
            // not set.
            f.merge(FStyles.Resolve(QStringLiteral("text"), xml.Attr(u"style-name")).Text);
            ReadInline(xml, f);
        } else if (n == u"a") {
            // The link is a member so that both InsertText and ReadFrame can apply it. Restoring
            // the saved value ends the link for the text that follows, or returns to an enclosing
            // one.
            const QString saved = FLink;
            FLink = xml.Attr(u"href");
            QTextCharFormat f = format;
            if (const QString style = xml.Attr(u"style-name"); !style.isEmpty())
                f.merge(FStyles.Resolve(QStringLiteral("text"), style).Text);
            ReadInline(xml, f);
            FLink = saved;
        } else if (n == u"s") {
            InsertText(QString(Count(xml.Attr(u"c")), u' '), format);
            // Spaces asked for explicitly do not collapse with ordinary white space, so a plain
            // space right after them is kept.
            FLastWasSpace = false;
            xml.Skip();
        } else if (n == u"tab") {
            InsertText(QStringLiteral("\t"), format);
            FLastWasSpace = false;
            xml.Skip();
        } else if (n == u"line-break") {
            InsertText(QString(QChar::LineSeparator), format);
            // The separator stays within the paragraph, but white space after it is dropped as at
            // the start of a line.
            FLastWasSpace = true;
            xml.Skip();
        } else if (n == u"note") {
            QString mark, note;
            while (xml.NextChild()) {
                if (xml.Name() == u"note-citation") {
                    mark = xml.Text().trimmed();
                } else if (xml.Name() == u"note-body") {
                    QStringList paragraphs;
                    while (xml.NextChild()) {
                        if (paragraphs.size() < 1000) paragraphs << xml.Text().simplified();
                        else xml.Skip();
                    }
                    note = paragraphs.join(u'\n').trimmed().left(65536);
                } else {
                    xml.Skip();
                }
            }
            // The note's text travels as a property of its superscript mark. The mark is inserted
            // directly rather than through InsertText, so a mark inside a link does not become
            // part of the link.
            QTextCharFormat f = format;
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            f.setProperty(FootnoteProperty, note);
            f.setToolTip(note);
            FCursor.insertText(mark.isEmpty() ? QStringLiteral("*") : mark.left(16), f);
            FLastWasSpace = false;
        } else if (n == u"frame") {
            ReadFrame(xml, format);
        } else if (n == u"meta" || n == u"ruby" || n == u"ruby-base" || n == u"page-number" ||
                   n == u"page-count" || n == u"date" || n == u"time" || n == u"chapter" ||
                   n == u"sequence" || n == u"title" || n == u"author-name" ||
                   n == u"file-name" || n == u"bookmark-ref" || n == u"reference-ref" ||
                   n == u"sequence-ref" || n == u"note-ref" || n == u"user-defined" ||
                   n == u"subject" || n == u"description" || n == u"initial-creator") {
            ReadInline(xml, format); // fields show the text they hold
        } else {
            xml.Skip(); // bookmarks, annotations, changes, soft page breaks
        }
    }
}

void TOdtBodyReader::ReadFrame(TXmlReader& xml, const QTextCharFormat& format) {
    bool ok = false;
    const double w = OdtLength(xml.Attr(u"width"), &ok);
    const double h = OdtLength(xml.Attr(u"height"), &ok);
    while (xml.NextChild()) {
        if (xml.Name() == u"image") {
            // The reference is taken before Skip moves the reader off the start tag that carries
            // it.
            const QString href = xml.Attr(u"href");
            xml.Skip();
            // A picture that is not in the package is passed over, and the frame's next image gets
            // its chance.
            if (href.isEmpty() || href.contains(u"://") || !FZip.Has(href)) continue;
            QTextImageFormat f = FPictures.Format(
                href, [&] { return FZip.Read(href); }, QSizeF(std::max(0.0, w), std::max(0.0, h)));
            if (!FLink.isEmpty()) {
                f.setAnchor(true);
                f.setAnchorHref(FLink);
            }
            f.setVerticalAlignment(format.verticalAlignment());
            FCursor.insertImage(f);
            FLastWasSpace = false;
            // The first picture a frame can show is the one kept; its alternatives are not.
            while (xml.NextChild()) xml.Skip();
            return;
        }
        xml.Skip(); // text boxes, objects, titles
    }
}

// The context is passed by value: a nested list inherits the style and the Id, and what it changes
// does not reach its parent.
void TOdtBodyReader::ReadList(TXmlReader& xml, TListContext list) {
    if (list.Level >= MaxListDepth) {
        xml.Skip();
        return;
    }
    const QString style = xml.Attr(u"style-name");
    if (!style.isEmpty()) list.Style = style;
    // Only an outermost list chooses an Id; nested ones share it and differ by level in
    // TListBuilder. An explicit continue-list comes first, then the last list of the same style,
    // then a new number. Since the Id stored is the one resolved, if B continues A and C continues
    // B, all three number as one list.
    if (list.Level == 0) {
        const QString continues = xml.Attr(u"continue-list");
        if (!continues.isEmpty() && FListIds.contains(continues))
            list.Id = FListIds.value(continues);
        else if (xml.Attr(u"continue-numbering") == u"true" && FLastListOfStyle.contains(list.Style))
            list.Id = FLastListOfStyle.value(list.Style);
        else
            list.Id = QString::number(++FListCount);
        if (const QString id = xml.Attr(u"id"); !id.isEmpty()) FListIds.insert(id, list.Id);
        FLastListOfStyle.insert(list.Style, list.Id);
    }
    ++list.Level;
    while (xml.NextChild()) {
        const bool header = xml.Name() == u"list-header";
        if (xml.Name() != u"list-item" && !header) {
            xml.Skip();
            continue;
        }
        TListContext item = list;
        // A list header counts as labelled from the start, so its paragraphs are indented but show
        // no bullet or number.
        item.Labelled = header;
        while (xml.NextChild()) {
            const QStringView n = xml.Name();
            if (n == u"p" || n == u"h")
                ReadParagraph(xml, n == u"h", &item);
            else if (n == u"list")
                ReadList(xml, item);
            else if (n == u"table")
                ReadTable(xml);
            else
                xml.Skip();
        }
    }
}

void TOdtBodyReader::ReadTable(TXmlReader& xml) {
    if (FTableDepth >= MaxTableDepth) { // too deep: the cells' paragraphs in order
        // The count starts at 1 for the table's own start tag. ReadParagraph consumes a paragraph
        // with its end tag, so paragraphs leave the count unchanged, and 0 means that the table
        // has closed.
        for (int depth = 1; depth > 0 && !xml.AtEnd();) {
            const QXmlStreamReader::TokenType token = xml.Next();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            else if (token == QXmlStreamReader::StartElement &&
                     (xml.Name() == u"p" || xml.Name() == u"h"))
                ReadParagraph(xml, false, nullptr);
            else if (token == QXmlStreamReader::StartElement)
                ++depth;
        }
        return;
    }
    const TOdtStyle style = FStyles.Resolve(QStringLiteral("table"), xml.Attr(u"style-name"));
    QTextTableFormat tf = style.Table;
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setBorder(0);
    // 0.1 cm in pixels at 96 per inch, about 3.8.
    tf.setCellPadding(0.1 / 2.54 * 96);
    QList<QTextLength> widths;
    QTextTable* table = nullptr;
    int row = -1, headerRows = 0;
    struct TSpan {
        int Row, Column, Rows, Columns;
    };
    // Merging waits until the whole grid exists: a cell spanning three rows is met before the next
    // two rows have been appended.
    std::vector<TSpan> spans;
    // Cell formats are set once the cells are read: a cell's format lives where its first
    // paragraph's character format does, which reading the paragraph sets.
    std::vector<std::tuple<int, int, QTextTableCellFormat>> cellFormats;
    bool inHeader = false;
    ++FTableDepth;
    // Rows come straight in the table or inside row groups; this walks both.
    const std::function<void()> readRows = [&] {
        while (xml.NextChild()) {
            const QStringView n = xml.Name();
            if (n == u"table-column") {
                const double width = FStyles.Resolve(QStringLiteral("table-column"), xml.Attr(u"style-name")).ColumnWidth;
                for (int i = Count(xml.Attr(u"number-columns-repeated")); i > 0 && widths.size() < MaxColumns; --i)
                    widths << (width > 0 ? QTextLength(QTextLength::FixedLength, width) : QTextLength());
                xml.Skip();
                continue;
            }
            if (n == u"table-header-rows") {
                inHeader = true;
                readRows();
                inHeader = false;
                continue;
            }
            if (n == u"table-rows" || n == u"table-row-group" || n == u"table-columns" ||
                n == u"table-header-columns" || n == u"table-column-group") {
                readRows();
                continue;
            }
            if (n != u"table-row" || row + 1 >= MaxRows) {
                xml.Skip();
                continue;
            }
            // The table is created at its first row, when the column definitions before it have
            // given the count and widths. The widths are used only if every column has a fixed
            // one.
            if (!table) {
                // Qt puts the table after the cursor's paragraph, and a paragraph after the table.
                bool allFixed = !widths.isEmpty();
                for (const QTextLength& w : widths) allFixed &= w.type() == QTextLength::FixedLength;
                if (allFixed) tf.setColumnWidthConstraints(widths);
                table = FCursor.insertTable(1, std::max<int>(1, int(widths.size())), tf);
            } else {
                table->appendRows(1);
            }
            ++row;
            if (inHeader) headerRows = row + 1;
            int column = 0;
            while (xml.NextChild()) {
                const bool covered = xml.Name() == u"covered-table-cell";
                if ((xml.Name() != u"table-cell" && !covered) || column >= MaxColumns) {
                    xml.Skip();
                    continue;
                }
                if (covered) {
                    // Covered places only advance the column. After a cell at column 0 spanning
                    // two, one covered cell takes column 1 and the next real cell lands at 2.
                    column = std::min(column + Count(xml.Attr(u"number-columns-repeated")), MaxColumns);
                    xml.Skip();
                    continue;
                }
                const int repeat = Count(xml.Attr(u"number-columns-repeated"));
                const int columns = std::clamp(xml.Attr(u"number-columns-spanned").toInt(), 1, MaxColumns);
                const int rows = std::clamp(xml.Attr(u"number-rows-spanned").toInt(), 1, MaxRows);
                const TOdtStyle cellStyle = FStyles.Resolve(QStringLiteral("table-cell"), xml.Attr(u"style-name"));
                // Rows may hold more cells than the columns declared: with 2 columns, a cell at
                // column 4 appends 3 more.
                if (column >= table->columns()) table->appendColumns(column + 1 - table->columns());
                QTextTableCell cell = table->cellAt(row, column);
                cellFormats.emplace_back(row, column, cellStyle.Cell);
                if (columns > 1 || rows > 1) spans.push_back({row, column, rows, columns});
                // The cell already holds an empty paragraph, so FAtStart makes the first one read
                // fill it. The cell's attributes are read before this, as ReadBlocks moves the
                // reader on.
                FCursor = cell.firstCursorPosition();
                FAtStart = true;
                ReadBlocks(xml);
                // A repeated cell repeats its format; its text stays in the first.
                for (int i = 1; i < repeat && column + i < MaxColumns; ++i) {
                    if (column + i >= table->columns()) table->appendColumns(1);
                    cellFormats.emplace_back(row, column + i, cellStyle.Cell);
                }
                // The places a spanning cell covers follow it as covered cells.
                column = std::min(column + repeat, MaxColumns);
            }
            // Covered places at the end of a row can pass the last column, and the table must be
            // wide enough for the merges.
            if (column > table->columns()) table->appendColumns(column - table->columns());
        }
    };
    readRows();
    --FTableDepth;
    // A table without rows inserts nothing and leaves the cursor where it was.
    if (!table) return;
    if (headerRows > 0) {
        QTextTableFormat f = table->format();
        f.setHeaderRowCount(headerRows);
        table->setFormat(f);
    }
    for (const auto& [r, c, format] : cellFormats) {
        QTextTableCell cell = table->cellAt(r, c);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        f.merge(format);
        cell.setFormat(f);
    }
    // Spans are cut to the table's edge: one of 5 rows starting at row 2 of a 4-row table merges
    // 2.
    for (const TSpan& span : spans)
        table->mergeCells(span.Row, span.Column, std::min(span.Rows, table->rows() - span.Row),
                          std::min(span.Columns, table->columns() - span.Column));
    // This is the paragraph Qt keeps after the table. With FAtStart set, the next paragraph read
    // fills it instead of adding another.
    FCursor.setPosition(table->lastPosition() + 1);
    FAtStart = true;
}
