// Check runs over edit controls: the whole text, from the caret, the selection, a restart
// after the user edited the text, component trees and queued controls.

#include "enginetestsupport.h"

using namespace enginetest;

namespace {

class MemoRunTest : public TEngineTest {
protected:
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : App.Messages())
            texts.push_back(m.Text);
        return texts;
    }
};

TEST_F(MemoRunTest, WholeTextWithSelectionAndScrolling) {
    TTestMemo memo("the qzx cat\nteh dog");
    Speller->CheckRunControl(&memo);
    ASSERT_TRUE(Speller->Running());
    EXPECT_EQ(memo.SelText(), "qzx"); // the word is selected in the control
    Dialog->ChangeTo("fox");
    EXPECT_EQ(Speller->CurrentWord(), "teh");
    EXPECT_EQ(memo.SelText(), "teh");
    Dialog->ChangeTo("the");
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(memo.Text(), "the fox cat\nthe dog");
    // Placed below the control (100..500 x 100..300 on the screen).
    EXPECT_EQ((TPoint{Dialog->Left(), Dialog->Top()}), (TPoint{100, 302}));
}

TEST_F(MemoRunTest, FromTheCaretAndTheSelection) {
    TTestMemo memo("qza the qzb cat qzc dog qzd");
    memo.SetSelStart(9); // inside "qzb"
    Speller->CheckRunFromCaret(&memo);
    EXPECT_EQ(Speller->CurrentWord(), "qzb");
    Dialog->Press(acCancel);

    memo.Select(10, 9); // from inside "qzb" to inside "qzc"
    std::vector<std::string> stops;
    Speller->CheckRunSelection(&memo);
    while (Speller->Running()) {
        stops.push_back(Speller->CurrentWord());
        Dialog->Press(acIgnore);
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"qzb", "qzc"}));
}

TEST_F(MemoRunTest, StartAfterAnEditResumesAtTheCaret) {
    TTestMemo memo("qza cat qzb dog qzc");
    Speller->CheckRunControl(&memo);
    ASSERT_EQ(Speller->CurrentWord(), "qza");
    // The user clicks into the document and edits it: the dialog loses the activation.
    Dialog->Deactivated();
    memo.Select(0, 3);
    memo.ReplaceSel("the", true);
    memo.SetSelStart(9); // "the cat qz|b dog qzc"
    EXPECT_FALSE(Dialog->IsEnabled(ciIgnore));
    Dialog->Press(acStart);
    EXPECT_EQ(Speller->CurrentWord(), "qzb");
    EXPECT_EQ(memo.SelText(), "qzb");
    Dialog->ChangeTo("fox");
    EXPECT_EQ(Speller->CurrentWord(), "qzc");
    Dialog->Press(acCancel);
    EXPECT_EQ(memo.Text(), "the cat fox dog qzc");
}

// Start at a repeated word, from the caret the user put back at it (on the same line or the
// next), reads it again with the word before it in the text: still a repetition. A word that
// follows no word at all (the first of the text) is never taken as a repetition of itself.
TEST_F(MemoRunTest, StartAtARepeatedWordReportsItAgain) {
    for (const char* text : {"the cat sat sat here qzx", "the cat sat\nsat here qzx"}) {
        TTestMemo memo(text);
        Speller->CheckRunControl(&memo);
        ASSERT_EQ(Speller->CurrentWord(), "sat") << text;
        ASSERT_EQ(Dialog->Captions[15], "Repeated Word:");
        Dialog->Deactivated();
        memo.SetSelStart(12); // at the second "sat", nothing changed
        Dialog->Press(acStart);
        EXPECT_EQ(Speller->CurrentWord(), "sat") << text;
        EXPECT_EQ(Dialog->Captions[15], "Repeated Word:") << text;
        EXPECT_EQ(Dialog->Captions[1], "&Delete") << text;
        Dialog->Press(acCancel);
    }
    TTestMemo memo("qzx qzx");
    Speller->CheckRunControl(&memo);
    ASSERT_EQ(Speller->CurrentWord(), "qzx");
    Dialog->Deactivated();
    memo.SetSelStart(0);
    Dialog->Press(acStart);
    EXPECT_EQ(Dialog->Captions[15], "Not Found:");
    Dialog->Press(acCancel);
}

// The Delete caption of a repeated word goes with it, however the run leaves the word: an
// ordinary stop after Start, or after Undo Last, shows "C&hange".
TEST_F(MemoRunTest, ChangeCaptionComesBackAfterARepeatedWord) {
    TTestMemo memo("qza the the cat qzb");
    Speller->CheckRunControl(&memo);
    Dialog->Press(acIgnore);
    ASSERT_EQ(Dialog->Captions[1], "&Delete");
    Dialog->Deactivated();
    memo.SetSelStart(16); // at "qzb"
    Dialog->Press(acStart);
    EXPECT_EQ(Speller->CurrentWord(), "qzb");
    EXPECT_EQ(Dialog->Captions[15], "Not Found:");
    EXPECT_EQ(Dialog->Captions[1], "C&hange");
    Dialog->Press(acCancel);

    Speller->CheckRunControl(&memo);
    Dialog->Press(acIgnore);
    ASSERT_EQ(Dialog->Captions[1], "&Delete");
    Dialog->Press(acUndoLast); // back at "qza"
    EXPECT_EQ(Speller->CurrentWord(), "qza");
    EXPECT_EQ(Dialog->Captions[1], "C&hange");
    Dialog->Press(acCancel);
}

// Words the user adds behind the old end of the text while the run waits are checked after
// Start, for a run over the whole text as well as one from the caret; a run over the selection
// still ends at the selection's end.
TEST_F(MemoRunTest, StartAfterTheTextGrewChecksToItsNewEnd) {
    const struct {
        void (TSpellChecker::*Start)(TComponent*);
        int Caret, SelLength;
        std::vector<std::string> Stops;
    } runs[] = {
        {&TSpellChecker::CheckRunControl, 0, 0, {"qza", "qzb", "qzc"}},
        {&TSpellChecker::CheckRunFromCaret, 0, 0, {"qza", "qzb", "qzc"}},
        {&TSpellChecker::CheckRunSelection, 0, 7, {"qza"}},
    };
    for (const auto& run : runs) {
        TTestMemo memo("qza cat");
        memo.Select(run.Caret, run.SelLength);
        (Speller.get()->*run.Start)(&memo);
        ASSERT_EQ(Speller->CurrentWord(), "qza");
        Dialog->Deactivated();
        memo.Select(7, 0);
        memo.ReplaceSel(" dog qzb the qzc", true);
        memo.SetSelStart(4); // at "cat"
        Dialog->Press(acStart);
        std::vector<std::string> stops{"qza"};
        while (Speller->Running()) {
            stops.push_back(Speller->CurrentWord());
            Dialog->Press(acIgnore);
        }
        EXPECT_EQ(stops, run.Stops);
    }
}

TEST_F(MemoRunTest, ControlsWithoutAParserEndAtOnce) {
    TOwner plain;
    std::vector<std::string> events;
    Speller->OnCheckComplete = [&](TComponent*) { events.push_back("complete"); };
    Speller->CheckRunControl(&plain);
    EXPECT_FALSE(Speller->Running());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(App.Messages().empty());
    EXPECT_FALSE(Speller->Active());
}

TEST_F(MemoRunTest, ComponentTreeGivesEveryControlItsOwnRun) {
    Speller->WaitForCompletion = true;
    App.OnProcessMessages = [&] {
        if (Speller->Running() && Dialog && Dialog->Shown && Dialog->IsEnabled(ciIgnore))
            Dialog->ChangeTo("fox");
    };
    TTestMemo first("the qzx");
    TTestMemo second("cat dog");
    TTestMemo third("qzy");
    TOwner inner;
    inner.Owned = {&third};
    TOwner form;
    form.Owned = {&first, &inner, &second};
    int opened = 0;
    Speller->OnCheckComplete = [&](TComponent*) { opened += Speller->Active() ? 1 : 0; };
    Speller->CheckRunComponentTree(&form);
    EXPECT_EQ(first.Text(), "the fox");
    EXPECT_EQ(second.Text(), "cat dog");
    EXPECT_EQ(third.Text(), "fox");
    EXPECT_EQ(opened, 3); // the dictionaries stay open from run to run
    EXPECT_EQ(MessageTexts().size(), 3u);
    EXPECT_FALSE(Speller->Active());
    EXPECT_FALSE(Speller->AlwaysActive());
}

TEST_F(MemoRunTest, QueuedControls) {
    Speller->WaitForCompletion = true;
    App.OnProcessMessages = [&] {
        if (Speller->Running() && Dialog && Dialog->Shown && Dialog->IsEnabled(ciIgnore))
            Dialog->ChangeTo("fox");
    };
    TTestMemo first("the qzx");
    TTestMemo second("qzy cat");
    Speller->QueueControl(&first);
    Speller->QueueControl(&second);
    Speller->CheckRunQueue();
    EXPECT_EQ(first.Text(), "the fox");
    EXPECT_EQ(second.Text(), "fox cat");
    EXPECT_EQ(DialogsCreated, 1);
    // Four words, and the two replacements checked again.
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Spell Check Complete\r\n\r\nWords Checked: 6"});
}

} // namespace
