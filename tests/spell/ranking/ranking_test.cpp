// The ranking of suggestions: the wider candidate search over a dictionary's word graph, the
// typing-error model, the frequency table and the order they make together.

#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/ranking/candidatesearch.h"
#include "spell/ranking/ranker.h"
#include "spell/ranking/soundindex.h"
#include "spell/ranking/typingmodel.h"
#include "spell/ranking/wordfrequency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Optimal string alignment distance, ignoring case: what the walk must agree with.
int Distance(std::string a, std::string b) {
    // Both strings are the function's own copies, so folding them leaves the caller's words alone.
    a = FoldCase(a);
    b = FoldCase(b);
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    // The first column and row hold the distance to an empty string: one edit for each letter of
    // the prefix.
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Two neighbouring letters exchanged count as one edit. For "teh" and "the" the last
            // cell takes d[1][1] + 1 = 1, where replacing both letters would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// Gives each test an opened dictionary, built from Words() and written to a temporary file that is
// removed afterwards.
class RankingDictionary : public ::testing::Test {
protected:
    // The dictionary and the expected results both come from this list, so a word added here is
    // checked in both. Each word must stand here once, as the tests compare against sets.
    static std::vector<std::string> Words() {
        return {"receive", "recipe",  "relieve", "deceive", "believe", "the",    "they",
                "then",    "tea",     "separate", "desperate", "a",    "an",     "Paris",
                "parish",  "jumps",   "jump",     "dumps",  "address", "adders", "addresses"};
    }
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing a file.
        FFile = fs::temp_directory_path() / ("wren-ranking-" + std::to_string(::getpid()) + ".dct");
        const std::string bytes = BuildDctFile(Words(), "Test");
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the dictionary opens it.
        std::ofstream(FFile, std::ios::binary).write(bytes.data(),
                                                      static_cast<std::streamsize>(bytes.size()));
        Dictionary = std::make_unique<TDictionary>(FFile.string());
        // A fatal failure here skips the test body, so no test runs on a dictionary that did not
        // open; TearDown still runs.
        ASSERT_TRUE(Dictionary->Open());
    }
    void TearDown() override {
        // The dictionary is released before its file is deleted.
        Dictionary.reset();
        fs::remove(FFile);
    }
    std::unique_ptr<TDictionary> Dictionary;

private:
    fs::path FFile;
};

TEST_F(RankingDictionary, TheWalkFindsExactlyTheWordsWithinTheEdits) {
    for (const char* typed : {"recieve", "teh", "seperate", "PARIS", "jmpus", "adress", "x"}) {
        for (int edits : {1, 2}) {
            std::vector<std::string> found;
            // The limit of 1000 is far above the 21 words of the list, so it cannot cut the result
            // short.
            FindWordsWithinEdits(*Dictionary, typed, edits, 1000, found);
            const std::set<std::string> got(found.begin(), found.end());
            std::set<std::string> expected;
            for (const std::string& w : Words())
                if (Distance(typed, w) <= edits) expected.insert(w);
            EXPECT_EQ(got, expected) << typed << " within " << edits;
            // The set has swallowed any repeats, so equal sizes show that the walk reported no
            // word twice.
            EXPECT_EQ(got.size(), found.size()) << "each word once";
        }
    }
}

TEST_F(RankingDictionary, AThirdErrorIsSoughtOnlyWhereTheFirstLetterIsKept) {
    // Beyond the plain bound, a word is found only when it begins as the typed word does.
    for (const char* typed : {"recepie", "dsperate", "sepraet", "adresss", "beleev"}) {
        for (const TEditBounds bounds : {TEditBounds{1, 3}, TEditBounds{2, 3}, TEditBounds{2, 1}}) {
            std::vector<std::string> found;
            FindWordsWithinEdits(*Dictionary, typed, bounds, 1000, found);
            const std::set<std::string> got(found.begin(), found.end());
            std::set<std::string> expected;
            for (const std::string& w : Words()) {
                const bool keepsFirst = FoldCase(w)[0] == FoldCase(typed)[0];
                // The larger bound counts, so a small first-letter bound never narrows the plain
                // one. "dsperate" is three edits from "separate" but begins with another letter,
                // so a plain bound of 2 leaves that word out.
                const int most = keepsFirst ? std::max(bounds.Edits, bounds.EditsKeepingFirstLetter)
                                            : bounds.Edits;
                if (Distance(typed, w) <= most) expected.insert(w);
            }
            EXPECT_EQ(got, expected) << typed << " within " << bounds.Edits << "/"
                                     << bounds.EditsKeepingFirstLetter;
        }
    }
    // "desperate" is three errors from "sepraet" and begins otherwise: not found.
    std::vector<std::string> found;
    // "separate" needs two edits here: an "a" put in after the "p", and the last two letters
    // exchanged.
    FindWordsWithinEdits(*Dictionary, "sepraet", TEditBounds{2, 3}, 1000, found);
    EXPECT_EQ(found, std::vector<std::string>{"separate"});
}

TEST_F(RankingDictionary, TheWalkStopsAtTheLimit) {
    std::vector<std::string> found;
    // "the", "tea", "they" and "then" all lie within two edits of "tha", so it is the limit that
    // holds the result to two.
    FindWordsWithinEdits(*Dictionary, "tha", 2, 2, found);
    EXPECT_EQ(found.size(), 2u);
}

TEST(TypingModel, LikelyErrorsCostLessThanUnlikelyOnes) {
    struct TCase {
        const char* Typed;
        const char* Likelier;
        const char* Rarer;
    };
    const TCase cases[] = {
        {"teh", "the", "tea"},                // two letters exchanged / one replaced
        {"thr", "the", "thy"},                // a neighbouring key / a distant one
        {"occured", "occurred", "occluded"},  // one of a double dropped / a letter changed
        {"seperate", "separate", "desperate"}, // one vowel for another / letters added
        {"telefone", "telephone", "telefile"}, // sounds alike / letters changed
        {"definately", "definitely", "defiantly"},
        {"hte", "the", "hoe"},                // the first letter is rarely wrong
        {"qick", "quick", "kick"},            // a dropped u / a q for a k
    };
    const TTypingWeights weights;
    // Only the order of the two costs is checked, not their size. Plain edit distance could not
    // decide several of these: "the" and "tea" are both one edit from "teh".
    for (const TCase& c : cases)
        EXPECT_LT(TypingErrorCost(c.Typed, c.Likelier, weights),
                  TypingErrorCost(c.Typed, c.Rarer, weights))
            << c.Typed << ": " << c.Likelier << " before " << c.Rarer;
}

TEST(TypingModel, CaseAloneIsTheCheapestChange) {
    const TTypingWeights weights;
    // A change of case must still cost something, or "Paris" would tie with an exact match.
    EXPECT_GT(TypingErrorCost("paris", "Paris", weights), 0);
    EXPECT_LT(TypingErrorCost("paris", "Paris", weights), TypingErrorCost("paris", "parish", weights));
    EXPECT_EQ(SoundKey("photograph"), SoundKey("fotograf"));
    // Guards against a key so coarse that words merely ending alike would share it.
    EXPECT_NE(SoundKey("photograph"), SoundKey("paragraph"));
}

TEST(TypingModel, WordsThatSoundTheSameShareAKey) {
    struct TCase {
        const char* A;
        const char* B;
        bool Same;
    };
    const TCase cases[] = {
        {"newmatic", "pneumatic", true}, // a first letter not heard
        {"nife", "knife", true},
        {"rite", "write", true},
        {"salm", "psalm", true},
        {"vishus", "vicious", true},
        {"acne", "ane", false},          // inside a word the k is heard
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SoundKey(c.A) == SoundKey(c.B), c.Same)
            << c.A << " [" << SoundKey(c.A) << "] / " << c.B << " [" << SoundKey(c.B) << "]";
}

TEST(WordFrequency, ReadsLevelsAndSkipsWhatIsNotOne) {
    TWordFrequency table;
    // Among the well-formed lines, one ends in a carriage return and one has a capital letter. The
    // others lack a level or a word, or have a level that is not a plain number.
    table.Parse("# comment 9\nthe 42\r\nThey 30\nbad\nnolevel x\n 7\nnegative -3\ntea 12 \ntea 20\n");
    EXPECT_EQ(table.Level("the"), 42);
    EXPECT_EQ(table.Level("THE"), 42);
    EXPECT_EQ(table.Level("they"), 30);
    EXPECT_EQ(table.Level("tea"), 20); // "tea 12 " is malformed; the higher of two levels holds
    // Level 0 stands for a word the table does not hold.
    for (const char* absent : {"bad", "nolevel", "negative", "comment", ""})
        EXPECT_EQ(table.Level(absent), 0) << absent;
    // A file that does not exist still yields a table that can be dereferenced, only an empty one.
    EXPECT_TRUE(TWordFrequency::ForFile("/nonexistent/english.frq")->Empty());
}

TEST(Ranker, FrequencyOrdersEqualErrorsAndEachWordComesOnce) {
    TWordFrequency table;
    table.Parse("the 42\ntea 20\nten 25\n");
    // One replaced letter each: the commoner word first.
    auto ranked = RankCandidates("tex", {"tea", "ten", "Tea", "tex"}, &table);
    // Four candidates leave two: "Tea" falls together with "tea", and "tex" is the typed word
    // itself.
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].Word, "ten");
    EXPECT_EQ(ranked[1].Word, "tea");
    // Two words are as common as the rarer of them: only its level moves their score.
    auto splitScore = [](const char* levels) {
        TWordFrequency parts;
        parts.Parse(levels);
        return RankCandidates("alot", {"a lot"}, &parts).at(0).Score;
    };
    // "lot" is the rarer part at level 30 both times, so moving "a" from 41 to 35 changes nothing.
    EXPECT_DOUBLE_EQ(splitScore("a 41\nlot 30\n"), splitScore("a 35\nlot 30\n"));
    // A lower score ranks better. Dropping "lot" to 20 makes the score worse, and so does leaving
    // it out of the table, as the next line checks.
    EXPECT_LT(splitScore("a 41\nlot 30\n"), splitScore("a 41\nlot 20\n"));
    EXPECT_LT(splitScore("a 41\nlot 30\n"), splitScore("a 41\n"));
    // Without a table the typing errors alone decide.
    ranked = RankCandidates("teh", {"tea", "the"}, nullptr);
    EXPECT_EQ(ranked[0].Word, "the");
}

TEST(Ranker, AWordInTwoCasesComesOnceInTheSpellingClosestToTheTyped) {
    struct TCase {
        const char* Typed;
        std::vector<std::string> Candidates;
        const char* First;
    };
    // The first two cases hold the same pair in both orders, so the choice cannot depend on which
    // spelling comes first.
    const TCase cases[] = {
        {"asociate", {"Associate", "associate"}, "associate"},
        {"asociate", {"associate", "Associate"}, "associate"},
        {"pariss", {"paris", "Paris"}, "paris"},
    };
    for (const TCase& c : cases) {
        const auto ranked = RankCandidates(c.Typed, c.Candidates, nullptr);
        ASSERT_EQ(ranked.size(), 1u) << c.Typed;
        EXPECT_EQ(ranked[0].Word, c.First) << c.Typed;
    }
}

TEST(SoundIndex, FindsTheTablesWordsThatSoundAlikeCommonestFirst) {
    auto table = std::make_shared<TWordFrequency>();
    // "venus" is commoner than "visas" yet is not expected for "vishus": the sounds decide what is
    // found, the levels only the order.
    table->Parse("the 42\nfaces 30\nvicious 19\nvisas 10\nvenus 12\neuphoric 10\nfork 20\n");
    const TSoundIndex index(table);
    struct TCase {
        const char* Typed;
        std::size_t Limit;
        std::vector<std::string> Found;
    };
    // With a limit, the commonest matches are the ones kept: a limit of 2 drops "visas" at level
    // 10. The capitals of "VISHUS" make no difference to the match.
    const TCase cases[] = {
        {"vishus", 10, {"faces", "vicious", "visas"}}, // letters far apart, the same sounds
        {"vishus", 2, {"faces", "vicious"}},
        {"youforic", 10, {"euphoric"}},
        {"VISHUS", 1, {"faces"}},
        {"teh", 10, {}},   // one sound: says too little to match on
        {"xylo", 10, {}},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> found;
        index.Find(c.Typed, c.Limit, found);
        EXPECT_EQ(found, c.Found) << c.Typed;
    }
    // Two calls with one table must return the same index, so asking again does not build another.
    EXPECT_EQ(TSoundIndex::ForTable(table), TSoundIndex::ForTable(table)) << "made once";
}

} // namespace
