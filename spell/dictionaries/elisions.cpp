// Elided words: the table of the languages that elide, and the split of a word into an elision
// and the rest, or a stem and the pronouns joined behind it.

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
    // Elisions the list lacks, in lower case.
    std::span<const std::string_view> Elisions;
    // Pronouns and particles joined behind a word, in lower case, with their apostrophe or
    // hyphen first: a word ends in one or more of them ("donne-le-moi", "anar-se'n").
    std::span<const std::string_view> Enclitics;
};

// The French list holds "c'", "d'", "j'", "l'", "m'", "n'", "s'", "t'" but not the conjunctions.
constexpr std::string_view FrenchElisions[] = {"qu'", "jusqu'", "lorsqu'", "puisqu'", "quoiqu'"};
// The subject after its verb ("dit-il", "a-t-il"), the object pronouns of the imperative
// ("donne-le-moi", "va-t'en", "vas-y") and the demonstrative particles ("ce jour-là").
constexpr std::string_view FrenchEnclitics[] = {
    "-je", "-tu", "-il",    "-elle", "-on",     "-nous", "-vous", "-ils", "-elles",
    "-le", "-la", "-les",   "-moi",  "-toi",    "-lui",  "-leur", "-y",   "-en",
    "-ce", "-ci", "-l\xE0", "-t-il", "-t-elle", "-t-on", "-t'en", "-m'en"};
// The Catalan list holds no elision on its own: articles, "de" and the weak pronouns before a
// word; the weak pronouns behind a verb: with an apostrophe after a vowel ("porta'l", "dona'm"),
// with a hyphen otherwise ("porta-la", "fer-ho", "dir-te'n").
constexpr std::string_view CatalanElisions[] = {"l'", "d'", "m'", "t'", "s'", "n'"};
constexpr std::string_view CatalanEnclitics[] = {
    "'l",  "'ls", "'m",  "'n",   "'ns",  "'s",  "'t",  "-me", "-te", "-se",   "-nos", "-vos",
    "-us", "-lo", "-la", "-los", "-les", "-li", "-ne", "-hi", "-ho", "-l'hi", "-n'hi"};

constexpr TElidingLanguage ElidingLanguages[] = {
    {"french.dct", true, FrenchElisions, FrenchEnclitics},
    {"catalan.dct", false, CatalanElisions, CatalanEnclitics},
};

// No word of prose chains more: a bound on the work a hostile word can cause.
constexpr int MaxJoins = 4;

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

// Whether word ends in the lower-case ending, in any case, behind at least one character.
bool EndsWithLower(std::string_view word, std::string_view ending) {
    if (word.size() <= ending.size()) return false;
    const std::string_view tail = word.substr(word.size() - ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (AnsiLowerChar(static_cast<unsigned char>(tail[i])) !=
            static_cast<unsigned char>(ending[i]))
            return false;
    return true;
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
    const std::string lower = AnsiLowerCase(split.Elision);
    return Lists(language.Elisions, lower) || (language.ListedElisions && dictionary.IsWord(lower));
}

// Whether the stem may take the enclitic: one joined with an apostrophe follows a vowel.
bool TakesEnclitic(std::string_view stem, std::string_view enclitic) {
    return enclitic.front() != Apostrophe || EndsWithVowel(stem);
}

bool IsElidedIn(const TDictionary& dictionary, const TElidingLanguage& language,
                std::string_view word, int joins);

// The dictionary's word, or one elided in its language with the joins left.
bool IsPart(const TDictionary& dictionary, const TElidingLanguage& language, std::string_view part,
            int joins) {
    return dictionary.IsWord(part) || (joins > 0 && IsElidedIn(dictionary, language, part, joins));
}

bool IsElidedIn(const TDictionary& dictionary, const TElidingLanguage& language,
                std::string_view word, int joins) {
    if (word.size() > MaxDictionaryWordLength) return false;
    TElisionSplit split;
    if (SplitAtElision(dictionary, language, word, split)) {
        if (split.Rest.empty()) return true; // an elision at a line's end
        if (StartsWithVowelOrH(split.Rest) && IsPart(dictionary, language, split.Rest, joins - 1))
            return true;
    }
    for (std::string_view enclitic : language.Enclitics) {
        if (!EndsWithLower(word, enclitic)) continue;
        const std::string_view stem = word.substr(0, word.size() - enclitic.size());
        if (TakesEnclitic(stem, enclitic) && IsPart(dictionary, language, stem, joins - 1))
            return true;
    }
    return false;
}

bool MayBeJoined(std::string_view word) {
    return word.find_first_of("'-") != std::string_view::npos &&
           word.size() <= MaxDictionaryWordLength;
}

} // namespace

bool IsElidedWord(const TDictionary& dictionary, std::string_view word) {
    if (!MayBeJoined(word)) return false;
    const TElidingLanguage* language = LanguageOf(dictionary);
    return language && IsElidedIn(dictionary, *language, word, MaxJoins);
}

void FindNearWordsKeepingElision(const TDictionary& dictionary, std::string_view word,
                                 TStringList& candidates) {
    dictionary.FindNearWords(word, candidates);
    if (!MayBeJoined(word)) return;
    const TElidingLanguage* language = LanguageOf(dictionary);
    if (!language) return;
    // Appends join(w) for each near word w of the part that passes sound; false once full.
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
    for (std::string_view ending : language->Enclitics) {
        if (!EndsWithLower(word, ending)) continue;
        const std::string_view stem = word.substr(0, word.size() - ending.size());
        const std::string enclitic(word.substr(stem.size())); // as typed
        if (!addJoined(
                stem, [&](const std::string& w) { return w + enclitic; },
                [&](const std::string& w) { return TakesEnclitic(w, enclitic); }))
            return;
    }
}
