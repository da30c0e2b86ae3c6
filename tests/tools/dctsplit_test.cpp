// Where the dictionary compiler ends a sub-dictionary: the sizes of the minimal graph of each
// run of words, learned word by word, and the bytes that the choice gives.

#include "spell/dictionaries/dctprefixgraph.h"
#include "spell/dictionaries/dctwriter.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::vector<std::string> Words(std::size_t count, unsigned seed, const char* letters) {
    const std::string alphabet(letters);
    std::vector<std::string> words;
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        std::string w;
        x = x * 1664525u + 1013904223u;
        const std::size_t len = 1 + (x >> 24) % 8;
        for (std::size_t k = 0; k < len; ++k) {
            x = x * 1664525u + 1013904223u;
            w += alphabet[(x >> 20) % alphabet.size()];
        }
        words.push_back(w);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// The sizes of the minimal graph of the words, built the plain way: a trie whose nodes are
// replaced by canonical ones (letter, end flag, children).
TDctGraphSizes ReferenceSizes(const std::vector<std::string>& words, std::size_t count) {
    using TKey = std::tuple<char, bool, std::vector<int>>;
    std::map<TKey, int> canonical;
    std::vector<std::vector<int>> kidsOf;
    // Canonical id of the node reached by `prefix` (words[from, to) share it).
    auto build = [&](auto&& self, std::size_t depth, std::size_t from, std::size_t to) -> int {
        const char letter = words[from][depth - 1];
        bool end = false;
        std::vector<int> kids;
        for (std::size_t i = from; i < to;) {
            if (words[i].size() == depth) {
                end = true, ++i;
                continue;
            }
            std::size_t j = i;
            while (j < to && words[j][depth] == words[i][depth]) ++j;
            kids.push_back(self(self, depth + 1, i, j));
            i = j;
        }
        auto [it, added] = canonical.try_emplace(TKey{letter, end, kids}, int(kidsOf.size()));
        if (added) kidsOf.push_back(kids);
        return it->second;
    };
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i;
        while (j < count && words[j][0] == words[i][0]) ++j;
        build(build, 1, i, j);
        i = j;
    }
    std::set<int> listed, stored;
    std::set<std::vector<int>> lists;
    TDctGraphSizes sizes;
    for (const auto& kids : kidsOf) {
        for (int k : kids) {
            stored.insert(k);
            if (kids.size() >= 2) listed.insert(k);
        }
        if (kids.size() >= 2 && lists.insert(kids).second)
            sizes.ListBytes += 2 * kids.size() + (kids.size() > 6 ? 1 : 0);
    }
    sizes.Listed = listed.size();
    sizes.Stored = stored.size();
    return sizes;
}

TEST(DctPrefixGraph, SizesOfEveryRunMatchTheMinimalGraph) {
    // Few letters make many shared subtrees; many letters make long child lists.
    for (const char* letters : {"ab", "abc", "etaoinshrdlucmfwypvbgkqjxz"}) {
        SCOPED_TRACE(letters);
        const auto words = Words(400, 17, letters);
        TDctPrefixGraph graph;
        std::vector<TDctGraphSizes> settled;
        for (std::size_t n = 1; n <= words.size(); ++n) {
            graph.Add(words[n - 1]);
            const TDctGraphSizes want = ReferenceSizes(words, n);
            const TDctGraphSizes got = graph.Sizes();
            ASSERT_EQ(got.Listed, want.Listed) << n;
            ASSERT_EQ(got.Stored, want.Stored) << n;
            ASSERT_EQ(got.ListBytes, want.ListBytes) << n;
            const TDctGraphSizes most = graph.MostSizes();
            ASSERT_GE(most.Listed, got.Listed);
            ASSERT_GE(most.Stored, got.Stored);
            ASSERT_GE(most.ListBytes, got.ListBytes);
            settled.push_back(graph.SettledSizes());
            // What has settled holds for every longer run.
            for (const auto& s : settled) {
                ASSERT_LE(s.Listed, got.Listed);
                ASSERT_LE(s.Stored, got.Stored);
                ASSERT_LE(s.ListBytes, got.ListBytes);
            }
        }
    }
}

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

std::vector<std::string> MixedWords(std::size_t count, unsigned seed) {
    std::vector<std::string> words;
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        std::string w;
        x = x * 1664525u + 1013904223u;
        const std::size_t len = 2 + (x >> 24) % 9;
        for (std::size_t k = 0; k < len; ++k) {
            x = x * 1664525u + 1013904223u;
            w += static_cast<char>("etaoinshrdlucmfwypvbgkqjxzEA\xE9\xFC'"[(x >> 20) % 31]);
        }
        words.push_back(w);
    }
    return words;
}

TEST(DctBuild, SplitListsKeepTheirBytes) {
    // Files that dictionaries already shipped with: the split points and the bytes must not
    // move when the compiler changes.
    struct TCase {
        std::size_t Count;
        unsigned Seed;
        std::uint32_t MaxListIndex;
        std::size_t SubDictionaries;
        std::uint64_t Hash;
    };
    const TCase cases[] = {
        {3000, 7, 300, 12, 0xCCBF7D42C3B3399Full},   {3000, 7, 1000, 4, 0x3A651BA54A9A9365ull},
        {20000, 3, 2000, 10, 0xCC53A809E0832FA5ull}, {20000, 5, 700, 28, 0x60885E251F9661C1ull},
        {500, 9, 64, 9, 0x2CD9E72889321430ull},
    };
    for (const auto& c : cases) {
        TDctBuildInfo info;
        const std::string bytes =
            BuildDctFile(MixedWords(c.Count, c.Seed), "T", &info, c.MaxListIndex);
        EXPECT_EQ(info.SubDictionaries, c.SubDictionaries) << c.Count << " " << c.MaxListIndex;
        EXPECT_EQ(Fnv1a(bytes), c.Hash) << c.Count << " " << c.MaxListIndex;
    }
}

} // namespace
