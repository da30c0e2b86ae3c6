#pragma once
// A general model of typing errors: what it costs to type one word when another was meant.
// Each error is weighed by how easily hands and ears make it: a neighbouring key, a doubled or
// dropped letter of a pair, two letters exchanged, one vowel for another, letters or groups
// that sound alike. It knows letters, keys and sounds, never particular words.

#include <string>
#include <string_view>

// The weights were tuned on errors made from frequent words by the rules above and on half of
// the first thousand of a list of real misspellings (bench/ranking), and checked on the other
// half and on a sample of the rest of the list.
struct TTypingWeights {
    double Replace = 1.0;         // one letter for another
    double ReplaceNearKey = 0.55; // ... its neighbour on the keyboard
    double ReplaceVowel = 0.78;   // ... one vowel for another
    double ReplaceSound = 0.7;    // ... a letter or group that sounds alike (c/k, ph/f, ...)
    double Insert = 1.1;          // a letter typed too many
    double InsertDouble = 0.4;    // ... the one before typed twice
    double InsertNearKey = 1.0;   // ... a neighbour of the key before or after it
    double Drop = 0.68;           // a letter left out
    double DropDouble = 0.35;     // ... one of a doubled pair
    double DropVowel = 0.6;       // ... a vowel
    double DropSpace = 0.6;       // two words run together
    double Transpose = 0.41;      // two neighbours exchanged
    double FirstLetter = 0.6;     // added when the first letter is wrong: typists rarely miss it
    double LastLetter = 0.22;     // added when the last letter is wrong
    double Split = 1.0;           // added for a suggestion of two words
    double SoundsAlike = 0.17;    // taken off when both words sound the same
    double CaseChange = 0.2;      // the intended word has capitals that were not typed
    double Frequency = 0.03;      // taken off per level of the intended word's frequency
    double Length = 0.0;          // added per letter of length difference
};

// The cost of the errors that turn intended into typed (both in any case), the cheapest way.
double TypingErrorCost(std::string_view typed, std::string_view intended,
                       const TTypingWeights& weights);

// A rough key of how a word sounds: letters that sound alike map to one, vowels after the
// first letter and doubled letters drop out. Equal keys mean the words sound about the same.
std::string SoundKey(std::string_view word);
