// DOCX and ODT as other programs write them, in ways Wren's own writers never do: styles that
// inherit, numbering from a style, hyperlinks as fields, breaks inside runs, merged cells down a
// column, symbols, text boxes and alternate content; and hostile files (zip bombs, parts nested
// or repeated without end, styles that inherit in a loop), which are refused quickly.
#include "app/formats/boundedxml.h"
#include "app/formats/docx/docxreader.h"
#include "app/formats/documentread.h"
#include "app/formats/odt/odtreader.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"
#include "platform/errors.h"
#include "tests/app/rtf_testutil.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const char* const W =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
    R"(xmlns:v="urn:schemas-microsoft-com:vml")";

QByteArray Docx(const QString& body, const QString& styles = {}, const QString& numbering = {}) {
    TZipWriter zip;
    zip.Add("word/document.xml",
            QString("<w:document %1><w:body>%2</w:body></w:document>").arg(W, body).toUtf8());
    if (!styles.isEmpty())
        zip.Add("word/styles.xml", QString("<w:styles %1>%2</w:styles>").arg(W, styles).toUtf8());
    if (!numbering.isEmpty())
        zip.Add("word/numbering.xml",
                QString("<w:numbering %1>%2</w:numbering>").arg(W, numbering).toUtf8());
    return zip.Finish();
}

const char* const O =
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
    R"(xmlns:xlink="http://www.w3.org/1999/xlink")";

QByteArray Odt(const QString& text, const QString& automatic = {}, const QString& common = {}) {
    TZipWriter zip;
    zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
    zip.Add("content.xml", QString("<office:document-content %1><office:automatic-styles>%2"
                                   "</office:automatic-styles><office:body><office:text>%3"
                                   "</office:text></office:body></office:document-content>")
                               .arg(O, automatic, text)
                               .toUtf8());
    zip.Add("styles.xml", QString("<office:document-styles %1><office:styles>%2</office:styles>"
                                  "</office:document-styles>")
                              .arg(O, common)
                              .toUtf8());
    return zip.Finish();
}

QTextBlock Block(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == text) return b;
    return {};
}

QTextCharFormat FormatOf(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    if (found.isNull()) return {};
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(found.selectionEnd());
    return c.charFormat();
}

TEST(DocxHandmade, StylesInheritAndNumberingComesFromThem) {
    EnsureQtApplication();
    const QString styles = R"(
      <w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Sans"/><w:sz w:val="22"/>
      </w:rPr></w:rPrDefault></w:docDefaults>
      <w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
      <w:style w:type="paragraph" w:styleId="Titre1"><w:name w:val="heading 1"/>
        <w:basedOn w:val="Normal"/><w:pPr><w:jc w:val="center"/></w:pPr>
        <w:rPr><w:b/><w:sz w:val="32"/></w:rPr></w:style>
      <w:style w:type="paragraph" w:styleId="Sub"><w:name w:val="Sub"/><w:basedOn w:val="Titre1"/>
        <w:rPr><w:b w:val="0"/><w:i/></w:rPr></w:style>
      <w:style w:type="paragraph" w:styleId="Steps"><w:name w:val="Steps"/>
        <w:pPr><w:numPr><w:numId w:val="3"/></w:numPr></w:pPr></w:style>
      <w:style w:type="character" w:styleId="Strong"><w:name w:val="Strong"/>
        <w:rPr><w:color w:val="00AA00"/></w:rPr></w:style>
      <w:style w:type="paragraph" w:styleId="LoopA"><w:basedOn w:val="LoopB"/></w:style>
      <w:style w:type="paragraph" w:styleId="LoopB"><w:basedOn w:val="LoopA"/></w:style>)";
    const QString numbering = R"(
      <w:abstractNum w:abstractNumId="7"><w:lvl w:ilvl="0"><w:numFmt w:val="upperRoman"/>
        <w:lvlText w:val="(%1)"/></w:lvl></w:abstractNum>
      <w:num w:numId="3"><w:abstractNumId w:val="7"/></w:num>)";
    const QString body = R"(
      <w:p><w:pPr><w:pStyle w:val="Titre1"/></w:pPr><w:r><w:t>Heading</w:t></w:r></w:p>
      <w:p><w:pPr><w:pStyle w:val="Sub"/></w:pPr><w:r><w:t>Sub</w:t></w:r></w:p>
      <w:p><w:r><w:rPr><w:rStyle w:val="Strong"/><w:sz w:val="40"/></w:rPr><w:t>Body</w:t></w:r></w:p>
      <w:p><w:pPr><w:pStyle w:val="Steps"/></w:pPr><w:r><w:t>First</w:t></w:r></w:p>
      <w:p><w:pPr><w:pStyle w:val="Steps"/></w:pPr><w:r><w:t>Second</w:t></w:r></w:p>
      <w:p><w:pPr><w:pStyle w:val="LoopA"/></w:pPr><w:r><w:t>Loop</w:t></w:r></w:p>)";
    QTextDocument doc;
    ReadDocx(Docx(body, styles, numbering), doc);
    const QTextBlock heading = Block(doc, "Heading");
    EXPECT_EQ(heading.blockFormat().headingLevel(), 1);
    EXPECT_EQ(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_GE(FormatOf(doc, "Heading").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(doc, "Heading").fontPointSize(), 16);
    const QTextCharFormat sub = FormatOf(doc, "Sub");
    EXPECT_LT(sub.fontWeight(), QFont::DemiBold); // switched off below its base
    EXPECT_TRUE(sub.fontItalic());
    EXPECT_EQ(sub.fontPointSize(), 16);
    EXPECT_EQ(Block(doc, "Sub").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat body2 = FormatOf(doc, "Body");
    EXPECT_EQ(body2.foreground().color(), QColor("#00aa00"));
    EXPECT_EQ(body2.fontPointSize(), 20);
    EXPECT_EQ(body2.fontFamilies().toStringList().value(0), "Liberation Sans");
    const QTextBlock second = Block(doc, "Second");
    ASSERT_TRUE(second.textList());
    EXPECT_EQ(second.textList()->itemText(second), "(II)");
    EXPECT_TRUE(Block(doc, "Loop").isValid());
}

TEST(DocxHandmade, RunsFieldsAndAlternatesReadAsMeant) {
    EnsureQtApplication();
    const QString body = R"(
      <w:p><w:r><w:t xml:space="preserve">a </w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t>
        <w:sym w:char="F0E0"/><w:noBreakHyphen/></w:r></w:p>
      <w:p><w:r><w:t>before</w:t><w:br w:type="page"/><w:t>after</w:t></w:r></w:p>
      <w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r>
        <w:r><w:instrText xml:space="preserve"> HYPERLINK "https://example.org/x" </w:instrText></w:r>
        <w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>field link</w:t></w:r>
        <w:r><w:fldChar w:fldCharType="end"/></w:r><w:r><w:t> plain</w:t></w:r></w:p>
      <w:p><w:ins><w:r><w:t>inserted</w:t></w:r></w:ins><w:del><w:r><w:delText>deleted</w:delText></w:r></w:del></w:p>
      <w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:t>choice</w:t></mc:Choice>
        <mc:Fallback><w:pict><v:textbox><w:txbxContent><w:p><w:r><w:t>boxed</w:t></w:r></w:p>
        </w:txbxContent></v:textbox></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>)";
    QTextDocument doc;
    ReadDocx(Docx(body), doc);
    EXPECT_EQ(doc.begin().text(), QString("a \tb") + QChar::LineSeparator + "c" + QChar(0xE0) + QChar(0x2011));
    const QTextBlock after = Block(doc, "after");
    ASSERT_TRUE(after.isValid());
    EXPECT_TRUE(after.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(Block(doc, "before").isValid());
    EXPECT_EQ(FormatOf(doc, "field link").anchorHref(), "https://example.org/x");
    EXPECT_FALSE(FormatOf(doc, " plain").isAnchor());
    EXPECT_TRUE(Block(doc, "field link plain").isValid()); // the instruction is no text
    EXPECT_TRUE(Block(doc, "inserted").isValid());
    EXPECT_FALSE(doc.toPlainText().contains("deleted"));
    EXPECT_FALSE(doc.toPlainText().contains("choice"));
    EXPECT_FALSE(doc.toPlainText().contains("boxed"));
}

TEST(DocxHandmade, MergedCellsDownAColumnAndAcross) {
    EnsureQtApplication();
    const QString body = R"(
      <w:tbl><w:tblGrid><w:gridCol w:w="1500"/><w:gridCol w:w="1500"/><w:gridCol w:w="3000"/></w:tblGrid>
      <w:tr><w:tc><w:tcPr><w:vMerge w:val="restart"/></w:tcPr><w:p><w:r><w:t>tall</w:t></w:r></w:p></w:tc>
        <w:tc><w:tcPr><w:gridSpan w:val="2"/><w:tcBorders><w:top w:val="single" w:sz="12" w:color="FF0000"/>
        </w:tcBorders></w:tcPr><w:p><w:r><w:t>wide</w:t></w:r></w:p></w:tc></w:tr>
      <w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>
        <w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)";
    QTextDocument doc;
    ReadDocx(Docx(body), doc);
    QTextTable* table = QTextCursor(Block(doc, "tall")).currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
    const QTextTableCellFormat wide = table->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_EQ(wide.topBorder(), 2);
    EXPECT_EQ(wide.topBorderBrush().color(), QColor(Qt::red));
    EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), "c");
    EXPECT_EQ(table->format().columnWidthConstraints().value(2).rawValue(), 200);
}

TEST(OdtHandmade, StylesListsAndSpacesReadAsMeant) {
    EnsureQtApplication();
    const QString common = R"(
      <style:style style:name="Base" style:family="paragraph">
        <style:text-properties fo:font-size="10pt" fo:color="#112233"/></style:style>
      <style:style style:name="Heading_20_2" style:family="paragraph" style:parent-style-name="Base"
        style:default-outline-level="2"><style:text-properties fo:font-weight="bold"/></style:style>
      <text:list-style style:name="Roman"><text:list-level-style-number text:level="1"
        style:num-format="I" style:num-prefix="[" style:num-suffix="]"/></text:list-style>)";
    const QString automatic = R"(
      <style:style style:name="P1" style:family="paragraph" style:parent-style-name="Base">
        <style:paragraph-properties fo:margin-left="1in" fo:text-align="end"/></style:style>)";
    const QString text = R"(
      <text:h text:style-name="Heading_20_2">Head</text:h>
      <text:p text:style-name="P1">  a   b <text:s text:c="2"/>c</text:p>
      <text:list text:style-name="Roman"><text:list-item><text:p>one</text:p></text:list-item></text:list>
      <text:p>between</text:p>
      <text:list text:style-name="Roman" text:continue-numbering="true">
        <text:list-item><text:p>two</text:p></text:list-item></text:list>
      <text:list text:style-name="Roman"><text:list-item><text:p>again</text:p></text:list-item></text:list>)";
    QTextDocument doc;
    ReadOdt(Odt(text, automatic, common), doc);
    EXPECT_EQ(Block(doc, "Head").blockFormat().headingLevel(), 2);
    EXPECT_GE(FormatOf(doc, "Head").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(doc, "Head").fontPointSize(), 10);
    const QTextBlock spaced = Block(doc, "a b   c");
    ASSERT_TRUE(spaced.isValid()) << doc.toPlainText().toStdString();
    EXPECT_EQ(spaced.blockFormat().leftMargin(), 96);
    EXPECT_EQ(spaced.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(FormatOf(doc, "b").foreground().color(), QColor("#112233"));
    for (const auto& [item, label] : {std::pair{"one", "[I]"}, {"two", "[II]"}, {"again", "[I]"}}) {
        const QTextBlock b = Block(doc, item);
        ASSERT_TRUE(b.textList()) << item;
        EXPECT_EQ(b.textList()->itemText(b), label) << item;
    }
}

// ---- hostile files ----------------------------------------------------------------------------

// A container whose one part declares `declared` inflated bytes (the truth is a few bytes).
QByteArray WithDeclaredSize(QByteArray zip, quint32 declared) {
    for (const auto& [signature, offset] : {std::pair{"PK\x03\x04", 22}, {"PK\x01\x02", 24}})
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4))
            qToLittleEndian<quint32>(declared, zip.data() + at + offset);
    return zip;
}

TEST(OfficeHostile, RefusedQuicklyAndTheDocumentIsNotHalfShown) {
    EnsureQtApplication();
    const QString deepDocx = QString("<w:tbl><w:tr><w:tc>").repeated(5000);
    const QString deepOdt = QString("<text:span>").repeated(5000);
    TZipWriter bomb; // one part that claims to inflate past the document bound
    bomb.Add("word/document.xml", QByteArray(4096, ' '));
    TZipWriter odtBomb;
    odtBomb.Add("content.xml", QByteArray(4096, ' '));
    struct Case {
        const char* What;
        QByteArray Data;
        void (*Read)(const QByteArray&, QTextDocument&);
    };
    const Case cases[] = {
        {"DOCX nested 5000 tables deep", Docx(deepDocx), ReadDocx},
        {"ODT nested 5000 spans deep", Odt("<text:p>" + deepOdt + "</text:p>"), ReadOdt},
        {"DOCX zip bomb", WithDeclaredSize(bomb.Finish(), quint32(MaxDocumentFileSize + 1)), ReadDocx},
        {"ODT zip bomb", WithDeclaredSize(odtBomb.Finish(), quint32(MaxDocumentFileSize + 1)), ReadOdt},
        {"DOCX malformed XML", Docx("<w:p><w:r><w:t>x</w:r></w:p>"), ReadDocx},
        {"DOCX with one element repeated past the bound",
         Docx("<w:p>" + QString("<w:x/>").repeated(MaxXmlElements) + "</w:p>"), ReadDocx},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        doc.setPlainText("kept");
        EXPECT_THROW(c.Read(c.Data, doc), EReadError) << c.What;
        EXPECT_NE(doc.toPlainText(), "x") << c.What;
    }
}

TEST(OfficeHostile, RepeatedAndLoopingReferencesStayBounded) {
    EnsureQtApplication();
    // A style chain ten thousand long ends; a thousand sections each naming a header that is not
    // there make no header.
    QString styles;
    for (int i = 1; i < 10000; ++i)
        styles += QString(R"(<w:style w:type="paragraph" w:styleId="s%1"><w:basedOn w:val="s%2"/></w:style>)")
                      .arg(i)
                      .arg(i - 1);
    QString body = R"(<w:p><w:pPr><w:pStyle w:val="s9999"/></w:pPr><w:r><w:t>deep style</w:t></w:r></w:p>)";
    body += QString(R"(<w:p><w:pPr><w:sectPr><w:headerReference w:type="default" r:id="h"/></w:sectPr></w:pPr></w:p>)")
                .repeated(1000);
    QTextDocument doc;
    ReadDocx(Docx(body, styles), doc);
    EXPECT_TRUE(Block(doc, "deep style").isValid());
    EXPECT_EQ(doc.findChildren<QTextDocument*>().size(), 0); // "h" names no part
}

} // namespace
