#pragma once
// TSuggester: the suggestions for a word. The immediate ones come from the main dictionaries'
// near-word search with the word's capitals given back; the background generator tries one-
// and two-letter changes against every dictionary and the user words while the dialog stays
// usable, and a button pressed meanwhile stops it and is carried out afterwards.

#include "spell/engine/spellchecker.h"

#include <string>
#include <string_view>

class TSuggestionTarget;

class TSuggester {
public:
    explicit TSuggester(TSpellChecker& owner) : FOwner(owner) {}
    TSuggester(const TSuggester&) = delete;
    TSuggester& operator=(const TSuggester&) = delete;

    void SuggestFromDictionaries(const std::string& word, TStringList& list);
    void SuggestInto(const std::string& word, TSuggestionTarget& target);
    static void MatchCase(std::string& s, std::string_view original);
    void MatchCaseList(TStringList& list, const std::string& original);
    // Fills the dialog's list for the run's current word.
    void ImmediateSuggestions();
    void GenerateInto(const std::string& word, TSuggestionTarget& list, bool firstLevel);
    // Generates into the dialog's list, letting messages through.
    void RunBackgroundSuggestions(const std::string& word, bool firstLevel);

    bool Suggesting() const { return FSuggesting; }
    // A button pressed while the generator runs: it stops, and the action follows.
    void StopFor(TDialogActionCode code) {
        FPendingAction = code;
        FStopSuggesting = true;
    }

private:
    bool ProcessPendingMessages();

    TSpellChecker& FOwner;
    bool FSuggesting = false;
    bool FStopSuggesting = false;
    bool FGeneratorDone = false;
    TDialogActionCode FPendingAction = acSuggest;
    std::string FCandidate; // the generator's candidate, its buffer reused
};
