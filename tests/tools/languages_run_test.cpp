// wrenspell over a short text in every bundled language, on a first start in that language's
// locale: the folder holds the program and that language's dictionary only, and the locale
// alone chooses it. The words listed are the ones it still stops at (gaps of the word lists).

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Flagged holds the words in the order they are printed, in UTF-8, with a word repeated for each
// place where the program stops at it.
struct TTextRun {
    const char* Dictionary;
    const char* Locale;
    const char* Text; // tests/data/languages/<Text>.txt
    std::vector<std::string> Flagged;
};
// ctest lists a case by its parameter: the dictionary's name, not its bytes.
void PrintTo(const TTextRun& run, std::ostream* out) { *out << run.Dictionary; }

// Literals are split after an escape such as \xA1 because a following b or a would be read as more
// hex digits. Both English dictionaries run over the same text, and only the American one stops at
// "harbour".
const TTextRun Runs[] = {
    {"german.dct", "de_DE.UTF-8", "german", {}},
    {"french.dct", "fr_FR.UTF-8", "french", {}},
    {"spanish.dct", "es_ES.UTF-8", "spanish",
     {"viajamos", "camin\xC3\xA1" "bamos", "calles", "estrechas", "visit\xC3\xA1" "bamos",
      "probamos", "descans\xC3\xA1" "bamos", "ni\xC3\xB1os", "jugaban", "mayores",
      "conversaban", "\xC3\xA1rboles", "Fue", "queremos"}},
    {"italian.dct", "it_IT.UTF-8", "italian", {"bar", "e", "i", "e", "e", "e", "\xC3\x88"}},
    {"dutch.dct", "nl_NL.UTF-8", "dutch", {}},
    {"portuguese.dct", "pt_PT.UTF-8", "portuguese", {}},
    {"brazilian.dct", "pt_BR.UTF-8", "brazilian", {}},
    {"swedish.dct", "sv_SE.UTF-8", "swedish", {}},
    {"danish.dct", "da_DK.UTF-8", "danish", {}},
    {"bokmal.dct", "nb_NO.UTF-8", "bokmal", {}},
    {"nynorsk.dct", "nn_NO.UTF-8", "nynorsk", {}},
    {"catalan.dct", "ca_ES.UTF-8", "catalan", {}},
    {"english.dct", "en_US.UTF-8", "english", {"harbour"}},
    {"british.dct", "en_GB.UTF-8", "english", {}},
};

class LanguageRun : public testing::TestWithParam<TTextRun> {};

TEST_P(LanguageRun, StopsOnlyAtTheListedWords) {
    const TTextRun& run = GetParam();
    const fs::path dictionary = fs::path(WREN_BIN_DIR) / run.Dictionary;
    if (!fs::exists(dictionary)) GTEST_SKIP() << run.Dictionary << " was not built";
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("wren-language-" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(WREN_BIN_DIR) / "wrenspell", dir / "wrenspell");
    fs::copy_file(dictionary, dir / run.Dictionary);
    const fs::path text = fs::path(WREN_TEST_DATA_DIR) / "languages" / (std::string(run.Text) + ".txt");
    // LC_ALL and LC_MESSAGES take precedence over LANG, so values inherited from the tester's
    // shell would hide the locale under test. Error output is merged in, so that a message shows
    // up as an unexpected entry.
    const std::string command = "cd '" + dir.string() + "' && env -u LC_ALL -u LC_MESSAGES LANG=" +
                                run.Locale + " ./wrenspell '" + text.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            out.append(buffer.data(), n);
        // Waits for the program to end, so its folder is no longer in use when it is removed.
        pclose(pipe);
    }
    fs::remove_all(dir);
    // FILE:LINE:COLUMN: WORD
    std::vector<std::string> flagged;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The search starts behind the path, so a ": " inside the path cannot match.
        // "/t/a.txt:3:7: bar" gives "bar"; a line without the separator, such as an error message,
        // is kept whole and fails the comparison.
        const std::size_t at = line.find(": ", text.string().size());
        flagged.push_back(at == std::string::npos ? line : line.substr(at + 2));
    }
    EXPECT_EQ(flagged, run.Flagged) << out;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageRun, testing::ValuesIn(Runs),
                         [](const testing::TestParamInfo<TTextRun>& info) {
                             // Test names may not contain a period, so "german.dct" becomes
                             // "german". The dictionary names the case because two cases share the
                             // text "english", and names must be unique.
                             std::string name = info.param.Dictionary;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
