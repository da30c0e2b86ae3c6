// Whole check runs driven by a scripted user on the headless spell dialog.

#include "enginetestsupport.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/parsers/parserfactory.h"

using namespace enginetest;

namespace {

class CheckRunTest : public TEngineTest {
protected:
    // Collects the texts of the messages logged so far, in order, so a test can compare the whole
    // sequence and notice an extra message as well as a missing one.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : App.Messages())
            texts.push_back(m.Text);
        return texts;
    }
    // The closing message of a run that counted the given number of words, as shown while
    // WordCountVisible is on.
    static std::string Complete(int words) {
        return "Spell Check Complete\r\n\r\nWords Checked: " + std::to_string(words);
    }
};

TEST_F(CheckRunTest, TextWithoutErrorsShowsNoDialog) {
    struct TCase {
        TEndMessage Mode;
        bool Message;
    };
    for (TCase c : {TCase{emExceptCancel, true}, TCase{emNoDialog, true}, TCase{emNever, false},
                    TCase{emAlways, true}}) {
        // Clearing the log in each round keeps the messages of one mode from being counted for the
        // next.
        App.ClearLog();
        Speller->EndShowMessage = c.Mode;
        std::string text = "the cat sat on the mat";
        Speller->CheckRunString(text);
        EXPECT_FALSE(Speller->Running());
        EXPECT_EQ(DialogsCreated, 0);
        // Of the four modes just emNever keeps the message back. The text has six words, and all
        // six are counted although no dialog was needed.
        EXPECT_EQ(MessageTexts(),
                  c.Message ? std::vector<std::string>{Complete(6)} : std::vector<std::string>{});
    }
    // Without the word count the message shrinks to its first line.
    Speller->WordCountVisible = false;
    Speller->EndShowMessage = emAlways;
    App.ClearLog();
    Stops("the cat");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Spell Check Complete"});
    EXPECT_EQ(App.Messages()[0].Type, mtInformation);
    EXPECT_EQ(App.Messages()[0].Buttons, mbOKOnly);
}

TEST_F(CheckRunTest, ChangeWithATypedWord) {
    std::string text = "the qick brown fox";
    Speller->CheckRunString(text);
    ASSERT_TRUE(Speller->Running());
    ASSERT_NE(Dialog, nullptr);
    EXPECT_TRUE(Dialog->Shown);
    EXPECT_TRUE(Dialog->StayOnTop);
    EXPECT_EQ(Dialog->FontSize, 8);
    EXPECT_EQ(Dialog->Caption(), "Spell Check");
    // Captions and IsEnabled share their numbering: 0 is Change All, 1 Change, 9 Options, 10 Help
    // and 11 Cancel, while 12 holds the word in question.
    EXPECT_EQ(Dialog->Captions[0], "&Change All");
    EXPECT_EQ(Dialog->Captions[1], "C&hange");
    EXPECT_EQ(Dialog->Captions[9], "&Options");
    EXPECT_EQ(Dialog->Captions[10], "Hel&p");
    EXPECT_EQ(Dialog->Captions[11], "Cancel");
    EXPECT_EQ(Dialog->Captions[12], "qick");
    EXPECT_EQ(Dialog->Captions[15], "Not Found:");
    EXPECT_EQ(Dialog->Captions[16], "Replace With:");
    EXPECT_EQ(Dialog->Captions[17], "Suggestions:");
    EXPECT_EQ(Dialog->Resizes, 1);
    EXPECT_TRUE(Dialog->HelpIcon);
    EXPECT_EQ(App.HelpFile(), "spellchecker.hlp");

    // Buttons for a word not found: Ignore, Ignore All, Add, the fields; Change and its kin
    // wait for the word field; Suggest is off with automatic suggestions; nothing to undo.
    for (int i : {2, 3, 4, 9, 10, 11, 12, 13, 14})
        EXPECT_TRUE(Dialog->IsEnabled(i)) << i;
    for (int i : {0, 1, 5, 6, 7, 8})
        EXPECT_FALSE(Dialog->IsEnabled(i)) << i;
    EXPECT_EQ(Dialog->Suggestions()[0], "quick");

    Dialog->Type("quick");
    for (int i : {0, 1, 4, 5, 6})
        EXPECT_TRUE(Dialog->IsEnabled(i)) << i;
    Dialog->Press(acChange);
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(text, "the quick brown fox");
    // The text has four words; "quick" is read once more after it replaces "qick", which makes
    // five.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Complete(5)}); // the change rechecked
    EXPECT_FALSE(Dialog->Shown);
    EXPECT_TRUE(Dialog->Released);
    EXPECT_EQ(App.HelpFile(), "");
    EXPECT_FALSE(Speller->Active());
}

TEST_F(CheckRunTest, RecheckStopsAtAReplacementThatIsNotAWord) {
    std::string text = "qick fox";
    Speller->CheckRunString(text);
    // The run goes back over its own replacement, so "quik" becomes the next stop instead of
    // passing as the user's choice.
    Dialog->ChangeTo("quik");
    EXPECT_EQ(Speller->CurrentWord(), "quik");
    Dialog->ChangeTo("quick");
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(text, "quick fox");

    // Without soRecheck the run continues behind the replacement, and "quik" stays in the text
    // unchallenged.
    Speller->Configuration()->Options.Exclude(soRecheck);
    text = "qick fox";
    Speller->CheckRunString(text);
    Dialog->ChangeTo("quik");
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(text, "quik fox");
}

TEST_F(CheckRunTest, ChangeAllInThisRunAndLaterRuns) {
    std::string text = "teh cat teh dog teh";
    Speller->CheckRunString(text);
    Dialog->Type("the");
    // The first "teh" is changed by this button and the two later ones from the stored pair, so
    // the run reaches the end without another stop.
    Dialog->Press(acChangeAll);
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(text, "the cat the dog the");
    EXPECT_EQ(Speller->ChangeFromList(), TStringList{"teh"});
    EXPECT_EQ(Speller->ChangeToList(), TStringList{"the"});

    // The pair outlives its run: a new check replaces "teh" without asking.
    text = "a teh";
    EXPECT_TRUE(Stops(text).empty());
    EXPECT_EQ(text, "a the");

    // Reloading the configuration forgets Change All.
    Speller->SetConfigKey("spell");
    text = "a teh";
    EXPECT_EQ(Stops(text), std::vector<std::string>{"teh"});
}

// The loop reads words where they stand in the text: a replacement that makes the text move to
// new storage must leave it comparing the next word with the word replaced, not with freed text.
TEST_F(CheckRunTest, RepeatedWordRuleAcrossReplacementsThatMoveTheText) {
    std::string text = "teh teh the the";
    // Trimming the spare capacity makes it likely that the first long replacement has to move the
    // string to new storage.
    text.shrink_to_fit();
    Speller->CheckRunString(text);
    std::string longer = "quick";
    // Nine rounds of 34 characters on top of "quick" give 311. The phrase is made of words the
    // speller accepts, so rechecking it causes no stop.
    while (longer.size() < 300)
        longer += " brown fox jumps over the lazy dog";
    Dialog->Type(longer);
    Dialog->Press(acChangeAll);
    ASSERT_TRUE(Speller->Running());
    // Both "teh" were replaced before this stop, which is the second "the", reported as a
    // repetition of the one before it.
    EXPECT_EQ(Speller->CurrentWord(), "the");
    EXPECT_EQ(Dialog->Captions[15], "Repeated Word:");
    EXPECT_EQ(text, longer + " " + longer + " the the");
    Dialog->Press(acCancel);
}

TEST_F(CheckRunTest, UndoTakesBackAnAutomaticReplacementWithTheStopBeforeIt) {
    std::string text = "teh cat teh xq";
    Speller->CheckRunString(text);
    Dialog->Type("the");
    Dialog->Press(acChangeAll);
    ASSERT_EQ(Speller->CurrentWord(), "xq");
    EXPECT_EQ(text, "the cat the xq");
    EXPECT_TRUE(Dialog->IsEnabled(ciUndoLast));
    // One press takes back two replacements: the automatic one at the third word and the stop at
    // the first, where the user chose Change All. The pair leaves the lists as well; otherwise the
    // word would be replaced again at once.
    Dialog->Press(acUndoLast);
    EXPECT_EQ(text, "teh cat teh xq");
    EXPECT_EQ(Speller->CurrentWord(), "teh");
    EXPECT_EQ(Speller->ChangeFromList().Count(), 0);
    EXPECT_TRUE(Speller->FindReplacement("teh").empty());
    EXPECT_FALSE(Dialog->IsEnabled(ciUndoLast));
    Dialog->Press(acIgnore);
    EXPECT_EQ(Speller->CurrentWord(), "teh"); // the second one is no longer replaced
    Dialog->Press(acCancel);
}

TEST_F(CheckRunTest, DoubleClickOnASuggestionIsChangeAll) {
    std::string text = "qick and qick";
    Speller->CheckRunString(text);
    TStringList suggestions = Dialog->Suggestions();
    ASSERT_GT(suggestions.Count(), 0);
    ASSERT_EQ(suggestions[0], "quick");
    // A single click just copies the suggestion into the word field; the text is not changed yet.
    Dialog->SuggestBox.Click(0);
    EXPECT_EQ(Dialog->WordEdit.Text(), "quick");
    EXPECT_EQ(Dialog->SuggestBox.ItemIndex(), 0); // a click keeps the selection
    Dialog->Type("quic");
    EXPECT_EQ(Dialog->SuggestBox.ItemIndex(), -1); // typing deselects
    Dialog->SuggestBox.DblClick(0);
    // The run is already past the first "qick" and stops at "and". The second "qick" is then
    // replaced without a stop, as the final text shows.
    EXPECT_EQ(Speller->CurrentWord(), "and");
    Dialog->Press(acIgnore);
    EXPECT_EQ(text, "quick and quick");
}

TEST_F(CheckRunTest, IgnoreAllAndItsUndo) {
    std::string text = "qzx cat qzx dog xq";
    Speller->CheckRunString(text);
    // The word goes into both IgnoreAllList and the lookup in UserWords, so the second "qzx"
    // passes and the run gets as far as "xq".
    Dialog->Press(acIgnoreAll);
    EXPECT_EQ(Speller->CurrentWord(), "xq");
    EXPECT_TRUE(Speller->UserWords()->Find("qzx"));
    // Undo has to clear both places. With the word left in UserWords, the ignore below would not
    // lead to the second "qzx".
    Dialog->Press(acUndoLast);
    EXPECT_EQ(Speller->CurrentWord(), "qzx");
    EXPECT_EQ(Speller->IgnoreAllList().Count(), 0);
    EXPECT_FALSE(Speller->UserWords()->Find("qzx"));
    Dialog->Press(acIgnore);
    EXPECT_EQ(Speller->CurrentWord(), "qzx");
    Dialog->Press(acCancel);
    EXPECT_EQ(text, "qzx cat qzx dog xq");
}

TEST_F(CheckRunTest, AddWritesTheUserDictionaryAtTheEnd) {
    std::string text = "qzx cat qzx a Qzx";
    Speller->CheckRunString(text);
    ASSERT_NE(Speller->CurrentUserDictionary(), nullptr);
    Dialog->Press(acAdd); // the later qzx and, through its lower case, Qzx pass
    EXPECT_FALSE(Speller->Running());
    // The file is read while the speller still exists, so it was the end of the run that wrote it,
    // not the speller's destruction. One entry covers all three occurrences.
    std::string udt = ReadFile(Dir.File("default.udt"));
    EXPECT_NE(udt.find("IGN_ListCount=1"), std::string::npos) << udt;
    EXPECT_NE(udt.find("IGN_0=qzx"), std::string::npos) << udt;

    // A later speller accepts it.
    Speller = MakeSpeller();
    EXPECT_TRUE(Stops("qzx").empty());
}

TEST_F(CheckRunTest, AddAndUndo) {
    std::string text = "qzx xq";
    Speller->CheckRunString(text);
    Dialog->Press(acAdd);
    // The press comes at the next stop, "xq". It returns to "qzx" and removes the word from the
    // user dictionary and from UserWords.
    Dialog->Press(acUndoLast);
    EXPECT_EQ(Speller->CurrentWord(), "qzx");
    EXPECT_EQ(Speller->CurrentUserDictionary()->Words().Count(), 0);
    EXPECT_FALSE(Speller->UserWords()->Find("qzx"));
    Dialog->Press(acCancel);
}

TEST_F(CheckRunTest, AutoCorrectStoresThePairAndChanges) {
    std::string text = "teh cat";
    Speller->CheckRunString(text);
    Dialog->Type("the");
    Dialog->Press(acAutoCorrect);
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(text, "the cat");
    // The pair is stored as the word, "@@@" and the replacement, under a numbered key in the user
    // dictionary.
    EXPECT_NE(ReadFile(Dir.File("default.udt")).find("AC_0=teh@@@the"), std::string::npos);

    Speller = MakeSpeller();
    text = "a teh";
    EXPECT_TRUE(Stops(text).empty());
    EXPECT_EQ(text, "a the");
}

TEST_F(CheckRunTest, AutoCorrectUndo) {
    std::string text = "teh xq";
    Speller->CheckRunString(text);
    Dialog->Type("the");
    Dialog->Press(acAutoCorrect);
    ASSERT_EQ(Speller->CurrentWord(), "xq");
    // Three things are taken back together: the change in the text, the pair in the user
    // dictionary and the entry that FindReplacement consults.
    Dialog->Press(acUndoLast);
    EXPECT_EQ(text, "teh xq");
    EXPECT_EQ(Speller->CurrentWord(), "teh");
    EXPECT_EQ(Speller->CurrentUserDictionary()->AutoCorrectWords().Count(), 0);
    EXPECT_TRUE(Speller->FindReplacement("teh").empty());
    Dialog->Press(acCancel);
}

TEST_F(CheckRunTest, RepeatedWordDeleteAndUndo) {
    std::string text = "the the cat xq";
    Speller->CheckRunString(text);
    EXPECT_EQ(Dialog->Captions[15], "Repeated Word:");
    // At a repeated word the Change button serves as Delete, and it is enabled although the word
    // field is empty.
    EXPECT_EQ(Dialog->Captions[1], "&Delete");
    for (int i : {1, 3, 12})
        EXPECT_TRUE(Dialog->IsEnabled(i)) << i;
    for (int i : {0, 2, 4, 5, 6, 13, 14})
        EXPECT_FALSE(Dialog->IsEnabled(i)) << i;
    EXPECT_EQ(Dialog->Suggestions().Count(), 0);
    // The second "the" goes together with the space after it, so "the the cat" becomes "the cat"
    // with no double space.
    Dialog->Press(acChange);
    EXPECT_EQ(text, "the cat xq");
    EXPECT_EQ(Dialog->Captions[1], "C&hange");
    EXPECT_EQ(Speller->CurrentWord(), "xq");
    Dialog->Press(acUndoLast);
    EXPECT_EQ(text, "the the cat xq");
    EXPECT_EQ(Dialog->Captions[15], "Repeated Word:"); // seen again as a repetition
    // Ignoring a repetition leaves the text alone, and the button must get its ordinary caption
    // back for the next stop.
    Dialog->Press(acIgnore);
    EXPECT_EQ(Dialog->Captions[1], "C&hange");
    EXPECT_EQ(Speller->CurrentWord(), "xq");
    Dialog->Press(acCancel);
    EXPECT_EQ(text, "the the cat xq");
}

TEST_F(CheckRunTest, RepeatedWordAtTheEndLosesOnlyItsSpace) {
    std::string text = "the the";
    Speller->CheckRunString(text);
    Dialog->Press(acChange);
    EXPECT_EQ(text, "the "); // only a space that follows the word goes with it
}

TEST_F(CheckRunTest, CancelFiresEventsAndEndsTheRun) {
    std::vector<std::string> events;
    Speller->OnCheckCanceled = [&](TComponent*) { events.push_back("canceled"); };
    Speller->OnCheckComplete = [&](TComponent*) { events.push_back("complete"); };
    Speller->OnMisspelledWord = [&](TComponent*) { events.push_back("misspelled"); };
    std::string text = "qzx cat";
    Speller->CheckRunString(text);
    Dialog->Press(acCancel);
    // A cancelled run fires both closing events, the cancel first, so a handler of OnCheckComplete
    // can already ask Canceled().
    EXPECT_EQ(events, (std::vector<std::string>{"misspelled", "canceled", "complete"}));
    EXPECT_TRUE(Speller->Canceled());
    // The mode in force here is emExceptCancel, which keeps the closing message back after a
    // cancel.
    EXPECT_TRUE(App.Messages().empty());

    // With emAlways the message comes even after a cancel. It counts one word, because the run
    // never got past "qzx".
    Speller->EndShowMessage = emAlways;
    Speller->CheckRunString(text);
    EXPECT_TRUE(Dialog->CloseBox() == false); // the close box is Cancel; the form stays
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Complete(1)});
}

TEST_F(CheckRunTest, AutoSelectFirstFillsTheWordField) {
    Speller->AutoSelectFirst = true;
    std::string text = "qick";
    Speller->CheckRunString(text);
    EXPECT_EQ(Dialog->WordEdit.Text(), "quick");
    EXPECT_EQ(Dialog->WordEdit.SelStart(), 0);
    EXPECT_EQ(Dialog->WordEdit.SelLength(), 4);
    EXPECT_EQ(Dialog->SuggestBox.ItemIndex(), 0);
    // Change is available at once, because the word field was filled without any typing.
    EXPECT_TRUE(Dialog->IsEnabled(ciChange));
    Dialog->Press(acChange);
    EXPECT_EQ(text, "quick");
}

TEST_F(CheckRunTest, SuggestButtonWithoutAutomaticSuggestions) {
    Speller->Configuration()->Options.Exclude(soAutoSuggest);
    std::string text = "qick";
    Speller->CheckRunString(text);
    EXPECT_EQ(Dialog->Suggestions().Count(), 0);
    EXPECT_TRUE(Dialog->IsEnabled(ciSuggest));
    Dialog->Press(acSuggest);
    EXPECT_EQ(Dialog->Suggestions()[0], "quick");
    int count = Dialog->Suggestions().Count();
    // Suggest works on the text in the word field, not on the word the run stopped at: "the" turns
    // up among the entries added for "tha", behind those for "qick".
    Dialog->Type("tha");
    Dialog->Press(acSuggest); // appended, not cleared
    TStringList after = Dialog->Suggestions();
    EXPECT_GT(after.Count(), count);
    EXPECT_EQ(after[0], "quick");
    EXPECT_GE(after.IndexOf("the"), count);
    EXPECT_TRUE(Speller->Running());
    Dialog->Press(acCancel);
}

TEST_F(CheckRunTest, HelpButtonAndHelpSwitchedOff) {
    std::string text = "qzx";
    Speller->CheckRunString(text);
    Dialog->Press(acHelp);
    ASSERT_EQ(App.HelpRequests().size(), 1u);
    EXPECT_EQ(App.HelpRequests()[0].HelpFile, "spellchecker.hlp");
    EXPECT_EQ(App.HelpRequests()[0].Topic, "100");
    // The waiting run has to end before the next one, since a start during a run is ignored.
    Dialog->Press(acCancel);

    Speller->HelpEnabled = false;
    Speller->CheckRunString(text);
    EXPECT_FALSE(Dialog->HelpIcon);
    EXPECT_FALSE(Dialog->ControlVisible[ciHelp]);
    EXPECT_TRUE(Dialog->HelpContextsCleared);
    Dialog->Press(acCancel);
}

TEST_F(CheckRunTest, DeactivationDisablesTheWordButtonsAndStartResumes) {
    std::string text = "the qzx cat";
    Speller->CheckRunString(text);
    Dialog->Type("x");
    Dialog->Deactivated();
    // Losing the focus switches off everything that acts on the current word and empties the word
    // field. Start, Options, Help and Cancel remain, as they do not depend on that word.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 12, 13, 14})
        EXPECT_FALSE(Dialog->IsEnabled(i)) << i;
    for (int i : {7, 9, 10, 11})
        EXPECT_TRUE(Dialog->IsEnabled(i)) << i;
    EXPECT_EQ(Dialog->WordEdit.Text(), "");
    Dialog->Press(acStart);
    EXPECT_FALSE(Dialog->IsEnabled(ciStart));
    EXPECT_EQ(Speller->CurrentWord(), "qzx"); // the string has no caret: the word again
    EXPECT_TRUE(Dialog->IsEnabled(ciIgnore));
    Dialog->Press(acIgnore);
    EXPECT_FALSE(Speller->Running());
}

TEST_F(CheckRunTest, OptionsOpensTheConfigurationDialogAndStaysAtTheWord) {
    std::vector<int> kinds;
    // An empty component is enough here; it serves as the identity under which the listener is
    // registered.
    struct TListener : TComponent {
    } listener;
    Speller->AddListener(&listener,
                         [&](TComponent*, int kind, const TUndo*) { kinds.push_back(kind); });
    // The script plays the user in the configuration dialog: it changes an option and returns true
    // to accept.
    ConfigScript = [](TConfiguration& config) {
        config.Options.Include(soUpcase);
        return true;
    };
    std::string text = "qzx NATO";
    Speller->CheckRunString(text);
    Dialog->Press(acOptions);
    ASSERT_EQ(ConfigDialogsOpened, 1);
    // The changed options apply from here on, but the run neither restarts nor skips the word it
    // was waiting at.
    EXPECT_EQ(Speller->CurrentWord(), "qzx");
    EXPECT_EQ(kinds, std::vector<int>{0});
    Dialog->Press(acIgnore);
    EXPECT_FALSE(Speller->Running()); // NATO passes with the new option
}

TEST_F(CheckRunTest, ConfigurationDialogIsSetUp) {
    int setups = 0;
    Speller->OnSetupCreate = [&](TComponent*, TConfigDialogForm*& form) {
        // The checks run inside the event, so they prove that caption, sheets, language and help
        // settings are in place by the time a handler sees the form.
        ++setups;
        auto* dialog = static_cast<TScriptedConfigDialog*>(form);
        EXPECT_EQ(dialog, ConfigDialog);
        EXPECT_EQ(dialog->Caption, "Spell Check Configuration");
        EXPECT_TRUE(dialog->SheetsBuilt);
        EXPECT_TRUE(dialog->LanguageApplied);
        EXPECT_EQ(dialog->VisibleOptions, Speller->VisibleOptions);
        EXPECT_EQ(dialog->HelpContexts, (std::array<int, 2>{101, 102}));
        EXPECT_TRUE(dialog->HelpEnabled);
    };
    ConfigScript = [this](TConfiguration&) {
        // While the dialog is open the application's help file is the speller's own; the value set
        // below must be back afterwards.
        EXPECT_EQ(App.HelpFile(), "spellchecker.hlp");
        return false;
    };
    App.SetHelpFile("wren.hlp");
    Speller->DialogAction(acOptions); // Options works without a run too
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(App.HelpFile(), "wren.hlp");
}

TEST_F(CheckRunTest, NoMainDictionaryConfigured) {
    // The old speller goes first, so that it cannot write its files again after they are removed.
    Speller.reset();
    fs::remove(Dir.File("english.dct"));
    fs::remove(Dir.File("SPELL.CFG"));
    WriteFile(Dir.File("default.udt"), "[Added]\nIGN_ListCount=1\nIGN_0=cat\n");
    Speller = MakeSpeller();
    ASSERT_TRUE(Speller->MainDictionaries().empty());

    // No: the run goes on with the user words only.
    App.QueueAnswer(mrNo);
    std::string text = "cat dog";
    Speller->CheckRunString(text);
    ASSERT_FALSE(App.Messages().empty());
    EXPECT_EQ(App.Messages()[0].Text, "A main dictionary has yet to be\r\nset for this "
                                      "configuration.\r\n\r\nEdit configuration?");
    EXPECT_EQ(App.Messages()[0].Buttons, mbYesNo);
    // "cat" passes through the user dictionary written above; "dog" is in no dictionary and
    // becomes the stop.
    EXPECT_EQ(Speller->CurrentWord(), "dog");
    Dialog->Press(acCancel);

    // Yes: the configuration dialog adds the dictionary, and the run uses it.
    WriteDictionary(Dir.File("english.dct"), {"dog"});
    ConfigScript = [this](TConfiguration& config) {
        config.Mains.push_back(std::make_unique<TMain>(Dir.File("english.dct")));
        config.Mains.back()->Enabled = true;
        config.Modified = true;
        return true;
    };
    App.ClearLog();
    App.QueueAnswer(mrYes);
    Speller->CheckRunString(text);
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(ConfigDialogsOpened, 1);
    EXPECT_EQ(Speller->MainDictionaries().size(), 1u);
}

TEST_F(CheckRunTest, AStartWhileARunWaitsIsIgnored) {
    std::string first = "qzx";
    std::string second = "teh";
    Speller->CheckRunString(first);
    ASSERT_TRUE(Speller->Running());
    // The second start must not replace the text being checked: the change below goes into the
    // first string, and the second keeps its "teh".
    Speller->CheckRunString(second);
    EXPECT_EQ(Speller->CurrentWord(), "qzx");
    Dialog->Type("abc");
    Dialog->Press(acChange);
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(second, "teh");
}

TEST_F(CheckRunTest, MissingDialogControl) {
    // A form that owns no components, so the search for the spell dialog's control among them
    // finds nothing.
    struct TBareForm : TScriptedDialog {
        std::vector<TComponent*> OwnedComponents() const override { return {}; }
    } bare;
    Speller->OnCreateDialog = [&](TComponent*, TSpellDialogForm*& form) { form = &bare; };
    int freed = 0;
    // The form lives on the test's stack, so this handler counts the call and does not delete
    // anything.
    Speller->OnFreeDialog = [&](TComponent*, TSpellDialogForm*& form) {
        EXPECT_EQ(form, &bare);
        ++freed;
    };
    std::string text = "qzx cat";
    Speller->CheckRunString(text);
    EXPECT_FALSE(Speller->Running());
    // The failure ends the run at its first stop, yet the ordinary closing message still follows,
    // with the one word counted.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Could not locate Dialog Control.", Complete(1)}));
    EXPECT_EQ(freed, 1);
}

TEST_F(CheckRunTest, WaitForCompletionWithAScriptedUser) {
    Speller->WaitForCompletion = true;
    int calls = 0;
    // CheckRunString returns only after the run has ended here, so the user's key presses have to
    // come from inside the message processing it performs meanwhile.
    App.OnProcessMessages = [&] {
        if (++calls > 100000) FAIL() << "the run never ended";
        // Messages may also be processed before there is a dialog or between two stops, so a press
        // is made only when Ignore is really available.
        if (Speller->Running() && Dialog && Dialog->Shown && Dialog->IsEnabled(ciIgnore))
            Dialog->Press(acIgnore);
    };
    std::string text = "qzx cat qzy";
    Speller->CheckRunString(text);
    EXPECT_FALSE(Speller->Running());
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Complete(3)});
}

TEST_F(CheckRunTest, QueuedChecksShareOneDialogAndOneClosingMessage) {
    Speller->WaitForCompletion = true;
    std::vector<std::string> shown;
    App.OnProcessMessages = [&] {
        if (Speller->Running() && Dialog && Dialog->Shown && Dialog->IsEnabled(ciIgnore)) {
            shown.push_back(Speller->CurrentWord());
            Dialog->Press(acIgnore);
        }
    };
    int complete = 0;
    Speller->OnCheckComplete = [&](TComponent*) { ++complete; };
    std::string a = "qzx cat";
    std::string b = "the dog";
    std::string c = "xq";
    Speller->QueueParser(CreateParserOfKind(pkString, TParserTarget::OfString(a)), nullptr);
    Speller->QueueParser(CreateParserOfKind(pkString, TParserTarget::OfString(b)), nullptr);
    Speller->QueueParser(CreateParserOfKind(pkString, TParserTarget::OfString(c)), nullptr);
    Speller->CheckRunQueue();
    EXPECT_EQ(shown, (std::vector<std::string>{"qzx", "xq"}));
    // Each of the three texts reports its own completion, while the dialog is shared and a single
    // message gives the total: 2 + 2 + 1 = 5 words.
    EXPECT_EQ(complete, 3);
    EXPECT_EQ(DialogsCreated, 1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Complete(5)});
    // The settings changed for the length of the chain are back at their previous values.
    EXPECT_FALSE(Speller->AlwaysActive());
    EXPECT_FALSE(Speller->Active());
    EXPECT_EQ(Speller->EndShowMessage, emExceptCancel);
    EXPECT_EQ(Speller->InitialPosition, ipAvoidControl);

    // A queue of one does nothing and stays.
    App.ClearLog();
    Speller->QueueParser(CreateParserOfKind(pkString, TParserTarget::OfString(a)), nullptr);
    Speller->CheckRunQueue();
    EXPECT_TRUE(App.Messages().empty());
}

TEST_F(CheckRunTest, CancelledChainStopsAndFreesTheDialog) {
    Speller->WaitForCompletion = true;
    App.OnProcessMessages = [&] {
        if (Speller->Running() && Dialog && Dialog->Shown && Dialog->IsEnabled(ciIgnore))
            Dialog->Press(acCancel);
    };
    std::string a = "qzx", b = "xq";
    Speller->QueueParser(CreateParserOfKind(pkString, TParserTarget::OfString(a)), nullptr);
    Speller->QueueParser(CreateParserOfKind(pkString, TParserTarget::OfString(b)), nullptr);
    Speller->CheckRunQueue();
    EXPECT_FALSE(Speller->Running());
    EXPECT_TRUE(Dialog->Released);
    EXPECT_TRUE(App.Messages().empty());
    // A later run is a plain run again: its own dialog and closing message.
    App.OnProcessMessages = nullptr;
    // The next check has to return while its dialog waits, because the scripted user was removed
    // above.
    Speller->WaitForCompletion = false;
    Stops("qzx");
    // DialogsCreated counts over the whole test: one dialog for the chain and a new one for this
    // run.
    EXPECT_EQ(DialogsCreated, 2);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Complete(1)});
}

} // namespace

namespace {

// Adds nothing to the engine fixture; it groups the runs on other text targets under a name of
// their own.
class TextRunTest : public TEngineTest {};

TEST_F(TextRunTest, BuffersAndRanges) {
    char buffer[64] = "the qick fox";
    // The size passed is the capacity of 64, not the length of the text, which leaves room for the
    // replacement to be one letter longer.
    Speller->CheckRunBuffer(buffer, sizeof buffer);
    ASSERT_EQ(Speller->CurrentWord(), "qick");
    Dialog->ChangeTo("quick");
    EXPECT_FALSE(Speller->Running());
    EXPECT_STREQ(buffer, "the quick fox");

    // Only words that start inside the range are checked.
    std::string text = "qza qzb qzc";
    std::vector<std::string> stops;
    // Counted from 1, the words start at 5, 1 and 9 for "qzb", "qza" and "qzc". The range 5 to 6
    // contains just the first of these starts; that "qzb" runs on to 7 does not matter.
    Speller->CheckRunStringRange(text, 5, 6);
    while (Speller->Running()) {
        stops.push_back(Speller->CurrentWord());
        Dialog->Press(acIgnore);
    }
    EXPECT_EQ(stops, std::vector<std::string>{"qzb"});
}

TEST_F(TextRunTest, DestroyedWhileARunWaits) {
    std::string text = "qzx cat";
    Speller->CheckRunString(text);
    ASSERT_TRUE(Speller->Running());
    // Destroying the speller in the middle of a run must neither touch the checked text nor need
    // an answer from the dialog.
    Speller.reset(); // the dialog and the parser go with it
    EXPECT_EQ(text, "qzx cat");
    EXPECT_NE(ReadFile(Dir.File("SPELL.CFG")).find("ID=1"), std::string::npos);
}

} // namespace
