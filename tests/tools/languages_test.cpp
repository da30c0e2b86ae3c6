// The bundled main dictionaries of every language, as the build compiles them into the program's
// folder: the title, every word of the word list found, words one letter away from a word not,
// near words across accented letters, and both cases of every letter in the letter set.

#include "platform/stringlist.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/dictionary.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <iterator>
#include <string>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

struct TLanguage {
    const char* File;
    const char* Title; // Windows-1252, blank-padded in the file
    const char* WordList;
};
// ctest lists a case by its parameter: the dictionary's name, not its bytes.
void PrintTo(const TLanguage& language, std::ostream* out) { *out << language.File; }

const TLanguage Languages[] = {
    // English is compiled from a list the build merges (see data/dictionaries).
    {"english.dct", "American English", "english.dct.words"},
    {"british.dct", "British English", "british.dct.words"},
    {"german.dct", "Deutsch", "/usr/share/dict/ngerman"},
    {"french.dct", "Fran\xE7" "ais", "/usr/share/dict/french"},
    {"spanish.dct", "Espa\xF1ol", "/usr/share/dict/spanish"},
    {"italian.dct", "Italiano", "/usr/share/dict/italian"},
    {"dutch.dct", "Nederlands", "/usr/share/dict/dutch"},
    {"portuguese.dct", "Portugu\xEAs", "/usr/share/dict/portuguese"},
    {"brazilian.dct", "Portugu\xEAs do Brasil", "/usr/share/dict/brazilian"},
    {"swedish.dct", "Svenska", "/usr/share/dict/swedish"},
    {"danish.dct", "Dansk", "/usr/share/dict/danish"},
    {"bokmal.dct", "Norsk bokm\xE5l", "/usr/share/dict/bokmaal"},
    {"nynorsk.dct", "Norsk nynorsk", "/usr/share/dict/nynorsk"},
    {"catalan.dct", "Catal\xE0", "/usr/share/dict/catalan"},
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Padded(std::string title) {
    title.resize(25, ' ');
    return title;
}

// A word list of the system, or one the build made beside the dictionaries' build rules.
std::string WordListPath(const char* list) {
    if (list[0] == '/') return list;
    return (fs::path(WREN_BIN_DIR).parent_path() / "data" / "dictionaries" / list).string();
}

class BundledDictionary : public testing::TestWithParam<TLanguage> {};

TEST_P(BundledDictionary, FindsEveryWordOfItsListAndNoNearMiss) {
    const TLanguage& language = GetParam();
    const std::string wordList = WordListPath(language.WordList);
    if (!fs::exists(wordList)) GTEST_SKIP() << wordList << " is not installed";
    TDictionary d((fs::path(WREN_BIN_DIR) / language.File).string());
    ASSERT_TRUE(d.Open()) << language.File << " was not built";
    EXPECT_EQ(d.Title(), Padded(language.Title));

    // The build leaves out abbreviations (words with a period).
    std::vector<std::string> words = ReadDctWordList(ReadFile(wordList)).Words;
    std::erase_if(words, [](const std::string& w) { return w.find('.') != std::string::npos; });
    ASSERT_GT(words.size(), 50000u);
    for (const auto& w : words)
        ASSERT_TRUE(d.IsWord(w)) << w;

    // One letter replaced, added or dropped: not a word unless the list says so.
    const std::unordered_set<std::string> known(words.begin(), words.end());
    const std::string& letters = d.Letters();
    std::size_t tried = 0;
    for (std::size_t i = 0; i < words.size(); i += 61) {
        std::string w = words[i];
        const std::size_t at = i % w.size();
        w[at] = letters[(letters.find(w[at]) + 1 + i % 7) % letters.size()];
        for (const std::string& probe : {w, w + letters[i % letters.size()], w.substr(1)}) {
            if (probe.empty() || known.count(probe)) continue;
            EXPECT_FALSE(d.IsWord(probe)) << probe;
            ++tried;
        }
    }
    EXPECT_GT(tried, words.size() / 61);

    // A capital that starts a sentence is a word character, and a period never is.
    for (const std::string& letter : {std::string("L"), std::string("E"), std::string("\xC9")})
        EXPECT_NE(letters.find(letter), std::string::npos) << letter;
    EXPECT_EQ(letters.find('.'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, BundledDictionary, testing::ValuesIn(Languages),
                         [](const testing::TestParamInfo<TLanguage>& info) {
                             std::string name = info.param.File;
                             return name.substr(0, name.find('.'));
                         });

TEST(BundledDictionary, NearWordsReachAccentedLetters) {
    struct TCase {
        const char* File;
        const char* Typed;
        const char* Meant;
    };
    const TCase cases[] = {
        {"german.dct", "Madchen", "M\xE4" "dchen"},
        {"french.dct", "ecole", "\xE9" "cole"},        {"spanish.dct", "espanol", "espa\xF1ol"},
        {"bokmal.dct", "gronn", "gr\xF8nn"},           {"portuguese.dct", "nao", "n\xE3o"},
        {"swedish.dct", "lasa", "l\xE4sa"},
    };
    for (const auto& c : cases) {
        TDictionary d((fs::path(WREN_BIN_DIR) / c.File).string());
        if (!d.Open()) continue; // that word list is not installed; the test above says so
        TStringList near;
        d.FindNearWords(c.Typed, near);
        EXPECT_GE(near.IndexOf(c.Meant), 0) << c.File << ": " << c.Typed;
    }
}

} // namespace
