// TSpellChecker: the examination of one word (known words, automatic replacements, addresses,
// numbers, the option rules and the repeated-word rule) and the case functions it uses.

#include "spell/engine/wordcheck.h"

#include "platform/ansitext.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/dictionaries/trie.h"
#include "spell/engine/spellchecker.h"
#include "spell/engine/wordmemo.h"
#include "spell/parsers/parser.h"

bool TSpellChecker::IsKnownWordImpl(std::string_view word) {
    return IsMainWord(word) || IsUserWord(word);
}

bool TSpellChecker::IsMainWord(std::string_view word) const {
    for (const auto& dictionary : FMainDictionaries)
        if (dictionary->IsWord(word)) return true;
    return false;
}

bool TSpellChecker::IsUserWord(std::string_view word) const {
    return FUserWords && FUserWords->Find(word);
}

// Lookups that would repeat an earlier one (a word already in lower case) are skipped.
template <class Known> bool TSpellChecker::IsKnownInSomeForm(std::string_view w, Known known) {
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

bool TSpellChecker::IsKnownWord(std::string_view word) {
    return IsKnownWordImpl(word);
}

std::string TSpellChecker::GetLowerCase(const std::string& word) {
    if (OnGetLowerCase) {
        std::string match = word;
        OnGetLowerCase(this, match, word);
        return match;
    }
    return AnsiLowerCase(word);
}

std::string TSpellChecker::GetUpperCase(const std::string& word) {
    if (OnGetUpperCase) {
        std::string match = word;
        OnGetUpperCase(this, match, word);
        return match;
    }
    return AnsiUpperCase(word);
}

std::string_view TSpellChecker::LowerInto(std::string_view word, std::string& buffer) {
    if (OnGetLowerCase) {
        buffer = GetLowerCase(std::string(word));
        return buffer;
    }
    buffer.resize(word.size());
    for (std::size_t i = 0; i < word.size(); ++i)
        buffer[i] = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(word[i])));
    return buffer;
}

std::string_view TSpellChecker::TrimAffixesView(std::string_view s) const {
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

std::string TSpellChecker::TrimAffixes(std::string_view word) const {
    return std::string(TrimAffixesView(word));
}

std::string TSpellChecker::FindReplacement(std::string_view word) {
    if (FReplacements && FReplacements->Find(word)) return FReplacements->FoundReplacement();
    return {};
}

bool TSpellChecker::IsAllDigits(std::string_view word) {
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

bool TSpellChecker::HasDigit(std::string_view word) {
    for (char c : word)
        if (c >= '0' && c <= '9') return true;
    return false;
}

TSpellChecker::TVerdict TSpellChecker::ExamineFurther(std::string_view w, std::string_view previous,
                                                      int remembered) {
    ++FWordsChecked;

    // Known words: the word, its lower case, both without ignorable prefixes and suffixes. The
    // main dictionaries' verdict on all of them is remembered for the word as it stands (a
    // capitalised word costs one question, like any other); the user's words, which change
    // during a run, are asked each time. A lower case of the host's own may answer differently
    // from one word to the next, so with one nothing is remembered.
    bool known;
    if (FKnownWords && !OnGetLowerCase) {
        int verdict = remembered;
        if (verdict < 0) {
            verdict = IsKnownInSomeForm(w, [this](std::string_view f) { return IsMainWord(f); });
            FKnownWords->Store(w, verdict != 0);
        }
        // A tree of nothing but its root holds no user word: no form of the word need be made.
        known =
            verdict || (FUserWords && FUserWords->NodeCount() > 1 &&
                        IsKnownInSomeForm(w, [this](std::string_view f) { return IsUserWord(f); }));
    } else {
        known = IsKnownInSomeForm(
            w, [this](std::string_view f) { return IsMainWord(f) || IsUserWord(f); });
    }
    if (known) return KnownWordVerdict(w, previous);

    // Automatic replacement: recorded for undo and written at once; not examined itself.
    if (FReplacements && FReplacements->Find(w)) {
        std::string replacement = FReplacements->FoundReplacement();
        if (!replacement.empty()) {
            FCurrentWord.assign(w);
            FParser->CurrentWord = FCurrentWord;
            FParser->AddUndo();
            FParser->SetUndoKind(ukAutomaticReplace);
            FParser->SelectWord();
            FParser->ReplaceWord(replacement);
            return TVerdict::Replaced;
        }
    }

    if (FParser->IsAddress) return TVerdict::Accepted;
    if (IsAllDigits(w)) return TVerdict::Accepted;

    TSpellOptions options = RunOptions();
    if (options.Contains(soUpcase) && GetUpperCase(std::string(w)) == w) return TVerdict::Accepted;
    if (options.Contains(soNumbers) && HasDigit(w)) return TVerdict::Accepted;
    return TVerdict::NotFound;
}
