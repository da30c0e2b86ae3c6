// Which bundled main dictionary a first start enables for the user's locale.

#include "spell/dictionaries/localedictionary.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The three values are passed as arguments here, so the rows neither read nor change the process
// environment.
TEST(LocaleDictionary, FromTheLocaleVariables) {
    struct TCase {
        const char* LcAll;
        const char* LcMessages;
        const char* Lang;
        const char* Expected;
    };
    // The language part decides, and the region counts just where two dictionaries share a
    // language: "pt_BR" gives brazilian.dct while "pt_PT" and "pt_" give portuguese.dct. A
    // ".UTF-8" or "@euro" suffix makes no difference.
    const TCase cases[] = {
        {"", "", "de_DE.UTF-8", "german.dct"},
        {"", "", "de_AT@euro", "german.dct"},
        {"", "", "de", "german.dct"},
        {"", "", "pt_BR.UTF-8", "brazilian.dct"},
        {"", "", "pt_PT.UTF-8", "portuguese.dct"},
        {"", "", "en_GB.UTF-8", "british.dct"},
        {"", "", "en_AU.UTF-8", "british.dct"},
        {"", "", "en_US.UTF-8", "english.dct"},
        {"", "", "fr_CA.UTF-8", "french.dct"},
        {"", "", "es_MX", "spanish.dct"},
        {"", "", "it_IT.UTF-8", "italian.dct"},
        {"", "", "nl_BE.UTF-8", "dutch.dct"},
        {"", "", "sv_SE.UTF-8", "swedish.dct"},
        {"", "", "da_DK.UTF-8", "danish.dct"},
        {"", "", "nb_NO.UTF-8", "bokmal.dct"},
        {"", "", "no_NO", "bokmal.dct"},
        {"", "", "nn_NO.UTF-8", "nynorsk.dct"},
        {"", "", "ca_ES.UTF-8@valencia", "catalan.dct"},
        // Nothing of its own, or no locale at all: American English.
        {"", "", "ja_JP.UTF-8", "english.dct"},
        {"", "", "C.UTF-8", "english.dct"},
        {"", "", "POSIX", "english.dct"},
        {"", "", "", "english.dct"},
        {"", "", "pt_", "portuguese.dct"},
        {"", "", "_BR", "english.dct"},
        // LC_ALL over LC_MESSAGES over LANG; an empty value does not count.
        {"fr_FR.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8", "french.dct"},
        {"", "de_DE.UTF-8", "en_GB.UTF-8", "german.dct"},
        {"C", "de_DE.UTF-8", "en_GB.UTF-8", "english.dct"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleDictionary(c.LcAll, c.LcMessages, c.Lang), c.Expected)
            << c.LcAll << " | " << c.LcMessages << " | " << c.Lang;
}

// LocaleDictionaryIn reads the environment, so both variables that outrank LANG are cleared first;
// a leftover LC_ALL would hide the German setting.
TEST(LocaleDictionary, AFileMissingFromTheFolderFallsBackToEnglish) {
    const fs::path folder =
        fs::temp_directory_path() / ("wren-locale-" + std::to_string(::getpid()));
    // The folder starts empty: english.dct is the answer although it does not exist there either.
    fs::create_directories(folder);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(LocaleDictionaryIn(folder.string()), "english.dct");
    // The one byte is no real dictionary; the file's presence is enough. The temporary stream
    // closes at the end of this statement, before the next lookup.
    std::ofstream(folder / "german.dct") << "x";
    EXPECT_EQ(LocaleDictionaryIn(folder.string()), "german.dct");
    ::unsetenv("LANG");
    fs::remove_all(folder);
}

} // namespace
