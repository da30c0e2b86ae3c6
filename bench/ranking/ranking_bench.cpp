// How often the correction of a real misspelling comes first, and among the first five, in
//   - Wren's ranked suggestions (the marks' menu, wrenspell -s -r),
//   - the spell dialog's immediate suggestions, in the dialog's order,
//   - aspell's and Hunspell's own orders, read from their pipe-mode answers,
// with the time of each ranked list (mean, median, 95th percentile).
//
//   ranking_bench MISSPELLINGS WORDS [ASPELL_ANSWERS HUNSPELL_ANSWERS]
//
// MISSPELLINGS holds "misspelling<TAB>correction" lines; the first WORDS pairs of single words
// whose misspelling the spell checker does not know are used. The answers files are the peers'
// `-a` output for the words the bench writes with --words (those pairs, then the wider sample
// below, which the peers answer too). Figures are given for the whole list, for its even
// lines (where the model's weights were tuned), its odd lines (held out), every 40th pair of the
// rest of the list (held out too), the pairs of the whole list whose correction is two words,
// and for errors the bench makes itself from frequent words by typing-error rules (a list nobody
// wrote down). The first ranked list of the process, which reads the tables, is timed apart.
//
// WREN_RANK_WEIGHTS="Frequency=0.09,FirstLetter=0.5" overrides weights, for tuning;
// WREN_RANK_MISSES=1 lists every pair whose correction is not first.

#include "platform/application.h"
#include "platform/stringlist.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/engine/rankedsuggestions.h"
#include "spell/engine/spellchecker.h"
#include "spell/ranking/wordfrequency.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct TPair {
    std::string Wrong;
    std::string Right;
    int Line = 0; // -1: made by the bench
};

struct TScore {
    int Total = 0, First = 0, FirstFive = 0;
    // foldCase: a correction the list writes in lower case also matches a suggestion with
    // capitals (the list writes "florida" where the dictionary holds "Florida").
    void Count(const std::vector<std::string>& list, const std::string& right,
               bool foldCase = false) {
        ++Total;
        for (std::size_t i = 0; i < list.size() && i < 5; ++i)
            if (list[i] == right || (foldCase && FoldCase(list[i]) == right)) {
                First += i == 0;
                ++FirstFive;
                break;
            }
    }
    std::string Text() const {
        char s[96];
        std::snprintf(s, sizeof s, "first %5.1f%%  top-5 %5.1f%%  (n=%d)",
                      Total ? 100.0 * First / Total : 0, Total ? 100.0 * FirstFive / Total : 0,
                      Total);
        return s;
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::vector<std::string> Items(const TStringList& list) {
    return {list.begin(), list.end()};
}

TTypingWeights WeightsFromEnvironment() {
    TTypingWeights w;
    const char* text = std::getenv("WREN_RANK_WEIGHTS");
    if (!text) return w;
    const std::map<std::string, double*> fields{{"Replace", &w.Replace},
        {"ReplaceNearKey", &w.ReplaceNearKey}, {"ReplaceVowel", &w.ReplaceVowel},
        {"ReplaceSound", &w.ReplaceSound}, {"Insert", &w.Insert},
        {"InsertDouble", &w.InsertDouble}, {"InsertNearKey", &w.InsertNearKey}, {"Drop", &w.Drop},
        {"DropDouble", &w.DropDouble}, {"DropVowel", &w.DropVowel}, {"DropSpace", &w.DropSpace},
        {"Transpose", &w.Transpose}, {"FirstLetter", &w.FirstLetter}, {"LastLetter", &w.LastLetter}, {"Split", &w.Split},
        {"SoundsAlike", &w.SoundsAlike}, {"CaseChange", &w.CaseChange},
        {"Frequency", &w.Frequency}, {"Length", &w.Length}};
    std::string s = text;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find(',', start);
        if (end == std::string::npos) end = s.size();
        const std::string item = s.substr(start, end - start);
        const std::size_t eq = item.find('=');
        if (eq != std::string::npos)
            if (auto it = fields.find(item.substr(0, eq)); it != fields.end())
                *it->second = std::atof(item.c_str() + eq + 1);
        start = end + 1;
    }
    return w;
}

// The peers' pipe-mode answers: one block per input line, "& word n off: a, b" or "# word off"
// or "*" lines, ended by an empty line.
std::vector<std::vector<std::string>> ReadAnswers(const char* fileName, std::size_t count) {
    std::vector<std::vector<std::string>> answers;
    std::ifstream in(fileName);
    std::string line;
    std::getline(in, line); // the version banner
    std::vector<std::string> current;
    bool any = false;
    while (std::getline(in, line)) {
        if (line.empty()) {
            answers.push_back(current);
            current.clear();
            any = false;
            continue;
        }
        if (any) continue; // a second word of the same line (split by the peer): keep the first
        any = true;
        if (line[0] != '&') continue;
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        std::size_t start = colon + 2;
        while (start < line.size()) {
            std::size_t end = line.find(", ", start);
            if (end == std::string::npos) end = line.size();
            current.push_back(line.substr(start, end - start));
            start = end + 2;
        }
    }
    if (answers.size() != count) {
        std::fprintf(stderr, "ranking_bench: %s holds %zu answers for %zu words: ignored\n",
                     fileName, answers.size(), count);
        answers.clear();
    }
    return answers;
}

// Typing errors made by rules from frequent dictionary words: a neighbouring key, two letters
// exchanged, a letter doubled or a double undone, a vowel dropped or changed.
std::vector<TPair> MakeErrors(TSpellChecker& checker, const std::vector<std::string>& words,
                              std::size_t count) {
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    auto neighbour = [&](char c, std::mt19937& rng) {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; rows[r][k]; ++k)
                if (rows[r][k] == c) {
                    const int n = static_cast<int>(std::strlen(rows[r]));
                    if (k == 0) return rows[r][1];
                    if (k == n - 1) return rows[r][k - 1];
                    return rows[r][k + (rng() % 2 ? 1 : -1)];
                }
        return c;
    };
    const std::string vowels = "aeiou";
    std::mt19937 rng(23);
    std::vector<TPair> pairs;
    for (std::size_t tries = 0; pairs.size() < count && tries < count * 20; ++tries) {
        const std::string& right = words[rng() % words.size()];
        if (right.size() < 4) continue;
        std::string wrong = right;
        const std::size_t i = 1 + rng() % (right.size() - 1);
        switch (rng() % 6) {
        case 0: wrong[i] = neighbour(wrong[i], rng); break;
        case 1: std::swap(wrong[i - 1], wrong[i]); break;
        case 2: wrong.insert(i, 1, wrong[i]); break;
        case 3: wrong.erase(i, 1); break;
        case 4:
            if (vowels.find(wrong[i]) != std::string::npos)
                wrong[i] = vowels[rng() % vowels.size()];
            break;
        default:
            if (i + 1 < wrong.size() && wrong[i] == wrong[i + 1]) wrong.erase(i, 1);
            else wrong[i] = neighbour(wrong[i], rng);
            break;
        }
        if (wrong == right || checker.IsKnownWord(wrong)) continue;
        pairs.push_back({wrong, right, -1});
    }
    return pairs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ranking_bench MISSPELLINGS WORDS [ASPELL HUNSPELL]\n"
                             "       ranking_bench --words MISSPELLINGS WORDS  (one a line)\n");
        return 2;
    }
    const bool wordsOnly = std::strcmp(argv[1], "--words") == 0;
    const int first = wordsOnly ? 2 : 1;
    if (argc < first + 2) return 2;
    const char* listFile = argv[first];
    const std::size_t wanted = std::stoul(argv[first + 1]);

    THeadlessApplication app;
    TApplicationScope scope(app);
    TSpellChecker checker;
    checker.Loaded();
    checker.SetAlwaysActive(true);
    if (checker.MainDictionaries().empty()) {
        std::fprintf(stderr, "ranking_bench: no main dictionary configured\n");
        return 1;
    }

    // The first WORDS usable pairs, and every SampleStep-th usable pair of the rest of the list:
    // a wider held-out set from other letters of the alphabet, never tuned on.
    constexpr std::size_t SampleStep = 40;
    std::vector<TPair> pairs, sample;
    // Words run together ("aswell", "noone"): every pair of the list whose correction, or one of
    // its corrections, is two words. Few: the split's weight is tuned on the even ones.
    std::vector<TPair> runTogether;
    {
        std::ifstream in(listFile);
        std::string line;
        std::size_t rest = 0;
        for (int n = 0; std::getline(in, line); ++n) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            TPair p{line.substr(0, tab), line.substr(tab + 1), n};
            if (!wordsOnly && !p.Wrong.empty() &&
                p.Wrong.find_first_of(" -,'") == std::string::npos) {
                std::size_t start = 0;
                while (start < p.Right.size()) {
                    std::size_t end = p.Right.find(", ", start);
                    if (end == std::string::npos) end = p.Right.size();
                    const std::string right = p.Right.substr(start, end - start);
                    if (std::count(right.begin(), right.end(), ' ') == 1 &&
                        !checker.IsKnownWord(p.Wrong)) {
                        runTogether.push_back({p.Wrong, right, n});
                        break;
                    }
                    start = end + 2;
                }
            }
            if (p.Wrong.empty() || p.Right.empty() ||
                p.Wrong.find_first_of(" -,'") != std::string::npos ||
                p.Right.find_first_of(" -,") != std::string::npos)
                continue;
            if (pairs.size() < wanted) {
                if (checker.IsKnownWord(p.Wrong)) continue;
                pairs.push_back(std::move(p));
            } else if (rest++ % SampleStep == 0 && !checker.IsKnownWord(p.Wrong)) {
                sample.push_back(std::move(p));
            }
        }
    }
    if (wordsOnly) {
        // The peers answer the first WORDS pairs and then the wider sample.
        for (const std::vector<TPair>* set : {&pairs, &sample})
            for (const TPair& p : *set)
                std::printf("^%s\n", p.Wrong.c_str()); // '^': a line of text, whatever it starts with
        return 0;
    }
    const std::size_t asked = pairs.size() + sample.size();
    const auto aspell = argc > 4 ? ReadAnswers(argv[3], asked)
                                 : std::vector<std::vector<std::string>>{};
    const auto hunspell = argc > 4 ? ReadAnswers(argv[4], asked)
                                   : std::vector<std::vector<std::string>>{};

    // Frequent words for the made errors: the corrections are not among them on purpose.
    std::vector<std::string> frequent;
    {
        std::string table = checker.MainDictionaries().front()->FileName();
        table = table.substr(0, table.rfind('.')) + ".frq";
        std::ifstream in(table);
        std::string line;
        while (frequent.size() < 5000 && std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const std::string word = line.substr(0, line.find(' '));
            if (word.size() >= 4 && checker.IsKnownWord(word)) frequent.push_back(word);
        }
    }
    const std::vector<TPair> made = frequent.empty() ? std::vector<TPair>{}
                                                     : MakeErrors(checker, frequent, 1000);

    const TTypingWeights weights = WeightsFromEnvironment();
    // The first list reads the frequency table and makes its sound index, once per process.
    const auto warm = Clock::now();
    RankedSuggestions(checker, "warmup", 5, weights);
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - warm).count();
    TScore ranked[3], dialog[3], peerA[3], peerH[3], madeRanked, madeDialog;
    std::vector<double> ms;
    std::vector<std::string> misses;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const TPair& p = pairs[k];
        const auto t0 = Clock::now();
        const TStringList list = RankedSuggestions(checker, p.Wrong, 5, weights);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        const auto items = Items(list);
        const auto immediate = Items(checker.ImmediateSuggestionsFor(p.Wrong));
        for (const int half : {0, 1 + p.Line % 2}) {
            ranked[half].Count(items, p.Right);
            dialog[half].Count(immediate, p.Right);
            if (!aspell.empty()) peerA[half].Count(aspell[k], p.Right);
            if (!hunspell.empty()) peerH[half].Count(hunspell[k], p.Right);
        }
        if (items.empty() || items[0] != p.Right) {
            std::string miss = std::string(p.Line % 2 ? "odd " : "even ") + p.Wrong + " -> " +
                               p.Right + ":";
            for (const auto& s : items)
                miss += " " + s;
            misses.push_back(miss);
        }
    }
    TScore sampled, sampledFolded, sampledA, sampledH;
    for (std::size_t k = 0; k < sample.size(); ++k) {
        const TPair& p = sample[k];
        const auto items = Items(RankedSuggestions(checker, p.Wrong, 5, weights));
        sampled.Count(items, p.Right);
        sampledFolded.Count(items, p.Right, true);
        if (!aspell.empty()) sampledA.Count(aspell[pairs.size() + k], p.Right);
        if (!hunspell.empty()) sampledH.Count(hunspell[pairs.size() + k], p.Right);
        if (items.empty() || items[0] != p.Right) {
            std::string miss = "rest " + p.Wrong + " -> " + p.Right + ":";
            for (const auto& w : items)
                miss += " " + w;
            misses.push_back(miss);
        }
    }
    TScore joined[3];
    for (const TPair& p : runTogether) {
        const auto items = Items(RankedSuggestions(checker, p.Wrong, 5, weights));
        for (const int half : {0, 1 + p.Line % 2})
            joined[half].Count(items, p.Right);
        if (items.empty() || items[0] != p.Right) {
            std::string miss = "joined " + p.Wrong + " -> " + p.Right + ":";
            for (const auto& w : items)
                miss += " " + w;
            misses.push_back(miss);
        }
    }
    for (const TPair& p : made) {
        madeRanked.Count(Items(RankedSuggestions(checker, p.Wrong, 5, weights)), p.Right);
        madeDialog.Count(Items(checker.ImmediateSuggestionsFor(p.Wrong)), p.Right);
    }

    static const char* const halves[] = {"whole list", "even lines (tuned)", "odd lines (held out)"};
    for (int h = 0; h < 3; ++h) {
        std::printf("%s:\n", halves[h]);
        std::printf("  Wren ranked     %s\n", ranked[h].Text().c_str());
        std::printf("  Wren dialog     %s\n", dialog[h].Text().c_str());
        if (!aspell.empty()) std::printf("  aspell          %s\n", peerA[h].Text().c_str());
        if (!hunspell.empty()) std::printf("  Hunspell        %s\n", peerH[h].Text().c_str());
    }
    std::printf("the rest of the list, every %zuth pair (held out):\n", SampleStep);
    std::printf("  Wren ranked     %s\n", sampled.Text().c_str());
    std::printf("  ... names found in capitals counted: %s\n", sampledFolded.Text().c_str());
    if (!aspell.empty()) std::printf("  aspell          %s\n", sampledA.Text().c_str());
    if (!hunspell.empty()) std::printf("  Hunspell        %s\n", sampledH.Text().c_str());
    std::printf("words run together, the two-word corrections of the whole list (held out):\n");
    std::printf("  Wren ranked     %s\n", joined[0].Text().c_str());
    std::printf("  even lines      %s\n", joined[1].Text().c_str());
    std::printf("  odd lines       %s\n", joined[2].Text().c_str());
    std::printf("errors made from frequent words by typing-error rules:\n");
    std::printf("  Wren ranked     %s\n", madeRanked.Text().c_str());
    std::printf("  Wren dialog     %s\n", madeDialog.Text().c_str());
    double sum = 0;
    for (const double x : ms)
        sum += x;
    std::printf("ranked list time: mean %.3f ms  median %.3f ms  p95 %.3f ms  max %.3f ms\n",
                ms.empty() ? 0 : sum / static_cast<double>(ms.size()), Percentile(ms, 0.5),
                Percentile(ms, 0.95), Percentile(ms, 1.0));
    std::printf("first ranked list of the process (tables read, sound index made): %.1f ms\n",
                firstMs);
    if (std::getenv("WREN_RANK_MISSES"))
        for (const auto& m : misses)
            std::printf("miss: %s\n", m.c_str());
    return 0;
}
