// Suggestion benchmark of the spell checker, as a check run uses it:
//
//   bench_checkrun MISSPELLINGS [WORDS] [REPEATS]
//
// MISSPELLINGS holds "misspelling<TAB>correction" lines; the first WORDS (1,000) pairs of single
// words whose misspelling the spell checker does not know are used. Measured per word, median
// of REPEATS (5) runs:
// - the immediate suggestions (what the dialog shows at once: the dictionaries' near words, with
//   the word's capitals given back), mean and 95th percentile;
// - the background generator to completion, by word length (4, 8, 12 letters), as the program
//   runs it (after the immediate suggestions, second stage only) and with both stages;
// - how often the correction is first, in the first five, and anywhere once the generator has
//   finished;
// - aspell's suggest() on the same words, when aspell is present.

#include "platform/application.h"
#include "platform/stringlist.h"
#include "spell/engine/spellchecker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifdef WREN_HAVE_ASPELL
#include <aspell.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall-clock time in milliseconds, so time lost to other processes is in the figures.
// steady_clock cannot be set back, so the result is not negative as long as a was taken first.
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Takes a copy, because sorting the caller's vector would break its order: main still needs
// generator[k] and both[k] to belong to pairs[k] when it groups by length. An even count averages
// the two middle values, so {9, 1, 4, 2} gives 3.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// The smallest-first rank is p times the count, rounded down: for ten values and p = 0.95 it is 9,
// the largest. The cap at size - 1 keeps p = 1 inside the vector. An empty vector gives 0, as in
// Median and Mean.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct TPair {
    std::string Wrong;
    std::string Right;
};

// Tallies over one list per word. A correction at position 0 adds to all three counters, one at
// position 3 to FirstFive and Anywhere, and one that is not listed to none.
struct THits {
    int First = 0;
    int FirstFive = 0;
    int Anywhere = 0;
    // The comparison is exact, capitals included, and the first match decides the position.
    // onlyAnywhere leaves First and FirstFive alone, for a list whose order does not come from the
    // generator alone.
    void Count(const TStringList& list, const std::string& right, bool onlyAnywhere = false) {
        int at = -1;
        for (int i = 0; i < list.Count(); ++i)
            if (list[i] == right) {
                at = i;
                break;
            }
        if (at < 0)
            return;
        ++Anywhere;
        if (onlyAnywhere)
            return;
        First += at == 0;
        FirstFive += at < 5;
    }
};

// The immediate suggestions as a stop of a check run makes them.
void Immediate(TSpellChecker& checker, const std::string& word, TStringList& list) {
    // The caller passes the same list in each repeat, still holding what the generator added, so
    // it must be emptied or later repeats would start from a longer list.
    list.Clear();
    list.SetSorted(false);
    std::string lower = checker.GetLowerCase(word);
    // A word with capitals is looked up in lower case first, and only those results go through
    // MatchCaseList, since the second lookup comes after it. For "Teh" that means "teh", then the
    // case change, then "Teh"; for "teh" only the last lookup runs.
    if (lower != word) {
        checker.SuggestFromDictionaries(lower, list);
        checker.MatchCaseList(list, word);
    }
    checker.SuggestFromDictionaries(word, list);
}

void Report(const char* what, const std::vector<double>& ms) {
    std::printf("  %-44s mean %8.3f ms   p95 %8.3f ms   median %8.3f ms   (n=%zu)\n", what,
                Mean(ms), Percentile(ms, 0.95), Median(ms), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_checkrun MISSPELLINGS [WORDS] [REPEATS]\n");
        return 2;
    }
    std::size_t wanted = argc > 2 ? std::stoul(argv[2]) : 1000;
    // At least one repeat is forced: the hits are counted in repeat 0, and the medians need a
    // timing.
    int repeats = argc > 3 ? std::max(1, std::stoi(argv[3])) : 5;

    // Declared before the checker, so that the application and its scope are destroyed after it.
    THeadlessApplication app;
    TApplicationScope scope(app);
    TSpellChecker checker;
    checker.Loaded();
    checker.SetAlwaysActive(true);
    if (checker.MainDictionaries().empty()) {
        std::fprintf(stderr, "bench_checkrun: no main dictionary configured\n");
        return 1;
    }

    std::vector<TPair> pairs;
    {
        std::ifstream in(argv[1]);
        std::string line;
        // The size is tested before getline, so reading stops as soon as enough pairs are kept.
        // Rejected lines do not count towards WORDS.
        while (pairs.size() < wanted && std::getline(in, line)) {
            auto tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            // Right is the whole rest of the line. A line with several corrections, such as
            // "first, second", therefore has a comma in it and is dropped by the test below rather
            // than cut to its first correction.
            TPair p{line.substr(0, tab), line.substr(tab + 1)};
            if (p.Wrong.empty() || p.Right.empty() ||
                p.Wrong.find_first_of(" -,") != std::string::npos ||
                p.Right.find_first_of(" -,") != std::string::npos)
                continue;
            if (checker.IsKnownWord(p.Wrong))
                continue;
            pairs.push_back(std::move(p));
        }
    }
    std::printf("spell checker: %zu misspellings, %d repeats, MaxSuggestions %d\n", pairs.size(),
                repeats, checker.MaxSuggestions());

    // Slot k of each vector belongs to pairs[k]; the table by word length relies on this.
    std::vector<double> immediate(pairs.size()), generator(pairs.size()), both(pairs.size());
    THits hitsImmediate, hitsGenerated, hitsBoth;
    double listSizeImmediate = 0, listSizeGenerated = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const TPair& p = pairs[k];
        std::vector<double> ti, tg, tb;
        TStringList list;
        for (int r = 0; r < repeats; ++r) {
            auto t0 = Clock::now();
            Immediate(checker, p.Wrong, list);
            auto t1 = Clock::now();
            ti.push_back(Ms(t0, t1));
            // Hits and list sizes are taken from the first repeat only, so they count words and
            // not repeats and can be divided by pairs.size() below.
            if (r == 0) {
                hitsImmediate.Count(list, p.Right);
                listSizeImmediate += list.Count();
            }
            // The program's way: the generator's second stage appends to the list on show.
            t0 = Clock::now();
            // The list goes in as Immediate left it, and the clock was restarted, so this time
            // covers the generator alone. The generator gets the lower-case word, while Immediate
            // got the word as written.
            checker.GenerateSuggestions(checker.GetLowerCase(p.Wrong), list, false);
            t1 = Clock::now();
            tg.push_back(Ms(t0, t1));
            if (r == 0) {
                // Only presence is counted: the immediate entries are already in this list, so a
                // position would not tell how well the generator ranks.
                hitsGenerated.Count(list, p.Right, true);
                listSizeGenerated += list.Count();
            }
            // Both stages, from an empty list (the Suggest-less configuration).
            TStringList fresh;
            t0 = Clock::now();
            checker.GenerateSuggestions(checker.GetLowerCase(p.Wrong), fresh, true);
            t1 = Clock::now();
            tb.push_back(Ms(t0, t1));
            if (r == 0)
                hitsBoth.Count(fresh, p.Right);
        }
        immediate[k] = Median(ti);
        generator[k] = Median(tg);
        both[k] = Median(tb);
    }

    std::printf("immediate suggestions:\n");
    Report("per word", immediate);
    std::printf("background generator to completion (after the immediate list, stage 2):\n");
    Report("all words", generator);
    std::printf("background generator, both stages from an empty list:\n");
    Report("all words", both);
    // Keyed by word length in bytes; the pair holds the stage 2 times first and the times of both
    // stages second. The map prints the lengths in rising order, and a length that no word has
    // gets no row.
    std::map<std::size_t, std::pair<std::vector<double>, std::vector<double>>> byLength;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        std::size_t n = pairs[k].Wrong.size();
        if (n == 4 || n == 8 || n == 12) {
            byLength[n].first.push_back(generator[k]);
            byLength[n].second.push_back(both[k]);
        }
    }
    for (auto& [n, times] : byLength) {
        char label[64];
        std::snprintf(label, sizeof label, "%zu letters, stage 2 after immediate", n);
        Report(label, times.first);
        std::snprintf(label, sizeof label, "%zu letters, both stages", n);
        Report(label, times.second);
    }
    // A double, so that the percentages keep their fraction: 37 hits among 200 pairs print as
    // 18.5.
    double n = static_cast<double>(pairs.size());
    std::printf("hit rates (correction exactly as listed):\n");
    std::printf("  immediate: first %.1f%%, first five %.1f%%, anywhere %.1f%% (mean %.1f entries)\n",
                100 * hitsImmediate.First / n, 100 * hitsImmediate.FirstFive / n,
                100 * hitsImmediate.Anywhere / n, listSizeImmediate / n);
    std::printf("  once the generator has finished: anywhere %.1f%% (mean %.1f entries)\n",
                100 * hitsGenerated.Anywhere / n, listSizeGenerated / n);
    std::printf("  generator alone, both stages: first %.1f%%, first five %.1f%%, anywhere %.1f%%\n",
                100 * hitsBoth.First / n, 100 * hitsBoth.FirstFive / n, 100 * hitsBoth.Anywhere / n);

#ifdef WREN_HAVE_ASPELL
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, "lang", "en_US");
    // The result is either an error or a speller and must be tested before to_aspell_speller
    // converts it. The configuration can be freed at once, as the speller keeps its own.
    AspellCanHaveError* made = new_aspell_speller(config);
    delete_aspell_config(config);
    if (aspell_error_number(made) != 0) {
        std::printf("aspell: %s\n", aspell_error_message(made));
        delete_aspell_can_have_error(made);
        // Without a usable aspell dictionary the run still succeeds, since the spell checker's own
        // figures are already printed.
        return 0;
    }
    AspellSpeller* speller = to_aspell_speller(made);
    std::vector<double> ta(pairs.size());
    THits hitsAspell;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        std::vector<double> t;
        for (int r = 0; r < repeats; ++r) {
            TStringList list;
            auto t0 = Clock::now();
            // A size of -1 tells aspell that the word ends at its null character. The returned
            // word list belongs to the speller, so only the enumeration over it is deleted.
            const AspellWordList* words =
                aspell_speller_suggest(speller, pairs[k].Wrong.c_str(), -1);
            AspellStringEnumeration* e = aspell_word_list_elements(words);
            // Copying into a TStringList stays inside the timed part, because the spell checker's
            // times also include filling such a list.
            while (const char* w = aspell_string_enumeration_next(e))
                list.Insert(list.Count(), w);
            delete_aspell_string_enumeration(e);
            auto t1 = Clock::now();
            t.push_back(Ms(t0, t1));
            if (r == 0)
                hitsAspell.Count(list, pairs[k].Right);
        }
        ta[k] = Median(t);
    }
    std::printf("aspell suggest() (en_US, same words):\n");
    Report("per word", ta);
    std::printf("  hit rates: first %.1f%%, first five %.1f%%, anywhere %.1f%%\n",
                100 * hitsAspell.First / n, 100 * hitsAspell.FirstFive / n,
                100 * hitsAspell.Anywhere / n);
    delete_aspell_speller(speller);
#endif
    return 0;
}
