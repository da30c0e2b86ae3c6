/*
 * Builds the minimal letter graph of sorted words one word at a time and keeps running totals of
 * what it would occupy. The last word stays open as a path of unfinished nodes; adding the next
 * word closes the part the two do not share, deepest node first, and merges each closed node with
 * an equal registered one. Registration alone updates the settled totals. The two size queries add
 * the open path to them, one as an upper bound and one exactly, and leave the graph unchanged.
 */
#include "spell/dictionaries/dctprefixgraph.h"

#include <algorithm>

namespace {

constexpr std::uint32_t NoNode = 0xFFFFFFFFu;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Children are hashed by id. Registered nodes are unique, so equal ids in equal order mean equal
// subtrees, and no deeper comparison is needed.
std::uint64_t HashKids(const std::uint32_t* kids, std::size_t count, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < count; ++i)
        h = Mix(h, kids[i]);
    return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t HashNode(unsigned char letter, bool end, const std::uint32_t* kids,
                       std::size_t count) {
    return HashKids(kids, count, std::uint64_t{letter} << 1 | (end ? 1 : 0));
}

// Two bytes per child index, plus a count byte above six children: 6 children take 12 bytes, 7
// take 15.
std::size_t ListSize(std::size_t kids) { return 2 * kids + (kids > 6 ? 1 : 0); }

} // namespace

// Table sizes must be powers of two, since probes wrap with size - 1 as a mask. The path has room
// for the root and 255 letters.
TDctPrefixGraph::TDctPrefixGraph()
    : FNodeTable(1024, 0), FListTable(1024, 0), FPath(256) {}

bool TDctPrefixGraph::SameKids(std::uint32_t id, const std::vector<std::uint32_t>& kids) const {
    const TNode& n = FNodes[id];
    return n.KidCount == kids.size() &&
           std::equal(kids.begin(), kids.end(), FKids.begin() + n.KidsAt);
}

// Probes linearly until an empty slot, so the table must never fill up; Grow sees to that.
std::uint32_t TDctPrefixGraph::Find(unsigned char letter, bool end,
                                    const std::vector<std::uint32_t>& kids) const {
    const std::size_t mask = FNodeTable.size() - 1;
    for (std::size_t at = HashNode(letter, end, kids.data(), kids.size()) & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = FNodeTable[at];
        if (slot == 0) return NoNode;
        const TNode& n = FNodes[slot - 1];
        if (n.Letter == letter && n.End == end && SameKids(slot - 1, kids)) return slot - 1;
    }
}

bool TDctPrefixGraph::HasList(const std::vector<std::uint32_t>& kids) const {
    const std::size_t mask = FListTable.size() - 1;
    for (std::size_t at = HashKids(kids.data(), kids.size(), 0) & mask;; at = (at + 1) & mask) {
        const std::uint32_t slot = FListTable[at];
        if (slot == 0) return false;
        if (SameKids(slot - 1, kids)) return true;
    }
}

// Must run before the new node is appended, as the rebuild places just the nodes already in
// FNodes. With 1024 slots, the 513th node triggers doubling, because 2 * 513 exceeds 1024.
void TDctPrefixGraph::Grow() {
    // Both tables stay at most half full, so a probe ends soon.
    if (2 * (FNodes.size() + 1) > FNodeTable.size()) {
        std::vector<std::uint32_t> table(2 * FNodeTable.size(), 0);
        const std::size_t mask = table.size() - 1;
        for (std::uint32_t id = 0; id < FNodes.size(); ++id) {
            const TNode& n = FNodes[id];
            std::size_t at = HashNode(n.Letter, n.End, FKids.data() + n.KidsAt, n.KidCount) & mask;
            while (table[at]) at = (at + 1) & mask;
            table[at] = id + 1;
        }
        FNodeTable.swap(table);
    }
    if (2 * (FLists + 1) > FListTable.size()) {
        std::vector<std::uint32_t> table(2 * FListTable.size(), 0);
        const std::size_t mask = table.size() - 1;
        for (const std::uint32_t slot : FListTable) {
            if (!slot) continue;
            const TNode& n = FNodes[slot - 1];
            std::size_t at = HashKids(FKids.data() + n.KidsAt, n.KidCount, 0) & mask;
            while (table[at]) at = (at + 1) & mask;
            table[at] = slot;
        }
        FListTable.swap(table);
    }
}

// Returns the id of an equal node if there is one, else stores a new node. The children must be
// registered already, because their ids index the flag arrays.
std::uint32_t TDctPrefixGraph::Register(const TOpenNode& node) {
    const std::uint32_t found = Find(node.Letter, node.End, node.Kids);
    if (found != NoNode) return found;
    Grow();
    const auto id = static_cast<std::uint32_t>(FNodes.size());
    FNodes.push_back(TNode{static_cast<std::uint32_t>(FKids.size()),
                           static_cast<std::uint16_t>(node.Kids.size()), node.Letter, node.End});
    FKids.insert(FKids.end(), node.Kids.begin(), node.Kids.end());
    FStored.push_back(0);
    FListed.push_back(0);
    FStoredMark.push_back(0);
    FListedMark.push_back(0);
    {
        const std::size_t mask = FNodeTable.size() - 1;
        std::size_t at = HashNode(node.Letter, node.End, node.Kids.data(), node.Kids.size()) & mask;
        while (FNodeTable[at]) at = (at + 1) & mask;
        FNodeTable[at] = id + 1;
    }
    const bool branches = node.Kids.size() >= 2;
    for (const std::uint32_t k : node.Kids) {
        // Counted once per child, however many parents name it. The root is never registered, so
        // being a first letter does not count a node here.
        if (!FStored[k]) FStored[k] = 1, ++FSettled.Stored;
        if (branches && !FListed[k]) FListed[k] = 1, ++FSettled.Listed;
    }
    // Nodes differing in letter or end flag can share one child list, so its bytes are added just
    // for the first.
    if (branches && !HasList(node.Kids)) {
        const std::size_t mask = FListTable.size() - 1;
        std::size_t at = HashKids(node.Kids.data(), node.Kids.size(), 0) & mask;
        while (FListTable[at]) at = (at + 1) & mask;
        FListTable[at] = id + 1;
        ++FLists;
        FSettled.ListBytes += ListSize(node.Kids.size());
    }
    return id;
}

// Goes from the deepest node up, since a parent can be registered only once its child has an id.
void TDctPrefixGraph::CloseDownTo(std::size_t depth) {
    for (; FDepth > depth; --FDepth)
        FPath[FDepth - 1].Kids.push_back(Register(FPath[FDepth]));
}

// After "car", adding "cat" keeps c and a open, registers r as a child of a, and reuses the third
// path slot for t.
void TDctPrefixGraph::Add(std::string_view word) {
    std::size_t common = 0;
    while (common < FDepth && common < word.size() &&
           FPath[common + 1].Letter == static_cast<unsigned char>(word[common]))
        ++common;
    // Has to come before the loop below, which overwrites the path slots of the previous word.
    CloseDownTo(common);
    for (std::size_t i = common; i < word.size(); ++i) {
        TOpenNode& n = FPath[i + 1];
        n.Letter = static_cast<unsigned char>(word[i]);
        n.End = false;
        n.Kids.clear();
    }
    FDepth = word.size();
    FPath[FDepth].End = true;
}

TDctGraphSizes TDctPrefixGraph::MostSizes() const {
    TDctGraphSizes sizes = FSettled;
    for (std::size_t d = 1; d <= FDepth; ++d) {
        // The open child is not yet in Kids, so each node above the last letter counts one more.
        const std::size_t count = FPath[d].Kids.size() + (d < FDepth ? 1 : 0);
        sizes.Stored += count;
        if (count >= 2) sizes.Listed += count, sizes.ListBytes += ListSize(count);
    }
    return sizes;
}

// After "bat" and "cat", t and a are found registered and only c is new, so Stored is 2, where
// MostSizes gives 4.
TDctGraphSizes TDctPrefixGraph::Sizes() {
    // Close the open path in thought only: from the last letter up, each node is either one
    // already registered or new (and then so is every node above it).
    TDctGraphSizes sizes = FSettled;
    // A new query number makes all earlier marks stale without clearing them.
    ++FQuery;
    std::uint32_t below = NoNode;
    bool belowIsNew = false;
    for (std::size_t d = FDepth; d >= 1; --d) {
        std::vector<std::uint32_t>& kids = FPath[d].Kids;
        if (!belowIsNew) {
            // The open child is added just for the lookup and removed again, because kids is the
            // live path.
            if (below != NoNode) kids.push_back(below);
            const std::uint32_t found = Find(FPath[d].Letter, FPath[d].End, kids);
            if (below != NoNode) kids.pop_back();
            if (found != NoNode) {
                // A registered node had its children counted when it was registered, so nothing is
                // added.
                below = found;
                continue;
            }
        }
        const std::size_t count = kids.size() + (below != NoNode ? 1 : 0);
        const bool branches = count >= 2;
        for (const std::uint32_t k : kids) {
            if (!FStored[k] && FStoredMark[k] != FQuery) FStoredMark[k] = FQuery, ++sizes.Stored;
            if (branches && !FListed[k] && FListedMark[k] != FQuery)
                FListedMark[k] = FQuery, ++sizes.Listed;
        }
        if (below != NoNode) {
            if (belowIsNew) {
                // A new node needs no mark: its one parent on the open path is the only node
                // naming it.
                ++sizes.Stored;
                if (branches) ++sizes.Listed;
            } else {
                if (!FStored[below] && FStoredMark[below] != FQuery)
                    FStoredMark[below] = FQuery, ++sizes.Stored;
                if (branches && !FListed[below] && FListedMark[below] != FQuery)
                    FListedMark[below] = FQuery, ++sizes.Listed;
            }
        }
        if (branches) {
            // A list naming a new node is new; else it may be one a registered node has.
            bool known = false;
            if (!belowIsNew) {
                if (below != NoNode) kids.push_back(below);
                known = HasList(kids);
                if (below != NoNode) kids.pop_back();
            }
            if (!known) sizes.ListBytes += ListSize(count);
        }
        // Differs from NoNode so that the parent counts a child; belowIsNew keeps it from being
        // used as an index.
        below = NoNode - 1; // stands for the new node
        belowIsNew = true;
    }
    return sizes;
}
