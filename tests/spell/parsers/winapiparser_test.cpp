/*
 * Drives the spell parser for memo-style editors against a test control that keeps its text in a
 * model and collects the messages it is sent in Received. For a walk, a test sets the model's
 * text, builds the parser on the editor, calls BeginCheck and pulls words until Finished is true.
 * Selecting, replacing and measuring act on the word last fetched, and their effect is read back
 * from the model.
 */
#include "tests/support/memocontrol.h"
#include "spell/parsers/editparsers.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;
using Msg = TMemoMessageEditor::TMessage;

Strings Words(TParser& p) {
    Strings out;
    std::string w;
    for (int guard = 0; guard < 100000; ++guard) {
        p.GetNextWord(w);
        // Finished is tested before the word is kept, since the call that reaches the end has no
        // word to hand over. The guard ends the loop even if Finished stays false.
        if (p.Finished) break;
        out.push_back(w);
    }
    return out;
}

} // namespace

TEST(WinAPIEditorParser, NotifiesTheEditorOfLinesLeftAndWordsFound) {
    TMemoMessageEditor e;
    e.Model.SetText("ab x@y.z\r\n\r\n> q\r\ncd");
    TWinAPIEditorSpellParser p(&e);
    p.SkipQuoted = true;
    p.BeginCheck();
    EXPECT_EQ(Words(p), (Strings{"ab", "x@y.z", "cd"}));
    const unsigned found = WM_USER + 0x1234, left = WM_USER + 0x1235;
    EXPECT_EQ(e.Received, (std::vector<Msg>{{found, 1, 0},
                                            // the address: no notification
                                            {left, 0, 0},
                                            {left, 0, 1},
                                            {left, 0, 2},
                                            {found, 1, 3},
                                            {left, 0, 3},
                                            {found, -1, -1}}));
    e.Received.clear();
    std::string w;
    // Asking again after the end sends the end message once more.
    p.GetNextWord(w);
    EXPECT_EQ(e.Received, (std::vector<Msg>{{found, -1, -1}}));
    // BeginCheck starts a finished parser again from where it stands.
    p.BeginCheck();
    EXPECT_FALSE(p.Finished);
}

TEST(WinAPIEditorParser, EmptyOrWindowlessEditorHasNoLines) {
    TMemoMessageEditor e;
    TWinAPIEditorSpellParser p(&e);
    p.BeginCheck();
    EXPECT_EQ(Words(p), Strings{});
    EXPECT_EQ(e.Received.back(), (Msg{WM_USER + 0x1234, -1, -1}));

    TMemoMessageEditor h;
    h.Model.SetText("text here");
    // The model does have text here, so only the missing window handle can account for the empty
    // result.
    h.Model.HandleAllocated = false;
    TWinAPIEditorSpellParser q(&h);
    q.BeginCheck();
    EXPECT_EQ(Words(q), Strings{});
}

TEST(WinAPIEditorParser, LongLinesAreReadUpToTheBufferSize) {
    // 4094 letters, a space and "b" make 4096 characters. The rest of the line is dropped, and
    // reading goes on with the next line.
    std::string line(4094, 'a');
    line += " bcdef next";
    TMemoMessageEditor e;
    e.Model.SetText(line + "\r\nlast");
    TWinAPIEditorSpellParser p(&e);
    p.BeginCheck();
    const Strings words = Words(p);
    EXPECT_EQ(words, (Strings{std::string(4094, 'a'), "b", "last"}));
}

TEST(WinAPIEditorParser, ReplacementsEnterTheEditorsUndo) {
    TMemoMessageEditor e;
    e.Model.SetText("one tow three");
    TWinAPIEditorSpellParser p(&e);
    p.BeginCheck();
    std::string w;
    p.GetNextWord(w);
    p.GetNextWord(w);
    p.SelectWord();
    std::string sel;
    p.GetSelectedText(sel);
    EXPECT_EQ(sel, "tow");
    p.ReplaceWord("two");
    EXPECT_EQ(e.Model.Text(), "one two three");
    EXPECT_EQ(e.Model.UndoableChanges, 1);
    // The search resumes behind the replacement, so "two" is not offered as a new word.
    p.GetNextWord(w);
    EXPECT_EQ(w, "three");
}

TEST(WinAPIEditorParser, SelectedTextAcrossLines) {
    TMemoMessageEditor e;
    e.Model.SetText("first line\r\nsecond\r\nthird one");
    TWinAPIEditorSpellParser p(&e);
    // "first line" and its break take 12 characters and "second" with its break 8, so offset 23
    // lies three letters into "third".
    e.Model.SetSel(6, 23);
    std::string s;
    p.GetSelectedText(s);
    EXPECT_EQ(s, "line\r\nsecond\r\nthi");
    e.Model.SetSel(12, 18);
    p.GetSelectedText(s);
    EXPECT_EQ(s, "second");
}

TEST(WinAPIEditorParser, CaretSelectionRectanglesAndScrolling) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "w" + std::to_string(i) + " x\r\n";
    TMemoMessageEditor e;
    e.Model.SetText(text);
    e.Model.FontHeight = 14;
    e.Model.ExternalLeading = 2;
    e.Model.ClientHeight = 160;
    TWinAPIEditorSpellParser p(&e);
    // 14 of font height and 2 of leading give 16; 160 / 16 is ten lines, half of which is 5.
    EXPECT_EQ(p.LineHeight, 16);
    EXPECT_EQ(p.HalfPage, 5);
    EXPECT_EQ(p.RangeEnd, static_cast<int>(text.size()));

    const int line12 = e.Model.LineIndex(12);
    e.Model.SetSel(line12 + 2, line12 + 8); // inside "w12" .. inside "w13" on the next line
    p.StartAtCaret();
    p.LimitToSelection();
    p.BeginCheck();
    std::string w;
    p.GetNextWord(w);
    EXPECT_EQ(w, "w12");
    EXPECT_EQ(p.Line, 12);
    EXPECT_EQ(p.Column, 1);
    p.SelectWord();
    p.ScrollToWord();
    EXPECT_EQ(e.Model.FirstVisibleLine(), 7);
    TRect r;
    p.GetWordRect(r);
    EXPECT_EQ(r, (TRect{100, 200 + 5 * 16, 100 + 3 * 8, 200 + 5 * 16 + 16}));
    EXPECT_EQ(Words(p), (Strings{"x", "w13"}));
}
