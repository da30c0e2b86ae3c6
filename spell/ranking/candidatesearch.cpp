/*
 * Walks the word graph depth first and collects the words close enough to a given one.
 * FindWordsWithinEdits makes one TEditWalk for each sub-dictionary it searches, all appending to
 * the same vector. Run sets the bound for a root letter, Visit computes the edit-distance row of
 * the prefix so far, and ForEachChild decodes the entry and calls Visit one level deeper. False
 * from Visit unwinds the whole walk; true means only that this branch is done.
 */
#include "spell/ranking/candidatesearch.h"

#include "spell/dictionaries/dctformat.h"
#include "spell/ranking/wordfrequency.h"

#include <algorithm>
#include <cstdint>

namespace {

// Bounds the walk whatever the graph holds: a well-formed English dictionary needs a few
// tens of thousands of node visits for a two-error search.
constexpr std::size_t MaxVisits = 1'500'000;

class TEditWalk {
public:
    TEditWalk(const TSubDictionary& sub, std::string_view word, TEditBounds bounds,
              std::size_t limit, std::vector<std::string>& found)
        : FNodes(sub.NodeArea().data()), FNodeCount(sub.NodeArea().size()),
          FLists(sub.ChildListArea().data()), FListSize(sub.ChildListArea().size()),
          FWord(FoldCase(word)), FBounds(bounds), FLimit(limit), FFound(found) {
        const std::size_t n = FWord.size();
        FWidth = n + 1;
        const int most = std::max(bounds.Edits, bounds.EditsKeepingFirstLetter);
        // For a word of five letters and a bound of 2 this gives 8: prefixes of seven letters can
        // still match, and those of eight are rejected in Visit after their row is computed.
        const std::size_t depth = n + static_cast<std::size_t>(most) + 1;
        FRows.assign((depth + 1) * FWidth, 0);
        for (std::size_t j = 0; j <= n; ++j)
            FRows[j] = static_cast<std::uint8_t>(std::min<std::size_t>(j, 255));
        FPath.resize(depth + 1);
        FFolded.resize(depth + 1);
        FMaxDepth = depth;
    }

    void Run(const TSubDictionary& sub) {
        const std::string& letters = sub.FirstLetters();
        const auto& roots = sub.RootEntries();
        for (std::size_t k = 0; k < letters.size() && k < roots.size(); ++k) {
            // With bounds 2 and 3 and a word beginning with r, the roots r and R are walked with
            // 3, the others with 2. The whole recursion below reads FMax, so it is set before
            // Visit.
            FMax = FoldLetter(letters[k]) == FWord[0]
                       ? std::max(FBounds.Edits, FBounds.EditsKeepingFirstLetter)
                       : FBounds.Edits;
            if (!Visit(1, letters[k], roots[k])) return;
        }
    }

private:
    const std::uint32_t* FNodes;
    std::size_t FNodeCount;
    const std::uint8_t* FLists;
    std::size_t FListSize;
    std::string FWord; // folded
    TEditBounds FBounds;
    int FMax = 0; // the bound of the branch being walked
    std::size_t FLimit;
    std::vector<std::string>& FFound;
    std::size_t FWidth = 0;
    std::size_t FMaxDepth = 0;
    std::vector<std::uint8_t> FRows; // row d: distances of the prefix of length d
    std::string FPath;               // the prefix in the dictionary's case
    std::string FFolded;             // the same, folded
    std::size_t FVisits = 0;

    // False when the walk is to end (list full, visits spent).
    bool Visit(std::size_t d, char letter, std::uint32_t entry) {
        if (++FVisits > MaxVisits || d > FMaxDepth) return false;
        FPath[d - 1] = letter;
        FFolded[d - 1] = FoldLetter(letter);
        const char c = FFolded[d - 1];
        const std::size_t n = FWord.size();
        std::uint8_t* row = &FRows[d * FWidth];
        const std::uint8_t* up = &FRows[(d - 1) * FWidth];
        const std::uint8_t* up2 = d >= 2 ? &FRows[(d - 2) * FWidth] : nullptr;
        row[0] = static_cast<std::uint8_t>(std::min<std::size_t>(d, 255));
        std::uint8_t best = row[0];
        // Only the band of the row within FMax of its diagonal can hold a distance of FMax or
        // less; the cells beside the band read as FMax + 1. A long word costs a band, not a row.
        const auto max = static_cast<std::size_t>(FMax);
        const auto beyond = static_cast<std::uint8_t>(FMax + 1);
        // For d = 6, a bound of 2 and ten letters the band is columns 4 to 8. Column 3 is then
        // marked for this row's own row[j - 1], and column 9 for up[j] in the next row; unmarked,
        // they could hold values of an earlier branch.
        const std::size_t lo = d > max ? d - max : 1;
        const std::size_t hi = std::min(n, d + max);
        if (lo >= 2 && lo - 1 <= n) row[lo - 1] = beyond;
        for (std::size_t j = lo; j <= hi; ++j) {
            int v = std::min(up[j] + 1, row[j - 1] + 1);
            v = std::min(v, up[j - 1] + (FWord[j - 1] == c ? 0 : 1));
            // Exchanged neighbours: for typed "teh" and prefix "the", up2[1] is 0, so the last
            // cell is 1 and not 2.
            if (up2 && j >= 2 && FWord[j - 2] == c && FWord[j - 1] == FFolded[d - 2])
                v = std::min(v, up2[j - 2] + 1);
            row[j] = static_cast<std::uint8_t>(std::min(v, 255));
            best = std::min(best, row[j]);
        }
        if (hi + 1 <= n) row[hi + 1] = beyond;
        // row[n] is computed only when the band reaches the last column; otherwise it may be left
        // from another prefix.
        const bool reachesEnd = lo <= hi && hi == n;
        if (reachesEnd && row[n] <= FMax && (entry & dct::EntryWordEndBit)) {
            FFound.emplace_back(FPath.data(), d);
            if (FFound.size() >= FLimit) return false;
        }
        // No deeper row can come back within the bound: each step starts from this row, or for an
        // exchange from the one before at a cost of 1, and that row then holds nothing below FMax.
        if (best > FMax) return true;
        return ForEachChild(entry, [&](std::uint32_t child) {
            return Visit(d + 1, static_cast<char>(child >> dct::EntryLetterShift), child);
        });
    }

    // Form 0 has no children, form 1 keeps one node index in the entry itself, forms 2 to 6 are
    // the number of two-byte indices in the list area at x, and form 7 reads that number from a
    // byte there first. Positions outside the areas are skipped and return true, so the walk goes
    // on elsewhere.
    template <class F> bool ForEachChild(std::uint32_t entry, F&& visit) {
        const unsigned form = (entry >> dct::EntryFormShift) & 7u;
        const std::size_t x = entry & dct::EntryValueMask;
        if (form == 0) return true;
        if (form == 1) return x < FNodeCount ? visit(FNodes[x]) : true;
        std::size_t count = form;
        std::size_t at = x;
        if (form == 7) {
            if (at >= FListSize) return true;
            count = FLists[at++];
        }
        if (at + 2 * count > FListSize) return true;
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t index = FLists[at + 2 * j] | std::size_t{FLists[at + 2 * j + 1]} << 8;
            if (index >= FNodeCount) continue;
            if (!visit(FNodes[index])) return false;
        }
        return true;
    }
};

} // namespace

void FindWordsWithinEdits(const TDictionary& dictionary, std::string_view word, int maxEdits,
                          std::size_t limit, std::vector<std::string>& found) {
    FindWordsWithinEdits(dictionary, word, TEditBounds{maxEdits, maxEdits}, limit, found);
}

void FindWordsWithinEdits(const TDictionary& dictionary, std::string_view word, TEditBounds bounds,
                          std::size_t limit, std::vector<std::string>& found) {
    // Words already in found count towards limit. A full vector must be turned away here, because
    // Visit tests the size only after appending.
    if (!dictionary.IsOpen() || word.empty() || word.size() > MaxDictionaryWordLength ||
        bounds.Edits < 0 || found.size() >= limit)
        return;
    bounds.EditsKeepingFirstLetter = std::min(bounds.EditsKeepingFirstLetter, 250);
    for (const auto& sub : dictionary.SubDictionaries()) {
        TEditWalk walk(*sub, word, bounds, limit, found);
        walk.Run(*sub);
        if (found.size() >= limit) return;
    }
}
