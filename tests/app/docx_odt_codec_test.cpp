// DOCX and ODT, written and read back: every part of the document model survives both formats
// (text and character formats, paragraph formats, lists and their labels, tables with widths,
// merged cells, borders, shading and nesting, links, footnotes, pictures byte for byte, page
// setup, headers and footers), and files other programs write in ways Wren never does read as
// they mean.
#include "app/formats/docx/docxreader.h"
#include "app/formats/docx/docxwriter.h"
#include "app/formats/odt/odtreader.h"
#include "app/formats/odt/odtwriter.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"
#include "platform/errors.h"
#include "tests/app/rtf_testutil.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One format's pair of functions, so a test can loop over both formats with the same checks. Write
// hands back the whole file as bytes; Read fills a document the caller has made.
struct TCodec {
    const char* Name;
    std::function<QByteArray(const QTextDocument&)> Write;
    std::function<void(const QByteArray&, QTextDocument&)> Read;
};

// The names end up in failure messages, which is how a failing loop tells the two formats apart.
const TCodec Codecs[] = {{"DOCX", WriteDocx, ReadDocx}, {"ODT", WriteOdt, ReadOdt}};

// Rounds to the nearest half, so small losses from a file's own length units do not count as
// differences: 47.24 doubles to 94.48, rounds to 94 and prints as "47". Going through an integer
// also keeps a tiny negative value from printing as "-0".
QString Round(double v) {
    return QString::number(qRound(v * 2) / 2.0);
}

// A character format as the model means it; the font and size the document defaults to are
// no difference.
QString DumpRun(const QTextCharFormat& f, const QFont& base) {
    // Tokens are added in a fixed order, so equal formats give equal strings. Plain text gives an
    // empty string, which DumpBlock relies on.
    QStringList p;
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        // The encoded bytes kept beside the picture are hashed, not its pixels, so a picture that
        // was decoded and encoded again would normally show up as different.
        const QByteArray data = image.property(PictureDataProperty).toByteArray();
        p << QStringLiteral("picture %1x%2 bytes %3")
                 .arg(Round(image.width()), Round(image.height()),
                      QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().left(8)));
    }
    // Any weight from DemiBold up counts as bold, so a change between two heavy weights does not
    // show.
    if (f.fontWeight() >= QFont::DemiBold) p << "b";
    if (f.fontItalic()) p << "i";
    // The double property counts only together with the underline itself; alone it prints nothing.
    if (f.fontUnderline()) p << (f.boolProperty(DoubleUnderlineProperty) ? "uu" : "u");
    if (f.fontStrikeOut()) p << "s";
    if (f.fontCapitalization() == QFont::SmallCaps) p << "smallcaps";
    const QStringList families = f.fontFamilies().toStringList();
    // Only the first family is compared. A reader may name the base font outright or leave it
    // unset, and both dump the same.
    if (!families.isEmpty() && families.front() != base.family()) p << "font=" + families.front();
    if (f.fontPointSize() > 0 && f.fontPointSize() != base.pointSizeF())
        p << "size=" + Round(f.fontPointSize());
    // A link's text colour is left out, so a reader may colour links without failing the
    // comparison.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && !f.isAnchor())
        p << "color=" + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush)) p << "bg=" + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p << "super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p << "sub";
    if (f.isAnchor()) p << "link=" + f.anchorHref();
    // The note's text sits on the format of its reference mark, so mark and note are checked in
    // one run.
    if (f.hasProperty(FootnoteProperty)) p << "note=" + f.stringProperty(FootnoteProperty);
    return p.join(' ');
}

// Gives a paragraph as one "P" line naming what differs from the defaults, then an indented line
// for each stretch of equally formatted text.
QString DumpBlock(const QTextBlock& block, const QFont& base) {
    const QTextBlockFormat bf = block.blockFormat();
    QStringList p{"P"};
    // The mask drops vertical flags. Left alignment prints nothing, so a paragraph set to left
    // equals one with no alignment set.
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if ((a & Qt::AlignJustify) == Qt::AlignJustify) p << "justify";
    else if (a & Qt::AlignHCenter) p << "center";
    else if (a & Qt::AlignRight) p << "right";
    // The rounded text is compared, so a margin of 0.2 counts as none.
    if (Round(bf.leftMargin()) != "0") p << "left=" + Round(bf.leftMargin());
    if (Round(bf.textIndent()) != "0") p << "first=" + Round(bf.textIndent());
    if (Round(bf.rightMargin()) != "0") p << "right=" + Round(bf.rightMargin());
    if (Round(bf.topMargin()) != "0") p << "above=" + Round(bf.topMargin());
    if (Round(bf.bottomMargin()) != "0") p << "below=" + Round(bf.bottomMargin());
    if (bf.lineHeightType() != QTextBlockFormat::SingleHeight)
        p << QStringLiteral("line=%1:%2").arg(bf.lineHeightType()).arg(Round(bf.lineHeight()));
    if (bf.hasProperty(QTextFormat::BackgroundBrush)) p << "shade=" + bf.background().color().name();
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) p << "pagebreak";
    if (bf.headingLevel() > 0) p << "heading=" + QString::number(bf.headingLevel());
    for (const QTextOption::Tab& tab : bf.tabPositions())
        p << QStringLiteral("tab=%1:%2").arg(Round(tab.position)).arg(tab.type);
    // The label comes from the item's place in its list, so a list that was split in two on
    // reading shows here: "Three" would turn from "3." into "1.".
    if (const QTextList* list = block.textList())
        p << QStringLiteral("list=%1:%2:%3").arg(list->format().style()).arg(list->format().indent())
                 .arg(list->itemText(block));
    QString out = p.join(' ') + "\n";
    QString text, format;
    // Writes out the pending stretch and clears its text but not its format; the loop sets that
    // next. With both empty it writes nothing, so an empty paragraph is just its "P" line.
    const auto flush = [&] {
        if (!text.isEmpty() || !format.isEmpty()) out += "  \"" + text + "\" " + format + "\n";
        text.clear();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QString f = DumpRun(it.fragment().charFormat(), base);
        // Qt may split text where formats differ in ways the dump ignores, so neighbours with the
        // same description are joined. A picture starts a new line even after an identical one, or
        // two pictures could pass as one stretch.
        if (f != format || it.fragment().charFormat().isImageFormat()) {
            flush();
            format = f;
        }
        // Tabs and line breaks become visible escapes, which also keeps a break inside a paragraph
        // from looking like a new line of the dump.
        text += it.fragment().text().replace(u'\t', "\\t").replace(QChar::LineSeparator, "\\n");
    }
    flush();
    return out;
}

// Declared early because tables and frames call each other: a cell can hold frames, and a frame
// can hold tables.
QString DumpFrame(QTextFrame* frame, const QFont& base);

QString DumpTable(QTextTable* table, const QFont& base) {
    const QTextTableFormat tf = table->format();
    QString out = QStringLiteral("TABLE %1x%2 header=%3 widths").arg(table->rows()).arg(table->columns())
                      .arg(tf.headerRowCount());
    for (const QTextLength& w : tf.columnWidthConstraints()) out += " " + Round(w.rawValue());
    out += "\n";
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A merged cell is returned for every slot it covers, so it is written only at its top
            // left. With (0,0) spanning two columns, slot (0,1) returns a cell whose column is 0
            // and is skipped.
            if (cell.row() != r || cell.column() != c) continue;
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            // A top border set on the cell wins over the table's, even when it is zero. Only the
            // presence of a border is recorded, not its width.
            const bool border = (cf.hasProperty(QTextFormat::TableCellTopBorder) ? cf.topBorder() : tf.border()) > 0;
            out += QStringLiteral("CELL %1,%2 span %3x%4%5%6\n").arg(r).arg(c).arg(cell.rowSpan())
                       .arg(cell.columnSpan())
                       .arg(border ? " border" : "")
                       .arg(cf.hasProperty(QTextFormat::BackgroundBrush) ? " bg=" + cf.background().color().name() : "");
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                out += it.currentFrame() ? DumpFrame(it.currentFrame(), base)
                                         : DumpBlock(it.currentBlock(), base);
        }
    return out + "END TABLE\n";
}

// Walks the content in document order. The cast gives null where the iterator stands on a
// paragraph, so those fall through to DumpBlock; a frame that is no table adds its content without
// a line of its own.
QString DumpFrame(QTextFrame* frame, const QFont& base) {
    QString out;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            out += DumpTable(table, base);
        else if (it.currentFrame())
            out += DumpFrame(it.currentFrame(), base);
        else
            out += DumpBlock(it.currentBlock(), base);
    }
    return out;
}

// The base font is passed in rather than taken from the document, so the original and its copies
// are measured against the same one.
QString Dump(const QTextDocument& doc, const QFont& base) {
    QString out = DumpFrame(doc.rootFrame(), base);
    const TPageSetup page = DocumentPageSetup(doc);
    // Page sizes and margins are printed unrounded and must come back exactly; only the tab
    // distance gets the half-pixel allowance.
    out += QStringLiteral("PAGE %1 %2 %3 %4 %5 %6 tab=%7\n").arg(page.PaperWidth).arg(page.PaperHeight)
               .arg(page.MarginLeft).arg(page.MarginRight).arg(page.MarginTop).arg(page.MarginBottom)
               .arg(Round(doc.defaultTextOption().tabStopDistance()));
    const std::pair<THeaderFooter, const char*> kinds[] = {
        {THeaderFooter::Header, "header"}, {THeaderFooter::Footer, "footer"},
        {THeaderFooter::FirstHeader, "first header"}, {THeaderFooter::FirstFooter, "first footer"},
        {THeaderFooter::LeftHeader, "left header"}, {THeaderFooter::LeftFooter, "left footer"}};
    // A missing part prints nothing, so a reader that made an empty header where there was none
    // would add a line and fail.
    for (const auto& [kind, name] : kinds)
        if (const QTextDocument* part = DocumentHeaderFooter(doc, kind))
            out += QString(name) + ": " + DumpFrame(part->rootFrame(), base);
    return out;
}

// Encodes in memory, giving real PNG bytes that can be both decoded and compared.
QByteArray Png(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A document with something of every kind the model holds.
void BuildRichDocument(QTextDocument& doc) {
    doc.setDefaultFont(QFont("Liberation Serif", 12));
    QTextCursor c(&doc);
    // Each run starts from an empty format, so nothing carries over from the run before.
    const auto run = [&](const QString& text, const std::function<void(QTextCharFormat&)>& set) {
        QTextCharFormat f;
        set(f);
        c.insertText(text, f);
    };
    const auto none = [](QTextCharFormat&) {};
    // The fresh formats drop whatever the previous paragraph had, including its list. That is why
    // later list items are added to their lists by hand.
    const auto paragraph = [&](const std::function<void(QTextBlockFormat&)>& set) {
        QTextBlockFormat b;
        set(b);
        c.insertBlock(b, QTextCharFormat());
    };
    QTextBlockFormat heading;
    heading.setHeadingLevel(1);
    // A new document already has one empty paragraph; formatting it instead of inserting one keeps
    // a blank line from coming before the title.
    c.setBlockFormat(heading);
    run("Title", [](auto& f) { f.setFontWeight(QFont::Bold); f.setFontPointSize(20); });
    // The first line's indent counts from the left margin, so this line starts at 48 - 12 = 36.
    paragraph([](auto& b) { b.setAlignment(Qt::AlignJustify); b.setLeftMargin(48); b.setTextIndent(-12);
                            b.setRightMargin(24); b.setTopMargin(10); b.setBottomMargin(5); });
    run("bold ", [](auto& f) { f.setFontWeight(QFont::Bold); });
    run("italic ", [](auto& f) { f.setFontItalic(true); });
    run("under ", [](auto& f) { f.setFontUnderline(true); });
    run("double ", [](auto& f) { f.setFontUnderline(true); f.setProperty(DoubleUnderlineProperty, true); });
    run("struck ", [](auto& f) { f.setFontStrikeOut(true); });
    run("mono ", [](auto& f) { f.setFontFamilies({"Liberation Mono"}); f.setFontPointSize(9); });
    run("red ", [](auto& f) { f.setForeground(QColor("#cc0000")); });
    run("marked ", [](auto& f) { f.setBackground(QColor("#ffff00")); });
    // Yellow is among DOCX's named highlight colours, but this tint is not, so it has to be stored
    // as shading.
    run("tinted ", [](auto& f) { f.setBackground(QColor("#ccffcc")); });
    run("E=mc", none);
    run("2", [](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    run(" H", none);
    run("2", [](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    run("O small", [](auto& f) { f.setFontCapitalization(QFont::SmallCaps); });
    paragraph([](auto& b) { b.setAlignment(Qt::AlignHCenter); b.setLineHeight(150, QTextBlockFormat::ProportionalHeight); });
    // ODT collapses plain spaces in a row, so the second one needs its own element. The line
    // separator must come back as a break within the paragraph, not as a second paragraph.
    run("Centred, one and a half, a\ttab and  two spaces" + QString(QChar::LineSeparator) +
            "and a line break.",
        none);
    paragraph([](auto& b) { b.setAlignment(Qt::AlignRight); b.setLineHeight(20, QTextBlockFormat::FixedHeight);
                            b.setBackground(QColor("#ffcc00")); });
    run("Right, exactly 20 px, shaded.", none);
    paragraph([](auto& b) {
        b.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(240, QTextOption::RightTab)});
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    });
    run("New page\twith\ttabs", none);
    paragraph([](auto&) {});
    run("Read ", none);
    // The ampersand in the address has to be escaped in XML and come back as it was.
    run("the site", [](auto& f) { f.setAnchor(true); f.setAnchorHref("https://example.com/a?b=1&c=2"); });
    run(" and the note", none);
    run("1", [](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                           f.setProperty(FootnoteProperty, QString("The note's text.")); });
    run(".", none);
    paragraph([](auto&) {});
    const QByteArray png = Png({8, 6}, Qt::red);
    // Shown at 64x48 though it is 8x6 pixels, so a reader that took the pixel size for the shown
    // size would be caught.
    QTextImageFormat picture = MakeDocumentImageFormat(doc, QImage::fromData(png), QSizeF(64, 48));
    picture.setProperty(PictureDataProperty, png);
    picture.setProperty(PictureBlipProperty, QString("pngblip"));
    c.insertText("Picture: ");
    c.insertImage(picture);

    // Lists: bullets with a nested level, numbers with nested letters, numbering going on after.
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    QTextListFormat circles;
    circles.setStyle(QTextListFormat::ListCircle);
    circles.setIndent(2);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setNumberSuffix(".");
    numbers.setIndent(1);
    QTextListFormat letters;
    letters.setStyle(QTextListFormat::ListLowerAlpha);
    letters.setNumberPrefix("(");
    letters.setNumberSuffix(")");
    letters.setIndent(2);
    paragraph([](auto&) {});
    // createList makes the current paragraph the first item, so the paragraph has to exist before
    // the call.
    QTextList* bulletList = c.createList(bullets);
    c.insertText("Fruit");
    paragraph([](auto&) {});
    c.createList(circles);
    c.insertText("Apple");
    paragraph([](auto&) {});
    // Rejoins the outer list after the nested item; a new list here would have the same bullet but
    // be a separate list.
    bulletList->add(c.block());
    c.insertText("Bread");
    paragraph([](auto&) {});
    QTextList* numberList = c.createList(numbers);
    c.insertText("One");
    paragraph([](auto&) {});
    numberList->add(c.block());
    c.insertText("Two");
    paragraph([](auto&) {});
    QTextList* letterList = c.createList(letters);
    c.insertText("Two a");
    paragraph([](auto&) {});
    letterList->add(c.block());
    c.insertText("Two b");
    paragraph([](auto&) {});
    // Joining the same list carries the count past the lettered items: the labels run "1.", "2.",
    // "(a)", "(b)", "3.".
    numberList->add(c.block());
    c.insertText("Three");
    paragraph([](auto&) {});
    c.insertText("After the lists.");

    // A table: widths, a header row, merged cells across and down, shading, a nested table.
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(5);
    tf.setHeaderRowCount(1);
    // Three different widths, so columns in the wrong order would show.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                  QTextLength(QTextLength::FixedLength, 150),
                                  QTextLength(QTextLength::FixedLength, 120)});
    QTextTable* table = c.insertTable(3, 3, tf);
    // The slots that merging will swallow, (0,1) and (2,2), are left empty, so no text has to move
    // into the merged cells.
    const char* texts[3][3] = {{"Across", "", "Head"}, {"A", "B", "Down"}, {"Shaded", "", ""}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            QTextCursor cell = table->cellAt(r, col).firstCursorPosition();
            cell.insertText(texts[r][col]);
        }
    QTextTableCellFormat shaded;
    shaded.setBackground(QColor("#ccccff"));
    table->cellAt(2, 0).setFormat(shaded);
    QTextCursor inner = table->cellAt(2, 1).firstCursorPosition();
    QTextTableFormat nestedFormat = tf;
    nestedFormat.setHeaderRowCount(0);
    nestedFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 60),
                                            QTextLength(QTextLength::FixedLength, 60)});
    QTextTable* nested = inner.insertTable(1, 2, nestedFormat);
    nested->cellAt(0, 0).firstCursorPosition().insertText("in");
    nested->cellAt(0, 1).firstCursorPosition().insertText("side");
    // These two merges take two slots out of nine, so the dump lists seven cells for this table.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    // The end of the document is the paragraph behind the table, so the next text lands outside
    // the cells.
    c.movePosition(QTextCursor::End);
    c.insertText("After the table.");

    // All six values differ, so any two that were swapped would show in the dump.
    SetDocumentPageSetup(doc, {11906, 16838, 1417, 850, 1134, 1701});
    QTextOption option = doc.defaultTextOption();
    // Converts 1.25 cm to pixels at 96 to the inch, about 47.24.
    option.setTabStopDistance(1.25 / 2.54 * 96);
    doc.setDefaultTextOption(option);
    // Three of the six kinds are filled; the others must still be absent after reading.
    MakeDocumentHeaderFooter(doc, THeaderFooter::Header).setPlainText("Running head");
    MakeDocumentHeaderFooter(doc, THeaderFooter::FirstHeader).setPlainText("First page head");
    MakeDocumentHeaderFooter(doc, THeaderFooter::LeftFooter).setPlainText("Left foot");
}

TEST(DocxOdtCodec, WrittenDocumentReadsBackAsItWas) {
    EnsureQtApplication();
    QTextDocument original;
    BuildRichDocument(original);
    const QFont base = original.defaultFont();
    const QString expected = Dump(original, base);
    for (const TCodec& codec : Codecs) {
        const QByteArray written = codec.Write(original);
        QTextDocument read;
        read.setDefaultFont(base);
        // A throw ends the whole test here, so a failure in DOCX leaves ODT untried.
        ASSERT_NO_THROW(codec.Read(written, read)) << codec.Name;
        EXPECT_EQ(Dump(read, base).toStdString(), expected.toStdString()) << codec.Name;
        // Written again, it says the same.
        QTextDocument again;
        // The second writing starts from a document the reader built, which may hold the same
        // meaning in other properties than the original did.
        codec.Read(codec.Write(read), again);
        // Compared with the original rather than the first copy, so small losses cannot add up
        // unseen.
        EXPECT_EQ(Dump(again, base).toStdString(), expected.toStdString()) << codec.Name << " twice";
    }
}

TEST(DocxOdtCodec, EmptyAndPlainDocumentsRoundTrip) {
    EnsureQtApplication();
    // The edges of plain text: nothing at all, spaces at both ends, a control character, and a
    // character outside the basic plane, which is two QChars in Qt and four bytes in UTF-8.
    const char* texts[] = {"", "one line", "two\nparagraphs", "  leading and trailing  ",
                           "control \x01 character and \xF0\x9F\x90\xA6 bird"};
    for (const TCodec& codec : Codecs)
        for (const char* text : texts) {
            QTextDocument doc;
            doc.setPlainText(QString::fromUtf8(text));
            QTextDocument read;
            codec.Read(codec.Write(doc), read);
            QString want = QString::fromUtf8(text);
            // XML 1.0 cannot hold U+0001 even when escaped, so it alone is expected to vanish,
            // leaving the two spaces that stood around it.
            want.remove(QChar(1));
            EXPECT_EQ(read.toPlainText(), want) << codec.Name << ": " << text;
        }
}

TEST(DocxOdtCodec, RefusesWhatIsNoDocumentOfItsKindAndKeepsTheDocument) {
    EnsureQtApplication();
    QTextDocument plain;
    plain.setPlainText("x");
    const QByteArray docx = WriteDocx(plain), odt = WriteOdt(plain);
    // A sound archive without a document inside, so refusal has to come from looking at the
    // entries and not just from failing to unzip.
    TZipWriter other;
    other.Add("readme.txt", "hello");
    const QByteArray notDocument = other.Finish();
    struct Case {
        const char* What;
        QByteArray Data;
        void (*Read)(const QByteArray&, QTextDocument&);
    };
    // Each format also gets the other's real output, and half of its own: a ZIP file's directory
    // is at its end, so the cut loses it.
    const Case cases[] = {{"text as DOCX", "hello", ReadDocx},
                          {"text as ODT", "hello", ReadOdt},
                          {"another zip as DOCX", notDocument, ReadDocx},
                          {"another zip as ODT", notDocument, ReadOdt},
                          {"ODT as DOCX", odt, ReadDocx},
                          {"DOCX as ODT", docx, ReadOdt},
                          {"half a DOCX", docx.left(docx.size() / 2), ReadDocx},
                          {"half an ODT", odt.left(odt.size() / 2), ReadOdt}};
    for (const Case& c : cases) {
        QTextDocument doc;
        // The text must survive the refusal, so a reader may not clear or fill the document before
        // it knows the file is good.
        doc.setPlainText("kept");
        EXPECT_THROW(c.Read(c.Data, doc), EReadError) << c.What;
        EXPECT_EQ(doc.toPlainText(), "kept") << c.What;
    }
    EXPECT_TRUE(ZipHasEntry(docx, "word/document.xml"));
    EXPECT_TRUE(ZipHasEntry(odt, "content.xml"));
    // A ZIP entry's local header has 30 fixed bytes with the name right after them, so bytes 30 to
    // 37 spell the first entry's name.
    EXPECT_EQ(odt.mid(30, 8), "mimetype"); // first and stored, so the file type shows at once
}

} // namespace
