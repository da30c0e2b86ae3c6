#pragma once
// The suggestions for a misspelt word ranked by likelihood, for the marks' menu and wrenspell:
// the spell dialog's own candidates, the dictionary words two typing errors away (three in long
// words, one where the first letter differs), the common words that sound the same and two common words run together, scored by
// the typing-error model and the words' frequency (spell/ranking). The dialog keeps its order.

#include "platform/stringlist.h"
#include "spell/ranking/typingmodel.h"

#include <string>

class TSpellChecker;

// At most max suggestions, likeliest first; empty when there is no main dictionary.
TStringList RankedSuggestions(TSpellChecker& speller, const std::string& word, int max,
                              const TTypingWeights& weights = {});
