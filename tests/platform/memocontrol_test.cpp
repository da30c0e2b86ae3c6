/*
 * Checks the memo model on its own, then through edit messages answered from the same kind of
 * model. Text goes in whole, and lines, offsets, selection and scrolling are read back. Offsets
 * count line-break characters too.
 */
#include "tests/support/memocontrol.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const TMemoModel& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.LineCount(); ++i)
        out.push_back(m.Line(i));
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(MemoModel, LinesSplitAtEveryBreakAndWrapAtTheWidth) {
    struct Case {
        const char* Text;
        // 0 leaves lines unwrapped. Otherwise a line breaks after a space, which may overhang:
        // "abcd efgh" at 4 gives "abcd ", five characters. A word longer than the width is cut.
        int Wrap;
        Strings Expected;
        std::vector<int> Starts;
    } cases[] = {
        {"", 0, {}, {}},
        {"abc", 0, {"abc"}, {0}},
        {"a\r\nb\nc\rd", 0, {"a", "b", "c", "d"}, {0, 3, 5, 7}},
        {"a\r\n", 0, {"a", ""}, {0, 3}},
        {"\r\n\r\n", 0, {"", "", ""}, {0, 2, 4}},
        {"one two three", 8, {"one two ", "three"}, {0, 8}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}, {0, 4, 8}},
        {"abcd efgh", 4, {"abcd ", "efgh"}, {0, 5}},
        {"xy\r\nlong words", 5, {"xy", "long ", "words"}, {0, 4, 9}},
    };
    for (const auto& c : cases) {
        TMemoModel m;
        m.SetWrapWidth(c.Wrap);
        m.SetText(c.Text);
        EXPECT_EQ(Lines(m), c.Expected) << c.Text;
        std::vector<int> starts;
        for (int i = 0; i < m.LineCount(); ++i) {
            starts.push_back(m.LineIndex(i));
            EXPECT_EQ(m.LineFromChar(m.LineIndex(i)), i) << c.Text;
        }
        EXPECT_EQ(starts, c.Starts) << c.Text;
        EXPECT_EQ(m.LineIndex(m.LineCount() + 1), -1);
    }
}

TEST(MemoModel, SelectionReplacementAndScrolling) {
    TMemoModel m;
    m.SetText("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11");
    m.ClientHeight = 64;
    m.LineHeight = 16; // four visible lines
    m.LineScroll(-3);
    EXPECT_EQ(m.FirstVisibleLine(), 0);
    // Scrolling stops with the last page full: 12 lines less 4 visible gives 8.
    m.LineScroll(100);
    EXPECT_EQ(m.FirstVisibleLine(), 8);
    EXPECT_EQ(m.PosFromChar(m.LineIndex(9) + 0), (TPoint{0, 16}));
    m.SetSel(3, 4);
    EXPECT_EQ(m.SelText(), "1");
    m.ReplaceSel("one", true);
    EXPECT_EQ(m.Line(1), "one");
    EXPECT_EQ(m.SelStart(), 6);
    EXPECT_EQ(m.UndoableChanges, 1);
    m.SetSel(-1, 0);
    EXPECT_EQ(m.SelLength(), 0);
    // An end of -1 means the end of the text, whereas the start of -1 above selects nothing.
    m.SetSel(5, -1);
    EXPECT_EQ(m.SelLength(), static_cast<int>(m.Text().size()) - 5);
}

TEST(MemoMessageEditor, AnswersTheEditMessages) {
    TMemoMessageEditor e;
    // The message answers 1 for empty text, though the model itself then has no lines.
    EXPECT_EQ(e.Perform(EM_GETLINECOUNT, 0, 0), 1);
    e.Model.SetText("hello\r\nworld!");
    EXPECT_EQ(e.Perform(EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(e.Perform(EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(e.Perform(EM_LINELENGTH, 8, 0), 6);
    EXPECT_EQ(e.Perform(EM_LINEFROMCHAR, 8, 0), 1);
    EXPECT_EQ(e.Perform(WM_GETTEXTLENGTH, 0, 0), 13);
    char buffer[16];
    // EM_GETLINE reads the buffer's capacity from its first 16-bit word, so it must be stored
    // before the call. Here 3 cuts "world!" to "wor".
    const std::uint16_t size = 3;
    std::memcpy(buffer, &size, sizeof size);
    EXPECT_EQ(e.Perform(EM_GETLINE, 1, reinterpret_cast<std::intptr_t>(buffer)), 3);
    EXPECT_EQ(std::string(buffer, 3), "wor");
    e.Perform(EM_SETSEL, 7, 12);
    int start = 0, end = 0;
    e.Perform(EM_GETSEL, reinterpret_cast<std::uintptr_t>(&start),
              reinterpret_cast<std::intptr_t>(&end));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 12);
    e.Perform(EM_REPLACESEL, 1, reinterpret_cast<std::intptr_t>("earth"));
    EXPECT_EQ(e.Model.Text(), "hello\r\nearth!");
    TPoint p;
    e.Perform(EM_POSFROMCHAR, reinterpret_cast<std::uintptr_t>(&p), 9);
    EXPECT_EQ(p, (TPoint{16, 16}));
    // The messages answered above are not recorded in Received; this one is.
    e.Perform(WM_USER + 1, 2, 3);
    EXPECT_EQ(e.Received.size(), 1u);
}
