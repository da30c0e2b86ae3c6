// Judging text without a run: the words found agree with a check run's stops, word for word.

#include "enginetestsupport.h"

#include <sstream>

using namespace enginetest;

namespace {

class TextJudgeTest : public TEngineTest {
protected:
    // The words FindStops returns, in the form Stops gives them ("=" before a repeated word).
    std::vector<std::string> Found(const std::string& text, std::string_view before = {}) {
        std::vector<std::string> words;
        for (const TWordStop& stop : Speller->FindStops(text, before))
            words.push_back((stop.Kind == TWordStop::TKind::Repeated ? "=" : "") +
                            text.substr(stop.Start, stop.Length));
        return words;
    }
};

TEST_F(TextJudgeTest, MarksWhatARunStopsOn) {
    struct TCase {
        const char* Text;
        std::function<void(TSpellOptions&)> Options;
    };
    const auto none = [](TSpellOptions&) {};
    const TCase cases[] = {
        {"the qick brown fox", none},
        {"the the cat sat sat", none},
        {"the the cat", [](TSpellOptions& o) { o.Exclude(soRepeated); }},
        {"the NASA cat", none},
        {"the NASA cat", [](TSpellOptions& o) { o.Include(soUpcase); }},
        {"ten b2b cats 1984", none},
        {"ten b2b cats 1984", [](TSpellOptions& o) { o.Include(soNumbers); }},
        {"mail me@exmple.org or http://exmple.org/pth now", none},
        {"mail me@exmple.org or http://exmple.org/pth now",
         [](TSpellOptions& o) { o.Exclude(soInternet); }},
        {"a <bxq>tag</bxq> here", [](TSpellOptions& o) { o.Include(soHTML); }},
        {"a <bxq>tag</bxq> here", none},
        {"the cat's mat 'tea'", none},
    };
    for (const TCase& c : cases) {
        TSpellOptions& options = Speller->Configuration()->Options;
        const TSpellOptions saved = options;
        c.Options(options);
        std::string text = c.Text;
        const std::vector<std::string> found = Found(text);
        EXPECT_EQ(found, Stops(text)) << c.Text;
        options = saved;
    }
}

TEST_F(TextJudgeTest, FollowsIgnoreAllAddAndChangeAll) {
    std::string text = "the qick zorp fox";
    Speller->CheckRunString(text);
    ASSERT_TRUE(Speller->Running());
    Dialog->Press(acIgnoreAll); // qick
    Dialog->Type("zap");
    Dialog->Press(acChangeAll); // zorp -> zap
    while (Speller->Running())
        Dialog->Press(acIgnore);
    const std::vector<TWordStop> stops = Speller->FindStops("qick zorp fox");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], (TWordStop{5, 4, TWordStop::TKind::ChangeAll}));
}

TEST_F(TextJudgeTest, ParagraphsJudgedOneByOneAgreeWithOneRunOnALongRealText) {
    std::string text = ReadFile(std::string(WREN_TEST_DATA_DIR) + "/../../docs/ARCHITECTURE.md");
    ASSERT_GT(text.size(), 5000u);
    text += "\nthe\nthe end"; // a repetition across a line break
    std::vector<std::string> paragraphWise;
    std::string before;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (std::string& word : Found(line, before))
            paragraphWise.push_back(word);
        // A blank line is white space between two words; any other line ends with its own.
        if (line.find_first_not_of(" \t\r") != std::string::npos) before = Speller->LastWordOf(line);
    }
    std::vector<std::string> stops;
    std::string runText = text;
    Speller->CheckRunString(runText);
    while (Speller->Running()) {
        const bool repeated = Dialog->Captions[15] == "Repeated Word:";
        stops.push_back((repeated ? "=" : "") + Speller->CurrentWord());
        Dialog->Press(acIgnore);
    }
    EXPECT_GT(stops.size(), 100u);
    EXPECT_EQ(paragraphWise, stops);
    EXPECT_EQ(Found(text), stops);
}

// Marks open the dictionaries in a background slice: a missing one is told at the user's next
// check run, once, never from the slice.
TEST_F(TextJudgeTest, AMissingDictionaryIsToldAtTheNextRunNotWhileMarking) {
    std::filesystem::remove(Dir.File("english.dct"));
    App.ClearLog();
    Found("the cat");
    Found("the dog");
    EXPECT_TRUE(App.Messages().empty());

    std::string text = "the cat";
    Speller->CheckRunString(text);
    ASSERT_EQ(App.Messages().size(), 1u);
    EXPECT_EQ(App.Messages()[0].Text,
              "Unable to find dictionary file:\r\n" + Dir.File("english.dct"));
    Dialog->Press(acCancel);
}

} // namespace
