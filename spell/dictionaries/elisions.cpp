// Elided words: the table of the languages that elide, and the split of a word into an elision
// and the rest, or a stem and an enclitic pronoun.

#include "spell/dictionaries/elisions.h"

#include "platform/ansitext.h"
#include "spell/dictionaries/dictionary.h"

#include <span>
#include <string>

namespace {

// Text is Windows-1252, whose apostrophe is the ASCII one.
constexpr char Apostrophe = '\'';

struct TElidingLanguage {
    std::string_view Dictionary; // the dictionary's file name, in lower case
    // Whether the list's own words that end in an apostrophe are elisions.
    bool ListedElisions;
    // Elisions the list lacks, and enclitic pronouns (apostrophe first), in lower case.
    std::span<const std::string_view> Elisions;
    std::span<const std::string_view> Enclitics;
};

// The French list holds "c'", "d'", "j'", "l'", "m'", "n'", "s'", "t'" but not the conjunctions.
constexpr std::string_view FrenchElisions[] = {"qu'", "jusqu'", "lorsqu'", "puisqu'", "quoiqu'"};
// The Catalan list holds no elision on its own: articles, "de" and the weak pronouns before a
// word, and the pronouns after a verb that ends in a vowel ("porta'l", "dona'm").
constexpr std::string_view CatalanElisions[] = {"l'", "d'", "m'", "t'", "s'", "n'"};
constexpr std::string_view CatalanEnclitics[] = {"'l", "'ls", "'m", "'n", "'ns", "'s", "'t"};

constexpr TElidingLanguage ElidingLanguages[] = {
    {"french.dct", true, FrenchElisions, {}},
    {"catalan.dct", false, CatalanElisions, CatalanEnclitics},
};

const TElidingLanguage* LanguageOf(const TDictionary& dictionary) {
    std::string_view name = dictionary.FileName();
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    for (const TElidingLanguage& language : ElidingLanguages)
        if (AnsiCompareText(name, language.Dictionary) == 0) return &language;
    return nullptr;
}

bool Lists(std::span<const std::string_view> list, std::string_view lower) {
    for (std::string_view entry : list)
        if (entry == lower) return true;
    return false;
}

std::string Lower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower)
        c = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(c)));
    return lower;
}

// Elisions come only before a vowel or an h (mute in French); y counts ("qu'il y ait" gives
// "l'y"). The accented vowels are those of Windows-1252, both cases, with the ligatures.
bool StartsWithVowelOrH(std::string_view word) {
    if (word.empty()) return false;
    const unsigned char c = AnsiLowerChar(static_cast<unsigned char>(word.front()));
    switch (c) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
    case 'h':
    case 0x9C: // oe
    case 0xFF: // y diaeresis
        return true;
    default:
        return (c >= 0xE0 && c <= 0xE6) || (c >= 0xE8 && c <= 0xEF) || (c >= 0xF2 && c <= 0xF6) ||
               (c >= 0xF8 && c <= 0xFD);
    }
}

bool EndsWithVowel(std::string_view word) {
    return !word.empty() && word.back() != 'h' && word.back() != 'H' &&
           StartsWithVowelOrH(word.substr(word.size() - 1));
}

// A word cut after its first apostrophe, where the part before is an elision of the language.
struct TElisionSplit {
    std::string_view Elision; // the apostrophe included
    std::string_view Rest;
};

bool SplitAtElision(const TDictionary& dictionary, const TElidingLanguage& language,
                    std::string_view word, TElisionSplit& split) {
    const std::size_t at = word.find(Apostrophe);
    if (at == 0 || at == std::string_view::npos) return false;
    split.Elision = word.substr(0, at + 1);
    split.Rest = word.substr(at + 1);
    const std::string lower = Lower(split.Elision);
    return Lists(language.Elisions, lower) || (language.ListedElisions && dictionary.IsWord(lower));
}

// A word cut before its last apostrophe, where the part behind is an enclitic of the language
// and the part before ends in a vowel.
bool SplitAtEnclitic(const TElidingLanguage& language, std::string_view word,
                     TElisionSplit& split) {
    if (language.Enclitics.empty()) return false;
    const std::size_t at = word.rfind(Apostrophe);
    if (at == 0 || at == std::string_view::npos) return false;
    split.Rest = word.substr(0, at); // the stem
    split.Elision = word.substr(at);
    return EndsWithVowel(split.Rest) && Lists(language.Enclitics, Lower(split.Elision));
}

// Each step takes an apostrophe off, so the depth is bounded by the word's length, which no
// dictionary word exceeds by much.
bool IsElidedIn(const TDictionary& dictionary, const TElidingLanguage& language,
                std::string_view word) {
    if (word.size() > MaxDictionaryWordLength) return false;
    TElisionSplit split;
    if (SplitAtElision(dictionary, language, word, split)) {
        if (split.Rest.empty()) return true; // an elision at a line's end
        if (StartsWithVowelOrH(split.Rest) &&
            (dictionary.IsWord(split.Rest) || IsElidedIn(dictionary, language, split.Rest)))
            return true;
    }
    if (SplitAtEnclitic(language, word, split))
        return dictionary.IsWord(split.Rest) || IsElidedIn(dictionary, language, split.Rest);
    return false;
}

} // namespace

bool IsElidedWord(const TDictionary& dictionary, std::string_view word) {
    if (word.find(Apostrophe) == std::string_view::npos) return false;
    const TElidingLanguage* language = LanguageOf(dictionary);
    return language && IsElidedIn(dictionary, *language, word);
}

void FindNearWordsKeepingElision(const TDictionary& dictionary, std::string_view word,
                                 TStringList& candidates) {
    dictionary.FindNearWords(word, candidates);
    if (word.find(Apostrophe) == std::string_view::npos || word.size() > MaxDictionaryWordLength)
        return;
    const TElidingLanguage* language = LanguageOf(dictionary);
    if (!language) return;
    // Appends joined + each near word of the part that keep the join sound; false once full.
    auto addJoined = [&](std::string_view part, auto join, auto sound) {
        TStringList near;
        dictionary.FindNearWords(part, near);
        for (const std::string& found : near) {
            if (!sound(found)) continue;
            const std::string joined = join(found);
            if (candidates.IndexOf(joined) >= 0) continue;
            candidates.Add(joined);
            if (candidates.Count() > dictionary.MaxCandidates) return false;
        }
        return true;
    };
    if (candidates.Count() > dictionary.MaxCandidates) return;
    TElisionSplit split;
    if (SplitAtElision(dictionary, *language, word, split) && !split.Rest.empty()) {
        const std::string elision(split.Elision);
        if (!addJoined(
                split.Rest, [&](const std::string& w) { return elision + w; },
                [](const std::string& w) { return StartsWithVowelOrH(w); }))
            return;
    }
    if (SplitAtEnclitic(*language, word, split)) {
        const std::string enclitic(split.Elision);
        addJoined(
            split.Rest, [&](const std::string& w) { return w + enclitic; },
            [](const std::string& w) { return EndsWithVowel(w); });
    }
}
