/*
 * Hands the word and the print limit straight to the engine's ranking.
 */
#include "tools/wrenspell/rankedlist.h"

#include "spell/engine/rankedsuggestions.h"

TStringList RankedSuggestionsToPrint(TSpellChecker& checker, const std::string& word) {
    return RankedSuggestions(checker, word, MaxPrintedRankedSuggestions);
}
