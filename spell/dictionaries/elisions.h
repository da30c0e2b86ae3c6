#pragma once
// Elided words of the languages that join words with an apostrophe: French "l'enfant", "qu'il",
// Catalan "d'aigua", "porta'l". The apostrophe is a letter of these languages' word lists, so
// a parser gives such a word whole, while the lists hold its parts, not the joined forms.
//
// A dictionary knows an elided word when it is an elision of the dictionary's language (an
// article, pronoun or conjunction cut before a vowel or an h) followed by a word the dictionary
// knows, or nothing (an elision at a line's end); or a word it knows followed by an enclitic
// pronoun ("porta'l"). The elisions are the list's own words that end in an apostrophe (the
// French list holds "l'", "d'", "c'"...) and a short table per language of the ones a list
// lacks; both hold only for the dictionaries that table names, by file name ("french.dct").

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
