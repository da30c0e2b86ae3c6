// The control as the spell checker's memo: displayed lines, positions, Windows-1252 text.

#include "platform/editcontrols.h"
#include "rxrichedit_helpers.h"

#include <string>

// Drives the rich edit through the memo interface that AsMemo returns and checks what comes back
// against the Qt side. Text typed into the control is read again as displayed lines, as character
// positions and as single-byte strings. The cases share only the fixture's Edit. Those that depend
// on layout show the control first and run pending events after a resize, a wrap change or a caret
// move, before they ask for lines.
TEST_F(RxRichEditTest, MemoLinesAreTheDisplayedLinesOfWrappedParagraphs) {
    Edit->show();
    QString para;
    for (int i = 0; i < 40; ++i)
        para += QStringLiteral("word%1 ").arg(i);
    // "short" and its line break take positions 0 to 5, so the wrapped paragraph starts at 6, the
    // offset used below.
    Type("short\n" + para.trimmed() + "\nlast");
    TCustomMemo& memo = Edit->AsMemo();

    const int lines = memo.LineCount();
    ASSERT_GT(lines, 4) << "the long paragraph wraps";
    EXPECT_EQ(memo.Line(0), "short");
    EXPECT_EQ(memo.Line(lines - 1), "last");
    EXPECT_EQ(memo.LineIndex(0), 0);
    EXPECT_EQ(memo.LineIndex(1), 6);
    EXPECT_EQ(memo.LineIndex(lines), -1);
    EXPECT_EQ(memo.Line(lines), "");

    // The wrapped lines put together give the paragraph; positions agree with the lines.
    std::string joined;
    for (int l = 1; l < lines - 1; ++l) {
        const std::string text = memo.Line(l);
        EXPECT_EQ(memo.LineIndex(l), 6 + int(joined.size())) << l;
        EXPECT_EQ(memo.LineFromChar(memo.LineIndex(l)), l);
        EXPECT_EQ(memo.LineFromChar(memo.LineIndex(l) + int(text.size()) - 1), l);
        joined += text;
    }
    EXPECT_EQ(joined, para.trimmed().toStdString());

    // Narrower means more lines; no wrapping means one line per paragraph.
    Edit->resize(200, 300);
    QApplication::processEvents();
    EXPECT_GT(memo.LineCount(), lines);
    Edit->SetWordWrap(false);
    QApplication::processEvents();
    EXPECT_EQ(memo.LineCount(), 3);
}

TEST_F(RxRichEditTest, MemoTextSelectionAndReplacementInWindows1252) {
    Type("caf\u00e9 \u20ac5 \u4e2d ok");
    TCustomMemo& memo = Edit->AsMemo();
    // The euro sign becomes 0x80, and the Chinese character, which Windows-1252 lacks, becomes
    // 0x7f. The literal is split because "\x805" would be read as one escape.
    EXPECT_EQ(memo.Text(), "caf\xe9 \x80"
                           "5 \x7f ok");
    EXPECT_EQ(memo.GetTextLen(), 12);
    memo.SetSelStart(0);
    memo.SetSelLength(4);
    EXPECT_EQ(memo.SelText(), "caf\xe9");
    memo.ReplaceSel("na\xefve", true);
    EXPECT_EQ(Edit->Text(), "na\u00efve \u20ac5 \u4e2d ok");
    // The caret stands after the five inserted characters, not after the four replaced.
    EXPECT_EQ(memo.SelStart(), 5);
    Edit->Undo();
    EXPECT_EQ(Edit->Text(), "caf\u00e9 \u20ac5 \u4e2d ok");
}

TEST_F(RxRichEditTest, MemoScrollsByLinesAndReportsTheFirstVisible) {
    Edit->show();
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    Type(text);
    TCustomMemo& memo = Edit->AsMemo();
    memo.SetSelStart(0);
    QApplication::processEvents();
    EXPECT_EQ(memo.FirstVisibleLine(), 0);
    memo.LineScroll(50);
    EXPECT_EQ(memo.FirstVisibleLine(), 50);
    memo.LineScroll(-20);
    EXPECT_EQ(memo.FirstVisibleLine(), 30);
    const TPoint p = memo.PosFromChar(memo.LineIndex(31));
    EXPECT_GT(p.Y, 0);
    EXPECT_LT(p.Y, memo.ClientHeight());
    EXPECT_EQ(memo.PosFromChar(memo.LineIndex(30)).Y < p.Y, true);
}
