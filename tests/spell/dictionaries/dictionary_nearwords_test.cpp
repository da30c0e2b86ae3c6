// The near-word search: its methods, their order, the limit and the list's case-insensitive
// duplicate test.

#include "dictionary_fixture.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/dictionary.h"

#include <gtest/gtest.h>

using namespace dcttest;

namespace {

class NearWords : public ::testing::Test {
protected:
    TempDir dir;

    // A dictionary of the given words; the letter set is put in the given order.
    std::unique_ptr<TDictionary> Make(const std::vector<std::string>& words,
                                      const std::string& letters = "") {
        std::string bytes = BuildDctFile(words, "Near");
        if (!letters.empty()) {
            // Same letters, another order: the search must follow the file's order.
            ASSERT_LETTERS(bytes, letters);
            bytes.replace(280, letters.size(), letters);
        }
        const auto path = dir / ("d" + std::to_string(FCount++) + ".dct");
        WriteFile(path, bytes);
        auto d = std::make_unique<TDictionary>(path.string());
        EXPECT_TRUE(d->Open());
        return d;
    }

    static void ASSERT_LETTERS(const std::string& bytes, const std::string& letters) {
        std::string have = bytes.substr(280, static_cast<unsigned char>(bytes[279]));
        std::string want = letters;
        std::sort(have.begin(), have.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(have, want);
    }

    static std::vector<std::string> Run(const TDictionary& d, const std::string& word,
                                        TStringList list = {}) {
        d.FindNearWords(word, list);
        return list.Items();
    }

private:
    int FCount = 0;
};

using Words = std::vector<std::string>;

TEST_F(NearWords, EachMethodFindsItsKindOfError) {
    const auto d = Make({"the", "The", "hello", "form", "from", "apple", "cat", "cart", "care",
                         "card", "car", "bat", "at", "ab", "cd", "abcd", "sit", "sat"});
    EXPECT_EQ(Run(*d, "tHe"), (Words{"the"}));
    EXPECT_EQ(Run(*d, "teh"), (Words{"the"}));
    EXPECT_EQ(Run(*d, "hllo"), (Words{"hello"}));
    EXPECT_EQ(Run(*d, "pple"), (Words{}));
    EXPECT_EQ(Run(*d, "aplple"), (Words{"apple"}));
    EXPECT_EQ(Run(*d, "hexllox"), (Words{"hello"}));
}

TEST_F(NearWords, MethodOrderPositionsAndLetters) {
    // Letters are tried in the file's order ("tredac"), not in alphabetical order.
    const auto d = Make({"cart", "card", "care", "cat", "car", "ca", "at", "tac"}, "tredac");
    // two apart: tac; insertion after "a": cart; replacement at 1 and 3: cat, car; deletion.
    EXPECT_EQ(Run(*d, "cat"), (Words{"tac", "cart", "cat", "car", "at", "ca"}));
    // Insertion after the last letter: t, r, e, d; replacement from the left: "car" at
    // position 1 before "cat" at position 3.
    EXPECT_EQ(Run(*d, "car"), (Words{"cart", "care", "card", "car", "cat", "ca"}));
}

TEST_F(NearWords, LengthGatesOfTheMethods) {
    const auto d = Make({"ab", "ba", "cd", "abc", "a", "b", "bac", "abcd", "cba", "A"});
    // Two letters: swap, insertion, replacement (the word itself), deletion; no two-apart
    // swap, double deletion or split.
    EXPECT_EQ(Run(*d, "ba"), (Words{"ab", "bac", "ba", "a", "b"}));
    // One letter: case change, insertion after it, replacement; "a" itself is dropped because
    // the list holds "A" (case-insensitive); deletion gives nothing.
    EXPECT_EQ(Run(*d, "a"), (Words{"A", "ab", "b"}));
    // Three letters: two-apart swap (cba -> abc) but no split.
    EXPECT_EQ(Run(*d, "cba"), (Words{"abc", "cba", "ba"}));
    // Four letters: no double deletion; the only split tried is "ab cd".
    const auto e = Make({"ab", "cd", "a", "bcd", "abc", "d"});
    EXPECT_EQ(Run(*e, "abcd"), (Words{"bcd", "abc", "ab cd"}));
    // Five letters: double deletion runs ("axbxc" -> "abc").
    const auto f = Make({"abc"});
    EXPECT_EQ(Run(*f, "axbxc"), (Words{"abc"}));
    EXPECT_EQ(Run(*f, "axbc"), (Words{"abc"}));
    EXPECT_EQ(Run(*f, "axbxxc"), (Words{}));
}

TEST_F(NearWords, LimitEndsTheSearchAtMaxCandidatesPlusOne) {
    // "b" + any letter: many one-letter replacements of "bz".
    Words words;
    for (char c = 'a'; c <= 'y'; ++c)
        words.push_back(std::string("b") + c);
    for (char c = 'a'; c <= 'y'; ++c)
        words.push_back(std::string(1, c) + "z");
    words.push_back("Bz");
    auto d = Make(words);
    d->MaxCandidates = 1000;
    const auto all = Run(*d, "bz");
    ASSERT_GT(all.size(), 31u);
    EXPECT_EQ(all.front(), "Bz"); // the case change comes first
    d->MaxCandidates = 30;
    const auto limited = Run(*d, "bz");
    EXPECT_EQ(limited.size(), 31u);
    EXPECT_EQ(limited, Words(all.begin(), all.begin() + 31));

    // A list that is already past the limit ends after the first appended candidate.
    TStringList full;
    for (int i = 0; i < 40; ++i)
        full.Add("x" + std::to_string(i));
    d->FindNearWords("bz", full);
    EXPECT_EQ(full.Count(), 41);
    EXPECT_EQ(full[40], "Bz");
    EXPECT_EQ(full[0], "x0");

    d->MaxCandidates = 0;
    EXPECT_EQ(Run(*d, "bz"), (Words{"Bz"}));
}

TEST_F(NearWords, ListHoldingTheWordInAnotherCaseGetsNoCopy) {
    const auto d = Make({"the", "The", "then"});
    TStringList list{"THE"};
    d->FindNearWords("teh", list);
    EXPECT_EQ(list.Items(), (Words{"THE"}));
    EXPECT_EQ(Run(*d, "thne"), (Words{"then", "the"}));
    // "The" (case change) and "the" differ only in case: the first to come is kept.
    EXPECT_EQ(Run(*d, "tHe"), (Words{"the"}));
}

TEST_F(NearWords, MethodsLeftOutOfTheSetAreSkipped) {
    auto d = Make({"the", "then"});
    EXPECT_EQ(Run(*d, "teh"), (Words{"the"}));
    d->NearWordMethods.Exclude(nmSwap);
    EXPECT_EQ(Run(*d, "teh"), (Words{}));
    d->NearWordMethods = TNearWordMethods::All();
    d->NearWordMethods.Exclude(nmDelete);
    EXPECT_EQ(Run(*d, "thenx"), (Words{"the"})); // only the double deletion is left
    d->NearWordMethods = TNearWordMethods::None();
    EXPECT_EQ(Run(*d, "teh"), (Words{}));
    d->NearWordMethods.Include(nmDelete);
    EXPECT_EQ(Run(*d, "thenx"), (Words{"then"}));
}

TEST_F(NearWords, ClosedDictionaryFindsNothing) {
    TDictionary d((dir / "none.dct").string());
    EXPECT_EQ(Run(d, "teh"), (Words{}));
}

} // namespace
