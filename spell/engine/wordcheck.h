#pragma once
// The word check's common case, compiled into the check loop: a word the memo holds as known to
// the main dictionaries (most words of any text) is answered without a call.

#include "spell/engine/spellchecker.h"
#include "spell/engine/wordmemo.h"
#include "spell/parsers/parser.h"

#include <cstddef>
#include <string_view>

namespace wordcheck {
// Most words are short and differ from the one before at their first letters: a loop answers
// sooner than a call to the library's comparison, which first sorts out the length.
inline bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
} // namespace wordcheck

inline TSpellChecker::TVerdict TSpellChecker::ExamineWord(std::string_view word,
                                                          std::string_view previous) {
    int remembered = -1;
    if (FKnownWords && !OnGetLowerCase) {
        remembered = FKnownWords->Find(word);
        if (remembered == 1) {
            ++FWordsChecked;
            return KnownWordVerdict(word, previous);
        }
    }
    return ExamineFurther(word, previous, remembered);
}

// A known word is accepted, unless it repeats the word before it.
inline TSpellChecker::TVerdict TSpellChecker::KnownWordVerdict(std::string_view word,
                                                               std::string_view previous) {
    if (wordcheck::SameWord(word, previous) && RunOptions().Contains(soRepeated) &&
        !FParser->Skipped) {
        FRepeatedWord = true;
        return TVerdict::Repeated;
    }
    return TVerdict::Accepted;
}
