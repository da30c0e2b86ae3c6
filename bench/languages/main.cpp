// One language's main dictionary beside aspell's and Hunspell's dictionary of the same language,
// when present: the time to open it and the rate of lookups. The words looked up are a sample
// of the language's own word list (those Windows-1252 holds, evenly spaced through the list;
// no abbreviations nor phrases) and as many misspelt variants of them, one letter changed,
// taken in turn.
//
//   bench_language_dictionary LABEL DCT WORD_LIST ASPELL_LANG HUNSPELL_NAME [REPEATS] [SAMPLE]
//
// HUNSPELL_NAME names /usr/share/hunspell/NAME.aff and .dic; "-" for ASPELL_LANG or
// HUNSPELL_NAME leaves that peer out. Prints one row: label, .dct size, then for Wren, aspell
// and Hunspell the open time (ms), lookups per second (millions) and the share of list words
// and of variants each accepts. Times are the thread's CPU time, medians of the repeats.

#include "platform/codepage1252.h"
#include "spell/dictionaries/dictionary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iconv.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifdef WREN_HAVE_HUNSPELL
#include <hunspell.h>
#endif
#ifdef WREN_HAVE_ASPELL
#include <aspell.h>
#endif

namespace {

// On a machine shared with other work, wall-clock time mostly measures the other processes.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(const std::string& s, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + k]);
            if ((n >> 6) != 2) return false;
            c = c << 6 | (n & 0x3F);
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One word in the encodings the spellers take.
struct TSampleWord {
    std::string Utf8;
    std::string Ansi;     // Windows-1252, for Wren
    std::string Hunspell; // the Hunspell dictionary's own encoding
    bool IsVariant = false;
};

// A misspelling: the letter in the middle of the word moved one on in the alphabet (a lower-case
// ASCII letter near the middle, so the variant stays in every encoding); empty when the word
// has none.
std::u32string Variant(std::u32string w) {
    const std::size_t n = w.size();
    for (std::size_t d = 0; d < n; ++d) {
        for (std::size_t i : {n / 2 + d, n / 2 - std::min(d, n / 2)}) {
            if (i < n && w[i] >= 'a' && w[i] <= 'z') {
                w[i] = w[i] == 'z' ? U'a' : w[i] + 1;
                return w;
            }
        }
    }
    return {};
}

// Reads every line of the list and keeps `count` evenly spaced ones that Windows-1252 holds,
// each followed by its variant.
std::vector<TSampleWord> SampleWords(const std::string& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    std::vector<std::u32string> usable;
    std::u32string decoded;
    for (std::string line; std::getline(in, line);) {
        // Abbreviations are left out of the dictionaries, and a phrase ("19e eeuw") is no word.
        if (line.empty() || line.find_first_of(". ") != std::string::npos ||
            !DecodeUtf8(line, decoded))
            continue;
        unsigned char byte;
        if (std::all_of(decoded.begin(), decoded.end(),
                        [&](char32_t c) { return UnicodeToCp1252(c, byte); }))
            usable.push_back(decoded);
    }
    std::vector<TSampleWord> sample;
    const std::size_t n = std::min(count, usable.size());
    for (std::size_t k = 0; k < n; ++k) {
        const std::u32string& word = usable[k * usable.size() / n];
        const std::u32string variant = Variant(word);
        for (const std::u32string* w : {&word, &variant}) {
            if (w->empty()) continue;
            TSampleWord s;
            s.IsVariant = w == &variant;
            for (char32_t c : *w) {
                AppendUtf8(c, s.Utf8);
                unsigned char byte = 0;
                UnicodeToCp1252(c, byte);
                s.Ansi += static_cast<char>(byte);
            }
            sample.push_back(std::move(s));
        }
    }
    return sample;
}

// Fills each word's Hunspell form; false when the words cannot be converted.
bool ConvertForHunspell(std::vector<TSampleWord>& words, const char* encoding) {
    std::string name = encoding;
    if (name == "ISO8859-1") name = "ISO-8859-1";
    iconv_t cd = iconv_open(name.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool ok = true;
    for (TSampleWord& w : words) {
        std::string out(w.Utf8.size() * 4 + 4, '\0');
        char* in = w.Utf8.data();
        std::size_t inLeft = w.Utf8.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        if (iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) {
            ok = false;
            w.Hunspell = w.Utf8;
            continue;
        }
        out.resize(out.size() - outLeft);
        w.Hunspell = std::move(out);
    }
    iconv_close(cd);
    return ok;
}

// One speller under test.
struct TPeer {
    std::string Name;
    std::function<void()> Open;
    std::function<void()> Close;
    std::function<bool(const TSampleWord&)> Check;
    double OpenMs = 0;
    double LookupsPerSecond = 0;
    double WordsKnown = 0;    // % of the list's words accepted
    double VariantsKnown = 0; // % of the variants accepted
};

void Measure(TPeer& peer, const std::vector<TSampleWord>& words, int repeats) {
    std::vector<double> opens;
    for (int r = 0; r < repeats; ++r) {
        const double t0 = CpuSeconds();
        peer.Open();
        opens.push_back(CpuSeconds() - t0);
        peer.Close();
    }
    peer.OpenMs = Median(opens) * 1e3;

    peer.Open();
    std::vector<double> passes;
    std::size_t known = 0;
    for (int r = 0; r < repeats; ++r) {
        known = 0;
        const double t0 = CpuSeconds();
        for (const TSampleWord& w : words)
            known += peer.Check(w);
        passes.push_back(CpuSeconds() - t0);
    }
    peer.LookupsPerSecond = static_cast<double>(words.size()) / Median(passes);
    std::size_t accepted[2] = {0, 0}, total[2] = {0, 0};
    for (const TSampleWord& w : words) {
        ++total[w.IsVariant];
        accepted[w.IsVariant] += peer.Check(w);
    }
    peer.WordsKnown = 100.0 * static_cast<double>(accepted[0]) / std::max<std::size_t>(1, total[0]);
    peer.VariantsKnown =
        100.0 * static_cast<double>(accepted[1]) / std::max<std::size_t>(1, total[1]);
    peer.Close();
    if (known > words.size()) std::exit(3); // uses the passes' result
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: bench_language_dictionary LABEL DCT WORD_LIST ASPELL_LANG "
                             "HUNSPELL_NAME [REPEATS] [SAMPLE]\n");
        return 2;
    }
    const std::string label = argv[1];
    const std::string dctPath = argv[2];
    const std::string aspellLang = argv[4];
    const std::string hunspellName = argv[5];
    const int repeats = argc > 6 ? std::max(1, std::atoi(argv[6])) : 5;
    const std::size_t sampleSize = argc > 7 ? static_cast<std::size_t>(std::atol(argv[7])) : 20000;
    std::vector<TSampleWord> words = SampleWords(argv[3], sampleSize);
    if (words.empty()) {
        std::fprintf(stderr, "%s: no usable words\n", argv[3]);
        return 1;
    }

    std::vector<TPeer> peers;
    {
        auto d = std::make_shared<std::unique_ptr<TDictionary>>();
        TPeer p;
        p.Name = "Wren";
        p.Open = [d, dctPath] {
            *d = std::make_unique<TDictionary>(dctPath);
            if (!(*d)->Open()) {
                std::fprintf(stderr, "cannot open %s\n", dctPath.c_str());
                std::exit(1);
            }
        };
        p.Close = [d] { d->reset(); };
        p.Check = [d](const TSampleWord& w) { return (*d)->IsWord(w.Ansi); };
        peers.push_back(std::move(p));
    }
#ifdef WREN_HAVE_ASPELL
    if (aspellLang != "-") {
        auto s = std::make_shared<AspellSpeller*>(nullptr);
        TPeer p;
        p.Name = "aspell";
        p.Open = [s, aspellLang] {
            AspellConfig* config = new_aspell_config();
            aspell_config_replace(config, "lang", aspellLang.c_str());
            aspell_config_replace(config, "encoding", "utf-8");
            AspellCanHaveError* r = new_aspell_speller(config);
            delete_aspell_config(config);
            if (aspell_error_number(r) != 0) {
                std::fprintf(stderr, "aspell %s: %s\n", aspellLang.c_str(),
                             aspell_error_message(r));
                std::exit(1);
            }
            *s = to_aspell_speller(r);
        };
        p.Close = [s] {
            delete_aspell_speller(*s);
            *s = nullptr;
        };
        p.Check = [s](const TSampleWord& w) {
            return aspell_speller_check(*s, w.Utf8.data(), static_cast<int>(w.Utf8.size())) == 1;
        };
        peers.push_back(std::move(p));
    }
#endif
#ifdef WREN_HAVE_HUNSPELL
    if (hunspellName != "-") {
        const std::string base = "/usr/share/hunspell/" + hunspellName;
        auto h = std::make_shared<Hunhandle*>(nullptr);
        *h = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
        if (!ConvertForHunspell(words, Hunspell_get_dic_encoding(*h)))
            std::fprintf(stderr, "%s: some words are not in %s\n", base.c_str(),
                         Hunspell_get_dic_encoding(*h));
        Hunspell_destroy(*h);
        *h = nullptr;
        TPeer p;
        p.Name = "Hunspell";
        p.Open = [h, base] {
            *h = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
        };
        p.Close = [h] {
            Hunspell_destroy(*h);
            *h = nullptr;
        };
        p.Check = [h](const TSampleWord& w) { return Hunspell_spell(*h, w.Hunspell.c_str()) != 0; };
        peers.push_back(std::move(p));
    }
#endif

    struct stat st {};
    stat(dctPath.c_str(), &st);
    std::printf("%-12s %7lld", label.c_str(), static_cast<long long>((st.st_size + 512) / 1024));
    for (TPeer& p : peers) {
        Measure(p, words, repeats);
        std::printf("  %-8s %8.1f %7.2f %5.1f %5.1f", p.Name.c_str(), p.OpenMs,
                    p.LookupsPerSecond * 1e-6, p.WordsKnown, p.VariantsKnown);
        std::fflush(stdout);
    }
    std::printf("\n");
    return 0;
}
