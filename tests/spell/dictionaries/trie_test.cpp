#include "spell/dictionaries/trie.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

TEST(Trie, EmptyWordIsNeitherStoredNorFound) {
    TTrieStringList trie;
    trie.AddWithValue("", 7);
    EXPECT_FALSE(trie.Find(""));
    EXPECT_EQ(trie.FoundValue(), -1);
    EXPECT_EQ(trie.NodeCount(), 1u);
    EXPECT_EQ(trie.Words().Count(), 0);
}

TEST(Trie, PrefixesAreWordsOnlyWhenAdded) {
    TTrie trie;
    trie.AddWithValue("cart", 1);
    EXPECT_FALSE(trie.Find("car"));
    EXPECT_EQ(trie.FoundValue(),
              0); // the path exists: FoundValue is set though the result is false
    EXPECT_FALSE(trie.Find("carts"));
    EXPECT_FALSE(trie.Find("cat"));
    trie.AddWithValue("car", 2);
    EXPECT_TRUE(trie.Find("car"));
    EXPECT_EQ(trie.FoundValue(), 2);
    EXPECT_TRUE(trie.Find("cart"));
    EXPECT_EQ(trie.FoundValue(), 1);
}

TEST(Trie, IsCaseSensitiveAndByteExact) {
    TTrie trie;
    trie.Add("Paris");
    EXPECT_TRUE(trie.Find("Paris"));
    EXPECT_FALSE(trie.Find("paris"));
    EXPECT_FALSE(trie.Find("PARIS"));
    // Bytes 128-255 sort after ASCII as unsigned bytes, and are found among ASCII siblings.
    const char* words[] = {"caf\xE9", "cafe", "caf\xFF", "cafZ", "caf\x80", "caf\x7F", "caf"};
    for (const char* w : words)
        trie.Add(w);
    for (const char* w : words)
        EXPECT_TRUE(trie.Find(w)) << w;
    EXPECT_FALSE(trie.Find("caf\xC9"));
    EXPECT_FALSE(trie.Find("caf\xFE"));
}

TEST(Trie, FirstValueWins) {
    TTrieLookupList list;
    list.AddPair("teh", "the");
    list.AddPair("teh", "ten");
    ASSERT_TRUE(list.Find("teh"));
    EXPECT_EQ(list.FoundReplacement(), "the");
    // The word list keeps every addition, in order.
    EXPECT_EQ(list.Words().Count(), 2);
}

TEST(Trie, DeleteAnywhereInASiblingChainKeepsTheOthers) {
    TTrie trie;
    // Five siblings under "b", each with a longer word through it, plus words through the
    // deleted node.
    const char* words[] = {"ba", "bb", "bc", "bd", "be", "bcx", "bcy", "bax", "bex"};
    int value = 10;
    for (const char* w : words)
        trie.AddWithValue(w, value++);
    for (const char* gone : {"bc", "ba", "be"}) {
        trie.Delete(gone);
        EXPECT_FALSE(trie.Find(gone)) << gone;
    }
    value = 10;
    for (std::string w : words) {
        const bool deleted = w == "bc" || w == "ba" || w == "be";
        EXPECT_EQ(trie.Find(w), !deleted) << w;
        if (!deleted) EXPECT_EQ(trie.FoundValue(), value) << w;
        ++value;
    }
    // Deleting what is not stored changes nothing; adding back gives a new value.
    const size_t nodes = trie.NodeCount();
    trie.Delete("bz");
    trie.Delete("bcxz");
    trie.Delete("");
    EXPECT_EQ(trie.NodeCount(), nodes);
    EXPECT_TRUE(trie.Find("bcx"));
    trie.AddWithValue("bc", 99);
    EXPECT_TRUE(trie.Find("bc"));
    EXPECT_EQ(trie.FoundValue(), 99);
}

TEST(Trie, AddWithValueGoesThroughTheDescendantsAdd) {
    TTrieStringList list;
    list.AddWithValue("Apple", 3);
    list.Add("pear"); // takes the last InsertValue
    ASSERT_EQ(list.Words().Count(), 2);
    EXPECT_EQ(list.Words()[0], "Apple");
    EXPECT_TRUE(list.Find("pear"));
    EXPECT_EQ(list.FoundValue(), 3);
    // The word list's search ignores case; the tree does not.
    list.Delete("APPLE");
    EXPECT_EQ(list.Words().Count(), 1); // "APPLE" removed "Apple" from the words...
    EXPECT_TRUE(list.Find("Apple"));    // ...but the tree only deletes the exact word
}

TEST(Trie, DeletedWordLeavesListsBesideItWhole) {
    TTrieLookupList list;
    list.AddPair("a", "A");
    list.AddPair("b", "B");
    list.AddPair("c", "C");
    list.Delete("b");
    EXPECT_FALSE(list.Find("b"));
    ASSERT_TRUE(list.Find("a"));
    EXPECT_EQ(list.FoundReplacement(), "A");
    ASSERT_TRUE(list.Find("c"));
    EXPECT_EQ(list.FoundReplacement(), "C");
    EXPECT_EQ(list.Words().Count(), 2);
    EXPECT_EQ(list.Words().IndexOf("b"), -1);
    // Added again, it finds its new replacement.
    list.AddPair("b", "bee");
    ASSERT_TRUE(list.Find("b"));
    EXPECT_EQ(list.FoundReplacement(), "bee");
    ASSERT_TRUE(list.Find("c"));
    EXPECT_EQ(list.FoundReplacement(), "C");
}

TEST(Trie, ClearEmptiesEverything) {
    TTrieLookupList list;
    list.AddPair("car", "auto");
    list.AddPair("cart", "wagon");
    ASSERT_TRUE(list.Find("car"));
    EXPECT_EQ(list.FoundReplacement(), "auto");
    list.Clear();
    EXPECT_EQ(list.FoundValue(), -1);
    EXPECT_EQ(list.FoundReplacement(), "");
    EXPECT_FALSE(list.Find("car"));
    EXPECT_EQ(list.Words().Count(), 0);
    EXPECT_EQ(list.Replacements().Count(), 0);
    EXPECT_EQ(list.NodeCount(), 1u);
    list.AddPair("car", "bus");
    ASSERT_TRUE(list.Find("car"));
    EXPECT_EQ(list.FoundReplacement(), "bus");
}

TEST(Trie, PrefixFindsItsOwnReplacement) {
    TTrieLookupList list;
    list.AddPair("cart", "wagon");
    list.AddPair("car", "auto");
    ASSERT_TRUE(list.Find("car"));
    EXPECT_EQ(list.FoundReplacement(), "auto");
    ASSERT_TRUE(list.Find("cart"));
    EXPECT_EQ(list.FoundReplacement(), "wagon");
}

TEST(Trie, ManyWordsMatchASortedReference) {
    // Every word of a generated set is found with its value; near misses are not.
    TTrie trie;
    std::vector<std::string> words;
    unsigned seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        const int len = 1 + static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 8;
        for (int k = 0; k < len; ++k)
            w += static_cast<char>(1 + ((seed = seed * 1103515245 + 12345) >> 16) % 255);
        words.push_back(w);
    }
    std::map<std::string, int> first;
    for (size_t i = 0; i < words.size(); ++i) {
        trie.AddWithValue(words[i], static_cast<int>(i));
        first.emplace(words[i], static_cast<int>(i));
    }
    for (const auto& [w, v] : first) {
        ASSERT_TRUE(trie.Find(w));
        EXPECT_EQ(trie.FoundValue(), v);
        const std::string longer = w + '\x01';
        EXPECT_EQ(trie.Find(longer), first.count(longer) == 1);
    }
}
