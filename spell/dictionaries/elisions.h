#pragma once
// Elided and joined words of the languages that join words with an apostrophe or a hyphen:
// French "l'enfant", "qu'il", "dit-il", Catalan "d'aigua", "porta'l", "fer-ho". The apostrophe
// and the hyphen are letters of these languages' word lists, so a parser gives such a word
// whole, while the lists hold its parts, not the joined forms.
//
// A dictionary knows such a word when it is an elision of the dictionary's language (an
// article, pronoun or conjunction cut before a vowel or an h) followed by a word the dictionary
// knows, or by nothing (an elision at a line's end); or a word it knows followed by pronouns or
// particles joined behind it ("donne-le-moi", "dona'm"; with an apostrophe only after a vowel).
// The elisions are the list's own words that end in an apostrophe (the French list holds "l'",
// "d'", "c'"...) and a short table per language of the ones a list lacks; the joined pronouns
// are in that table too. Both hold only for the dictionaries the table names, by file name
// ("french.dct"): in other languages an apostrophe or a hyphen joins nothing.

#include "platform/stringlist.h"

#include <string_view>

class TDictionary;

// True when the word is elided in the dictionary's language and its parts are words of it.
bool IsElidedWord(const TDictionary& dictionary, std::string_view word);

// The dictionary's near words of word (TDictionary::FindNearWords), and for an elided word
// also those of the part behind the elision, with the elision kept in front: "l'enfant" for
// "l'enfnat". Appends as FindNearWords does, to at most MaxCandidates + 1 entries.
void FindNearWordsKeepingElision(const TDictionary& dictionary, std::string_view word,
                                 TStringList& candidates);
