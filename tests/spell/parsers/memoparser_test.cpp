/*
 * Checks how the parsers for on-screen controls walk, limit, replace and measure words, with
 * in-memory controls standing in for real windows. A test puts text, caret and metrics into a
 * control's model, builds a parser over it and pulls words with GetNextWord until Finished is set.
 * Parser and control work on the same text: a replacement shows up in the control, while Line,
 * Column, Position and RangeEnd tell where the parser stands. StartAtCaret and LimitToSelection
 * depend on the control's selection, so the tests set that first. The last test checks which
 * parser class the factory picks for a target.
 */
#include "tests/support/memocontrol.h"
#include "spell/parsers/editparsers.h"
#include "spell/parsers/parserfactory.h"
#include "spell/parsers/textparsers.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Line counts displayed lines from 0, but Column and Position count from 1: "world" in "Hello
// world" is {0, 7, 7}. The defaulted comparison lets a whole walk be checked with one EXPECT_EQ.
struct Found {
    std::string Word;
    int Line, Column, Position;
    bool operator==(const Found&) const = default;
};

// Starts where the parser stands, not at the top of the text, so a caller can read a few words by
// hand and then collect the rest.
std::vector<Found> Walk(TParser& p) {
    std::vector<Found> out;
    std::string w;
    // The bound turns a parser that no longer advances into a failed comparison instead of an
    // endless loop.
    for (int guard = 0; guard < 10000; ++guard) {
        p.GetNextWord(w);
        // The call that reaches the end brings no new word, so Finished has to be tested before
        // the word and its place are recorded.
        if (p.Finished) break;
        out.push_back({w, p.Line, p.Column, p.Position});
    }
    return out;
}

Strings Words(TParser& p) {
    Strings out;
    for (auto& f : Walk(p))
        out.push_back(f.Word);
    return out;
}

// Holds a memo and the parser over it. The parser is made at the first call of Parser(), after the
// text is in place, which also lets a test set caret, wrapping and metrics beforehand.
struct MemoFixture {
    explicit MemoFixture(const std::string& text, int wrap = 0) {
        // Width 0, the default, leaves the lines unbroken; a positive width wraps them after that
        // many characters.
        Memo.Model.SetWrapWidth(wrap);
        Memo.Model.SetText(text);
    }
    TCustomMemoParser& Parser() {
        if (!P) P = std::make_unique<TCustomMemoParser>(&Memo);
        return *P;
    }
    // Declared before P so that it is destroyed after it: the parser points to this memo.
    TMemoryMemo Memo;
    std::unique_ptr<TCustomMemoParser> P;
};

// A single-line edit over the memo model (one line, positions in character cells).
struct TestEdit : TCustomEdit {
    // Holds all of the edit's state; the overrides below only pass calls on, so tests set text and
    // metrics here directly.
    TMemoModel Model;
    std::string Text() const override { return Model.Text(); }
    int GetTextLen() const override { return static_cast<int>(Model.Text().size()); }
    int SelStart() const override { return Model.SelStart(); }
    void SetSelStart(int start) override { Model.SetSelStart(start); }
    int SelLength() const override { return Model.SelLength(); }
    void SetSelLength(int length) override { Model.SetSelLength(length); }
    std::string SelText() const override { return Model.SelText(); }
    void ReplaceSel(const std::string& text, bool canUndo) override {
        Model.ReplaceSel(text, canUndo);
    }
    TPoint PosFromChar(int index) const override { return Model.PosFromChar(index); }
    TPoint ClientToScreen(TPoint p) const override {
        // The model's positions are relative to the control, so the screen origin is added to get
        // the screen coordinates that the rectangle tests expect.
        return {p.X + Model.ScreenOrigin.X, p.Y + Model.ScreenOrigin.Y};
    }
    int Width() const override { return Model.Width; }
    int Height() const override { return Model.Height; }
    int ClientHeight() const override { return Model.ClientHeight; }
    int SystemFontHeight() const override { return Model.FontHeight; }
    int ScreenWidth() const override { return Model.ScreenWidth; }
};

} // namespace

TEST(MemoParser, WalksDisplayedLinesWithTheirPositions) {
    MemoFixture f("Hello world\r\n\r\n  two-part line\nlast");
    auto& p = f.Parser();
    EXPECT_EQ(p.Line, 0);
    EXPECT_EQ(p.Column, 1);
    EXPECT_EQ(p.Position, 0);
    // The end counts line breaks as stored, two characters for "\r\n" and one for "\n": 11 + 2 + 2
    // + 15 + 1 + 4 = 35. The positions of "two" (18) and "last" (32) rest on the same count.
    EXPECT_EQ(p.RangeEnd, 35);
    EXPECT_EQ(Walk(p), (std::vector<Found>{{"Hello", 0, 1, 1},
                                           {"world", 0, 7, 7},
                                           {"two", 2, 3, 18},
                                           {"part", 2, 7, 22},
                                           {"line", 2, 12, 27},
                                           {"last", 3, 1, 32}}));
    EXPECT_TRUE(p.Finished);
}

TEST(MemoParser, EmptyControlFinishesAtOnce) {
    MemoFixture f("");
    EXPECT_EQ(Words(f.Parser()), Strings{});
    EXPECT_TRUE(f.Parser().Finished);
    MemoFixture g("\r\n\r\n");
    EXPECT_EQ(Words(g.Parser()), Strings{});
}

TEST(MemoParser, WrappedWordIsReadAsTwoWords) {
    MemoFixture f("ab unbelievable", 8); // "ab " then "unbeliev", "able"
    ASSERT_EQ(f.Memo.LineCount(), 3);
    EXPECT_EQ(Words(f.Parser()), (Strings{"ab", "unbeliev", "able"}));
    MemoFixture g("one two three four", 8); // "one two ", "three ", "four"
    EXPECT_EQ(Walk(g.Parser()),
              (std::vector<Found>{
                  {"one", 0, 1, 1}, {"two", 0, 5, 5}, {"three", 1, 1, 9}, {"four", 2, 1, 15}}));
}

TEST(MemoParser, AddressEndsWithItsLine) {
    MemoFixture f("mail me@example.com\r\nnext http://x.org/p\r\nq");
    auto words = Walk(f.Parser());
    ASSERT_EQ(words.size(), 5u);
    EXPECT_EQ(words[1].Word, "me@example.com");
    EXPECT_EQ(words[3].Word, "http://x.org/p");
    EXPECT_EQ(words[4].Word, "q");
}

// The caret counts the characters before it, from 0. A caret inside a word or directly behind it
// moves the start back to that word's first letter: 7 in "see spelling now" lies in "spelling",
// which begins at 4.
TEST(MemoParser, StartFromTheCaret) {
    struct Case {
        const char* Text;
        int Caret;
        Strings Expected;
    } cases[] = {
        {"abc\r\nword more", 5, {"word", "more"}},    // at the very start of a line
        {"see spelling now", 7, {"spelling", "now"}}, // in the middle of a word
        {"word next", 4, {"word", "next"}},           // directly behind a word, before a space
        {"one two", 3, {"one", "two"}},
        {"one two", 0, {"one", "two"}},
        {"a b c", 5, {"c"}},       // at the very end
        {"x\r\ny", 1, {"x", "y"}}, // behind the last word of a line
    };
    for (const auto& c : cases) {
        MemoFixture f(c.Text);
        f.Memo.SetSelStart(c.Caret);
        auto& p = f.Parser();
        p.StartAtCaret();
        EXPECT_EQ(Words(p), c.Expected) << c.Text << " @" << c.Caret;
    }
}

// A word belongs to the selection if it starts before the selection's end. The first selection
// ends at 23, inside "delta", which starts at 21 and is read whole. The second ends at 8, exactly
// where "three" starts, so "three" is left out.
TEST(MemoParser, SelectionChecksWholeWordsThatStartInIt) {
    MemoFixture f("alpha bravo charlie\r\ndelta echo");
    f.Memo.SetSelStart(8);       // inside "bravo"
    f.Memo.SetSelLength(23 - 8); // up to inside "delta"
    auto& p = f.Parser();
    p.StartAtCaret();
    p.LimitToSelection();
    EXPECT_EQ(Words(p), (Strings{"bravo", "charlie", "delta"}));

    MemoFixture g("one two three");
    g.Memo.SetSelStart(4);
    g.Memo.SetSelLength(4); // "two " ends right before "three"
    auto& q = g.Parser();
    q.StartAtCaret();
    q.LimitToSelection();
    EXPECT_EQ(Words(q), (Strings{"two"}));
}

// A line is quoted only if its very first character is a quote character: the space before ">not"
// makes that line ordinary text.
TEST(MemoParser, QuotedLinesAreSkipped) {
    MemoFixture f("> quoted words\r\n >not quoted\r\nplain\r\n| bar");
    auto& p = f.Parser();
    p.SkipQuoted = true;
    p.QuoteChars = ">|";
    EXPECT_EQ(Words(p), (Strings{"not", "quoted", "plain"}));

    // A start in the middle of a quoted line skips the rest of it as well.
    MemoFixture g("first\r\n> skip these words\r\nkeep");
    // Index 12 is the "p" of "skip": "first\r\n" fills 0 to 6 and "> ski" fills 7 to 11.
    // QuoteChars is left at its default here, which therefore has to contain ">".
    g.Memo.SetSelStart(12);
    auto& q = g.Parser();
    q.SkipQuoted = true;
    q.StartAtCaret();
    EXPECT_EQ(Words(q), (Strings{"keep"}));

    MemoFixture h("> a\r\nb");
    auto& r = h.Parser();
    r.SkipQuoted = true;
    r.QuoteChars = "";
    EXPECT_EQ(Words(r), (Strings{"a", "b"}));
}

TEST(MemoParser, TagSpanningLinesIsSkipped) {
    MemoFixture f("before <a\r\nhref=x\r\nmore>after it");
    auto& p = f.Parser();
    p.SetSkipHTML(true);
    std::string w;
    p.GetNextWord(w);
    EXPECT_EQ(w, "before");
    EXPECT_FALSE(p.Skipped);
    p.GetNextWord(w);
    EXPECT_EQ(w, "after");
    EXPECT_TRUE(p.Skipped);
    EXPECT_EQ(p.Line, 2);
    p.GetNextWord(w);
    EXPECT_EQ(w, "it");
    EXPECT_FALSE(p.Skipped);

    // A tag that is never closed swallows everything behind it, the following lines included.
    MemoFixture g("x <never closed\r\nat all");
    g.Parser().SetSkipHTML(true);
    EXPECT_EQ(Words(g.Parser()), (Strings{"x"}));
}

// The walk goes on behind the new text, so "the" and "thing" are not read as words themselves.
// RangeEnd moves by the difference in length, 9 - 3 = 6.
TEST(MemoParser, ReplaceWordMovesOnBehindTheReplacement) {
    MemoFixture f("a teh b\r\nc d", 0);
    auto& p = f.Parser();
    std::string w;
    p.GetNextWord(w);
    p.GetNextWord(w);
    ASSERT_EQ(w, "teh");
    const int rangeEnd = p.RangeEnd;
    p.SelectWord();
    EXPECT_EQ(f.Memo.SelText(), "teh");
    p.ReplaceWord("the thing");
    EXPECT_EQ(f.Memo.Text(), "a the thing b\r\nc d");
    EXPECT_EQ(p.RangeEnd, rangeEnd + 6);
    EXPECT_EQ(f.Memo.Model.UndoableChanges, 0); // kept out of the control's own undo
    EXPECT_EQ(Words(p), (Strings{"b", "c", "d"}));
}

TEST(MemoParser, DeleteSpaceOnlyOnASpace) {
    MemoFixture f("ab  cd");
    auto& p = f.Parser();
    std::string w;
    p.GetNextWord(w);
    // Column and Position are set together because both describe the same place; here they point
    // at the "a".
    p.Column = 1;
    p.Position = 1;
    EXPECT_FALSE(p.DeleteSpace());
    p.Column = 3;
    p.Position = 3;
    EXPECT_TRUE(p.DeleteSpace());
    EXPECT_EQ(f.Memo.Text(), "ab cd");
    // The line is down to five characters, so column 9 lies past its end and there is nothing to
    // delete.
    p.Column = 9;
    EXPECT_FALSE(p.DeleteSpace());
}

TEST(MemoParser, RectanglesAndScrolling) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line" + std::to_string(i) + " word\r\n";
    MemoFixture f(text);
    auto& m = f.Memo.Model;
    m.CharWidth = 8;
    m.LineHeight = 16;
    m.FontHeight = 14;
    m.ClientHeight = 160; // ten lines
    m.ScreenOrigin = {100, 200};
    m.Width = 400;
    m.Height = 170;
    auto& p = f.Parser();
    // The parser's LineHeight comes from the font height of 14, not from the model's line spacing
    // of 16.
    EXPECT_EQ(p.LineHeight, 14);
    EXPECT_EQ(p.HalfPage, 5); // (160 div 14) div 2

    TRect c;
    p.GetControlRect(c);
    EXPECT_EQ(c, (TRect{100, 200, 500, 370}));

    std::string w;
    p.GetNextWord(w);
    p.GetNextWord(w); // "word" on line 0, column 8
    p.SelectWord();
    p.ScrollToWord();
    EXPECT_EQ(m.FirstVisibleLine(), 0) << "no further than the top";
    TRect r;
    p.GetWordRect(r);
    // "line0 " puts six cells of 8 pixels before the word, and the word ends after ten. The height
    // is the font's 14 pixels.
    EXPECT_EQ(r, (TRect{100 + 6 * 8, 200, 100 + 10 * 8, 200 + 14}));

    for (int i = 0; i < 39; ++i)
        p.GetNextWord(w); // on to line 20
    ASSERT_EQ(w, "line20");
    p.SelectWord();
    p.ScrollToWord();
    EXPECT_EQ(m.FirstVisibleLine(), 15); // the word's line half a page below the top
    p.GetWordRect(r);
    EXPECT_EQ(r.Top, 200 + 5 * 16);
}

// The override shifts x by 1000, so the rectangle itself shows that the parser asked
// PosFromCharRich and not the plain form. "def" covers the cells from 4 to 7, and 8 and 100 are
// the model's own cell width and screen origin.
TEST(RichEditParser, WordRectangleUsesTheRichEditForm) {
    struct Rich : TMemoryRichEdit {
        TPoint PosFromCharRich(int index) const override {
            TPoint p = Model.PosFromChar(index);
            return {p.X + 1000, p.Y};
        }
    } rich;
    rich.Model.SetText("abc def");
    TCustomRichEditParser p(&rich);
    std::string w;
    p.GetNextWord(w);
    p.GetNextWord(w);
    p.SelectWord();
    TRect r;
    p.GetWordRect(r);
    EXPECT_EQ(r.Left, 1000 + 4 * 8 + 100);
    EXPECT_EQ(r.Right, 1000 + 7 * 8 + 100);
    EXPECT_EQ(Words(p), Strings{});
}

TEST(EditParser, SingleLineRules) {
    TestEdit edit;
    edit.Model.SetText("one <b>two</b> a@b.c three");
    // Narrow enough that the right edge of the last rectangle in this test falls off the screen.
    edit.Model.ScreenWidth = 150;
    TCustomEditParser p(&edit);
    EXPECT_EQ(p.Position, 1);
    EXPECT_EQ(p.RangeEnd, 26);
    p.SetSkipHTML(true);
    EXPECT_EQ(Words(p), (Strings{"one", "two", "a@b.c", "three"}));

    TCustomEditParser q(&edit);
    edit.SetSelStart(16); // behind the "a" of "a@b.c": back to the start of the word
    edit.SetSelLength(3);
    q.StartAtCaret();
    q.LimitToSelection();
    EXPECT_EQ(q.Position, 16);
    std::string w;
    q.GetNextWord(w);
    EXPECT_EQ(w, "a@b.c");
    q.SelectWord();
    q.ReplaceWord("someone@example.org");
    EXPECT_EQ(edit.Text(), "one <b>two</b> someone@example.org three");
    // "three" starts behind the end of the selection, so the walk is over although text remains.
    q.GetNextWord(w);
    EXPECT_TRUE(q.Finished);

    // The right edge beyond the screen falls back to the left edge.
    TCustomEditParser r(&edit);
    edit.SetSelStart(15);
    // The selection ends at 15 + 19 = 34, which gives 100 + 34 * 8 = 372, past the width of 150.
    // The left edge, 220, is past it as well but stays as computed.
    edit.SetSelLength(19);
    TRect rect;
    r.GetWordRect(rect);
    EXPECT_EQ(rect.Left, 100 + 15 * 8);
    EXPECT_EQ(rect.Right, rect.Left);
    EXPECT_EQ(rect.Bottom, rect.Top + 16);
}

TEST(ParserFactory, ByKindAndByControlClass) {
    TMemoryMemo memo;
    TMemoryRichEdit rich;
    TestEdit edit;
    TMemoMessageEditor editor;
    std::string text = "x";
    char buffer[8] = "y";

    auto p0 = CreateParserOfKind(pkBuffer, TParserTarget::OfBuffer(buffer, sizeof buffer));
    EXPECT_TRUE(dynamic_cast<TBufferParser*>(p0.get()));
    auto p1 = CreateParserOfKind(pkString, TParserTarget::OfString(text));
    EXPECT_TRUE(dynamic_cast<TStringParser*>(p1.get()));
    auto p2 = CreateParserOfKind(pkRichEdit, TParserTarget::OfControl(&rich));
    EXPECT_TRUE(dynamic_cast<TCustomRichEditParser*>(p2.get()));
    // This kind yields no parser even for a rich edit, so callers have to expect null.
    EXPECT_FALSE(CreateParserOfKind(pkRtfEditor, TParserTarget::OfControl(&rich)));
    auto p4 = CreateParserOfKind(pkWindowEditor, TParserTarget::OfControl(&editor));
    EXPECT_TRUE(dynamic_cast<TWinAPIEditorSpellParser*>(p4.get()));
    auto p5 = CreateParserOfKind(pkEdit, TParserTarget::OfControl(&edit));
    EXPECT_TRUE(dynamic_cast<TCustomEditParser*>(p5.get()));
    auto p6 = CreateParserOfKind(pkMemo, TParserTarget::OfControl(&memo));
    // typeid demands exactly this class, where dynamic_cast would accept a derived parser too.
    EXPECT_EQ(typeid(*p6), typeid(TCustomMemoParser));
    // Converting to a base class may change the address, so the comparison takes the same way
    // through TComponent before it drops to void*.
    EXPECT_EQ(p6->Target, static_cast<void*>(static_cast<TComponent*>(&memo)));
    for (int k : {-1, 7, 100})
        EXPECT_FALSE(CreateParserOfKind(k, TParserTarget::OfString(text)));
    // A target the kind cannot work on gives no parser.
    EXPECT_FALSE(CreateParserOfKind(pkRichEdit, TParserTarget::OfControl(&memo)));
    EXPECT_FALSE(CreateParserOfKind(pkMemo, TParserTarget::OfControl(&edit)));
    EXPECT_FALSE(CreateParserOfKind(pkString, TParserTarget::OfControl(&memo)));
    EXPECT_FALSE(CreateParserOfKind(pkBuffer, TParserTarget{}));

    auto c1 = CreateParserForControl(&rich);
    EXPECT_EQ(typeid(*c1), typeid(TCustomRichEditParser));
    auto c2 = CreateParserForControl(&memo);
    EXPECT_EQ(typeid(*c2), typeid(TCustomMemoParser));
    auto c3 = CreateParserForControl(&edit);
    EXPECT_EQ(typeid(*c3), typeid(TCustomEditParser));
    // The message editor is not recognised by its class; its parser has to be asked for by kind,
    // as with pkWindowEditor above.
    EXPECT_FALSE(CreateParserForControl(&editor));
    EXPECT_FALSE(CreateParserForControl(nullptr));
}
