#pragma once
// Words that sound alike: the words of a frequency table grouped by their sound key, so that a
// misspelling spelt by ear ("vishus", "acadamys") finds the word it sounds like however many
// letters differ. Only words of the table take part: they are the words people write, and a
// word nobody uses is seldom the one meant. Built once per table, about 16 bytes a word.

#include "spell/ranking/wordfrequency.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TSoundIndex {
public:
    explicit TSoundIndex(std::shared_ptr<const TWordFrequency> table);

    // Appends to found the table's words (in lower case) whose sound key is the word's, the
    // commonest first, at most limit of them.
    void Find(std::string_view word, std::size_t limit, std::vector<std::string>& found) const;

    // The index of a table, made on first use and kept as long as the process (as the tables).
    static std::shared_ptr<const TSoundIndex> ForTable(std::shared_ptr<const TWordFrequency> table);

private:
    struct TEntry {
        std::uint32_t KeyHash; // a collision costs one more key compared, never a wrong word
        std::uint32_t Level;
        const std::string* Word; // a key of the table, which the index keeps alive
    };
    std::shared_ptr<const TWordFrequency> FTable;
    std::vector<TEntry> FEntries; // by key hash, then the commonest first
};
