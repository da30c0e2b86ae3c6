#pragma once
// TWordCheck: the spell checker's verdict on one word. It owns what the verdict depends on: the
// main dictionaries, the trees of user words and automatic replacements, the ignorable prefixes
// and suffixes, and the memo of the main dictionaries' answers. Every change to the dictionaries
// or the forms goes through this class, which empties the memo there, so a remembered answer
// is always that of the dictionaries as they are now.
//
// The common case, a word the memo holds as known (most words of any text), is inline so that
// the check loop answers it without a call.

#include "platform/ansitext.h"
#include "platform/stringlist.h"
#include "spell/engine/spellchecker.h"
#include "spell/engine/wordmemo.h"
#include "spell/parsers/parser.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDictionary;
class TSpellChecker;
class TTrieLookupList;
class TTrieStringList;

namespace wordcheck {
// Most words are short and differ from the one before at their first letters: a loop answers
// sooner than a call to the library's comparison, which first sorts out the length.
// The case of the first letter does not count: "The the" at a sentence's start is a repetition.
inline bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 1; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return a[0] == b[0] || AnsiLowerChar(static_cast<unsigned char>(a[0])) ==
                               AnsiLowerChar(static_cast<unsigned char>(b[0]));
}
} // namespace wordcheck

class TWordCheck {
public:
    // Replaced: the word has an automatic replacement (FoundReplacement); the caller writes it.
    enum class TVerdict { Accepted, Replaced, NotFound, Repeated };
    // Opens one main dictionary, reporting a failure; true when it opened.
    using TOpener = std::function<bool(TDictionary&)>;

    // The owner's case events and options are asked at every word.
    explicit TWordCheck(TSpellChecker& owner);
    ~TWordCheck();
    TWordCheck(const TWordCheck&) = delete;
    TWordCheck& operator=(const TWordCheck&) = delete;

    // ---- The main dictionaries: every change forgets the remembered answers ----------------
    const std::vector<std::unique_ptr<TDictionary>>& MainDictionaries() const {
        return FMainDictionaries;
    }
    // The dictionaries of these files, in this order, each once: open ones of the same file are
    // kept, new ones are opened with open when it is given.
    void SyncMainDictionaries(const std::vector<std::string>& fileNames, const TOpener* open);
    void OpenMainDictionaries(const TOpener& open);
    void CloseMainDictionaries();
    // The near-word search's limit for every dictionary, now and later.
    void SetMaxCandidates(int value);
    // Forgets every remembered answer (a run's start: the files may be new).
    void ForgetAnswers() { FKnownWords.Clear(); }

    // ---- The forms of a word -----------------------------------------------------------------
    // The ";"-separated ignorable prefixes and suffixes.
    void SetAffixes(const std::string& prefixes, const std::string& suffixes);
    const TStringList& PrefixList() const { return FPrefixList; }
    const TStringList& SuffixList() const { return FSuffixList; }
    std::string_view TrimAffixesView(std::string_view word) const;

    // ---- Word lists that change during a run (never remembered) ---------------------------
    TTrieStringList* UserWords() const { return FUserWords.get(); }
    TTrieLookupList* Replacements() const { return FReplacements.get(); }

    // ---- Verdicts --------------------------------------------------------------------------
    // The verdict on a word given the previous one; parser tells whether the word is an address
    // and whether words were skipped before it.
    inline TVerdict Examine(std::string_view word, std::string_view previous,
                            const TParser& parser);
    const std::string& FoundReplacement() const { return FReplacement; }
    // Known to a main dictionary or the user's words, as it stands.
    bool IsKnown(std::string_view word) const { return IsMainWord(word) || IsUserWord(word); }
    int WordsChecked() const { return FWordsChecked; }
    void ResetWordCount() { FWordsChecked = 0; }

    static bool IsAllDigits(std::string_view word);
    static bool HasDigit(std::string_view word);

private:
    TVerdict ExamineFurther(std::string_view word, std::string_view previous, const TParser& parser,
                            int remembered);
    inline TVerdict KnownWordVerdict(std::string_view word, std::string_view previous,
                                     const TParser& parser) const;
    bool IsMainWord(std::string_view word) const;
    bool IsUserWord(std::string_view word) const;
    // Whether known(form) holds for the word or a form the word check derives from it: its lower
    // case, and both without ignorable prefixes and suffixes.
    template <class Known> bool IsKnownInSomeForm(std::string_view word, Known known);
    std::string_view LowerInto(std::string_view word, std::string& buffer);
    // The memo is asked only while the lower case is the code page's own: a host's may answer
    // differently from one word to the next.
    bool MemoInForce() const;

    TSpellChecker& FOwner;
    std::vector<std::unique_ptr<TDictionary>> FMainDictionaries;
    int FMaxCandidates = 50;
    std::unique_ptr<TTrieStringList> FUserWords;
    std::unique_ptr<TTrieLookupList> FReplacements;
    TStringList FPrefixList;
    TStringList FSuffixList;
    TKnownWordMemo FKnownWords;
    std::int32_t FWordsChecked = 0;
    std::string FReplacement;
    std::string FLowerBuffer; // scratch: no allocation per word
};

inline TWordCheck::TVerdict TWordCheck::Examine(std::string_view word, std::string_view previous,
                                                const TParser& parser) {
    int remembered = -1;
    if (MemoInForce()) {
        remembered = FKnownWords.Find(word);
        if (remembered == 1) {
            ++FWordsChecked;
            return KnownWordVerdict(word, previous, parser);
        }
    }
    return ExamineFurther(word, previous, parser, remembered);
}

inline bool TWordCheck::MemoInForce() const {
    return !FOwner.OnGetLowerCase;
}

// A known word is accepted, unless it repeats the word before it with nothing but white space
// between them: "page 2 (page" holds no repetition.
inline TWordCheck::TVerdict TWordCheck::KnownWordVerdict(std::string_view word,
                                                         std::string_view previous,
                                                         const TParser& parser) const {
    if (wordcheck::SameWord(word, previous) && FOwner.RunOptions().Contains(soRepeated) &&
        !parser.Skipped && !parser.Separated)
        return TVerdict::Repeated;
    return TVerdict::Accepted;
}
