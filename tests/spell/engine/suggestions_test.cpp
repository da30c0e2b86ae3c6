// Suggestions: immediate ones with the word's capitals, the Suggest button, case matching, and
// the background generator with its bounds, stop test and pending action.

#include "enginetestsupport.h"

using namespace enginetest;

namespace {

const std::string Alphabet = "abcdefghijklmnopqrstuvwxyz";

class SuggestionsTest : public TEngineTest {
protected:
    std::vector<std::string> Words() const override { return {"tea", "ten", "the"}; }
    std::string Letters() const override { return Alphabet + "T"; }

    // A fresh speller over a dictionary of words with the given letters, opened.
    void UseDictionary(std::vector<std::string> words, const std::string& letters) {
        WriteDictionary(Dir.File("english.dct"), std::move(words), letters);
        Speller = MakeSpeller();
        Speller->Activate();
    }
    std::vector<std::string> Generate(const std::string& word, bool firstLevel = true) {
        TStringList list;
        Speller->GenerateSuggestions(word, list, firstLevel);
        return list.Items();
    }
};

TEST_F(SuggestionsTest, ImmediateSuggestionsKeepTheWordsCapitals) {
    std::string text = "Teh";
    Speller->CheckRunString(text);
    EXPECT_EQ(Dialog->Suggestions(), (TStringList{"Tea", "Ten", "The"})); // matched, sorted
    Dialog->Press(acCancel);
    text = "teh";
    Speller->CheckRunString(text);
    EXPECT_EQ(Dialog->Suggestions(), (TStringList{"the", "tea", "ten"})); // search order
    Dialog->Press(acCancel);
}

TEST_F(SuggestionsTest, MatchCase) {
    struct TCase {
        const char* Original;
        const char* Before;
        const char* After;
    };
    const TCase cases[] = {
        {"Teh", "the", "The"},        {"HELO", "hello", "HELLO"},  {"HeLo", "hello", "HeLlo"},
        {"tEh", "the", "tHe"},        {"parsi", "Paris", "Paris"}, {"AB", "a", "A"},
        {"Ab", "abc\xE9", "Abc\xE9"}, {"", "abc", "abc"},
    };
    for (const TCase& c : cases) {
        std::string s = c.Before;
        TSpellChecker::MatchCase(s, c.Original);
        EXPECT_EQ(s, c.After) << c.Original << " " << c.Before;
    }
}

TEST_F(SuggestionsTest, MatchCaseListLeavesProperNamesAndUsesTheEvent) {
    TStringList list{"zeta", "Paris", "alpha"};
    Speller->MatchCaseList(list, "Xx");
    EXPECT_EQ(list, (TStringList{"Alpha", "Paris", "Zeta"}));
    EXPECT_TRUE(list.Sorted());
    Speller->OnMatchCase = [](TComponent*, std::string& match, const std::string& original) {
        match = original + ":" + match;
    };
    TStringList other{"b", "A"};
    Speller->MatchCaseList(other, "w");
    EXPECT_EQ(other, (TStringList{"A", "w:b"}));
}

TEST_F(SuggestionsTest, GeneratorForShortWords) {
    UseDictionary({"b", "ab", "ba", "abc"}, "abc");
    // One letter: stage 1 only (no insertion before the first letter, no two-letter changes).
    EXPECT_EQ(Generate("a"), (std::vector<std::string>{"ab", "b"}));
    // Two letters: insert-and-replace and insert-twice run, insert-and-delete does not ("xb").
    // Stage 2 takes the first half of the letters, its inner loops one letter fewer: "x" only.
    UseDictionary({"xb", "xax", "xyab", "yyab"}, "xyab");
    EXPECT_EQ(Generate("ab", false), (std::vector<std::string>{"xax", "xyab"}));
}

// Past the longest dictionary word (255 letters) only a split can be a near word, and past
// twice that nothing can: such words end both searches at once, where they once took minutes
// (the cost grew with the cube of the length).
TEST_F(SuggestionsTest, LongWordsGetOnlySplitsAndEndAtOnce) {
    const std::string as(200, 'a'), bs(200, 'b');
    UseDictionary({as, bs, "ab"}, "ab");
    const std::string split = as + ' ' + bs;
    EXPECT_EQ(Generate(as + bs), (std::vector<std::string>{split}));
    TStringList near;
    Speller->SuggestFromDictionaries(as + bs, near);
    EXPECT_EQ(near, (TStringList{split}));

    const std::string huge = std::string(8000, 'a') + std::string(8000, 'b');
    EXPECT_TRUE(Generate(huge).empty());
    near.Clear();
    Speller->SuggestFromDictionaries(huge, near);
    EXPECT_TRUE(near.Empty());
}

TEST_F(SuggestionsTest, GeneratorWithTinyAlphabets) {
    UseDictionary({"aaaa", "aa"}, "a");
    // H = 0: stage 2 makes nothing; stage 1 deletes a letter.
    EXPECT_EQ(Generate("aaa"), (std::vector<std::string>{"aa", "aaaa"}));
    EXPECT_TRUE(Generate("aaa", false).empty());
    UseDictionary({"aba", "bbb", "abba"}, "ab");
    // H = 1: insert-and-delete uses letter 1 only ("bbb" would need a "b"); insert-twice
    // uses none ("abba").
    EXPECT_EQ(Generate("bba", false), (std::vector<std::string>{"aba"}));
}

TEST_F(SuggestionsTest, GeneratorStopsAfterMaxSuggestionsPlusOne) {
    std::vector<std::string> words;
    for (char a = 'a'; a <= 'z'; ++a)
        words.push_back(std::string("x") + a + "y");
    UseDictionary(words, Alphabet);
    Speller->SetMaxSuggestions(5);
    EXPECT_EQ(Generate("xqy").size(), 6u);
    TStringList full;
    for (int i = 0; i < 10; ++i)
        full.Add("pre" + std::to_string(i));
    Speller->GenerateSuggestions("xqy", full, true);
    EXPECT_EQ(full.Count(), 11); // a full list still gets one more
}

TEST_F(SuggestionsTest, GeneratorCapitalsFromTheWordOnShow) {
    std::string text = "Qick";
    UseDictionary({"quick", "quack"}, "uaqickxyzwQ");
    Speller->Configuration()->Options.Exclude(soAutoSuggest);
    Speller->BackgroundSuggestions = true;
    Speller->CheckRunString(text);
    // quick: one insertion (stage 1); quack: insertion and replacement (stage 2).
    EXPECT_EQ(Dialog->Suggestions(), (TStringList{"Quick", "Quack"}));
    EXPECT_EQ(Dialog->Caption(), "Spell Check");
    EXPECT_NE(
        std::find(Dialog->CaptionHistory.begin(), Dialog->CaptionHistory.end(), "Spell Check ..."),
        Dialog->CaptionHistory.end());
    Dialog->Press(acCancel);
}

// Without immediate suggestions the background generator makes the one-change words itself:
// "Paris" for "paris" comes only from changing the case of a letter, a change of the first
// stage ("P" lies in the second half of the letters, which the second stage never uses).
TEST_F(SuggestionsTest, BackgroundRunsTheFirstStageWithoutImmediateSuggestions) {
    UseDictionary({"Paris", "pairs"}, Alphabet + "P");
    Speller->BackgroundSuggestions = true;
    for (const bool immediate : {false, true}) {
        if (immediate)
            Speller->Configuration()->Options.Include(soAutoSuggest);
        else
            Speller->Configuration()->Options.Exclude(soAutoSuggest);
        std::string text = "paris";
        Speller->CheckRunString(text);
        // With immediate suggestions the dictionaries' search finds both one-change words and
        // the generator only the second stage's (none here).
        EXPECT_EQ(Dialog->Suggestions(), (TStringList{"Paris", "pairs"})) << immediate;
        Dialog->Press(acCancel);
    }
}

TEST_F(SuggestionsTest, BackgroundFollowsTheImmediateSuggestions) {
    UseDictionary({"quick", "quack"}, "uaqickxyzw");
    Speller->BackgroundSuggestions = true;
    std::vector<std::string> events;
    std::string text = "qick";
    Speller->OnAfterCreate = [&](TComponent*, TSpellDialogForm*& form) {
        auto* dialog = static_cast<TScriptedDialog*>(form);
        dialog->DC.OnBackgroundStart = [&](TComponent*) { events.push_back("bg-start"); };
        dialog->DC.OnBackgroundEnd = [&](TComponent*) { events.push_back("bg-end"); };
        dialog->DC.OnSuggestStart = [&](TComponent*) { events.push_back("start"); };
        dialog->DC.OnSuggestEnd = [&](TComponent*) { events.push_back("end"); };
    };
    Speller->DialogHourGlass = true;
    Speller->CheckRunString(text);
    EXPECT_EQ(Dialog->Suggestions(), (TStringList{"quick", "quack"}));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "bg-start", "bg-end"}));
    EXPECT_FALSE(Dialog->HourGlass);
    Dialog->Press(acCancel);
}

TEST_F(SuggestionsTest, AnActionDuringTheGeneratorWaitsForItToStop) {
    UseDictionary({"quick", "quack", "cat"}, "uaqickxyzwt");
    Speller->BackgroundSuggestions = true;
    Speller->Configuration()->Options.Exclude(soAutoSuggest);
    std::string text = "qick cat qzx";
    int yields = 0;
    std::vector<std::string> ended; // the word on show when each generator ended
    Speller->OnAfterCreate = [&](TComponent*, TSpellDialogForm*& form) {
        static_cast<TScriptedDialog*>(form)->DC.OnBackgroundEnd = [&](TComponent*) {
            ended.push_back(Speller->CurrentWord());
        };
    };
    App.OnProcessMessages = [&] {
        if (Speller->Suggesting() && ++yields == 3) {
            Dialog->Press(acIgnore);
            EXPECT_TRUE(Speller->Suggesting()); // only noted
            EXPECT_EQ(Speller->CurrentWord(), "qick");
        }
    };
    Speller->CheckRunString(text);
    EXPECT_EQ(ended, (std::vector<std::string>{"qick", "qzx"}));
    EXPECT_EQ(Speller->CurrentWord(), "qzx"); // Ignore ran once the generator had stopped
    EXPECT_FALSE(Speller->Suggesting());
    Dialog->Press(acCancel);
}

} // namespace
