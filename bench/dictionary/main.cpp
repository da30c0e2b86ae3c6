// Main dictionary benchmark: english.dct against Hunspell (en_US) and aspell (en_US), when
// present, on the same machine in the same run.
//
//   bench_dictionary DCT KJV_TEXT MISSPELLINGS [REPEATS]
//
// KJV_TEXT is the King James Bible as plain text; MISSPELLINGS holds "misspelling<TAB>correction"
// lines. Measured: lookups per second over the Bible's words, Open/load time and resident
// memory, and near-word search time and hit rates over 1,000 misspellings. Every figure that is
// repeated is the median of the repeats; times are the thread's CPU time.

#include "spell/dictionaries/dictionary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifdef WREN_HAVE_HUNSPELL
#include <hunspell.h>
#endif
#ifdef WREN_HAVE_ASPELL
#include <aspell.h>
#endif

namespace {

// The thread's CPU time: on a shared, overloaded machine, wall-clock time mostly measures the
// other processes. Both Wren and its peers are timed the same way.
struct Clock {
    using time_point = double;
    // Seconds as a double, of the calling thread alone: work that a speller did on another thread
    // would not be counted, nor is time spent waiting.
    static double now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};

double Seconds(double a, double b) {
    return b - a;
}

// Works on a copy, so the caller's times stay in pass order; PassRatioRange later pairs them by
// index.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The least and greatest ratio a/b of the times of passes made in turn (as many as b has).
std::pair<double, double> PassRatioRange(const std::vector<double>& a,
                                         const std::vector<double>& b) {
    // Pass r of a is set against pass r of b, and passes that only one of them made are ignored.
    // Times {6, 8, 9} against {2, 2, 3} give the ratios 3, 4 and 3, hence the range 3 to 4. A pass
    // timed as zero is left out to avoid dividing by it.
    std::vector<double> ratios;
    for (std::size_t r = 0; r < a.size() && r < b.size(); ++r)
        if (b[r] > 0) ratios.push_back(a[r] / b[r]);
    if (ratios.empty()) return {0, 0};
    return {*std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end())};
}

// The index is p times the count, rounded down and kept within the vector: 1,000 times and p =
// 0.95 give index 950 of the sorted values.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()));
    return v[i];
}

// The kernel writes this line as "VmRSS:", blanks, a number and "kB". The first six characters are
// cut off; stol skips the blanks and stops at the unit. The result is 0 when the line is not
// found.
long RssKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The corpus's words: runs of ASCII letters (the KJV text is ASCII).
std::vector<std::string> SplitWords(const std::string& text) {
    // Anything but a letter ends a word, so "LORD's" becomes "LORD" and "s". Runs of other
    // characters add no empty words, and a word that reaches the end of the text is added after
    // the loop.
    std::vector<std::string> words;
    std::string w;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            w += c;
        } else if (!w.empty()) {
            words.push_back(w);
            w.clear();
        }
    }
    if (!w.empty()) words.push_back(w);
    return words;
}

// One speller under test.
struct Peer {
    // Also steers the measurement: main gives fewer repeats to a peer whose name starts with
    // "Hunspell".
    std::string Name;
    std::function<void()> Load;   // loads the dictionary (timed)
    std::function<void()> Unload; // frees it
    // Check and Suggest use the object that Load made, so they may be called only between Load and
    // Unload.
    std::function<bool(const std::string&)> Check;
    std::function<std::vector<std::string>(const std::string&)> Suggest;
};

// Load time (median of repeats) and the resident memory a fresh process gains by loading.
void MeasureLoad(Peer& p, int repeats, double& seconds, long& kib) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    // The child measures memory before this process has loaded the peer. Loads and unloads
    // repeated here could leave freed memory in the heap for the next load to reuse, and the
    // growth would come out too small.
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const long before = RssKiB();
        p.Load();
        long grown = RssKiB() - before;
        // The child leaves by _exit, which does not flush the stdio buffers it inherited; with
        // exit, output still buffered by the parent could be printed twice.
        if (write(fds[1], &grown, sizeof grown) != sizeof grown) _exit(1);
        _exit(0);
    }
    // The parent must close its copy of the write end, or read would wait forever when the child
    // ends without writing. As it is, read then returns 0 and the memory is reported as -1.
    close(fds[1]);
    kib = 0;
    if (read(fds[0], &kib, sizeof kib) != sizeof kib) kib = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);

    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        const auto t0 = Clock::now();
        // Only the load is timed. Each repeat unloads again, so a load starts without the previous
        // object and the peer is left unloaded at the end.
        p.Load();
        const auto t1 = Clock::now();
        times.push_back(Seconds(t0, t1));
        p.Unload();
    }
    seconds = Median(times);
}

struct Misspelling {
    std::string Wrong, Right;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_dictionary DCT KJV_TEXT MISSPELLINGS [REPEATS]\n");
        return 2;
    }
    const std::string dctPath = argv[1];
    const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;

    // Wren must stay first: the rates, the pass ratios and the 95th percentiles below all take
    // index 0 as Wren and compare the later peers with it.
    std::vector<Peer> peers;
    {
        // The closures share one slot, which Load fills and Unload empties. The outer shared_ptr
        // is needed because std::function requires copyable closures, and a unique_ptr cannot be
        // copied.
        auto d = std::make_shared<std::unique_ptr<TDictionary>>();
        Peer p;
        p.Name = "Wren english.dct";
        p.Load = [d, dctPath] {
            *d = std::make_unique<TDictionary>(dctPath);
            if (!(*d)->Open()) std::exit(1);
            (*d)->MaxCandidates = 50; // the spell checker's MaxSuggestions in Wren
        };
        p.Unload = [d] { d->reset(); };
        p.Check = [d](const std::string& w) { return (*d)->IsWord(w); };
        p.Suggest = [d](const std::string& w) {
            TStringList list;
            (*d)->FindNearWords(w, list);
            return list.Items();
        };
        peers.push_back(std::move(p));
    }
#ifdef WREN_HAVE_ASPELL
    {
        auto s = std::make_shared<AspellSpeller*>(nullptr);
        Peer p;
        p.Name = "aspell en_US";
        p.Load = [s] {
            AspellConfig* config = new_aspell_config();
            aspell_config_replace(config, "lang", "en_US");
            aspell_config_replace(config, "encoding", "utf-8");
            AspellCanHaveError* r = new_aspell_speller(config);
            delete_aspell_config(config);
            if (aspell_error_number(r) != 0) {
                std::fprintf(stderr, "aspell: %s\n", aspell_error_message(r));
                std::exit(1);
            }
            *s = to_aspell_speller(r);
        };
        p.Unload = [s] {
            delete_aspell_speller(*s);
            *s = nullptr;
        };
        p.Check = [s](const std::string& w) {
            // aspell answers 1 for a known word, 0 for an unknown one and -1 for an error, so an
            // error counts as unknown.
            return aspell_speller_check(*s, w.data(), static_cast<int>(w.size())) == 1;
        };
        p.Suggest = [s](const std::string& w) {
            // The suggestions are copied out, since the strings of the enumeration are not the
            // caller's to keep.
            std::vector<std::string> out;
            const AspellWordList* list =
                aspell_speller_suggest(*s, w.data(), static_cast<int>(w.size()));
            AspellStringEnumeration* e = aspell_word_list_elements(list);
            while (const char* x = aspell_string_enumeration_next(e))
                out.emplace_back(x);
            delete_aspell_string_enumeration(e);
            return out;
        };
        peers.push_back(std::move(p));
    }
#endif
#ifdef WREN_HAVE_HUNSPELL
    {
        auto h = std::make_shared<Hunhandle*>(nullptr);
        Peer p;
        p.Name = "Hunspell en_US";
        p.Load = [h] {
            *h = Hunspell_create("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
        };
        p.Unload = [h] {
            Hunspell_destroy(*h);
            *h = nullptr;
        };
        p.Check = [h](const std::string& w) { return Hunspell_spell(*h, w.c_str()) != 0; };
        p.Suggest = [h](const std::string& w) {
            char** list = nullptr;
            const int n = Hunspell_suggest(*h, &list, w.c_str());
            // Hunspell allocates the array and its strings, so they are copied first and then
            // released by its own function.
            std::vector<std::string> out(list, list + n);
            Hunspell_free_list(*h, &list, n);
            return out;
        };
        peers.push_back(std::move(p));
    }
#endif

    struct stat st {};
    stat(dctPath.c_str(), &st);
    std::printf("english.dct: %lld bytes on disk\n\n", static_cast<long long>(st.st_size));

    // Open / load time and memory.
    std::printf("%-18s %12s %12s\n", "Load", "time ms", "RSS KiB");
    for (auto& p : peers) {
        double seconds = 0;
        long kib = 0;
        // Loading is repeated more often than the other measurements, except for Hunspell: with 5
        // repeats it is loaded 5 times and the others 20 times; with 1 repeat, 3 and 4 times.
        const int n = p.Name.rfind("Hunspell", 0) == 0 ? std::max(3, repeats) : 4 * repeats;
        MeasureLoad(p, n, seconds, kib);
        std::printf("%-18s %12.3f %12ld\n", p.Name.c_str(), seconds * 1e3, kib);
    }

    const std::vector<std::string> corpus = SplitWords(ReadAll(argv[2]));
    std::printf("\nCorpus: %zu words of the King James Bible; %d repeats, medians of CPU time\n",
                corpus.size(), repeats);
    // All peers stay loaded together from here on, for both the lookups and the suggestions.
    for (auto& p : peers)
        p.Load();

    // Lookups.
    std::printf("\n%-18s %12s %12s %10s\n", "Lookup", "ns/word", "Mwords/s", "known %");
    // The peers take turns pass by pass, so a slow spell of a shared machine weighs on all of
    // them alike (Hunspell, slow, makes half as many passes).
    std::vector<std::vector<double>> times(peers.size());
    std::vector<std::size_t> known(peers.size());
    for (int r = 0; r < repeats; ++r)
        for (std::size_t i = 0; i < peers.size(); ++i) {
            // With 5 repeats Hunspell takes part in passes 0 and 1 only. The lower bound of one
            // pass keeps its median meaningful when there is a single repeat.
            if (peers[i].Name.rfind("Hunspell", 0) == 0 && r >= std::max(1, repeats / 2)) continue;
            // Restarted in each pass, so the count is that of one pass and can be set against the
            // corpus size. Using the answers also keeps the compiler from dropping the calls.
            known[i] = 0;
            const auto t0 = Clock::now();
            for (const auto& w : corpus)
                known[i] += peers[i].Check(w);
            times[i].push_back(Seconds(t0, Clock::now()));
        }
    double ourRate = 0;
    std::vector<std::pair<std::string, double>> rates;
    for (std::size_t i = 0; i < peers.size(); ++i) {
        // For example, a median pass of 0.08 s over 800,000 words is 100 ns per word, or 10
        // million words per second.
        const double perWord = Median(times[i]) / static_cast<double>(corpus.size());
        rates.emplace_back(peers[i].Name, 1 / perWord);
        if (i == 0) ourRate = 1 / perWord;
        std::printf("%-18s %12.1f %12.2f %10.1f\n", peers[i].Name.c_str(), perWord * 1e9,
                    1e-6 / perWord, 100.0 * known[i] / corpus.size());
    }
    for (std::size_t i = 1; i < rates.size(); ++i) {
        // The peer's time goes on top, because a ratio of times is the inverse of a ratio of
        // rates: 0.6 s against Wren's 0.2 s means Wren looks up 3 times as many words per second.
        const auto [low, high] = PassRatioRange(times[i], times[0]);
        std::printf("  Wren lookups/s = %.1f x %s (pass by pass %.1f-%.1f)\n",
                    ourRate / rates[i].second, rates[i].first.c_str(), low, high);
    }

    // An argument "lookups" after REPEATS ends the run here. MISSPELLINGS must still be given to
    // keep the positions, but it is not read.
    if (argc > 5 && std::strcmp(argv[5], "lookups") == 0) return 0;

    // Misspellings: those that no speller accepts and whose (first) correction every speller
    // knows, 1,000 of them evenly spaced through the list.
    std::vector<Misspelling> all;
    {
        std::istringstream in(ReadAll(argv[3]));
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            Misspelling m{line.substr(0, tab), line.substr(tab + 1)};
            // Keeps the text before the first comma; without a comma find returns npos and the
            // whole correction stays.
            m.Right = m.Right.substr(0, m.Right.find(','));
            // Only plain ASCII letters pass, so the same bytes can be given to every speller
            // whatever its encoding.
            auto letters = [](const std::string& s) {
                return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                });
            };
            if (!letters(m.Wrong) || !letters(m.Right)) continue;
            bool usable = true;
            // Once one speller has ruled the pair out, the && chain makes no further Check calls
            // for it.
            for (auto& p : peers)
                usable = usable && !p.Check(m.Wrong) && p.Check(m.Right);
            if (usable) all.push_back(m);
        }
    }
    std::vector<Misspelling> sample;
    for (std::size_t i = 0; i < 1000 && !all.empty(); ++i)
        sample.push_back(all[i * all.size() / std::min<std::size_t>(1000, all.size())]);
    std::printf("\nNear words over %zu misspellings (of %zu usable pairs)\n", sample.size(),
                all.size());
    std::printf("%-18s %10s %10s %10s %8s %8s %8s %8s\n", "Suggest", "mean ms", "p95 ms", "max ms",
                "first %", "top5 %", "any %", "count");
    std::vector<double> p95s;
    for (auto& p : peers) {
        std::vector<double> times;
        std::size_t first = 0, top5 = 0, any = 0, count = 0;
        for (const auto& m : sample) {
            const auto t0 = Clock::now();
            const auto list = p.Suggest(m.Wrong);
            // The clock covers the search and the copying of its results into a vector, but not
            // the comparison with the correction.
            times.push_back(Seconds(t0, Clock::now()));
            count += list.size();
            const auto at = std::find(list.begin(), list.end(), m.Right);
            // A correction in first place counts in all three figures, one in fifth place in top5
            // and any. The match is exact, capitals included.
            if (at != list.end()) {
                ++any;
                top5 += at - list.begin() < 5;
                first += at == list.begin();
            }
        }
        double mean = 0;
        for (double t : times)
            mean += t;
        mean /= std::max<std::size_t>(1, times.size());
        const double p95 = Percentile(times, 0.95);
        // Stored in the order of peers, which the ratios after the table depend on.
        p95s.push_back(p95);
        // Turns a count into a percentage of the sample: with 1,000 misspellings it is 0.1, so 640
        // hits print as 64.0.
        const double k = 100.0 / std::max<std::size_t>(1, sample.size());
        std::printf("%-18s %10.4f %10.4f %10.4f %8.1f %8.1f %8.1f %8.1f\n", p.Name.c_str(),
                    mean * 1e3, p95 * 1e3, *std::max_element(times.begin(), times.end()) * 1e3,
                    first * k, top5 * k, any * k, static_cast<double>(count) / sample.size());
    }
    // Here the ratio is of times, not of rates as in the lookups: a value below 1 means that Wren
    // is the faster one.
    for (std::size_t i = 1; i < peers.size(); ++i)
        std::printf("  Wren p95 = %.3f x %s\n", p95s[0] / p95s[i], peers[i].Name.c_str());
    for (auto& p : peers)
        p.Unload();
    return 0;
}
