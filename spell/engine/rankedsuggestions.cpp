#include "spell/engine/rankedsuggestions.h"

#include "platform/errors.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/ranking/candidatesearch.h"
#include "spell/ranking/ranker.h"
#include "spell/ranking/soundindex.h"

#include <cctype>

namespace {

// Words of up to this many letters are searched one error away only: two errors from a short
// word reach hundreds of unrelated words, and the few real corrections among them come from
// the dialog's candidates.
constexpr std::size_t OneErrorLength = 4;
// From this many letters on, words that keep the first letter are searched three errors away:
// long words are misspelt in more places, and their three-error neighbourhood stays small.
// Words that begin otherwise are searched one error away only (the first letter is the
// error): typists rarely miss it, and the walk then skips most of the dictionary, which keeps
// the list quick on a busy machine.
constexpr std::size_t ThreeErrorLength = 7;
// Enough for the two-error neighbourhood of any ordinary word; a bound on the ranking's work.
constexpr std::size_t MaxCandidates = 1500;
// The commonest of the words that sound alike are enough: the rest rank below them anyway.
constexpr std::size_t MaxSoundAlikes = 20;

std::string FrequencyFileOf(const std::string& dictionaryFile) {
    const std::size_t dot = dictionaryFile.rfind('.');
    const std::size_t slash = dictionaryFile.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return dictionaryFile + ".frq";
    return dictionaryFile.substr(0, dot) + ".frq";
}

// The commonest words that sound as the typed word does, however many letters differ, in the
// spelling a main dictionary holds them (the table keeps lower case; names have a capital).
void AddSoundAlikes(const TSpellChecker& speller, const std::string& word,
                    const std::shared_ptr<const TWordFrequency>& frequency, bool primaryOnly,
                    std::vector<std::string>& found) {
    std::vector<std::string> alike;
    TSoundIndex::ForTable(frequency)->Find(word, MaxSoundAlikes, alike);
    for (std::string& candidate : alike) {
        std::string capital = candidate;
        capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
        for (const auto& dictionary : speller.MainDictionaries()) {
            try {
                if (dictionary->IsWord(candidate)) {
                    found.push_back(candidate);
                    break;
                }
                if (dictionary->IsWord(capital)) {
                    found.push_back(capital);
                    break;
                }
            } catch (const EReadError&) {
                // A damaged dictionary offers nothing: suggestions are a help, never a failure.
            }
            if (primaryOnly) break;
        }
    }
}

// Two words run together ("alot", "aswell"), split wherever both parts are words of a main
// dictionary that the table knows: the dialog splits only into parts of two letters or more,
// and a word heard rarely is seldom half of what was meant.
void AddSplits(const TSpellChecker& speller, const std::string& word,
               const TWordFrequency& frequency, bool primaryOnly, std::vector<std::string>& found) {
    auto isWord = [&](const std::string& part) {
        if (frequency.Level(part) == 0) return false;
        for (const auto& dictionary : speller.MainDictionaries()) {
            try {
                if (dictionary->IsWord(part)) return true;
            } catch (const EReadError&) {
            }
            if (primaryOnly) break;
        }
        return false;
    };
    // A word of one letter starts the pair ("a lot"); one at the end is a stray key ("accept e").
    for (std::size_t k = 1; k + 1 < word.size(); ++k) {
        const std::string left = word.substr(0, k);
        const std::string right = word.substr(k);
        if (isWord(left) && isWord(right)) found.push_back(left + ' ' + right);
    }
}

} // namespace

TStringList RankedSuggestions(TSpellChecker& speller, const std::string& word, int max,
                              const TTypingWeights& weights) {
    TStringList result;
    if (max <= 0 || word.empty()) return result;
    const TStringList immediate = speller.ImmediateSuggestionsFor(word);
    if (speller.MainDictionaries().empty()) return result;

    std::vector<std::string> candidates(immediate.begin(), immediate.end());
    const int edits = word.size() <= OneErrorLength ? 1 : word.size() < ThreeErrorLength ? 2 : 3;
    const TEditBounds bounds{1, edits};
    const bool primaryOnly =
        speller.Configuration() && speller.Configuration()->Options.Contains(soPrimaryOnly);
    std::vector<std::string> found;
    for (const auto& dictionary : speller.MainDictionaries()) {
        FindWordsWithinEdits(*dictionary, word, bounds, MaxCandidates, found);
        if (primaryOnly) break;
    }

    std::shared_ptr<const TWordFrequency> frequency;
    for (const auto& dictionary : speller.MainDictionaries()) {
        frequency = TWordFrequency::ForFile(FrequencyFileOf(dictionary->FileName()));
        if (!frequency->Empty()) break;
    }
    // Nothing longer than a dictionary's longest word sounds like one or splits into two common
    // ones, and a split of every letter of a long text would cost its length squared.
    if (!frequency->Empty() && word.size() <= MaxDictionaryWordLength) {
        AddSoundAlikes(speller, word, frequency, primaryOnly, found);
        AddSplits(speller, word, *frequency, primaryOnly, found);
    }

    const std::string lower = speller.GetLowerCase(word);
    for (std::string& candidate : found) {
        // As the dialog does: a word typed with capitals gets them back, proper names keep theirs.
        if (lower != word && speller.GetLowerCase(candidate) == candidate)
            TSpellChecker::MatchCase(candidate, word);
        candidates.push_back(std::move(candidate));
    }
    const auto ranked = RankCandidates(word, candidates, frequency.get(), weights);
    for (std::size_t i = 0; i < ranked.size() && static_cast<int>(i) < max; ++i)
        result.Add(ranked[i].Word);
    return result;
}
