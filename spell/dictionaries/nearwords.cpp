// The near-word search of a main dictionary: every string one typing error away from the word
// that the dictionary holds, in a fixed order of methods, positions and letters.

#include "spell/dictionaries/dictionary.h"

namespace {

// Tries candidates against one dictionary and appends the words to the caller's list. Try
// returns true when the list has grown past the limit and the whole search must end.
class TNearWordSearch {
public:
    TNearWordSearch(const TDictionary& dictionary, TStringList& candidates)
        : FDictionary(dictionary), FCandidates(candidates) {}

    bool Try(const std::string& candidate) {
        if (!FDictionary.IsWord(candidate)) return false;
        return Append(candidate);
    }

    // Steps 2 and 3 of trying: skip what the list holds (ignoring case), append, test the limit.
    bool Append(const std::string& candidate) {
        if (FCandidates.IndexOf(candidate) >= 0) return false;
        FCandidates.Add(candidate);
        return FCandidates.Count() > FDictionary.MaxCandidates;
    }

private:
    const TDictionary& FDictionary;
    TStringList& FCandidates;
};

} // namespace

void TDictionary::FindNearWords(std::string_view word, TStringList& candidates) const {
    TNearWordSearch search(*this, candidates);
    const TNearWordMethods methods = NearWordMethods;
    const std::size_t n = word.size();
    // A method whose candidates are all longer than any dictionary word can find nothing, and
    // on a long word it would cost up to n^3 (delete two): such methods are skipped, and a word
    // too long even to split into two dictionary words ends the search at once.
    constexpr std::size_t longest = MaxDictionaryWordLength;
    if (n > 2 * longest) return;
    const std::string w(word);
    std::string c;
    c.reserve(n + 2);
    const bool sameLength = n <= longest;

    if (methods.Contains(nmChangeCase) && sameLength) {
        for (std::size_t i = 0; i < n; ++i) {
            const char ch = w[i];
            char other;
            if (ch >= 'a' && ch <= 'z')
                other = static_cast<char>(ch - 'a' + 'A');
            else if (ch >= 'A' && ch <= 'Z')
                other = static_cast<char>(ch - 'A' + 'a');
            else
                continue;
            c = w;
            c[i] = other;
            if (search.Try(c)) return;
        }
    }

    if (methods.Contains(nmSwap) && sameLength) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            c = w;
            std::swap(c[i], c[i + 1]);
            if (search.Try(c)) return;
        }
    }

    if (methods.Contains(nmSwapTwoApart) && n > 2 && sameLength) {
        for (std::size_t i = 0; i + 2 < n; ++i) {
            c = w;
            std::swap(c[i], c[i + 2]);
            if (search.Try(c)) return;
        }
    }

    if (methods.Contains(nmInsert) && n + 1 <= longest) {
        // After character i (1-based), never before the first.
        for (std::size_t i = 1; i <= n; ++i) {
            for (const char letter : FLetters) {
                c.assign(w, 0, i);
                c += letter;
                c.append(w, i, std::string::npos);
                if (search.Try(c)) return;
            }
        }
    }

    if (methods.Contains(nmReplace) && sameLength) {
        for (std::size_t i = 0; i < n; ++i) {
            c = w;
            for (const char letter : FLetters) {
                c[i] = letter;
                if (search.Try(c)) return;
            }
        }
    }

    if (methods.Contains(nmDelete) && n - 1 <= longest) {
        for (std::size_t i = 0; i < n; ++i) {
            c = w;
            c.erase(i, 1);
            if (search.Try(c)) return;
        }
    }

    if (methods.Contains(nmDeleteTwo) && n > 4 && n - 2 <= longest) {
        for (std::size_t i = 0; i < n; ++i) {
            std::string d = w;
            d.erase(i, 1);
            for (std::size_t j = 0; j + 1 < n; ++j) {
                c = d;
                c.erase(j, 1);
                if (search.Try(c)) return;
            }
        }
    }

    if (methods.Contains(nmSplit) && n > 3) {
        // Both parts within the longest word's length.
        for (std::size_t k = std::max<std::size_t>(2, n > longest ? n - longest : 0);
             k + 2 <= n && k <= longest; ++k) {
            const std::string a = w.substr(0, k);
            const std::string b = w.substr(k);
            if (IsWord(a) && IsWord(b))
                if (search.Append(a + ' ' + b)) return;
        }
    }
}
