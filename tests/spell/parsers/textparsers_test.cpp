/*
 * Checks word splitting, ranges and in-place edits for the parsers that work on a plain string and
 * on a fixed-size character buffer. Both write straight into the caller's storage, so the tests
 * compare that storage after each edit. The string parser counts positions from 1 and can grow its
 * text; the buffer parser counts from 0 and has to stay within its capacity. Position and
 * WordLength mark the current word and RangeEnd the limit, and edits have to keep them in step for
 * the walk to go on correctly.
 */
#include "spell/parsers/textparsers.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The parser overwrites its flags with each word, so they are copied together with the word they
// belong to.
struct WordSeen {
    std::string Word;
    bool Skipped;
    bool IsAddress;
    bool operator==(const WordSeen&) const = default;
};

// Reads to the end of the range. The last call only sets Finished and leaves w as it was, so
// without the check the last word would be listed twice.
std::vector<WordSeen> AllWords(TParser& p) {
    std::vector<WordSeen> words;
    std::string w;
    for (int guard = 0; guard < 10000; ++guard) {
        p.GetNextWord(w);
        if (p.Finished) break;
        words.push_back({w, p.Skipped, p.IsAddress});
    }
    return words;
}

std::vector<std::string> Words(TParser& p) {
    std::vector<std::string> out;
    for (auto& w : AllWords(p))
        out.push_back(w.Word);
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(StringParser, WordRules) {
    struct Case {
        const char* Text;
        bool SkipHTML;
        bool SkipInternet;
        Strings Expected;
    } cases[] = {
        {"", false, true, {}},
        {"a", false, true, {"a"}},
        {"a  b", false, true, {"a", "b"}},
        {", ,,", false, true, {}},
        {"don't AT&T mp3 well-known e.g.",
         false,
         true,
         {"don't", "AT&T", "mp3", "well", "known", "e", "g"}},
        {"caf\xE9 x", false, true, {"caf", "x"}},
        {"<b>bold</b> text more", true, true, {"bold", "text", "more"}},
        {"<b>bold</b> text more", false, true, {"b", "bold", "b", "text", "more"}},
        {"open <tag never closed", true, true, {"open"}},
        {"mail john@example.com, then", false, true, {"mail", "john@example.com", "then"}},
        {"j.smith@example.com", false, true, {"j", "smith@example.com"}},
        {"see HtTp://x.org/a(b) ok", false, true, {"see", "HtTp://x.org/a", "b", "ok"}},
        {"ftp://f.org news:comp.lang", false, true, {"ftp://f.org", "news:comp.lang"}},
        {"www.example.com", false, true, {"www", "example", "com"}},
        {"http now", false, true, {"http", "now"}},
        {"mail john@example.com", false, false, {"mail", "john", "example", "com"}},
        {"x http://a.b", false, false, {"x", "http", "a", "b"}},
    };
    for (const auto& c : cases) {
        // The parser works on this string itself, so each case gets its own, which has to outlive
        // the parser.
        std::string text = c.Text;
        TStringParser p(text);
        p.SetSkipHTML(c.SkipHTML);
        p.SkipInternet = c.SkipInternet;
        EXPECT_EQ(Words(p), c.Expected) << c.Text;
        EXPECT_TRUE(p.Finished);
    }
}

// Skipped tells that a tag lay between this word and the one before: "text" follows "</b>", "more"
// follows only a space. It is set for an address too, together with IsAddress, but plain
// punctuation such as the parenthesis before "soon" does not set it.
TEST(StringParser, SkippedAndAddressFlags) {
    std::string text = "<b>bold</b> text more";
    TStringParser p(text);
    p.SetSkipHTML(true);
    EXPECT_EQ(AllWords(p),
              (std::vector<WordSeen>{
                  {"bold", true, false}, {"text", true, false}, {"more", false, false}}));

    std::string mail = "write to a@b.c (soon)";
    TStringParser q(mail);
    EXPECT_EQ(AllWords(q), (std::vector<WordSeen>{{"write", false, false},
                                                  {"to", false, false},
                                                  {"a@b.c", true, true},
                                                  {"soon", false, false}}));
}

// The word variable keeps its old value at the end, so callers have to go by Finished and not by
// the word.
TEST(StringParser, FinishedStaysSetAndLeavesTheWord) {
    std::string text = "one";
    TStringParser p(text);
    std::string w;
    p.GetNextWord(w);
    EXPECT_EQ(w, "one");
    p.GetNextWord(w);
    EXPECT_TRUE(p.Finished);
    EXPECT_EQ(w, "one");
    p.GetNextWord(w);
    EXPECT_TRUE(p.Finished);
}

TEST(StringParser, RangeStartsAtTheWordAndWordLengthZeroRereads) {
    std::string text = "alpha beta gamma delta";
    TStringParser p(text);
    // Position 9 lies inside "beta", so the start moves back to 7. "gamma" starts at 12, before
    // the end at 13, and is read whole; "delta" starts at 18 and is left out.
    p.SetRange(9, 13); // inside "beta" .. inside "gamma"
    EXPECT_EQ(p.Position, 7);
    EXPECT_EQ(Words(p), (Strings{"beta", "gamma"}));

    TStringParser q(text);
    std::string w;
    q.GetNextWord(w);
    // The next search starts WordLength characters behind Position, so zero makes the parser read
    // the current word again.
    q.WordLength = 0;
    q.GetNextWord(w);
    EXPECT_EQ(w, "alpha");
    q.GetNextWord(w);
    EXPECT_EQ(w, "beta");
}

TEST(StringParser, ReplaceWordKeepsTheRangeInStep) {
    std::string text = "a bb cc dd ee";
    TStringParser p(text);
    // Position 10 is the last letter of "dd". "longer" adds four characters and moves the end to
    // 14, again the last letter of "dd"; an end left at 10 would drop "dd", which now starts at
    // 13.
    p.SetRange(1, 10); // up to "dd"
    std::string w;
    p.GetNextWord(w);
    p.GetNextWord(w);
    ASSERT_EQ(w, "bb");
    p.ReplaceWord("longer");
    EXPECT_EQ(text, "a longer cc dd ee");
    EXPECT_EQ(p.RangeEnd, 14);
    EXPECT_EQ(Words(p), (Strings{"cc", "dd"}));

    std::string shrink = "xx yyyy zz";
    TStringParser s(shrink);
    s.GetNextWord(w);
    s.GetNextWord(w);
    // Shrinking moves the end back as well: 10 - 3 = 7, the length of the new text.
    s.ReplaceWord("y");
    EXPECT_EQ(shrink, "xx y zz");
    EXPECT_EQ(s.RangeEnd, 7);
    EXPECT_EQ(Words(s), (Strings{"zz"}));
}

TEST(StringParser, DeleteAndInsertSpace) {
    std::string text = "the  cat";
    TStringParser p(text);
    p.Position = 1;
    EXPECT_FALSE(p.DeleteSpace());
    EXPECT_EQ(text, "the  cat");
    // The first of the two spaces. Deleting and inserting both leave Position where it is, so the
    // two calls cancel out.
    p.Position = 4;
    EXPECT_TRUE(p.DeleteSpace());
    EXPECT_EQ(text, "the cat");
    EXPECT_EQ(p.Position, 4);
    p.InsertSpace();
    EXPECT_EQ(text, "the  cat");
    EXPECT_EQ(p.Position, 4);
    // At the very end there is nothing behind the space.
    p.Position = 9;
    EXPECT_FALSE(p.DeleteSpace());
    p.InsertSpace();
    EXPECT_EQ(text, "the  cat ");
}

TEST(StringParser, WordCharsDecideAloneAndFollowDirectWrites) {
    std::string text = "caf\xE9 na\xEFve x-y";
    TStringParser p(text);
    // The given set replaces the default one, so the accented bytes now belong to words and, with
    // no hyphen in it, "x-y" splits.
    p.SetWordChars("abcdefghijklmnopqrstuvwxyz\xE9\xEF");
    EXPECT_EQ(Words(p), (Strings{"caf\xE9", "na\xEFve", "x", "y"}));

    std::string t2 = "x-y";
    TStringParser q(t2);
    // Writing the field directly, without SetWordChars, has to take effect at the next read.
    q.WordChars = "xy-";
    EXPECT_EQ(Words(q), (Strings{"x-y"}));
}

// ---- TBufferParser ----------------------------------------------------------------------------

namespace {

// Storage for a buffer parser: the text, its terminating zero and some spare bytes. The filler
// \xAA is not zero, so a result that lost its terminator would show up in Text().
struct Buffer {
    explicit Buffer(const std::string& text, std::size_t spare = 0)
        : Data(text.size() + 1 + spare, '\xAA') {
        std::memcpy(Data.data(), text.c_str(), text.size() + 1);
    }
    std::string Text() const { return std::string(Data.data()); }
    std::vector<char> Data;
};

} // namespace

TEST(BufferParser, WordRules) {
    struct Case {
        const char* Text;
        Strings Expected;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"word x", {"word", "x"}},
        {"a  b", {"a", "b"}},
        {", ,,", {}},
        {"go HTTP://x.y/z now", {"go", "HTTP://x.y/z", "now"}},
        {"ftp://f.org", {"ftp", "f", "org"}},
        {"news:comp", {"news", "comp"}},
        {"me@host.org", {"me@host.org"}},
        {"at http", {"at", "http"}},
    };
    for (const auto& c : cases) {
        Buffer b(c.Text);
        TBufferParser p(b.Data.data(), b.Data.size());
        EXPECT_EQ(p.Position, 0);
        // Zero-based, so this is the index of the last character: 5 for "word x".
        EXPECT_EQ(p.RangeEnd, static_cast<int>(std::strlen(c.Text)) - 1);
        EXPECT_EQ(Words(p), c.Expected) << c.Text;
    }
}

TEST(BufferParser, PositionsAreZeroBased) {
    Buffer b("ab cd");
    TBufferParser p(b.Data.data(), b.Data.size());
    std::string w;
    p.GetNextWord(w);
    EXPECT_EQ(p.Position, 0);
    p.GetNextWord(w);
    EXPECT_EQ(p.Position, 3);
    // Index 4 is the "d", so the start moves back to the "c" at 3.
    p.SetRange(4, 4); // inside "cd"
    EXPECT_EQ(p.Position, 3);
}

TEST(BufferParser, ReplacementThatWouldNotFitIsNotMade) {
    // Capacity exactly the text and its terminating zero: equal length fits, one more does not.
    {
        // Nine characters and the zero fill all ten bytes, so "dogs" would need an eleventh.
        Buffer b("a cat sat");
        TBufferParser p(b.Data.data(), b.Data.size());
        std::string w;
        p.GetNextWord(w);
        p.GetNextWord(w);
        ASSERT_EQ(w, "cat");
        // ReplaceWord writes its text into the newest undo record, so there has to be one for the
        // check further down.
        p.AddUndo();
        p.ReplaceWord("dog");
        EXPECT_FALSE(p.ReplaceRefused);
        EXPECT_EQ(b.Text(), "a dog sat");
        // Steps back onto "dog", so that the next replacement is aimed at the same word again.
        p.WordLength = 0;
        p.GetNextWord(w);
        p.ReplaceWord("dogs");
        EXPECT_TRUE(p.ReplaceRefused);
        EXPECT_EQ(b.Text(), "a dog sat");
        EXPECT_EQ(p.RangeEnd, 8);
        EXPECT_EQ(p.UndoList.back()->Replacement, "dog"); // the refused one is not recorded
        EXPECT_EQ(Words(p), (Strings{"sat"}));
    }
    // Two spare bytes: growing by two fits exactly, by three does not; nothing past the capacity
    // is ever touched.
    {
        Buffer b("x cat", 2);
        // Has to come before the parser takes data(), because push_back may move the storage.
        b.Data.push_back('\x55'); // a guard byte outside the capacity
        TBufferParser p(b.Data.data(), b.Data.size() - 1);
        std::string w;
        p.GetNextWord(w);
        p.GetNextWord(w);
        p.ReplaceWord("catsup");
        EXPECT_TRUE(p.ReplaceRefused);
        EXPECT_EQ(b.Text(), "x cat");
        // The refusal left "cat" as the current word, so it can be replaced again without another
        // read. "x catty" and its zero take exactly the eight bytes.
        p.ReplaceWord("catty");
        EXPECT_FALSE(p.ReplaceRefused);
        EXPECT_EQ(b.Text(), "x catty");
        EXPECT_EQ(p.RangeEnd, 6);
        EXPECT_EQ(b.Data.back(), '\x55');
        p.ReplaceWord("c");
        EXPECT_EQ(b.Text(), "x c");
    }
}

TEST(BufferParser, UnterminatedBufferIsReadOnlyUpToItsCapacity) {
    // There is no terminating zero here, so only the capacity passed in can stop the reading.
    std::vector<char> data = {'a', 'b', ' ', 'c', 'd'};
    TBufferParser p(data.data(), data.size());
    EXPECT_EQ(Words(p), (Strings{"ab", "cd"}));
    // A null buffer counts as having no words, whatever capacity is given.
    TBufferParser n(nullptr, 10);
    EXPECT_EQ(Words(n), Strings{});
}

TEST(BufferParser, DeleteAndInsertSpace) {
    Buffer b("the  end");
    TBufferParser p(b.Data.data(), b.Data.size());
    p.Position = 0;
    EXPECT_FALSE(p.DeleteSpace());
    p.Position = 3;
    EXPECT_TRUE(p.DeleteSpace());
    EXPECT_EQ(b.Text(), "the end");
    p.InsertSpace();
    EXPECT_EQ(b.Text(), "the  end");
    // Eight characters and the zero fill the nine bytes again, so this call changes nothing.
    p.InsertSpace();
    EXPECT_EQ(b.Text(), "the  end"); // no room left for a second space
}

TEST(BufferParser, SkipsTagsBetweenWords) {
    Buffer b("<p>one <i>two</i>");
    TBufferParser p(b.Data.data(), b.Data.size());
    p.SetSkipHTML(true);
    EXPECT_EQ(AllWords(p), (std::vector<WordSeen>{{"one", true, false}, {"two", true, false}}));
}
