// Selection attributes of the rich text control: the units and rules the toolbar relies on.

#include "rxrichedit_helpers.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TEST_F(RxRichEditTest, StyleSetIsWrittenWholeAndReadOverTheSelection) {
    Type("one two three");
    Edit->SetSelection(0, 3);
    Edit->SetStyle(fsBold | fsUnderline);
    EXPECT_EQ(Edit->Style(), fsBold | fsUnderline);

    // Bold only in part: not bold, so a Bold click makes the whole selection bold.
    Edit->SetSelection(0, 7);
    EXPECT_EQ(Edit->Style(), 0);
    Edit->SetStyle(fsBold | fsItalic | fsStrikeOut);
    EXPECT_EQ(Edit->Style(), fsBold | fsItalic | fsStrikeOut);
    Edit->SetSelection(0, 3);
    EXPECT_EQ(Edit->Style(), fsBold | fsItalic | fsStrikeOut) << "underline is now uniform";

    // An empty selection formats the insertion point only.
    Edit->SetSelStart(Edit->TextLength());
    Edit->SetStyle(fsItalic);
    Type("!");
    Edit->SetSelection(Edit->TextLength() - 1, 1);
    EXPECT_EQ(Edit->Style(), fsItalic);
    Edit->SetSelection(8, 5);
    EXPECT_EQ(Edit->Style(), 0);
}

TEST_F(RxRichEditTest, ColourIsAutomaticUntilSet) {
    Type("text");
    Edit->SelectAll();
    EXPECT_EQ(Edit->Color(), clWindowText);
    Edit->SetColor(0x0000FF); // red
    EXPECT_EQ(Edit->Color(), 0x0000FF);
    Edit->SetColor(0x804020);
    EXPECT_EQ(Edit->Color(), 0x804020);
    for (TColor automatic : {clWindowText, clDefault}) {
        Edit->SetColor(0x00FF00);
        Edit->SetColor(automatic);
        EXPECT_EQ(Edit->Color(), clWindowText);
        QTextCursor c(Edit->document());
        c.setPosition(2);
        EXPECT_FALSE(c.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    }
}

TEST_F(RxRichEditTest, FontNameIsCutTo31Characters) {
    Type("text");
    Edit->SelectAll();
    Edit->SetFontName("Liberation Serif");
    EXPECT_EQ(Edit->FontName(), "Liberation Serif");
    const QString longName = QString(40, 'x');
    Edit->SetFontName(longName);
    EXPECT_EQ(Edit->FontName(), QString(31, 'x'));
}

TEST_F(RxRichEditTest, SizeIsWholePointsAndReadingTruncates) {
    Type("text");
    Edit->SelectAll();
    Edit->SetSize(14);
    EXPECT_EQ(Edit->Size(), 14);
    // A file may hold half points: 12.5 and 12.96 read as 12.
    struct Case {
        double points;
        int reads;
    } cases[] = {{12.5, 12}, {12.96, 12}, {12.99, 13}, {7.0, 7}, {71.95, 71}};
    for (const Case& k : cases) {
        QTextCharFormat f;
        f.setFontPointSize(k.points);
        QTextCursor c(Edit->document());
        c.select(QTextCursor::Document);
        c.mergeCharFormat(f);
        EXPECT_EQ(Edit->Size(), k.reads) << k.points;
    }
}

TEST_F(RxRichEditTest, AlignmentCodesAndJustifiedReadsThree) {
    Type("first\nsecond");
    Edit->SetSelStart(0);
    EXPECT_EQ(Edit->Alignment(), paLeftJustify);
    for (int a : {paRightJustify, paCenter, paLeftJustify}) {
        Edit->SetAlignment(a);
        EXPECT_EQ(Edit->Alignment(), a);
    }
    QTextCursor c(Edit->document());
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignJustify);
    c.mergeBlockFormat(f);
    EXPECT_EQ(Edit->Alignment(), paJustify);
    // The second paragraph was never touched.
    Edit->SetSelStart(8);
    EXPECT_EQ(Edit->Alignment(), paLeftJustify);
}

TEST_F(RxRichEditTest, BulletsRaiseTheIndentToTenPointsAndOffSetsZero) {
    Type("a\nb\nc");
    Edit->SetSelection(0, 3); // a and b
    Edit->SetNumbering(nsBullet);
    EXPECT_EQ(Edit->Numbering(), nsBullet);
    EXPECT_DOUBLE_EQ(Edit->NumberingIndent(), 10.0);
    Edit->SetSelStart(2);
    EXPECT_EQ(Edit->Numbering(), nsBullet);
    Edit->SetSelStart(4);
    EXPECT_EQ(Edit->Numbering(), nsNone);

    // A larger indent stays.
    QTextCursor c(Edit->document());
    c.setPosition(4);
    QTextBlockFormat wide;
    wide.setLeftMargin(30 * 96.0 / 72.0);
    c.mergeBlockFormat(wide);
    Edit->SetNumbering(nsBullet);
    EXPECT_DOUBLE_EQ(Edit->NumberingIndent(), 30.0);

    Edit->SelectAll();
    Edit->SetNumbering(nsNone);
    for (int pos : {0, 2, 4}) {
        Edit->SetSelStart(pos);
        EXPECT_EQ(Edit->Numbering(), nsNone);
        EXPECT_DOUBLE_EQ(Edit->NumberingIndent(), 0.0);
    }
    EXPECT_EQ(Edit->Text(), "a\nb\nc");
}

TEST_F(RxRichEditTest, WindowColoursAndWordWrapLeaveTheDocumentAlone) {
    Type("text");
    Edit->SetModified(false);
    Edit->SetBackgroundColor(12639424);
    EXPECT_EQ(Edit->BackgroundColor(), 12639424);
    Edit->SetDefaultFontColor(0x800000);
    EXPECT_EQ(Edit->DefaultFontColor(), 0x800000);
    Edit->SetWordWrap(false);
    EXPECT_FALSE(Edit->WordWrap());
    Edit->SetWordWrap(true);
    EXPECT_TRUE(Edit->WordWrap());
    EXPECT_FALSE(Edit->Modified());
    EXPECT_EQ(Edit->Text(), "text");
}

// Wren's files keep no paragraph direction: a paragraph of Hebrew letters runs left to right in
// Wren as in the word processors that read the file, also once word wrap is switched.
TEST_F(RxRichEditTest, ParagraphsRunLeftToRightWhateverTheirLetters) {
    Type(QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D world"));
    Edit->SetWordWrap(false);
    EXPECT_EQ(Edit->document()->firstBlock().textDirection(), Qt::LeftToRight);
}
