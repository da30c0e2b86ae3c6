// Tools > Language: the configured main dictionaries by title, and checking with the one chosen.

#include "app/window/speller.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/engine/spellchecker.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds three small dictionaries in a folder of its own, loads a spell checker on that folder and
// follows one choice of language through it. SpellLanguages gives the sorted view that a menu
// needs, and each entry's Index leads back to the checker's configuration. UseSpellLanguage takes
// that index, changes the configuration and tells the listeners.
TEST(SpellLanguages, ListedByTitleAndChosenAlone) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("wren-languages-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // File names in one order, titles in another.
    const struct {
        const char* File;
        const char* Title;
        const char* Word;
    } dictionaries[] = {{"a.dct", "Zulu", "zebra"}, {"b.dct", "Alpha", "apple"},
                        {"c.dct", "Mike", "mango"}};
    for (const auto& d : dictionaries)
        std::ofstream(dir / d.File, std::ios::binary)
            << BuildDctFile({d.Word, "abcdefghijklmnopqrstuvwxyz"}, d.Title);
    TSpellChecker speller;
    // The configuration's place is set between BeginLoading and Loaded. No SPELL.CFG exists there,
    // yet the three dictionaries beside it are found.
    speller.BeginLoading();
    speller.SetConfigInAppDir(false);
    speller.SetConfigFileName((dir / "SPELL.CFG").string());
    speller.Loaded();
    ASSERT_NE(speller.Configuration(), nullptr);
    ASSERT_EQ(speller.Configuration()->Mains.size(), 3u);

    std::vector<std::string> titles;
    for (const TSpellLanguage& language : SpellLanguages(speller))
        titles.push_back(language.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Alpha", "Mike", "Zulu"}));

    // Mike alone, first in the list.
    int mike = -1;
    for (const TSpellLanguage& language : SpellLanguages(speller))
        if (language.Title == "Mike") mike = language.Index;
    // -1 would mean that no entry was titled Mike.
    ASSERT_GE(mike, 0);
    int told = 0;
    TComponent listener;
    speller.AddListener(&listener, [&](TComponent*, int kind, const TUndo*) { told += kind == 0; });
    UseSpellLanguage(speller, mike);
    EXPECT_EQ(told, 1); // the marks judge again
    const TConfiguration& configuration = *speller.Configuration();
    EXPECT_EQ(configuration.Mains[0]->Title, "Mike");
    // Mike has moved to index 0, and the other two stay listed but disabled.
    for (std::size_t i = 0; i < configuration.Mains.size(); ++i)
        EXPECT_EQ(configuration.Mains[i]->Enabled, i == 0) << i;
    EXPECT_TRUE(configuration.Modified);
    for (const TSpellLanguage& language : SpellLanguages(speller))
        EXPECT_EQ(language.InUse, language.Title == "Mike") << language.Title;
    // The listener is destroyed before the speller, being declared later, so it is taken off the
    // list here.
    speller.RemoveListener(&listener);
    fs::remove_all(dir);
}

} // namespace
