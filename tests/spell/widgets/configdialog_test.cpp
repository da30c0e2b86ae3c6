// The configuration dialog through its widgets: the Options page, the sizes, closing, and the
// spell checker opening it. The Dictionaries page has its own file.
#include "tests/spell/widgets/configdialog_fixture.h"

namespace {

TEST_F(ConfigDialogTest, OptionsPageShowsTheVisibleOptions) {
    Store({"Tenglish.dct"}, {"Tdefault.udt"}, 0);
    Open();
    TSpellOptionsSheet& sheet = *FDialog->OptionsSheet;
    EXPECT_EQ(FDialog->height(), 300);
    EXPECT_GE(FDialog->PageControl->width(), 329);
    EXPECT_EQ(sheet.IgnoreGroup->findChildren<QCheckBox*>().size(), 4);
    // A group without a visible option is not created, so its pointer is null and has to be tested
    // before use.
    EXPECT_EQ(sheet.SuggestionsGroup, nullptr);
    ASSERT_NE(sheet.GeneralGroup, nullptr);
    EXPECT_EQ(sheet.GeneralGroup->findChildren<QCheckBox*>().size(), 1);
    // An option outside the visible set has no box, even soRepeated, which is among the defaults.
    EXPECT_EQ(sheet.OptionBox(soQuoted), nullptr);
    EXPECT_EQ(sheet.OptionBox(soRepeated), nullptr);
    // All three word lists are empty here, so there is nothing to reset.
    EXPECT_FALSE(sheet.ResetIgnoreAll->isEnabled());
    EXPECT_FALSE(sheet.ResetChangeAll->isEnabled());

    FDialog->PageControl->setCurrentIndex(1);
    // soNumbers is not in kDefaults and soInternet is, so a single click turns the first on and
    // the second off.
    QCheckBox* numbers = sheet.OptionBox(soNumbers);
    ASSERT_NE(numbers, nullptr);
    EXPECT_FALSE(numbers->isChecked());
    EXPECT_EQ(numbers->text(), "Words Containing &Numbers");
    numbers->click();
    EXPECT_TRUE(Working().Options.Contains(soNumbers));
    EXPECT_TRUE(Working().Modified);
    sheet.OptionBox(soInternet)->click();
    EXPECT_FALSE(Working().Options.Contains(soInternet));
}

TEST_F(ConfigDialogTest, AllFourteenOptionsGrowTheDialog) {
    Store({"Tenglish.dct"}, {"Tdefault.udt"}, 0);
    // 0x3FFF has the low fourteen bits set, one for each option. The groups below share them as 5
    // + 2 + 7.
    Open(TSpellOptions::FromBits(0x3FFF));
    TSpellOptionsSheet& sheet = *FDialog->OptionsSheet;
    ASSERT_NE(sheet.SuggestionsGroup, nullptr);
    ASSERT_NE(sheet.GeneralGroup, nullptr);
    EXPECT_EQ(sheet.IgnoreGroup->findChildren<QCheckBox*>().size(), 5);
    EXPECT_EQ(sheet.SuggestionsGroup->findChildren<QCheckBox*>().size(), 2);
    EXPECT_EQ(sheet.GeneralGroup->findChildren<QCheckBox*>().size(), 7);
    EXPECT_EQ(sheet.NeededHeight(), 328);
    // The dialog adds 55 to what the sheet needs: 328 + 55 = 383, against the 300 it has with five
    // options.
    EXPECT_EQ(FDialog->height(), 328 + 55);

    // Every group is on the page, one below the other.
    FDialog->PageControl->setCurrentIndex(1);
    // Lets the pending layout events of the page just brought to the front run before its geometry
    // is read.
    QApplication::processEvents();
    // QRect::bottom() is top + height - 1, so adding 1 gives the true lower edge, 320, which is 8
    // less than the needed height.
    EXPECT_EQ(sheet.GeneralGroup->geometry().bottom() + 1, 320);
    EXPECT_LE(sheet.GeneralGroup->geometry().bottom(), sheet.Panel()->height());
}

TEST_F(ConfigDialogTest, LongCaptionsWidenButtonsPagesAndDialog) {
    Store({"Tenglish.dct"}, {"Tdefault.udt"}, 0);
    TConfigDialog& plain = Open();
    // The sizes are copied out now because the second Open destroys the dialog that plain refers
    // to.
    int dialogWidth = plain.width();
    int pageWidth = plain.PageControl->width();
    int buttonWidth = plain.OKBtn->width();
    int dictButtons = plain.DictSheet->ButtonWidth();
    EXPECT_EQ(plain.OKBtn->x(), plain.PageControl->width() + 15);

    TLanguageModule longer;
    longer.LoadDefaults();
    // Appends to the default text, so every changed caption is certain to be longer than the one
    // measured before.
    auto stretch = [&](int index) {
        longer.Texts.SetString(index, longer.Text(index) + " with a much longer translated text");
    };
    for (int index : {25, 26, 15, 28, 40, 43, 38})
        stretch(index);
    Open(kWrenVisible, &longer);

    EXPECT_GT(FDialog->OKBtn->width(), buttonWidth);
    EXPECT_EQ(FDialog->CancelBtn->width(), FDialog->OKBtn->width());
    EXPECT_GT(FDialog->PageControl->width(), pageWidth);
    EXPECT_EQ(FDialog->OKBtn->x(), FDialog->PageControl->width() + 15);
    // For example, a button 120 wide and pages 400 wide put the button at x = 415 and its right
    // edge at 535; the dialog is 120 - 4 + 400 + 32 = 548 wide, which leaves a margin of 13.
    EXPECT_EQ(FDialog->width(), FDialog->OKBtn->width() - 4 + FDialog->PageControl->width() + 32);
    EXPECT_GT(FDialog->width(), dialogWidth);
    EXPECT_GT(FDialog->DictSheet->ButtonWidth(), dictButtons);
    EXPECT_EQ(FDialog->DictSheet->MainAdd->width(), FDialog->DictSheet->ButtonWidth());
    EXPECT_EQ(FDialog->OKBtn->text().toStdString(), longer.Text(25));
}

// Runs the dialog modally; script acts once the dialog is up.
bool RunModal(TConfigDialog& dialog, std::function<void()> script) {
    // The timer is queued before Execute blocks and fires inside its event loop. The script has to
    // close the dialog, or Execute does not return. With the dialog as context object, the script
    // is dropped if the dialog dies first.
    QTimer::singleShot(0, &dialog, std::move(script));
    return dialog.Execute();
}

TEST_F(ConfigDialogTest, CancelAfterAChangeAsksAndWritesNothing) {
    Store({"Tenglish.dct", "Fbritish.dct"}, {"Tdefault.udt"}, 0);
    std::string before = ReadFile(CfgPath());
    Open();
    // Open has shown the dialog without modality; it is hidden so that Execute can show it again
    // as a modal one.
    FDialog->hide();
    bool stayed = false;
    bool ok = RunModal(*FDialog, [&] {
        // Row 1 is british.dct, stored as disabled. Ticking it is the change that makes Cancel
        // ask.
        ClickRow(Dict().MainList, 1, 5);
        // The answer has to be queued before the click, since the question is asked and answered
        // within it.
        FApp.QueueAnswer(mrNo);
        FDialog->CancelBtn->click();
        stayed = FDialog->isVisible();
        FApp.QueueAnswer(mrYes);
        // Escape has to ask the same question as the Cancel button, which makes it the second
        // message.
        QTest::keyClick(FDialog.get(), Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(stayed) << "No keeps the dialog open";
    ASSERT_EQ(FApp.Messages().size(), 2u);
    EXPECT_EQ(FApp.Messages()[0].Text, "Exit without saving configuration?");
    EXPECT_EQ(FApp.Messages()[0].Type, mtConfirmation);
    EXPECT_EQ(FApp.Messages()[0].Buttons, mbYesNo);
    // The tick was made in the working copy, so the configuration behind the dialog still has the
    // stored state.
    EXPECT_FALSE(FConfig->Mains[1]->Enabled);
    EXPECT_FALSE(FConfig->Modified);
    // Both objects are destroyed before the file is read, so that a write made on destruction
    // would show up too.
    FDialog.reset();
    FConfig.reset();
    EXPECT_EQ(ReadFile(CfgPath()), before);
}

TEST_F(ConfigDialogTest, CancelWithoutChangeClosesAtOnceUnlessBuiltFromTheFolder) {
    struct TCase {
        bool Stored;
        std::size_t Questions;
    };
    // A configuration read from a file starts unchanged and closes without a question. One built
    // from the folder's dictionaries counts as modified from the start, so Cancel asks once.
    for (TCase c : {TCase{true, 0}, TCase{false, 1}}) {
        SCOPED_TRACE(c.Stored);
        QFile::remove(QString::fromStdString(CfgPath()));
        if (c.Stored) Store({"Tenglish.dct"}, {"Tdefault.udt"}, 0);
        // The message count below is for one pass, so the log of the pass before has to go.
        FApp.ClearLog();
        Open();
        FDialog->hide();
        FApp.QueueAnswer(mrYes);
        EXPECT_FALSE(RunModal(*FDialog, [&] { FDialog->CancelBtn->click(); }));
        EXPECT_EQ(FApp.Messages().size(), c.Questions);
        FDialog.reset();
        FConfig->Modified = false; // the built configuration would write itself
        FConfig.reset();
        EXPECT_EQ(QFile::exists(QString::fromStdString(CfgPath())), c.Stored);
    }
}

TEST_F(ConfigDialogTest, OkCopiesTheWorkingCopyBackAndWritesIt) {
    Store({"Tenglish.dct", "Fbritish.dct"}, {"Tdefault.udt"}, 0);
    Open();
    FDialog->hide();
    // No answer is queued: OK is expected to close a changed dialog without asking anything.
    bool ok = RunModal(*FDialog, [&] {
        ClickRow(Dict().MainList, 1, 5);
        FDialog->OptionsSheet->OptionBox(soUpcase)->click();
        FDialog->OKBtn->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(FConfig->Mains[1]->Enabled);
    EXPECT_FALSE(FConfig->Options.Contains(soUpcase));
    EXPECT_TRUE(FConfig->Modified);
    EXPECT_TRUE(FApp.Messages().empty());
    // Only the dialog is destroyed here. FConfig is still alive, so the check needs the file to be
    // written without waiting for the configuration's destructor.
    FDialog.reset();
    std::string written = ReadFile(CfgPath());
    // Entry 1 was stored with F; the T shows that the tick made in the list has reached the file.
    EXPECT_NE(written.find("U_MU_DCT_1=T" + FDir + "british.dct"), std::string::npos) << written;
    EXPECT_NE(written.find("soUpcase=0"), std::string::npos) << written;
}

TEST_F(ConfigDialogTest, ResetButtonsEmptyTheListsOnlyOnOk) {
    Store({"Tenglish.dct"}, {"Tdefault.udt"}, 0);
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        // Filled anew for each pass, since a confirmed reset empties them. FChangeFrom and
        // FChangeTo are pairs by index, so one button has to empty both.
        FIgnoreAll = {"foo"};
        FChangeFrom = {"teh"};
        FChangeTo = {"the"};
        FApp.ClearLog();
        Open();
        FDialog->hide();
        TSpellOptionsSheet& sheet = *FDialog->OptionsSheet;
        EXPECT_TRUE(sheet.ResetIgnoreAll->isEnabled());
        EXPECT_TRUE(sheet.ResetChangeAll->isEnabled());
        // Only the cancelled pass is asked a question, so only that one needs an answer.
        if (!confirm) FApp.QueueAnswer(mrYes);
        RunModal(*FDialog, [&] {
            sheet.ResetIgnoreAll->click();
            sheet.ResetChangeAll->click();
            // The button turns itself off on the click, although the list still holds its word;
            // the click only notes the reset for later.
            EXPECT_FALSE(sheet.ResetIgnoreAll->isEnabled());
            EXPECT_EQ(FIgnoreAll.Count(), 1) << "nothing happens before OK";
            (confirm ? FDialog->OKBtn : FDialog->CancelBtn)->click();
        });
        EXPECT_EQ(FIgnoreAll.Empty(), confirm);
        EXPECT_EQ(FChangeFrom.Empty(), confirm);
        EXPECT_EQ(FChangeTo.Empty(), confirm);
        EXPECT_EQ(FApp.Messages().size(), confirm ? 0u : 1u) << "a pending reset is a change";
    }
}

TEST_F(ConfigDialogTest, HelpShowsThePageInView) {
    Store({"Tenglish.dct"}, {"Tdefault.udt"}, 0);
    Open();
    // The first context belongs to the Dictionaries page, index 0, and the second to Options,
    // index 1. The Help button picks by the current page, and the number arrives as text.
    FDialog->SetHelpContexts(101, 102);
    FDialog->HelpBtn->click();
    FDialog->PageControl->setCurrentIndex(1);
    FDialog->HelpBtn->click();
    ASSERT_EQ(FApp.HelpRequests().size(), 2u);
    EXPECT_EQ(FApp.HelpRequests()[0].Topic, "101");
    EXPECT_EQ(FApp.HelpRequests()[1].Topic, "102");

    FDialog->SetHelpEnabled(false);
    // isHidden tells whether the button itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(FDialog->HelpBtn->isHidden());
    EXPECT_EQ(FDialog->HelpContextOf(FDialog->DictSheet->MainList), 0);
}

// The spell checker opens the dialog when no main dictionary is configured (Yes to the question)
// and from the spell dialog's Options button; a reset made there takes effect at once.
TEST_F(ConfigDialogTest, SpellCheckerOpensTheRegisteredDialog) {
    // The F leaves the only main dictionary disabled, so the checker has none to work with and
    // asks.
    Store({"Fenglish.dct"}, {"Tdefault.udt"}, 0);
    RegisterQtSpellDialogs();
    auto checker = std::make_unique<TSpellChecker>();
    // The settings are made between BeginLoading and Loaded, so the checker has its file name
    // before loading ends.
    checker->BeginLoading();
    checker->SetConfigInAppDir(false);
    checker->SetConfigFileName(CfgPath());
    checker->BackgroundSuggestions = false;
    // Lets CheckRunString return while the run is still open at a word, so that the test can act
    // on the spell dialog.
    checker->WaitForCompletion = false;
    checker->Loaded();

    std::string text = "tset the tset xis";
    FApp.QueueAnswer(mrYes); // Edit configuration?
    // FApp answers the question from its queue, so the first modal window is the configuration
    // dialog, and the timer fires in its loop. A failed ASSERT leaves only this lambda, not the
    // test.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TConfigDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Spell Check Configuration");
        ClickRow(dialog->DictSheet->MainList, 0, 5);
        dialog->OKBtn->click();
    });
    checker->CheckRunString(text);
    ASSERT_EQ(FApp.Messages().size(), 1u);
    EXPECT_NE(FApp.Messages()[0].Text.find("Edit configuration?"), std::string::npos);
    ASSERT_TRUE(checker->Running());
    // The ticked dictionary is already in use: the run has started and stopped at the first
    // unknown word.
    EXPECT_EQ(checker->CurrentWord(), "tset");
    EXPECT_EQ(checker->MainDictionaries().size(), 1u);

    auto* spellDialog = dynamic_cast<TSpellCheckDialog*>(checker->Dialog());
    ASSERT_NE(spellDialog, nullptr);
    // Ignore All also covers the second "tset", and "the" is in the dictionary, so the run goes on
    // to "xis".
    spellDialog->IgnoreAll->click();
    EXPECT_EQ(checker->IgnoreAllList().Count(), 1);
    EXPECT_TRUE(checker->IsKnownWord("tset"));
    EXPECT_EQ(checker->CurrentWord(), "xis");

    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TConfigDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->OptionsSheet->ResetIgnoreAll->click();
        dialog->OptionsSheet->OptionBox(soUpcase)->click();
        dialog->OKBtn->click();
    });
    spellDialog->Options->click();
    EXPECT_TRUE(checker->IgnoreAllList().Empty());
    // The reset reaches the running checker: "tset" is unknown again without a new run.
    EXPECT_FALSE(checker->IsKnownWord("tset"));
    EXPECT_FALSE(checker->Configuration()->Options.Contains(soUpcase));

    spellDialog->Cancel->click();
    checker.reset();
    // No event loop runs at this point, so objects released with deleteLater are destroyed only by
    // sending these events by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The factories are global and would otherwise stay registered for the tests that follow.
    RegisterSpellDialogFactory(nullptr);
    RegisterConfigDialogFactory(nullptr);
    EXPECT_NE(ReadFile(CfgPath()).find("soUpcase=0"), std::string::npos);
}

} // namespace

// The Qt file dialogs behind the Dictionaries page: open takes an existing file; save adds the
// default extension and asks before creating a file.
TEST(ConfigFileDialogs, QtDialogsReturnTheChosenFile) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    std::string dir = temp.path().toStdString();
    std::ofstream(dir + "/words.udt") << "[Added]\n";
    // A null provider selects the built-in Qt dialogs in place of a scripted one.
    SetConfigFileDialogProvider(nullptr);
    const TFileDialogProvider& provider = ConfigFileDialogProvider();

    struct TCase {
        bool Save;
        std::string Typed;
        std::string Expected;
        bool AsksToCreate;
    };
    // The first case names a file that exists. In the second, "fresh" has no extension and becomes
    // fresh.udt, which does not exist, so the create question comes up.
    const TCase cases[] = {{false, "words.udt", dir + "/words.udt", false},
                           {true, "fresh", dir + "/fresh.udt", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Title");
            // The request's "name|*.udt;*.dic" form has to arrive in Qt's form, with the patterns
            // in brackets and separated by spaces.
            EXPECT_EQ(dialog->nameFilters().value(0), "User Dictionaries (*.udt *.dic)");
            // Queued before accept, because the create question blocks inside accept and this
            // timer has to fire in its loop. When a file is opened there is no message box, the
            // cast gives null and nothing is pressed.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                asked = true;
                box->button(QMessageBox::Yes)->click();
            });
            dialog->selectFile(QString::fromStdString(c.Typed));
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        TFileDialogRequest request;
        request.Save = c.Save;
        request.Title = "Title";
        request.Filter = "User Dictionaries|*.udt;*.dic";
        request.DefaultExt = "udt";
        request.InitialDir = dir;
        std::string chosen;
        EXPECT_TRUE(provider(nullptr, request, chosen));
        EXPECT_EQ(chosen, c.Expected);
        EXPECT_EQ(asked, c.AsksToCreate);
    }
}

// A dictionary enabled with Options in the middle of a run serves the rest of that run: Start
// checks the word shown again, and a word rejected before is accepted at its next occurrence.
TEST_F(ConfigDialogTest, DictionaryEnabledDuringARunServesTheRestOfIt) {
    // Replaces the fixture's files: "colour" is now only in the British dictionary, and "tset" is
    // in neither.
    std::ofstream(FDir + "english.dct", std::ios::binary)
        << BuildDctFile({"color", "the", "test", "us", "a"}, "American English");
    std::ofstream(FDir + "british.dct", std::ios::binary)
        << BuildDctFile({"colour", "the"}, "British English");
    Store({"Tenglish.dct", "Fbritish.dct"}, {"Tdefault.udt"}, 0);
    RegisterQtSpellDialogs();
    auto checker = std::make_unique<TSpellChecker>();
    checker->BeginLoading();
    checker->SetConfigInAppDir(false);
    checker->SetConfigFileName(CfgPath());
    checker->BackgroundSuggestions = false;
    checker->WaitForCompletion = false;
    checker->Loaded();
    QTextEdit edit;
    edit.resize(300, 100);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    TQtTextEditMemo memo(&edit);
    edit.setPlainText("colour tset colour");

    checker->CheckRunControl(&memo);
    ASSERT_TRUE(checker->Running());
    // Only the American dictionary is enabled so far, so the run stops at the very first word.
    EXPECT_EQ(checker->CurrentWord(), "colour");
    auto* spellDialog = dynamic_cast<TSpellCheckDialog*>(checker->Dialog());
    ASSERT_NE(spellDialog, nullptr);

    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TConfigDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Ticks british.dct, which takes the checker from one main dictionary to two.
        ClickRow(dialog->DictSheet->MainList, 1, 5);
        dialog->OKBtn->click();
    });
    spellDialog->Options->click();
    EXPECT_EQ(checker->MainDictionaries().size(), 2u);
    EXPECT_EQ(checker->CurrentWord(), "colour") << "the run stays at the word";
    ASSERT_TRUE(spellDialog->Start->isEnabled()) << "the configuration dialog took the activation";
    // Start checks "colour" again, now finds it in the British dictionary and moves on to "tset".
    spellDialog->Start->click();
    EXPECT_EQ(checker->CurrentWord(), "tset");
    // Only the last "colour" is left after "tset". It is accepted as well, so the run ends instead
    // of stopping there.
    spellDialog->Ignore->click();
    EXPECT_FALSE(checker->Running()) << "stopped at " << checker->CurrentWord();

    // The checker was given a pointer to memo, so it is destroyed before memo and edit leave
    // scope.
    checker.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RegisterSpellDialogFactory(nullptr);
    RegisterConfigDialogFactory(nullptr);
}
