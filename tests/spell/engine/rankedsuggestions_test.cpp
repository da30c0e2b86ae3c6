// The ranked suggestions of a speller: its dictionaries' words two (for long words three) errors
// away, the words of the table that sound alike and the dialog's candidates, ordered by the
// typing-error model and the table beside the main dictionary.

#include "spell/engine/rankedsuggestions.h"
#include "tests/spell/engine/enginetestsupport.h"

#include <algorithm>
#include <set>
#include <utility>

namespace enginetest {
namespace {

class RankedSuggestionsTest : public TEngineTest {
protected:
    std::vector<std::string> Words() const override {
        auto words = TEngineTest::Words();
        words.insert(words.end(), {"tee", "teeth", "they", "thee", "accommodate", "vicious",
                                   "fishes", "Associate", "associate", "lot", "well", "as", "n"});
        return words;
    }
    void SetUp() override {
        TEngineTest::SetUp();
        WriteFile(Dir.File("english.frq"), "# test\nthe 42\nthey 30\ntea 20\nthen 28\nthee 8\n"
                                           "vicious 19\nfishes 12\nassociate 15\n"
                                           "a 41\nlot 30\nas 38\nwell 36\n");
    }
    std::vector<std::string> Ranked(const std::string& word, int max = 5) {
        const TStringList list = RankedSuggestions(*Speller, word, max);
        return {list.begin(), list.end()};
    }
};

TEST_F(RankedSuggestionsTest, TheLikeliestWordComesFirst) {
    struct TCase {
        const char* Typed;
        const char* First;
    };
    const TCase cases[] = {
        {"teh", "the"},     // exchanged letters, and the commonest word
        {"Teh", "The"},     // the typed capital comes back
        {"jmpus", "jumps"}, // two errors: beyond the dialog's immediate list
        {"pariss", "Paris"}, // a proper name keeps its capital
        {"wrod", "word"},
        {"acomodat", "accommodate"}, // three errors in a long word that keeps its first letter
        {"vishus", "vicious"},       // spelt by ear: three errors, one sound
        {"asociate", "associate"},   // held in two cases: the one typed
    };
    for (const TCase& c : cases) {
        const auto ranked = Ranked(c.Typed);
        EXPECT_EQ(ranked.empty() ? "" : ranked.front(), c.First) << c.Typed;
    }
    EXPECT_TRUE(Speller->ImmediateSuggestionsFor("jmpus").Empty());
}

// The dialog lists the dictionaries' near words alphabetically unless the host asks for the
// ranked order; with AutoSelectFirst the likeliest is then ready in the word field for Change.
TEST_F(RankedSuggestionsTest, TheDialogListsThemInRankedOrderWhenAskedTo) {
    std::string text = "Teh cat";
    Speller->AutoSelectFirst = true;
    Speller->CheckRunString(text);
    ASSERT_TRUE(Speller->Running());
    ASSERT_GT(Dialog->Suggestions().Count(), 1);
    EXPECT_NE(Dialog->Suggestions()[0], "The"); // alphabetical: "Tea" comes first
    Dialog->Press(acCancel);

    Speller->RankSuggestions = true;
    Speller->CheckRunString(text);
    ASSERT_TRUE(Speller->Running());
    ASSERT_GT(Dialog->Suggestions().Count(), 1);
    EXPECT_EQ(Dialog->Suggestions()[0], "The");
    EXPECT_EQ(Dialog->WordEdit.Text(), "The");
    EXPECT_TRUE(Dialog->IsEnabled(ciChange));
    Dialog->Press(acChange);
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(text, "The cat");
}

TEST_F(RankedSuggestionsTest, WordsRunTogetherAreSplitIntoCommonWords) {
    const std::pair<const char*, const char*> cases[] = {{"alot", "a lot"}, {"aswell", "as well"}};
    for (const auto& [typed, split] : cases) {
        const auto ranked = Ranked(typed);
        EXPECT_NE(std::find(ranked.begin(), ranked.end(), split), ranked.end()) << typed;
    }
    // Only into words the table knows ("n" is a word of the dictionary only), and a word of one
    // letter only at the start.
    const std::pair<const char*, const char*> never[] = {{"nthen", "n then"}, {"thena", "then a"}};
    for (const auto& [typed, split] : never) {
        const auto ranked = Ranked(typed, 50);
        EXPECT_EQ(std::find(ranked.begin(), ranked.end(), split), ranked.end()) << typed;
    }
}

TEST_F(RankedSuggestionsTest, TheListHoldsAtMostMaxDistinctKnownWords) {
    const auto ranked = Ranked("thew", 3);
    EXPECT_EQ(ranked.size(), 3u);
    std::set<std::string> distinct(ranked.begin(), ranked.end());
    EXPECT_EQ(distinct.size(), ranked.size());
    for (const auto& word : ranked)
        EXPECT_TRUE(Speller->IsKnownWord(word)) << word;
    EXPECT_TRUE(Ranked("teh", 0).empty());
    EXPECT_TRUE(Ranked("", 5).empty());
}

} // namespace
} // namespace enginetest
