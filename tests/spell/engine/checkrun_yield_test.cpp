// The check loop's yields to the host's messages: their pacing, what the host sees at each, and a
// Cancel taken at one.

#include "enginetestsupport.h"
#include "spell/engine/checkrunpacer.h"
#include "spell/parsers/parser.h"

using namespace enginetest;
using namespace std::chrono_literals;

namespace {

using TTime = std::chrono::steady_clock::time_point;

TEST(YieldPacerTest, AYieldWaitsAFrameAndTwiceTheLastShowing) {
    TTime now{};
    const TYieldPacer::TNow clock = [&] { return now; };
    TYieldPacer pacer(clock);
    pacer.Restart();
    EXPECT_TRUE(pacer.Due()); // the first of a loop goes at once
    pacer.Shown();            // made whole at no cost
    pacer.Yielded();
    struct TCase {
        std::chrono::milliseconds After;
        bool Due;
    };
    // A cheap showing: a frame's time from the last yield.
    for (TCase c : {TCase{0ms, false}, TCase{15ms, false}, TCase{16ms, true}}) {
        now += c.After;
        EXPECT_EQ(pacer.Due(), c.Due) << c.After.count();
    }
    now += 100ms; // the showing took 100 ms
    pacer.Shown();
    now += 500ms; // the host's messages do not count as the loop's time
    pacer.Yielded();
    for (TCase c : {TCase{16ms, false}, TCase{183ms, false}, TCase{1ms, true}}) {
        now += c.After;
        EXPECT_EQ(pacer.Due(), c.Due) << c.After.count();
    }
    pacer.Restart(); // a new loop
    EXPECT_TRUE(pacer.Due());
}

class CheckRunYieldTest : public TEngineTest {};

// With no time passing, only the loop's first drawn yield goes to the host; the replacements
// the later ones would have shown are all made by the stop, and none is lost.
TEST_F(CheckRunYieldTest, DrawnYieldsWithinAFrameLetNothingThroughAndLoseNothing) {
    std::string original = "teh";
    for (int i = 0; i < 300; ++i)
        original += i % 3 ? " cat sat" : " teh";
    original += " xq";
    std::string replaced = original;
    for (std::size_t at = replaced.find("teh"); at != std::string::npos;
         at = replaced.find("teh", at + 4))
        replaced.replace(at, 3, "thee");
    std::string text = original;
    Speller->Configuration()->Options.Exclude(soRecheck); // "thee" is not in the test's words
    int draws = 0;
    Speller->RandomSource = [&] { return ++draws % 10 == 0 ? 0.01 : 0.9; };
    Speller->YieldClock = [] { return TTime{} + 1h; };
    int looks = 0;
    App.OnProcessMessages = [&] {
        if (!Speller->Running()) return;
        ++looks;
        // Whole at the look: the replacements up to the word the loop stands at are made.
        const TParser& parser = *Speller->Parser();
        const std::size_t passed = static_cast<std::size_t>(parser.Position - 1 + parser.WordLength);
        EXPECT_EQ(text.substr(0, passed), replaced.substr(0, passed));
        EXPECT_EQ(text.substr(0, passed).find("teh"), std::string::npos);
    };
    Speller->CheckRunString(text);
    ASSERT_EQ(Speller->CurrentWord(), "teh");
    Dialog->Type("thee");
    Dialog->Press(acChangeAll);
    ASSERT_EQ(Speller->CurrentWord(), "xq");
    EXPECT_EQ(looks, 1);
    EXPECT_GE(draws, 500); // many yields were drawn
    EXPECT_EQ(text, replaced);
    Dialog->Press(acCancel);
    EXPECT_EQ(text, replaced);
}

// The loop may hold its automatic replacements back between the points where the host can look
// at the text: at each yield that goes to the host it sees it whole, with every replacement so
// far made.
TEST_F(CheckRunYieldTest, HostSeesTheTextWholeAtEveryYieldOfARunOfReplacements) {
    std::string original = "teh";
    for (int i = 0; i < 300; ++i)
        original += i % 3 ? " cat sat" : " teh";
    original += " xq";
    std::string text = original;
    Speller->Configuration()->Options.Exclude(soRecheck); // "thee" is not in the test's words
    int draws = 0;
    // A second passes at every word the loop checks: every drawn yield is due.
    auto now = std::chrono::steady_clock::time_point{};
    Speller->YieldClock = [&] { return now; };
    Speller->RandomSource = [&] {
        now += std::chrono::seconds(1);
        return ++draws % 10 == 0 ? 0.01 : 0.9;
    };
    int looks = 0;
    App.OnProcessMessages = [&] {
        if (!Speller->Running()) return;
        ++looks;
        // Whole: as many of the misspellings as it shows replaced are the first ones, and the
        // rest stand as they were.
        std::string expected = original;
        std::size_t at = 0;
        for (std::size_t seen = text.find("thee"); seen != std::string::npos;
             seen = text.find("thee", seen + 4)) {
            at = expected.find("teh", at);
            expected.replace(at, 3, "thee");
            at += 4;
        }
        ASSERT_EQ(text, expected) << looks;
        // Every word the loop has passed is replaced.
        const TParser& parser = *Speller->Parser();
        const std::size_t passed = static_cast<std::size_t>(parser.Position - 1 + parser.WordLength);
        ASSERT_EQ(text.substr(0, passed).find("teh"), std::string::npos) << looks;
    };
    Speller->CheckRunString(text);
    ASSERT_EQ(Speller->CurrentWord(), "teh");
    Dialog->Type("thee");
    Dialog->Press(acChangeAll);
    ASSERT_EQ(Speller->CurrentWord(), "xq");
    EXPECT_GE(looks, 40);
    std::string replaced = original;
    for (std::size_t at = replaced.find("teh"); at != std::string::npos;
         at = replaced.find("teh", at + 4))
        replaced.replace(at, 3, "thee");
    EXPECT_EQ(text, replaced); // shown at the stop
    Dialog->Press(acCancel);
    EXPECT_EQ(text, replaced);
}

TEST_F(CheckRunYieldTest, RandomYieldLetsACancelEndTheLoop) {
    std::string text = "qzx ";
    for (int i = 0; i < 200; ++i)
        text += i % 2 ? "cat " : "sat ";
    text += "qzy";
    int draws = 0;
    Speller->RandomSource = [&] { return ++draws % 10 == 0 ? 0.01 : 0.9; };
    Speller->CheckRunString(text);
    ASSERT_EQ(Speller->CurrentWord(), "qzx");
    bool pressed = false;
    App.OnProcessMessages = [&] {
        if (!pressed && Speller->Running()) {
            pressed = true;
            Dialog->Press(acCancel); // Cancel stays usable while the loop runs
        }
    };
    Dialog->Press(acIgnore);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(Speller->Running());
    EXPECT_LT(Speller->WordsChecked(), 20);
}

} // namespace
