#pragma once
// Letter trees of words held in memory, looked up in time proportional to the word's length.
// Lookups are byte-exact: letter case matters, no character is folded, and bytes compare as
// unsigned (letters 128-255 sort after ASCII).
//
// TTrie:            words, each word end carrying a 32-bit value (the first value given wins).
// TTrieStringList:  the same, keeping besides the tree the list of words in the order added.
// TTrieLookupList:  word -> replacement; a word's value is the index of its replacement.
//
// The nodes live in one contiguous array and refer to each other by index; deletion only clears
// a word-end mark, and nodes are freed only by Clear and destruction.

#include "platform/stringlist.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTrie {
public:
    TTrie();
    virtual ~TTrie();
    TTrie(const TTrie&) = delete;
    TTrie& operator=(const TTrie&) = delete;

    // Sets InsertValue and adds the word through the virtual Add.
    virtual void AddWithValue(std::string_view word, int32_t value);
    // Frees every node, makes a new root, FoundValue -1.
    virtual void Clear();
    // Inserts the word; a new word end takes InsertValue, a word stored before keeps its value.
    // The empty word stores nothing.
    virtual void Add(std::string_view word);
    // Afterwards the word is no longer found. A word not stored changes nothing.
    virtual void Delete(std::string_view word);
    // True when the word is stored. Sets FoundValue to the value of the node reached on the
    // word's last letter (also when that node ends no word); the empty word is false and leaves
    // FoundValue as it is.
    virtual bool Find(std::string_view word);

    int32_t FoundValue() const { return FFoundValue; }
    int32_t InsertValue() const { return FInsertValue; }
    // Number of nodes, the root included (for measurements).
    size_t NodeCount() const { return FNodes.size(); }

protected:
    static constexpr uint32_t None = 0xFFFFFFFFu;
    struct TNode {
        uint32_t FirstChild = None;
        uint32_t Next = None;
        int32_t Value = 0;
        uint8_t Letter = 0;
        bool WordEnd = false;
    };
    // The node reached by the word's path, or None (also for the empty word).
    uint32_t Walk(std::string_view word) const;

    std::vector<TNode> FNodes; // FNodes[0] is the root
    int32_t FInsertValue = 0;
    int32_t FFoundValue = -1;
};

class TTrieStringList : public TTrie {
public:
    TTrieStringList();
    ~TTrieStringList() override;

    void Clear() override;
    // Appends the word to Words, then inserts it into the tree.
    void Add(std::string_view word) override;
    // Removes the first entry of Words equal to the word (ignoring case), then deletes the word
    // from the tree.
    void Delete(std::string_view word) override;

    // The words in the order added; its search ignores letter case.
    const TStringList& Words() const { return FWords; }

protected:
    TStringList FWords;
};

class TTrieLookupList : public TTrieStringList {
public:
    TTrieLookupList();
    ~TTrieLookupList() override;

    void Clear() override;
    // Appends the replacement and adds the word with the replacement's index as its value. A word
    // stored before keeps its first replacement.
    void AddPair(std::string_view word, std::string_view replacement);
    // The replacement of the word found by the last Find, or the empty string.
    std::string FoundReplacement() const;
    // Afterwards the word is not found, its entry in Words is gone, and every other word still
    // finds its own replacement (the deleted word's replacement slot stays, unused).
    void Delete(std::string_view word) override;

    const TStringList& Replacements() const { return FReplacements; }

protected:
    TStringList FReplacements;
};
