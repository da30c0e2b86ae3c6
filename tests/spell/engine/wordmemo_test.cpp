// The memo of dictionary answers: a word is only ever answered for itself, whatever its length
// and bytes, and the memo forgets everything when its dictionaries change.

#include "spell/engine/wordmemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(KnownWordMemo, AnswersOnlyForTheWordItself) {
    // Neighbours that a key of packed bytes could confuse: prefixes, a trailing zero byte, one
    // byte changed at each end, lengths around the 4-, 8- and 15-byte boundaries.
    const std::vector<std::string> words = {
        "a",          std::string("a\0", 2), "ab",        "abc",        "abcd",
        "abcde",      "abcdefg",             "abcdefgh",  "abcdefghi",  "bbcdefghi",
        "abcdefghj",  "abcdefghijklmn",      "abcdefghijklmno",         "Abcdefghijklmno",
        "abcdefghijklmnO", "\xE9t\xE9",      "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
    };
    TKnownWordMemo memo;
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(memo.Find(words[i]), -1) << i;
        memo.Store(words[i], i % 2 == 0);
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(memo.Find(words[i]), i % 2 == 0 ? 1 : 0) << i;

    // A word that ends where its storage ends is read without a byte past it.
    for (std::size_t n = 1; n <= TKnownWordMemo::MaxLength; ++n) {
        auto storage = std::make_unique<char[]>(n);
        std::fill_n(storage.get(), n, 'q');
        const std::string_view word(storage.get(), n);
        memo.Store(word, true);
        EXPECT_EQ(memo.Find(word), 1) << n;
        EXPECT_EQ(memo.Find(std::string(n, 'r')), -1) << n;
    }

    // Words too long to hold, and the empty word, are never answered.
    const std::string longWord = "abcdefghijklmnop";
    memo.Store(longWord, true);
    memo.Store("", true);
    EXPECT_EQ(memo.Find(longWord), -1);
    EXPECT_EQ(memo.Find(""), -1);
    EXPECT_EQ(memo.Find("abcdefghijklmnoq"), -1);
}

TEST(KnownWordMemo, ForgetsWhenTheDictionariesChange) {
    std::vector<std::unique_ptr<TDictionary>> dictionaries;
    TKnownWordMemo memo;
    EXPECT_TRUE(memo.Matches(dictionaries));
    memo.Store("word", true);
    EXPECT_TRUE(memo.Matches(dictionaries));
    EXPECT_EQ(memo.Find("word"), 1);

    dictionaries.push_back(std::make_unique<TDictionary>("english.dct"));
    EXPECT_FALSE(memo.Matches(dictionaries));
    EXPECT_EQ(memo.Find("word"), -1);
}

} // namespace
