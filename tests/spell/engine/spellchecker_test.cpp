// The component: defaults, property side effects, configuration binding, dictionaries and
// listeners.

#include "enginetestsupport.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/parsers/parser.h"

using namespace enginetest;

namespace {

// Exercises the spell checker component through its public interface, from its defaults before
// loading to its stored configuration, dictionaries, failure messages and listeners. The tests
// that need files use a speller bound to a SPELL.CFG in a temporary folder. They steer runs by
// pressing dialog buttons, then look at the speller's state, the logged application messages and
// the files on disk. Freeing a speller can write its configuration, so tests that supply their own
// SPELL.CFG release the old speller before they write the file and build the next one.
// Dictionaries are listed on loading but stay closed until a run or activation opens them.
class SpellCheckerTest : public TEngineTest {};

// Uses a bare component without the fixture, so the values come from the constructor alone and no
// folder or stored file can influence them.
TEST(SpellCheckerDefaults, PublishedProperties) {
    TSpellChecker s;
    EXPECT_FALSE(s.ImmediateChangeAll);
    EXPECT_TRUE(s.ConfigInAppDir());
    EXPECT_EQ(s.ConfigFileName(), "SPELL.CFG");
    EXPECT_EQ(s.ConfigKey(), "spell");
    EXPECT_TRUE(s.ConfigAvailable());
    EXPECT_FALSE(s.AlwaysActive());
    EXPECT_EQ(s.MaxSuggestions(), 50);
    EXPECT_EQ(s.MaxUndo(), 20);
    EXPECT_FALSE(s.AutoSelectFirst);
    EXPECT_FALSE(s.RankSuggestions);
    EXPECT_EQ(s.SelectionBehavior, sbAvoid);
    EXPECT_EQ(s.InitialPosition, ipAvoidControl);
    EXPECT_TRUE(s.WaitForCompletion);
    EXPECT_EQ(s.IgnorePrefix, "'");
    EXPECT_EQ(s.IgnoreSuffix, "';'s");
    EXPECT_TRUE(s.HelpEnabled);
    EXPECT_TRUE(s.HelpSeparate);
    EXPECT_EQ(s.HelpFile, "spellchecker.hlp");
    EXPECT_EQ(s.HelpContextDialog, 100);
    EXPECT_EQ(s.HelpContextConfig1, 101);
    EXPECT_EQ(s.HelpContextConfig2, 102);
    EXPECT_TRUE(s.BackgroundSuggestions);
    EXPECT_FALSE(s.DialogHourGlass);
    EXPECT_EQ(s.DefaultMain(), "english.dct");
    EXPECT_EQ(s.DefaultUser(), "default.udt");
    EXPECT_EQ(s.DefaultOptions(),
              (TSpellOptions{soInternet, soAutoSuggest, soPrimaryOnly, soRecheck, soRepeated}));
    EXPECT_EQ(s.VisibleOptions,
              (TSpellOptions{soUpcase, soNumbers, soHTML, soInternet, soRecheck}));
    EXPECT_TRUE(s.WordCountVisible);
    EXPECT_EQ(s.QuoteCharacters, "");
    // A single language module is present from the start, which makes 0 the one valid language
    // index.
    EXPECT_EQ(s.Languages().Count(), 1);
    EXPECT_EQ(s.Languages().Modules[0]->ModuleName, "English (US)");
    EXPECT_EQ(s.LanguageIndex(), 0);
    EXPECT_EQ(s.EndShowMessage, emExceptCancel);
    // No file is touched and there is no configuration before LoadConfiguration.
    EXPECT_EQ(s.Configuration(), nullptr);
    // Language texts can be read before any configuration exists, because they come from the
    // language module.
    EXPECT_EQ(s.LanguageText(0), "Spell Check Complete");
}

TEST_F(SpellCheckerTest, LoadedBuildsTheConfigurationFromTheFolder) {
    TConfiguration* config = Speller->Configuration();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->FileName, Dir.File("SPELL.CFG"));
    EXPECT_EQ(config->Section, "spell");
    ASSERT_EQ(Speller->MainDictionaries().size(), 1u);
    EXPECT_EQ(Speller->MainDictionaries()[0]->FileName(), Dir.File("english.dct"));
    // Loading creates the dictionary object with its path and suggestion limit but does not read
    // the file, so a missing or damaged file shows up later, at opening.
    EXPECT_FALSE(Speller->MainDictionaries()[0]->IsOpen());
    EXPECT_EQ(Speller->MainDictionaries()[0]->MaxCandidates, 50);
    ASSERT_EQ(Speller->UserDictionaries().size(), 1u);
    EXPECT_EQ(Speller->CurrentUserDictionary(), Speller->UserDictionaries()[0].get());
    EXPECT_FALSE(Speller->Active());
    // The built configuration is written when it is freed.
    Speller.reset();
    EXPECT_NE(ReadFile(Dir.File("SPELL.CFG")).find("ID=1"), std::string::npos);
}

TEST_F(SpellCheckerTest, ConfigurationPropertiesReload) {
    std::string text = "qzx";
    Speller->CheckRunString(text);
    // Ignore All puts the word in two places, the Ignore All list and the speller's own user
    // words. The checks below follow both, since a reload has to clear them together.
    Dialog->Press(acIgnoreAll);
    ASSERT_EQ(Speller->IgnoreAllList().Count(), 1);
    TConfiguration* before = Speller->Configuration();

    // Same file name, same folder switch: nothing happens.
    Speller->SetConfigFileName(Dir.File("SPELL.CFG"));
    Speller->SetConfigInAppDir(false);
    // The pointer comparison shows that the configuration object was kept, not merely replaced by
    // an equal one.
    EXPECT_EQ(Speller->Configuration(), before);
    EXPECT_EQ(Speller->IgnoreAllList().Count(), 1);
    EXPECT_TRUE(Speller->UserWords()->Find("qzx"));

    // The same key reloads and forgets Ignore All.
    Speller->SetConfigKey("spell");
    // Setting the key always reloads, even to its present value, unlike the file name and folder
    // switch above, which compare first. Code that sets the key therefore loses the words ignored
    // so far.
    EXPECT_EQ(Speller->IgnoreAllList().Count(), 0);
    EXPECT_FALSE(Speller->UserWords()->Find("qzx"));

    // Another key: a section of its own in the same file.
    Speller->SetConfigKey("other");
    EXPECT_EQ(Speller->Configuration()->Section, "other");
    // Freeing the speller writes the pending configuration. Finding both sections afterwards
    // proves that changing the key kept the old section and that writing the new one did not
    // replace the file.
    Speller.reset();
    std::string cfg = ReadFile(Dir.File("SPELL.CFG"));
    EXPECT_NE(cfg.find("[spell]"), std::string::npos);
    EXPECT_NE(cfg.find("[other]"), std::string::npos);
}

TEST_F(SpellCheckerTest, PlainAndSideEffectProperties) {
    // With one module, 3 lies past the end and -1 before the start. Both are ignored: the index
    // stays 0, with no clamping to a neighbour and no error.
    Speller->SetLanguageIndex(3);
    EXPECT_EQ(Speller->LanguageIndex(), 0);
    Speller->SetLanguageIndex(-1);
    EXPECT_EQ(Speller->LanguageIndex(), 0);

    Speller->SetMaxSuggestions(7);
    // The limit reaches dictionaries that already exist, so a change takes effect without a
    // reload.
    EXPECT_EQ(Speller->MainDictionaries()[0]->MaxCandidates, 7);

    Speller->SetDefaultMain("other.dct");
    Speller->SetDefaultUser("other.udt");
    Speller->SetDefaultOptions({soUpcase});
    // The defaults are copied into the live configuration at once; setting only the speller's own
    // properties would leave the configuration with the old values.
    EXPECT_EQ(Speller->Configuration()->DefaultMain, "other.dct");
    EXPECT_EQ(Speller->Configuration()->DefaultUser, "other.udt");
    EXPECT_EQ(Speller->Configuration()->DefaultOptions, TSpellOptions{soUpcase});

    // The switch acts immediately in both directions: on opens the dictionaries without waiting
    // for a run, and off closes them while no run is using them.
    Speller->SetAlwaysActive(true);
    EXPECT_TRUE(Speller->Active());
    EXPECT_TRUE(Speller->MainDictionaries()[0]->IsOpen());
    Speller->SetAlwaysActive(false);
    EXPECT_FALSE(Speller->Active());
    EXPECT_FALSE(Speller->MainDictionaries()[0]->IsOpen());
}

TEST_F(SpellCheckerTest, AlwaysActiveKeepsDictionariesOpenAfterARun) {
    Speller->SetAlwaysActive(true);
    // The end of a run normally closes the dictionaries. Here a complete run passes first, so the
    // checks below show that its end respects the switch.
    Stops("the cat");
    EXPECT_TRUE(Speller->Active());
    EXPECT_TRUE(Speller->MainDictionaries()[0]->IsOpen());
    Speller->SetAlwaysActive(false);
    EXPECT_FALSE(Speller->MainDictionaries()[0]->IsOpen());
}

TEST_F(SpellCheckerTest, WordCharactersComeFromTheDictionariesInOrder) {
    // The letters are given as "ba", against alphabetical order, so the result can tell the
    // dictionary's own order from a sorted one. The speller is rebuilt to start from the new file.
    WriteDictionary(Dir.File("english.dct"), {"ab", "ba"}, "ba");
    Speller = MakeSpeller();
    EXPECT_EQ(Speller->BuildWordCharacters(), ""); // closed: no letters yet
    Speller->Activate();
    EXPECT_EQ(Speller->BuildWordCharacters(), "ba");
    // Text 2 of the current language is appended after the dictionary letters as it stands. The
    // "a" already present is not dropped, so "ba" and "-a" give "ba-a".
    Speller->Languages().Modules[0]->Texts.SetString(2, "-a");
    EXPECT_EQ(Speller->BuildWordCharacters(), "ba-a");
}

TEST_F(SpellCheckerTest, StoredConfigurationWithDisabledCurrentUserDictionary) {
    // Released before the file is written, because freeing it afterwards could write its own
    // configuration over the one prepared here.
    Speller.reset();
    // The leading T or F of an entry says whether it is enabled. UserIndex counts listed entries,
    // disabled ones included: 0 means a.udt, which is off, so one dictionary is loaded (b.udt) and
    // there is no current one.
    WriteFile(Dir.File("SPELL.CFG"),
              "[spell]\nID=1\nU_MU_DCT_ListCount=1\nU_MU_DCT_0=T" + Dir.File("english.dct") +
                  "\nM_DCT_ListCount=1\nM_DCT_0=Test\nU_DCT_ListCount=2\nU_DCT_0=F" +
                  Dir.File("a.udt") + "\nU_DCT_1=T" + Dir.File("b.udt") + "\nUserIndex=0\n");
    WriteFile(Dir.File("b.udt"), "[Added]\nIGN_ListCount=1\nIGN_0=qzx\n");
    Speller = MakeSpeller();
    ASSERT_EQ(Speller->UserDictionaries().size(), 1u);
    EXPECT_EQ(Speller->CurrentUserDictionary(), nullptr);
    // The enabled user dictionary's words are accepted; Add stays unavailable.
    std::string text = "qzx qzy";
    Speller->CheckRunString(text);
    // "qzx" is passed over because b.udt holds it, so the first stop is the second word.
    EXPECT_EQ(Speller->CurrentWord(), "qzy");
    EXPECT_FALSE(Dialog->IsEnabled(ciAdd));
    // Typing a replacement could enable buttons that depend on the word field. Add and
    // Auto-Correct must stay off even then, as there is no current user dictionary to receive the
    // entry.
    Dialog->Type("x");
    EXPECT_FALSE(Dialog->IsEnabled(ciAdd));
    EXPECT_FALSE(Dialog->IsEnabled(ciAutoCorrect));
    Dialog->Press(acCancel);
}

// A word added while its user dictionary cannot be written: the run's end reports it, and the
// last chance (SaveChanges, as the window closes) tries again and reports it again; once the
// file can be written, the word reaches it. A configuration that cannot be written is reported
// the same way.
TEST_F(SpellCheckerTest, UnwritableUserDictionaryAndConfigurationAreReportedAtTheEnd) {
    Speller.reset();
    // The folder is deliberately not created yet, so every attempt to write the dictionary inside
    // it fails until the test makes it.
    const std::string folder = Dir.File("missing");
    const std::string udt = folder + "/mine.udt";
    WriteFile(Dir.File("SPELL.CFG"), "[spell]\nID=1\nU_MU_DCT_ListCount=1\nU_MU_DCT_0=T" +
                                         Dir.File("english.dct") +
                                         "\nM_DCT_ListCount=1\nM_DCT_0=Test\nU_DCT_ListCount=1\n"
                                         "U_DCT_0=T" +
                                         udt + "\nUserIndex=0\n");
    Speller = MakeSpeller();
    std::string text = "qzx";
    Speller->CheckRunString(text);
    // Adding the text's one word finishes the run, and the end of the run makes the first attempt
    // to save.
    Dialog->Press(acAdd);
    ASSERT_FALSE(Speller->Running());
    // Counts the messages that name this dictionary's path over the whole log, so the number grows
    // from step to step and unrelated messages do not disturb it.
    auto reports = [&] {
        int n = 0;
        for (const auto& m : App.Messages())
            if (m.Text.find("Unable to write to " + udt) != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(reports(), 1);
    Speller->SaveChanges();
    EXPECT_EQ(reports(), 2);
    // With the folder in place the same call succeeds. The count stays at 2, and the word is still
    // there to be written: the failed attempts did not discard it or mark it as saved.
    fs::create_directory(folder);
    Speller->SaveChanges();
    EXPECT_EQ(reports(), 2);
    EXPECT_NE(ReadFile(udt).find("IGN_0=qzx"), std::string::npos);

    // The configuration: changed, and its folder gone.
    Speller.reset();
    const std::string cfgFolder = Dir.File("cfg");
    fs::create_directory(cfgFolder);
    // Built by hand because this configuration lives in another folder. The properties are set
    // between BeginLoading and Loaded, so the configuration is first built with the final path.
    Speller = std::make_unique<TSpellChecker>();
    Speller->BeginLoading();
    Speller->SetConfigInAppDir(false);
    Speller->SetConfigFileName(cfgFolder + "/SPELL.CFG");
    Speller->Loaded(); // built afresh: changed until written
    // The folder must exist while the speller loads and vanish before the save, so that the
    // failure comes from writing alone. The log is cleared next, which lets the test require
    // exactly one message from SaveChanges.
    fs::remove_all(cfgFolder);
    App.ClearLog();
    Speller->SaveChanges();
    ASSERT_EQ(App.Messages().size(), 1u);
    EXPECT_NE(App.Messages()[0].Text.find(cfgFolder + "/SPELL.CFG"), std::string::npos);
}

TEST_F(SpellCheckerTest, MissingMainDictionaryIsReportedAndSkipped) {
    // The speller already lists this dictionary but has not opened it, so the loss is noticed when
    // the run starts.
    fs::remove(Dir.File("english.dct"));
    std::string text = "the cat";
    Speller->CheckRunString(text);
    ASSERT_FALSE(App.Messages().empty());
    const auto& message = App.Messages()[0];
    EXPECT_EQ(message.Text, "Unable to find dictionary file:\r\n" + Dir.File("english.dct"));
    EXPECT_EQ(message.Buttons, mbAbortOnly);
    // The run goes on without it.
    EXPECT_TRUE(Speller->Running());
    // Without the main dictionary even "the" is unknown, so the run stops at the first word.
    EXPECT_EQ(Speller->CurrentWord(), "the");
    Dialog->Press(acCancel);
}

TEST_F(SpellCheckerTest, DamagedMainDictionaryIsReportedAndSkipped) {
    std::string bytes = ReadFile(Dir.File("english.dct"));
    // Half of the bytes remain, so the file is found but cannot be read in full. This takes the
    // path of a failed read, not that of a missing file.
    WriteFile(Dir.File("english.dct"), bytes.substr(0, bytes.size() / 2));
    std::string text = "the cat";
    Speller->CheckRunString(text);
    ASSERT_FALSE(App.Messages().empty());
    EXPECT_EQ(App.Messages()[0].Type, mtError);
    EXPECT_EQ(Speller->CurrentWord(), "the");
    Dialog->Press(acCancel);
    EXPECT_FALSE(Speller->Running());
}

TEST_F(SpellCheckerTest, SyncReusesDictionariesByPath) {
    // Activated first, so the synchronisation below meets open dictionaries and has to open the
    // added one itself.
    Speller->SetAlwaysActive(true);
    // The raw pointers are kept to compare identity: an entry whose path is still listed must keep
    // its object, not get a new one for the same file.
    TDictionary* main = Speller->MainDictionaries()[0].get();
    TUserDictionary* user = Speller->UserDictionaries()[0].get();
    WriteDictionary(Dir.File("medical.dct"), {"femur"});
    auto* config = Speller->Configuration();
    config->Mains.push_back(std::make_unique<TMain>(Dir.File("medical.dct")));
    // Entries that are not enabled get no dictionary object, so the new one is switched on before
    // synchronising.
    config->Mains.back()->Enabled = true;
    Speller->SyncDictionaries();
    ASSERT_EQ(Speller->MainDictionaries().size(), 2u);
    EXPECT_EQ(Speller->MainDictionaries()[0].get(), main);
    EXPECT_TRUE(Speller->MainDictionaries()[1]->IsOpen()); // opened at once: active
    EXPECT_EQ(Speller->UserDictionaries()[0].get(), user);
    EXPECT_TRUE(Speller->IsKnownWord("femur"));
}

// A configuration that lists one file many times opens it once: each copy was read into
// memory of its own (a small SPELL.CFG once took gigabytes). The current user dictionary is
// the one object of its file.
TEST_F(SpellCheckerTest, AFileListedManyTimesIsOpenedOnce) {
    Speller.reset();
    std::string cfg = "[spell]\nID=1\nU_MU_DCT_ListCount=3000\n";
    // Every entry names the same file, so 3000 listed entries must come down to one dictionary
    // object.
    for (int i = 0; i < 3000; ++i)
        cfg += "U_MU_DCT_" + std::to_string(i) + "=T" + Dir.File("english.dct") + "\n";
    cfg += "M_DCT_ListCount=3000\n";
    for (int i = 0; i < 3000; ++i)
        cfg += "M_DCT_" + std::to_string(i) + "=Test\n";
    // UserIndex=2 names the third copy of b.udt, an entry that gets no object of its own. It has
    // to lead to the one object made for the first copy, or there would be no current dictionary.
    cfg += "U_DCT_ListCount=3\nU_DCT_0=T" + Dir.File("b.udt") + "\nU_DCT_1=T" + Dir.File("b.udt") +
           "\nU_DCT_2=T" + Dir.File("b.udt") + "\nUserIndex=2\n";
    WriteFile(Dir.File("SPELL.CFG"), cfg);
    WriteFile(Dir.File("b.udt"), "[Added]\nIGN_ListCount=1\nIGN_0=qzx\n");
    Speller = MakeSpeller();
    Speller->SetAlwaysActive(true);
    ASSERT_EQ(Speller->MainDictionaries().size(), 1u);
    ASSERT_EQ(Speller->UserDictionaries().size(), 1u);
    EXPECT_EQ(Speller->CurrentUserDictionary(), Speller->UserDictionaries()[0].get());
    EXPECT_TRUE(Speller->IsKnownWord("qzx"));
    EXPECT_TRUE(Speller->IsKnownWord("cat"));
}

// A configuration listing a great many different dictionaries: each listed entry costs one
// look-up, so loading stays in proportion to the list (looking each up in the list so far once
// kept wrenspell busy for minutes). Every file is opened once, in the listed order.
TEST_F(SpellCheckerTest, AVeryLongListOfDictionariesLoadsInProportion) {
    Speller.reset();
    // Large enough that a search through the earlier entries for each new one would mean billions
    // of comparisons, which would show as a very long test.
    constexpr int Users = 150000;
    std::string cfg =
        "[spell]\nID=1\nU_MU_DCT_ListCount=1\nU_MU_DCT_0=T" + Dir.File("english.dct") + "\n";
    cfg += "M_DCT_ListCount=1\nM_DCT_0=Test\nU_DCT_ListCount=" + std::to_string(Users + 1) + "\n";
    for (int i = 0; i < Users; ++i)
        cfg += "U_DCT_" + std::to_string(i) + "=T" + Dir.File("u" + std::to_string(i) + ".udt") +
               "\n";
    // One more entry repeats u7.udt, and UserIndex points at it. The list has 150001 entries for
    // 150000 files, and index 150000 must resolve to the object at position 7.
    cfg += "U_DCT_" + std::to_string(Users) + "=T" + Dir.File("u7.udt") + "\nUserIndex=" +
           std::to_string(Users) + "\n";
    WriteFile(Dir.File("SPELL.CFG"), cfg);
    // The one user dictionary given content here, so accepting "qzx" proves that the repeated file
    // was really read.
    WriteFile(Dir.File("u7.udt"), "[Added]\nIGN_ListCount=1\nIGN_0=qzx\n");
    Speller = MakeSpeller();
    Speller->SetAlwaysActive(true);
    ASSERT_EQ(Speller->UserDictionaries().size(), size_t(Users));
    // Position 7 still holds u7.udt: the later repeat neither moved nor replaced the first entry.
    EXPECT_EQ(Speller->UserDictionaries()[7]->FileName(), Dir.File("u7.udt"));
    EXPECT_EQ(Speller->CurrentUserDictionary(), Speller->UserDictionaries()[7].get());
    EXPECT_TRUE(Speller->IsKnownWord("qzx"));
    EXPECT_TRUE(Speller->IsKnownWord("cat"));
}

TEST_F(SpellCheckerTest, ListenersAreNotifiedAndRemoved) {
    struct TListener : TComponent {};
    TListener first, second;
    std::vector<std::string> log;
    // The listener is registered under its component's address, which is also what removes it
    // later. The record is tested for null before its word is logged.
    Speller->AddListener(&first, [&](TComponent* sender, int kind, const TUndo* record) {
        EXPECT_EQ(sender, Speller.get());
        log.push_back("1:" + std::to_string(kind) + (record ? ":" + record->FoundWord : ""));
    });
    Speller->AddListener(&second, [&](TComponent*, int kind, const TUndo*) {
        log.push_back("2:" + std::to_string(kind));
    });
    std::string text = "qzx cat qzy";
    Speller->CheckRunString(text);
    Dialog->Press(acIgnoreAll); // kind 6 recorded
    // Tells the speller that the second component is going away, which drops its callback. The
    // undo below then reaches the first listener alone.
    Speller->Notification(&second);
    Dialog->Press(acUndoLast); // the Ignore All record undone
    Dialog->Press(acCancel);
    // Ignore All reaches both listeners as kind 1, in the order they were added; the undo arrives
    // as kind 2 with the same record's word. Cancel adds no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"1:1:qzx", "2:1", "1:2:qzx"}));
}

} // namespace
