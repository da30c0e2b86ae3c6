/*
 * Checks that undo gives back the exact text, position and decision for the parsers that can edit.
 * CheckRun plays the check loop: it reads to a word, opens an undo record, then replaces the word
 * or records a decision. The newest record belongs to the word on display, so Undo passes over it,
 * reverts the decision before it and leaves the parser ready to read the restored word again.
 * After each Undo a new record has to be added for that word before the next one. One group of
 * scenarios runs over four kinds of text storage; the rest use a plain string and test depth,
 * grouping and events.
 */
#include "tests/support/memocontrol.h"
#include "spell/parsers/editparsers.h"
#include "spell/parsers/textparsers.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives a parser the way the spell checker's check run does.
struct CheckRun {
    // Only refers to the parser, which has to outlive the run.
    explicit CheckRun(TParser& parser) : P(parser) {}
    TParser& P;
    std::string Word;

    // Reads words up to and including `word`; false when the text ends first.
    bool Next(const std::string& word) {
        // Starts from the current word on, so asking for the same word twice finds its next
        // occurrence.
        for (;;) {
            P.GetNextWord(Word);
            if (P.Finished) return false;
            if (Word == word) return true;
        }
    }
    // Stops at a word: selected and on display, with a fresh undo record.
    void Stop(const std::string& word) {
        // ASSERT_TRUE returns from this helper only; the test that called it goes on after the
        // failure.
        ASSERT_TRUE(Next(word)) << word;
        P.SelectWord();
        P.ScrollToWord();
        P.AddUndo();
    }
    // Changes the text and also fills the newest undo record, so Stop has to come first.
    void Change(const std::string& to) { P.ReplaceWord(to); }
    void Decide(TUndoKind kind) { P.SetUndoKind(kind); }
    // An automatic correction of the next `word`, made without a stop.
    void AutoCorrect(const std::string& word, const std::string& to) {
        ASSERT_TRUE(Next(word)) << word;
        // The record has to exist before the next two steps, because the kind and the replacement
        // both go into the newest one.
        P.AddUndo();
        P.SetUndoKind(ukAutomaticReplace);
        P.SelectWord();
        P.ReplaceWord(to);
    }
    // Change on a repeated word: the word becomes one space, then spaces go.
    void DeleteRepeated() {
        // In "say the the cat" the second "the" becomes a space, leaving three in a row. The first
        // DeleteSpace takes one and the second, if another space follows, takes one more: "say the
        // cat". Before a comma or a line end the second call fails, and that choice sets the kind.
        P.ReplaceWord(" ");
        P.DeleteSpace();
        P.SetUndoKind(P.DeleteSpace() ? ukDeleteRepeatedAndSpace : ukDeleteRepeated);
    }
    // Undo Last: back to the previous stop, which shows its word again.
    std::string UndoToWord() {
        auto r = P.Undo();
        EXPECT_TRUE(r != nullptr);
        // Undo leaves WordLength at zero, so this reads the restored word itself and not the one
        // behind it.
        P.GetNextWord(Word);
        P.SelectWord();
        // Replaces the record that Undo used up, so that the word on display has one again.
        P.AddUndo();
        return Word;
    }
};

// The same scenarios run over every parser that edits text.
struct Target {
    // Text() reads the underlying storage and not the parser, so it shows what the owner of the
    // text would see.
    virtual ~Target() = default;
    virtual TParser& Parser() = 0;
    virtual std::string Text() = 0;
};

struct StringTarget : Target {
    explicit StringTarget(const std::string& t) : S(t), P(S) {}
    TParser& Parser() override { return P; }
    std::string Text() override { return S; }
    // Declared before P, which is bound to it in the constructor; members are built in this order.
    std::string S;
    TStringParser P;
};

struct BufferTarget : Target {
    // The 64 spare bytes give replacements room to grow, and being zero they also terminate the
    // text.
    explicit BufferTarget(const std::string& t) : B(t.size() + 64, 0) {
        std::copy(t.begin(), t.end(), B.begin());
        P = std::make_unique<TBufferParser>(B.data(), B.size());
    }
    TParser& Parser() override { return *P; }
    std::string Text() override { return B.data(); }
    std::vector<char> B;
    std::unique_ptr<TBufferParser> P;
};

struct MemoTarget : Target {
    explicit MemoTarget(const std::string& t) {
        M.Model.SetText(t);
        // Narrow enough to wrap the scenario texts, so edits and undo also cross displayed line
        // ends. Words in shared scenarios have to stay within 12 characters, or this target would
        // read them in pieces.
        M.Model.SetWrapWidth(12);
        P = std::make_unique<TCustomMemoParser>(&M);
    }
    TParser& Parser() override { return *P; }
    std::string Text() override { return M.Text(); }
    TMemoryMemo M;
    std::unique_ptr<TCustomMemoParser> P;
};

struct MessageTarget : Target {
    explicit MessageTarget(const std::string& t) {
        E.Model.SetText(t);
        P = std::make_unique<TWinAPIEditorSpellParser>(&E);
        // Unlike the other targets, this one gets a BeginCheck, once the text is in place and
        // before the first word is read.
        P->BeginCheck();
    }
    TParser& Parser() override { return *P; }
    std::string Text() override { return E.Model.Text(); }
    TMemoMessageEditor E;
    std::unique_ptr<TWinAPIEditorSpellParser> P;
};

using Factory = std::unique_ptr<Target> (*)(const std::string&);

class UndoOverEveryParser : public testing::TestWithParam<Factory> {
protected:
    // Each call builds a new target, so the cases within one test do not share text or history.
    std::unique_ptr<Target> Make(const std::string& text) { return GetParam()(text); }
};

} // namespace

TEST_P(UndoOverEveryParser, ReplacementIsUndoneCharacterForCharacter) {
    const std::string original = "one twoo three\r\nfour fivve six";
    auto t = Make(original);
    CheckRun run(t->Parser());
    run.Stop("twoo");
    run.Change("two");
    run.Stop("fivve");
    // Longer than the original and containing a comma and spaces, so the walk has to go on behind
    // all of it and undo has to take all of it back.
    run.Change("five, or more");
    run.Stop("six");
    EXPECT_EQ(t->Text(), "one two three\r\nfour five, or more six");
    EXPECT_EQ(run.UndoToWord(), "fivve");
    EXPECT_EQ(t->Text(), "one two three\r\nfour fivve six");
    EXPECT_EQ(run.UndoToWord(), "twoo");
    EXPECT_EQ(t->Text(), original);
    // One record is left, the one just added for "twoo" on display, and that one does not count as
    // something to undo.
    EXPECT_FALSE(t->Parser().CanUndo());
    EXPECT_EQ(t->Parser().Undo(), nullptr);
    EXPECT_EQ(t->Text(), original);
    // The run goes on from the restored word.
    run.Change("two");
    EXPECT_TRUE(run.Next("six"));
}

// After gives the text once the repeated word is gone. In the second and third case one space
// stays in front of the line end or comma, because only a space that follows directly is removed
// too.
TEST_P(UndoOverEveryParser, RepeatedWordDeletionIsUndone) {
    struct Case {
        std::string Original, Repeated, Next, After;
        int Kind;
    } cases[] = {
        {"say the the cat", "the", "cat", "say the cat", ukDeleteRepeatedAndSpace},
        {"the the\r\nend", "the", "end", "the \r\nend", ukDeleteRepeated},
        {"a b b, c", "b", "c", "a b , c", ukDeleteRepeated},
    };
    for (const auto& c : cases) {
        auto t = Make(c.Original);
        CheckRun run(t->Parser());
        const std::string& repeated = c.Repeated;
        // Two stops with the same word: the first occurrence, then the repeated one that gets
        // deleted.
        run.Stop(repeated);
        run.Stop(repeated);
        run.DeleteRepeated();
        EXPECT_EQ(t->Parser().UndoList.back()->Kind, c.Kind) << c.Original;
        run.Stop(c.Next);
        EXPECT_EQ(t->Text(), c.After);
        EXPECT_EQ(run.UndoToWord(), repeated);
        EXPECT_EQ(t->Text(), c.Original);
        // The spaces put back leave no trace in the history.
        const auto& list = t->Parser().UndoList;
        // Three stops made three records. Undo used up those of the next word and of the repeated
        // one, and UndoToWord added one back.
        ASSERT_EQ(list.size(), 2u);
        for (const auto& r : list) {
            EXPECT_EQ(r->FoundWord, repeated);
            EXPECT_EQ(r->Replacement, repeated);
        }
    }
}

// The check loop's long run of automatic replacements that change the words' lengths, with
// HoldEdits on: at each point the loop shows the text to the host it is whole, the run ends with
// every replacement made, and one Undo at the last stop gives back the text exactly.
TEST_P(UndoOverEveryParser, LongRunOfLengthChangingReplacementsIsWholeAtEachShowAndUndone) {
    // Two pairs lengthen the text by one and two shorten it by one, so later positions keep
    // shifting while the total stays within the buffer target's spare room.
    const std::pair<std::string, std::string> pairs[] = {
        {"teh", "thee"}, {"untill", "until"}, {"alot", "a lot"}, {"whitch", "which"}};
    std::string original = "start ";
    std::string replaced = original;
    for (int i = 0; i < 400; ++i) {
        const auto& [from, to] = pairs[i % 4];
        const std::string filler = i % 9 == 0 ? "word\r\n" : "word ";
        original += from + " " + filler;
        replaced += to + " " + filler;
    }
    original += "end";
    replaced += "end";
    auto t = Make(original);
    TParser& p = t->Parser();
    // The run needs 402 records: "start", 400 corrections and "end". With fewer, the oldest would
    // be dropped and one Undo could not get back to "start".
    p.UndoDepth = 1000;
    p.HoldEdits = true;
    CheckRun run(p);
    run.Stop("start");
    // This is the decision that the automatic corrections behind it belong to, and the place where
    // the single Undo has to arrive.
    run.Decide(ukChangeAll);
    // The text as it must be once the first k pairs are replaced.
    auto after = [&](int k) {
        std::string text = original;
        std::size_t at = 0;
        for (int i = 0; i < k; ++i) {
            const auto& [from, to] = pairs[i % 4];
            // The search goes on behind the previous replacement, so each pair is changed once and
            // in order.
            at = text.find(from + " ", at);
            text.replace(at, from.size(), to);
            at += to.size();
        }
        return text;
    };
    for (int i = 0; i < 400; ++i) {
        const auto& [from, to] = pairs[i % 4];
        run.AutoCorrect(from, to);
        if (i % 37 == 5) { // the loop lets the host look here
            // While edits are held the stored text may lag behind the parser, so they have to be
            // applied before Text() is compared.
            p.ApplyHeldEdits();
            ASSERT_EQ(t->Text(), after(i + 1)) << i;
        }
    }
    run.Stop("end");
    p.ApplyHeldEdits();
    EXPECT_EQ(t->Text(), replaced);
    EXPECT_EQ(run.UndoToWord(), "start");
    // Read without another ApplyHeldEdits: Undo itself has to leave the stored text whole.
    EXPECT_EQ(t->Text(), original);
}

// The unary plus turns each lambda into a plain function pointer, giving all four the type
// Factory. The return type is spelled out because each one makes a different derived class.
INSTANTIATE_TEST_SUITE_P(Parsers, UndoOverEveryParser,
                         testing::Values(
                             +[](const std::string& t) -> std::unique_ptr<Target> {
                                 return std::make_unique<StringTarget>(t);
                             },
                             +[](const std::string& t) -> std::unique_ptr<Target> {
                                 return std::make_unique<BufferTarget>(t);
                             },
                             +[](const std::string& t) -> std::unique_ptr<Target> {
                                 return std::make_unique<MemoTarget>(t);
                             },
                             +[](const std::string& t) -> std::unique_ptr<Target> {
                                 return std::make_unique<MessageTarget>(t);
                             }));

TEST(Undo, DepthLimitsWhatCanBeUndone) {
    for (int depth : {0, 1, 2, 20}) {
        std::string text;
        for (int i = 0; i < 30; ++i)
            text += "w" + std::to_string(i) + " ";
        TStringParser p(text);
        // Set before the first stop, so that the limit applies from the first record on.
        p.UndoDepth = depth;
        CheckRun run(p);
        int undone = 0;
        for (int i = 0; i < 30; ++i)
            run.Stop("w" + std::to_string(i));
        while (p.CanUndo()) {
            ASSERT_TRUE(p.Undo());
            p.AddUndo(); // the restored word is on display again
            ++undone;
        }
        // One of the records kept is for the word on display, so a depth of 20 gives 19 undos,
        // while 1 and 0 give none.
        EXPECT_EQ(undone, std::max(depth - 1, 0)) << depth;
        EXPECT_EQ(p.Undo(), nullptr);
    }
}

// A full history makes room by handing its oldest record on to the newest: nothing of the old
// word or its decision may come with it.
TEST(Undo, RecordsPastTheDepthCarryNothingOfTheWordsBefore) {
    std::string text = "aa bb cc dd ee ff gg";
    TStringParser p(text);
    p.UndoDepth = 3;
    CheckRun run(p);
    for (const char* word : {"aa", "bb", "cc", "dd", "ee"}) {
        run.Stop(word);
        run.Change(std::string(word) + "x"); // every word changed, and Ignore All decided
        run.Decide(ukIgnoreAll);
    }
    run.Stop("ff"); // on display, nothing decided
    // The history now holds "ee", "ff" and "gg". The record of "ff" was used for "cc" before, so
    // "ccx" or Ignore All could show up below if it were not reset.
    run.Stop("gg");
    EXPECT_EQ(text, "aax bbx ccx ddx eex ff gg");
    auto r = p.Undo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->FoundWord, "ff");
    EXPECT_EQ(r->Replacement, "ff");
    EXPECT_EQ(r->Kind, ukNone);
    EXPECT_EQ(text, "aax bbx ccx ddx eex ff gg");
    p.AddUndo();
    r = p.Undo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->FoundWord, "ee");
    EXPECT_EQ(r->Kind, ukIgnoreAll);
    EXPECT_EQ(text, "aax bbx ccx ddx ee ff gg");
    p.AddUndo();
    EXPECT_EQ(p.Undo(), nullptr); // three records: the word on display and two before it
}

TEST(Undo, DecisionWithoutReplacementOnlyMovesBack) {
    std::string text = "alpha betta gamma";
    TStringParser p(text);
    CheckRun run(p);
    run.Stop("betta");
    run.Decide(ukAdd);
    run.Stop("gamma");
    auto r = p.Undo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Kind, ukAdd);
    EXPECT_EQ(r->FoundWord, "betta");
    EXPECT_EQ(text, "alpha betta gamma");
    // "alpha " takes six characters, so the word starts at 7; the zero length makes the next call
    // read it again.
    EXPECT_EQ(p.Position, 7);
    EXPECT_EQ(p.WordLength, 0);
    std::string w;
    p.GetNextWord(w);
    EXPECT_EQ(w, "betta");
}

TEST(Undo, AutomaticCorrectionsGoWithTheDecisionBeforeThem) {
    std::string text = "aa teh bb adn cc wrold dd";
    TStringParser p(text);
    CheckRun run(p);
    run.Stop("aa");
    run.Decide(ukIgnoreAll);
    run.AutoCorrect("teh", "the");
    run.AutoCorrect("adn", "and");
    run.Stop("wrold");
    run.Change("world");
    run.Stop("dd");
    EXPECT_EQ(text, "aa the bb and cc world dd");

    auto r = p.Undo(); // the Change only
    ASSERT_TRUE(r);
    EXPECT_EQ(r->FoundWord, "wrold");
    EXPECT_EQ(text, "aa the bb and cc wrold dd");
    std::string w;
    p.GetNextWord(w);
    ASSERT_EQ(w, "wrold");
    // Without this, the newest record would be that of "adn" and would be taken for the word on
    // display.
    p.AddUndo();

    // Undo goes back through automatic records until it has undone one that is not automatic, and
    // returns that one.
    r = p.Undo(); // both corrections and the Ignore All before them
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Kind, ukIgnoreAll);
    EXPECT_EQ(r->FoundWord, "aa");
    EXPECT_EQ(text, "aa teh bb adn cc wrold dd");
    EXPECT_EQ(p.Position, 1);
    EXPECT_TRUE(p.UndoList.empty());
}

TEST(Undo, OldestAutomaticCorrectionIsUndoneAlone) {
    std::string text = "teh cat sat";
    TStringParser p(text);
    CheckRun run(p);
    // With no decision before it, this correction is the oldest record, so Undo ends there and
    // returns it although it is automatic.
    run.AutoCorrect("teh", "the");
    run.Stop("sat");
    auto r = p.Undo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Kind, ukAutomaticReplace);
    EXPECT_EQ(text, "teh cat sat");
    EXPECT_EQ(p.Position, 1);
}

TEST(Undo, EventsReportCategoriesAndEveryUndoneRecord) {
    std::string text = "one two three four";
    TStringParser p(text);
    struct Seen {
        int Code;
        std::uint8_t Category;
        int Kind;
        void* Target;
    };
    std::vector<Seen> seen;
    // Raised by SetUndoKind and not by AddUndo: the five decisions below give five reports, while
    // the stops and the AddUndo calls in the loop give none.
    p.OnUndoRecorded = [&](TParser* sender, void* target, std::uint8_t category, TUndo* r) {
        EXPECT_EQ(sender, &p);
        seen.push_back({1, category, r->Kind, target});
    };
    p.OnUndone = [&](TParser*, void* target, std::uint8_t category, TUndo* r) {
        seen.push_back({2, category, r->Kind, target});
    };
    CheckRun run(p);
    run.Stop("one");
    run.Decide(ukChangeAll);
    run.Stop("two");
    run.Decide(ukDeleteRepeatedAndSpace);
    run.Stop("three");
    run.Decide(ukIgnoreRepeated);
    run.Stop("four");
    run.Decide(ukAutoCorrect);
    // A second decision for the same word is reported as well.
    run.Decide(ukAutomaticReplace);
    while (p.CanUndo()) {
        p.Undo();
        p.AddUndo();
    }
    std::vector<std::pair<int, int>> got;
    for (auto& s : seen) {
        // The category is widened to int here, so a failure prints a number and not a character.
        got.push_back({s.Code, s.Category});
        EXPECT_EQ(s.Target, &text);
    }
    // Undone records are reported newest first. "four" is missing among them because it was on
    // display and Undo passed over it.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                       {1, 0}, {1, 2}, {1, 4}, {1, 6}, {1, 1}, {2, 4}, {2, 2}, {2, 0}}));
    // Numbers without a category of their own fall into 1, the one that ukAutomaticReplace reports
    // above.
    for (int kind : {-1, 3, 12, 100})
        EXPECT_EQ(UndoCategory(kind), 1);
    EXPECT_EQ(UndoCategory(ukIgnoreAll), 3);
    EXPECT_EQ(UndoCategory(ukAdd), 5);
}

TEST(Undo, EmptyHistoryIgnoresKindAndReplacement) {
    std::string text = "word";
    TStringParser p(text);
    bool called = false;
    p.OnUndoRecorded = [&](TParser*, void*, std::uint8_t, TUndo*) { called = true; };
    // No AddUndo has been called, so there is no record to change and the event must not fire.
    p.SetUndoKind(ukAdd);
    p.SetUndoReplacement("x");
    EXPECT_FALSE(called);
    EXPECT_FALSE(p.CanUndo());
    EXPECT_EQ(p.Undo(), nullptr);
}
