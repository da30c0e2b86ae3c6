// TSpellChecker: judging a text without a check run, for marks shown as the user types. The words
// are cut by a string parser set up as a run sets up its own, and judged by the run's word check,
// so a mark and a run's stop always agree.

#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/engine/checkrun.h"
#include "spell/engine/spellchecker.h"
#include "spell/engine/wordcheck.h"
#include "spell/parsers/textparsers.h"

bool TSpellChecker::PrepareToJudge() {
    if (!FConfiguration) LoadConfiguration();
    // Activate asks the user when there is no main dictionary: marks never ask anything.
    if (FWords->MainDictionaries().empty()) return false;
    if (!FActive) {
        FHoldMessages = true; // told at the next check run: see FHeldMessages
        try {
            Activate();
        } catch (...) {
            FHoldMessages = false;
            throw;
        }
        FHoldMessages = false;
    }
    return FActive;
}

std::vector<TWordStop> TSpellChecker::FindStops(std::string_view text,
                                                std::string_view wordBefore) {
    std::vector<TWordStop> stops;
    if (!PrepareToJudge()) return stops;
    std::string copy(text);
    TStringParser parser(copy);
    TCheckRun::ApplyOptionsTo(*this, parser);
    TCheckRun::ApplyWordCharactersTo(*this, parser);
    parser.BeginCheck();
    // As in the run: after a stop the word shown is the word before the next one; after an
    // automatic replacement it is the replacement.
    std::string previousCopy(wordBefore);
    std::string_view previous = previousCopy;
    for (std::string_view word = parser.NextWordView(); !parser.Finished;
         word = parser.NextWordView()) {
        const TWordCheck::TVerdict verdict = FWords->Examine(word, previous, parser);
        if (verdict != TWordCheck::TVerdict::Accepted) {
            TWordStop stop;
            stop.Start = parser.Position - 1;
            stop.Length = static_cast<int>(word.size());
            stop.Kind = verdict == TWordCheck::TVerdict::Repeated   ? TWordStop::TKind::Repeated
                        : verdict == TWordCheck::TVerdict::Replaced ? TWordStop::TKind::ChangeAll
                                                                    : TWordStop::TKind::Unknown;
            stops.push_back(stop);
        }
        if (verdict == TWordCheck::TVerdict::Replaced) {
            previousCopy = FWords->FoundReplacement();
            previous = previousCopy;
        } else {
            previous = word;
        }
    }
    return stops;
}

std::string TSpellChecker::LastWordOf(std::string_view text) {
    if (!PrepareToJudge()) return {};
    std::string copy(text);
    TStringParser parser(copy);
    TCheckRun::ApplyOptionsTo(*this, parser);
    TCheckRun::ApplyWordCharactersTo(*this, parser);
    parser.Position = static_cast<int>(copy.size()) + 1;
    return parser.WordBefore();
}

TStringList TSpellChecker::ImmediateSuggestionsFor(const std::string& word) {
    TStringList list;
    if (!PrepareToJudge()) return list;
    const std::string lower = GetLowerCase(word);
    if (lower != word) {
        SuggestFromDictionaries(lower, list);
        MatchCaseList(list, word);
    }
    SuggestFromDictionaries(word, list);
    return list;
}

void TSpellChecker::IgnoreAllWord(const std::string& word) {
    if (!PrepareToJudge()) return;
    FIgnoreAllList.Insert(FIgnoreAllList.Count(), word);
    FWords->UserWords()->Add(word);
}

bool TSpellChecker::AddWordToUserDictionary(const std::string& word) {
    if (!PrepareToJudge() || !FCurrentUserDictionary) return false;
    FCurrentUserDictionary->AddWord(word);
    FWords->UserWords()->Add(word);
    return true;
}
