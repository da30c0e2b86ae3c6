// Tables, footnotes and lists: read into Qt's model, written back, and read again the same.

#include "app/richtext/documentformat.h"
#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "tests/app/rtf_testutil.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// Returns the innermost table around the first block that lies in one, or null when the document
// has none. The document owns the table, so the pointer dies when the document is cleared.
QTextTable* FirstTable(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextTable* table = QTextCursor(b).currentTable()) return table;
    return nullptr;
}

// Selects from the first to the last position of the cell. Qt's selectedText joins paragraphs with
// U+2029 instead of \n, so expected texts of several paragraphs must use
// QChar::ParagraphSeparator.
QString CellText(QTextTable* table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

TEST(RtfTables, ReadAsTablesAndWrittenBack) {
    EnsureQtApplication();
    const QByteArray rtf = "{\\rtf1 Before\\par\\trowd\\cellx1000\\cellx2000\\cellx3000"
                           "\\pard\\intbl{\\b Fruit}\\cell Colour\\cell Price\\cell\\row"
                           "\\trowd\\cellx1000\\cellx2000\\cellx3000"
                           "\\pard\\intbl Apple\\cell Red\\par dark\\cell 1.20\\cell\\row"
                           "\\pard After\\par}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    // The first pass checks what was read from the literal above, then writes it out and reads it
    // back into the same document. The second pass runs the same checks on that result, so reader
    // and writer must agree.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : "written and read again");
        // Looked up afresh in each pass, because doc.clear() below destroys the previous table.
        QTextTable* table = FirstTable(doc);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rows(), 2);
        EXPECT_EQ(table->columns(), 3);
        EXPECT_EQ(CellText(table, 0, 0), "Fruit");
        // A \par inside a cell starts a second paragraph there and doesn't end the cell. The space
        // after \par only ends the control word, so "dark" has no leading blank.
        EXPECT_EQ(CellText(table, 1, 1), QString("Red") + QChar::ParagraphSeparator + "dark");
        EXPECT_EQ(CellText(table, 1, 2), "1.20");
        EXPECT_EQ(doc.begin().text(), "Before");
        EXPECT_EQ(doc.lastBlock().text(), "After");
        // \pard drops \intbl, so the text after the last \row must land outside the table.
        EXPECT_FALSE(QTextCursor(doc.lastBlock()).currentTable());
        const QByteArray written = WriteRtf(doc);
        doc.clear();
        ReadRtf(written, doc);
    }
}

// Layout tables of letters and forms have no lines; a save must not give them a grid.
TEST(RtfTables, BorderlessTableAtTheStartStaysBorderlessAndFirst) {
    EnsureQtApplication();
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\trowd\\trgaph108\\trleft-108"
        "\\clbrdrt\\brdrnone\\clbrdrl\\brdrnone\\clbrdrb\\brdrnone\\clbrdrr\\brdrnone\\cellx4320"
        "\\cellx8640\\pard\\plain\\intbl Name\\cell Address\\cell\\row\\pard Below.\\par}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : "written and read again");
        QTextTable* table = FirstTable(doc);
        ASSERT_TRUE(table);
        // This is the border of the table as a whole; the borders of the single cells are checked
        // below.
        EXPECT_EQ(table->format().border(), 0);
        for (int c = 0; c < 2; ++c) {
            const QTextTableCellFormat cf = table->cellAt(0, c).format().toTableCellFormat();
            // The properties must be absent, not just zero. The first cell turns its four sides
            // off with \brdrnone and the second says nothing about borders, and both must come out
            // the same.
            EXPECT_FALSE(cf.hasProperty(QTextFormat::TableCellTopBorder) ||
                         cf.hasProperty(QTextFormat::TableCellLeftBorder) ||
                         cf.hasProperty(QTextFormat::TableCellBottomBorder) ||
                         cf.hasProperty(QTextFormat::TableCellRightBorder));
        }
        const QByteArray written = WriteRtf(doc);
        EXPECT_FALSE(written.contains("\\clbrdr")) << written.constData();
        // Nothing comes before the table: no empty paragraph above it.
        const qsizetype body = written.indexOf("\\pard\\plain ");
        // indexOf gives -1 when the text is missing, and the offset below would then point into
        // unrelated output.
        ASSERT_GE(body, 0);
        // 12 is the length of "\pard\plain " with its space, so the check starts right after it.
        // Trimming drops line breaks, which mean nothing in RTF.
        EXPECT_TRUE(written.mid(body + 12).trimmed().startsWith("\\trowd")) << written.constData();
        doc.clear();
        ReadRtf(written, doc);
    }
}

TEST(RtfTables, DamagedRowsStayBounded) {
    EnsureQtApplication();
    // One row definition with 500 cell edges, 10 twips apart, followed by 500 cells of content.
    QByteArray rtf = "{\\rtf1\\trowd";
    for (int i = 1; i <= 500; ++i)
        rtf += "\\cellx" + QByteArray::number(i * 10);
    rtf += "\\pard\\intbl";
    for (int i = 0; i < 500; ++i)
        rtf += "x\\cell ";
    rtf += "\\row\\intbl stray text\\cell}"; // a row without a \row, and no \trowd
    QTextDocument doc;
    ReadRtf(rtf, doc);
    QTextTable* table = FirstTable(doc);
    ASSERT_TRUE(table);
    // However many cells a row claims, the table may not grow past 64 columns.
    EXPECT_LE(table->columns(), 64);
    // Text of the unfinished row must survive even though no \row closes it.
    EXPECT_TRUE(doc.toPlainText().contains("stray text"));
}

TEST(RtfFootnotes, MarkKeepsItsNoteAndIsWrittenAsAFootnote) {
    EnsureQtApplication();
    QTextDocument doc;
    ReadRtf("{\\rtf1 Wrens{\\super\\chftn}{\\*\\footnote\\pard\\plain{\\super\\chftn} Small "
            "birds.} sing.\\par}",
            doc);
    // \chftn in the body becomes the number 1, and the note's text stays out of the body.
    EXPECT_EQ(doc.toPlainText(), "Wrens1 sing.");
    QTextCursor c(&doc);
    // A cursor reports the format of the character before it. "Wrens" fills positions 0 to 4 and
    // the mark is at 5, so position 6 reads the format of the mark.
    c.setPosition(6);
    // The note's text hangs on the mark as a property. The note's own \chftn and the blank after
    // it aren't part of that text.
    EXPECT_EQ(c.charFormat().stringProperty(FootnoteProperty), "Small birds.");
    EXPECT_EQ(c.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    const QByteArray written = WriteRtf(doc);
    // The mark must go out as a real footnote group, not merely as a superscript 1, which would
    // look the same in the body text.
    EXPECT_TRUE(written.contains("{\\*\\footnote")) << written.constData();
    QTextDocument back;
    ReadRtf(written, back);
    EXPECT_EQ(back.toPlainText(), "Wrens1 sing.");
    QTextCursor b(&back);
    b.setPosition(6);
    EXPECT_EQ(b.charFormat().stringProperty(FootnoteProperty), "Small birds.");
}

// In a \leveltext the first byte is the length, and \'00 or \'01 stands for the number at that
// level. So \'02\'00. shows "1." for the first item, and \'02\'01) with letter numbering shows
// "a)".
TEST(RtfLists, LabelsOtherProgramsReadAsWrenShowsThem) {
    EnsureQtApplication();
    // Level 1 numbered "1.", level 2 "a)" with hollow bullets in a second list, and a paragraph
    // that names a list the file never defines.
    const QByteArray rtf =
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
        "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}}\\listid1}"
        "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9702 ?;}}\\listid2}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"
        "\\pard\\ls1\\ilvl0 One\\par\\pard\\ls1\\ilvl1 Sub a\\par\\pard\\ls1\\ilvl1 Sub b\\par"
        "\\pard\\ls1\\ilvl0 Two\\par\\pard\\ls1\\ilvl1 Again a\\par"
        "\\pard\\ls2\\ilvl1 Hollow\\par\\pard\\ls7 Undefined\\par}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    // Gives one label for each paragraph: "-" outside lists, "o" or "*" for the two bullet styles,
    // and otherwise the number as Qt would draw it. Comparing these catches a lost list, a changed
    // style and a wrong count alike.
    const auto labels = [](QTextDocument& d) {
        QStringList out;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
            const QTextList* list = b.textList();
            out << (!list                                                 ? QString("-")
                    : list->format().style() == QTextListFormat::ListCircle ? QString("o")
                    : list->format().style() == QTextListFormat::ListDisc   ? QString("*")
                                                                            : list->itemText(b));
        }
        return out;
    };
    // "Two" continues the outer count after the sub-items, while "Again a" starts its level over
    // at a). The last paragraph names list 7, which has no override entry, and so stays ordinary
    // text.
    const QStringList expected{"1.", "a)", "b)", "2.", "a)", "o", "-"};
    EXPECT_EQ(labels(doc), expected);
    const QByteArray written = WriteRtf(doc);
    // Old-style numbering beside \ls makes LibreOffice number separate lists as one.
    EXPECT_FALSE(written.contains("\\pn")) << written.constData();
    // The second reading must give the same labels, so numbering has to continue and restart in
    // the same places after a save.
    QTextDocument back;
    ReadRtf(written, back);
    EXPECT_EQ(labels(back), expected);
}

} // namespace
