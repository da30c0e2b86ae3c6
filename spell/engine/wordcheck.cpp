// TWordCheck: the examination of one word (known words, automatic replacements, addresses,
// numbers, the option rules and the repeated-word rule), and the dictionaries it asks.

#include "spell/engine/wordcheck.h"

#include "platform/ansitext.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/dictionaries/elisions.h"
#include "spell/dictionaries/trie.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {
// Cuts text at every ";" and appends the pieces that are not empty.
void SplitAffixes(const std::string& text, TStringList& list) {
    list.Clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t semicolon = text.find(';', start);
        std::size_t end = semicolon == std::string::npos ? text.size() : semicolon;
        if (end > start) list.Insert(list.Count(), text.substr(start, end - start));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
}
} // namespace

TWordCheck::TWordCheck(TSpellChecker& owner)
    : FOwner(owner), FUserWords(std::make_unique<TTrieStringList>()),
      FReplacements(std::make_unique<TTrieLookupList>()) {}

TWordCheck::~TWordCheck() = default;

// ---- The main dictionaries -------------------------------------------------------------------

void TWordCheck::SyncMainDictionaries(const std::vector<std::string>& fileNames,
                                      const TOpener* open) {
    std::vector<std::unique_ptr<TDictionary>> mains;
    // By file name, so each listed entry costs one look-up however long the list is.
    std::unordered_set<std::string> listed;
    std::unordered_map<std::string, std::unique_ptr<TDictionary>> opened;
    for (auto& d : FMainDictionaries)
        if (d) opened.emplace(d->FileName(), std::move(d));
    FMainDictionaries.clear();
    for (const std::string& fileName : fileNames) {
        if (!listed.insert(fileName).second) continue; // listed again: opened once
        if (auto found = opened.find(fileName); found != opened.end()) {
            mains.push_back(std::move(found->second));
            opened.erase(found);
        } else {
            mains.push_back(std::make_unique<TDictionary>(fileName));
            if (open) (*open)(*mains.back());
        }
    }
    FMainDictionaries = std::move(mains);
    for (auto& dictionary : FMainDictionaries)
        dictionary->MaxCandidates = FMaxCandidates;
    FKnownWords.Clear();
}

void TWordCheck::OpenMainDictionaries(const TOpener& open) {
    // Emptied first: an opener that reports a failure lets messages through.
    FKnownWords.Clear();
    for (auto& dictionary : FMainDictionaries)
        open(*dictionary);
    FKnownWords.Clear();
}

void TWordCheck::CloseMainDictionaries() {
    for (auto& dictionary : FMainDictionaries)
        dictionary->Close();
    FKnownWords.Clear();
}

void TWordCheck::SetMaxCandidates(int value) {
    FMaxCandidates = value;
    for (auto& dictionary : FMainDictionaries)
        dictionary->MaxCandidates = value;
}

// ---- The forms of a word ---------------------------------------------------------------------

void TWordCheck::SetAffixes(const std::string& prefixes, const std::string& suffixes) {
    SplitAffixes(suffixes, FSuffixList);
    SplitAffixes(prefixes, FPrefixList);
    FKnownWords.Clear(); // its verdicts cover the forms without the affixes
}

std::string_view TWordCheck::TrimAffixesView(std::string_view s) const {
    int prefixes = FPrefixList.Count();
    for (int i = 0; i < prefixes && !s.empty();) {
        const std::string& prefix = FPrefixList[i];
        if (s.starts_with(prefix)) {
            s.remove_prefix(prefix.size());
            i = 0;
        } else {
            ++i;
        }
    }
    int suffixes = FSuffixList.Count();
    for (int i = 0; i < suffixes && !s.empty();) {
        const std::string& suffix = FSuffixList[i];
        // Removed only when its first occurrence lies at the very end.
        std::size_t p = s.find(suffix);
        if (p != std::string_view::npos && s.size() >= suffix.size() &&
            p == s.size() - suffix.size()) {
            s.remove_suffix(suffix.size());
            i = 0;
        } else {
            ++i;
        }
    }
    return s;
}

std::string_view TWordCheck::LowerInto(std::string_view word, std::string& buffer) {
    if (FOwner.OnGetLowerCase) {
        buffer = FOwner.GetLowerCase(std::string(word));
        return buffer;
    }
    buffer.resize(word.size());
    for (std::size_t i = 0; i < word.size(); ++i)
        buffer[i] = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(word[i])));
    return buffer;
}

// ---- Verdicts --------------------------------------------------------------------------------

bool TWordCheck::IsMainWord(std::string_view word) const {
    for (const auto& dictionary : FMainDictionaries)
        if (dictionary->IsWord(word)) return true;
    // "l'enfant", "dit-il": elided or joined words whose parts are words of one dictionary.
    for (const auto& dictionary : FMainDictionaries)
        if (IsElidedWord(*dictionary, word)) return true;
    return false;
}

bool TWordCheck::IsUserWord(std::string_view word) const {
    return FUserWords->Find(word);
}

// Lookups that would repeat an earlier one (a word already in lower case) are skipped.
template <class Known> bool TWordCheck::IsKnownInSomeForm(std::string_view w, Known known) {
    if (known(w)) return true;
    const std::string_view lower = LowerInto(w, FLowerBuffer);
    const bool sameLower = lower == w;
    if (!sameLower && known(lower)) return true;
    const std::string_view trimmed = TrimAffixesView(w);
    if (trimmed.size() != w.size() && known(trimmed)) return true;
    if (sameLower) return false;
    const std::string_view trimmedLower = TrimAffixesView(lower);
    return trimmedLower.size() != lower.size() && known(trimmedLower);
}

bool TWordCheck::IsAllDigits(std::string_view word) {
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

bool TWordCheck::HasDigit(std::string_view word) {
    for (char c : word)
        if (c >= '0' && c <= '9') return true;
    return false;
}

TWordCheck::TVerdict TWordCheck::ExamineFurther(std::string_view w, std::string_view previous,
                                                const TParser& parser, int remembered) {
    ++FWordsChecked;

    // Known words: the word, its lower case, both without ignorable prefixes and suffixes. The
    // main dictionaries' verdict on all of them is remembered for the word as it stands (a
    // capitalised word costs one question, like any other); the user's words, which change
    // during a run, are asked each time.
    bool known;
    if (MemoInForce()) {
        int verdict = remembered;
        if (verdict < 0) {
            verdict = IsKnownInSomeForm(w, [this](std::string_view f) { return IsMainWord(f); });
            FKnownWords.Store(w, verdict != 0);
        }
        // A tree of nothing but its root holds no user word: no form of the word need be made.
        known =
            verdict || (FUserWords->NodeCount() > 1 &&
                        IsKnownInSomeForm(w, [this](std::string_view f) { return IsUserWord(f); }));
    } else {
        known = IsKnownInSomeForm(
            w, [this](std::string_view f) { return IsMainWord(f) || IsUserWord(f); });
    }
    if (known) return KnownWordVerdict(w, previous, parser);

    // Automatic replacement: written by the caller; not examined itself.
    if (FReplacements->Find(w)) {
        FReplacement = FReplacements->FoundReplacement();
        if (!FReplacement.empty()) return TVerdict::Replaced;
    }

    if (parser.IsAddress) return TVerdict::Accepted;
    if (IsAllDigits(w)) return TVerdict::Accepted;

    TSpellOptions options = FOwner.RunOptions();
    if (options.Contains(soUpcase) && FOwner.GetUpperCase(std::string(w)) == w)
        return TVerdict::Accepted;
    if (options.Contains(soNumbers) && HasDigit(w)) return TVerdict::Accepted;
    return TVerdict::NotFound;
}
