#pragma once
// wrenspell -s -r: a misspelt word's suggestions likeliest first, as the marks' menu ranks them.

#include "platform/stringlist.h"

#include <string>

class TSpellChecker;

// The most suggestions -r prints for a word.
constexpr int MaxPrintedRankedSuggestions = 10;

TStringList RankedSuggestionsToPrint(TSpellChecker& checker, const std::string& word);
