/*
 * Stores words as a tree in which each node links to its first child and its next sibling, by
 * index into one array. Siblings stay sorted by unsigned letter, which insertion maintains and
 * lookup relies on to stop early. The derived classes extend the virtual insertion and deletion to
 * keep a word list beside the tree, and use the node value as an index into the replacements.
 */
#include "spell/dictionaries/trie.h"

TTrie::TTrie() {
    FNodes.emplace_back();
}

TTrie::~TTrie() = default;

void TTrie::AddWithValue(std::string_view word, int32_t value) {
    // The value stays set, so later plain Add calls give it to their new word ends too.
    FInsertValue = value;
    Add(word);
}

void TTrie::Clear() {
    FNodes.clear();
    FNodes.shrink_to_fit();
    // Index 0 must exist at all times, since Add and Walk read the root without a check.
    FNodes.emplace_back();
    FFoundValue = -1;
}

void TTrie::Add(std::string_view word) {
    uint32_t node = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(word[i]);
        const bool last = i + 1 == word.size();
        // Find the child with letter c, or the sibling after which it belongs.
        uint32_t prev = None;
        uint32_t child = FNodes[node].FirstChild;
        // Adding "b" between "a" and "c" stops with prev at "a" and child at "c"; the new node
        // then goes between them.
        while (child != None && FNodes[child].Letter < c) {
            prev = child;
            child = FNodes[child].Next;
        }
        if (child != None && FNodes[child].Letter == c) {
            // Reached when the word is a prefix of a stored one ("car" after "cart") or was
            // deleted earlier; it then takes the current value.
            if (last && !FNodes[child].WordEnd) {
                // A word stored before keeps its first value.
                FNodes[child].WordEnd = true;
                FNodes[child].Value = FInsertValue;
            }
            node = child;
            continue;
        }
        TNode made;
        made.Letter = c;
        made.Next = child;
        made.WordEnd = last;
        made.Value = last ? FInsertValue : 0;
        const auto index = static_cast<uint32_t>(FNodes.size());
        FNodes.push_back(made); // may move the array: link by index only
        if (prev == None)
            FNodes[node].FirstChild = index;
        else
            FNodes[prev].Next = index;
        node = index;
    }
}

uint32_t TTrie::Walk(std::string_view word) const {
    if (word.empty()) return None;
    uint32_t node = FNodes[0].FirstChild;
    for (size_t i = 0; i < word.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(word[i]);
        while (node != None && FNodes[node].Letter < c)
            node = FNodes[node].Next;
        // A larger letter here proves the wanted one absent, as siblings are in ascending order.
        if (node == None || FNodes[node].Letter != c) return None;
        if (i + 1 == word.size()) return node;
        node = FNodes[node].FirstChild;
    }
    return None;
}

bool TTrie::Find(std::string_view word) {
    const uint32_t node = Walk(word);
    if (node == None) return false;
    FFoundValue = FNodes[node].Value;
    return FNodes[node].WordEnd;
}

void TTrie::Delete(std::string_view word) {
    const uint32_t node = Walk(word);
    // The node stays because longer words may run through it: "cart" survives deleting "car".
    if (node != None) FNodes[node].WordEnd = false;
}

TTrieStringList::TTrieStringList() = default;
TTrieStringList::~TTrieStringList() = default;

void TTrieStringList::Clear() {
    FWords.Clear();
    TTrie::Clear();
}

void TTrieStringList::Add(std::string_view word) {
    // The empty word is stored nowhere, not even in the list.
    if (word.empty()) return;
    FWords.Add(std::string(word));
    TTrie::Add(word);
}

void TTrieStringList::Delete(std::string_view word) {
    const int i = FWords.IndexOf(word);
    if (i >= 0) FWords.Delete(i);
    TTrie::Delete(word);
}

TTrieLookupList::TTrieLookupList() = default;
TTrieLookupList::~TTrieLookupList() = default;

void TTrieLookupList::Clear() {
    TTrieStringList::Clear();
    FReplacements.Clear();
}

void TTrieLookupList::AddPair(std::string_view word, std::string_view replacement) {
    FReplacements.Add(std::string(replacement));
    // The replacement is appended first so that its index is known: the third pair gets value 2.
    AddWithValue(word, FReplacements.Count() - 1);
}

std::string TTrieLookupList::FoundReplacement() const {
    // Meaningful only after a Find that returned true: a failed one can stop on an inner node,
    // whose value 0 names the first replacement.
    if (FFoundValue >= 0 && FFoundValue < FReplacements.Count()) return FReplacements[FFoundValue];
    return {};
}

void TTrieLookupList::Delete(std::string_view word) {
    // Replacements are never renumbered: the deleted word's slot stays, so every other word's
    // value still names its own replacement.
    TTrieStringList::Delete(word);
}
