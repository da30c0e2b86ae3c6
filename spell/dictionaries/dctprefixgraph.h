#pragma once
// Sizes of the minimal letter graph of a growing run of sorted words, for the dictionary
// compiler's choice of where a sub-dictionary ends.
//
// The words are added in ascending order and the graph is minimised as they come (a node is
// registered, and never changes again, once no later word can pass through it). After each word,
// Sizes() gives the exact sizes of the minimal graph of the words added so far, and
// SettledSizes() sizes that no longer run can go below: registered nodes and the way their
// registered parents name them stay in every later graph. So the compiler learns whether a run
// fits in one pass over it, instead of building the graph of every run it tries.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct TDctGraphSizes {
    std::size_t Listed = 0;    // distinct nodes named by a node with two or more children
    std::size_t Stored = 0;    // distinct nodes named by any node
    std::size_t ListBytes = 0; // bytes of the distinct child lists
};

class TDctPrefixGraph {
public:
    TDctPrefixGraph();

    // Adds a word (1 to 255 bytes) greater than every word added before.
    void Add(std::string_view word);

    TDctGraphSizes Sizes();
    TDctGraphSizes SettledSizes() const { return FSettled; }
    // Sizes the graph cannot exceed: as if every open node were new. Cheaper than Sizes().
    TDctGraphSizes MostSizes() const;

private:
    struct TNode {
        std::uint32_t KidsAt;
        std::uint16_t KidCount;
        unsigned char Letter;
        bool End;
    };
    struct TOpenNode {
        unsigned char Letter = 0;
        bool End = false;
        std::vector<std::uint32_t> Kids; // registered children, ascending letters
    };

    bool SameKids(std::uint32_t id, const std::vector<std::uint32_t>& kids) const;
    std::uint32_t Find(unsigned char letter, bool end, const std::vector<std::uint32_t>& kids) const;
    bool HasList(const std::vector<std::uint32_t>& kids) const;
    std::uint32_t Register(const TOpenNode& node);
    void CloseDownTo(std::size_t depth);
    void Grow();

    std::vector<TNode> FNodes;
    std::vector<std::uint32_t> FKids;
    std::vector<std::uint32_t> FNodeTable; // open addressing over node ids + 1, 0 = empty
    std::vector<std::uint32_t> FListTable; // ids of nodes whose child list came first
    std::size_t FLists = 0;
    std::vector<unsigned char> FStored, FListed;
    std::vector<TOpenNode> FPath; // FPath[0] is the root; FPath[d] holds the word's d-th letter
    std::size_t FDepth = 0;       // letters of the last word
    TDctGraphSizes FSettled;
    // Marks of the nodes that Sizes() counted for the open path, by query number.
    std::vector<std::uint32_t> FStoredMark, FListedMark;
    std::uint32_t FQuery = 0;
};
