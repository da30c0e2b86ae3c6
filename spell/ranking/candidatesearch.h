#pragma once
// The wider candidate search of the ranked suggestions: every word of a main dictionary within a
// few typing errors of a word, found by one walk of the dictionary's word graph that keeps the
// edit distance of each prefix and leaves a branch as soon as no word below it can be close
// enough. Two errors away this costs a fraction of trying every two-error string against the
// dictionary (hundreds of thousands of lookups for a ten-letter word).

#include "spell/dictionaries/dictionary.h"

#include <string>
#include <string_view>
#include <vector>

// Appends to found the words of the dictionary at most maxEdits errors from word (letters
// compared without case; an error is a letter inserted, dropped or replaced, or two neighbours
// exchanged), in the dictionary's own case, until found holds limit words. A damaged graph ends
// the walk of its sub-dictionary quietly: suggestions are a help, never a reason to fail.
void FindWordsWithinEdits(const TDictionary& dictionary, std::string_view word, int maxEdits,
                          std::size_t limit, std::vector<std::string>& found);

// The same with a wider bound for the words that begin with the typed word's first letter:
// typists rarely miss the first letter, so a third error is worth looking for there, at a
// small part of the cost of looking for it everywhere.
struct TEditBounds {
    int Edits = 2;
    int EditsKeepingFirstLetter = 2; // below Edits: Edits
};
void FindWordsWithinEdits(const TDictionary& dictionary, std::string_view word,
                          TEditBounds bounds, std::size_t limit, std::vector<std::string>& found);
