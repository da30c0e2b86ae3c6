// The memo of dictionary answers: a word is only ever answered for itself, whatever its length
// and bytes, and the memo forgets everything when its owner clears it.

#include "spell/engine/wordmemo.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(KnownWordMemo, AnswersOnlyForTheWordItself) {
    // Neighbours that a key of packed bytes could confuse: prefixes, a trailing zero byte, one
    // byte changed at each end, lengths around the 4-, 8- and 15-byte boundaries.
    const std::vector<std::string> words = {
        "a",
        std::string("a\0", 2),
        "ab",
        "abc",
        "abcd",
        "abcde",
        "abcdefg",
        "abcdefgh",
        "abcdefghi",
        "bbcdefghi",
        "abcdefghj",
        "abcdefghijklmn",
        "abcdefghijklmno",
        "Abcdefghijklmno",
        "abcdefghijklmnO",
        "\xE9t\xE9",
        "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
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

// Far more words than slots, asked for in a skewed mix as a text asks: words share slots, move
// between the two of a pair and push each other out, and a word is still only ever answered
// with its own answer. The words asked for most stay.
TEST(KnownWordMemo, CrowdedSlotsNeverGiveAnotherWordsAnswer) {
    TKnownWordMemo memo;
    std::mt19937 random(7);
    auto wordOf = [](unsigned n) { return "w" + std::to_string(n); };
    auto answerOf = [](unsigned n) { return n % 3 == 0; };
    for (int i = 0; i < 400000; ++i) {
        const unsigned n = i % 2 ? random() % 64 : random() % 100000; // common and rare words
        const std::string word = wordOf(n);
        const int found = memo.Find(word);
        if (found < 0)
            memo.Store(word, answerOf(n));
        else
            ASSERT_EQ(found, answerOf(n) ? 1 : 0) << word;
    }
    int held = 0;
    for (unsigned n = 0; n < 64; ++n)
        held += memo.Find(wordOf(n)) >= 0;
    EXPECT_GE(held, 60);
}

TEST(KnownWordMemo, ClearForgetsEveryVerdict) {
    TKnownWordMemo memo;
    memo.Store("word", true);
    memo.Store("wrod", false);
    EXPECT_EQ(memo.Find("word"), 1);
    EXPECT_EQ(memo.Find("wrod"), 0);
    memo.Clear();
    EXPECT_EQ(memo.Find("word"), -1);
    EXPECT_EQ(memo.Find("wrod"), -1);
}

} // namespace
