/*
 * Finds the words of a frequency table that sound like a given one. The constructor puts the
 * hashes of the words' sound keys into a sorted array, Find searches that array by hash, and
 * ForTable keeps one shared index for each table.
 */
#include "spell/ranking/soundindex.h"

#include "spell/ranking/typingmodel.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

namespace {

std::uint32_t HashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

} // namespace

// Entries point at the table's own strings, so FTable keeps the table alive. Without a table the
// index stays empty and Find adds nothing.
TSoundIndex::TSoundIndex(std::shared_ptr<const TWordFrequency> table) : FTable(std::move(table)) {
    if (!FTable) return;
    FEntries.reserve(FTable->Size());
    FTable->ForEachWord([&](const std::string& word, int level) {
        const std::string key = SoundKey(word);
        // A key of one sound matches too many words to say anything.
        if (key.size() >= 2)
            FEntries.push_back({HashOf(key), static_cast<std::uint32_t>(level), &word});
    });
    // Within one hash the most frequent words come first, so a small limit in Find keeps those;
    // the spelling settles ties.
    std::sort(FEntries.begin(), FEntries.end(), [](const TEntry& a, const TEntry& b) {
        if (a.KeyHash != b.KeyHash) return a.KeyHash < b.KeyHash;
        if (a.Level != b.Level) return a.Level > b.Level;
        return *a.Word < *b.Word;
    });
}

// limit counts the words this call adds, not those already in found. The word itself can come back
// too when the table holds it.
void TSoundIndex::Find(std::string_view word, std::size_t limit,
                       std::vector<std::string>& found) const {
    const std::string key = SoundKey(word);
    if (key.size() < 2) return;
    const std::uint32_t hash = HashOf(key);
    auto it = std::lower_bound(FEntries.begin(), FEntries.end(), hash,
                               [](const TEntry& e, std::uint32_t h) { return e.KeyHash < h; });
    for (std::size_t n = 0; it != FEntries.end() && it->KeyHash == hash && n < limit; ++it) {
        if (SoundKey(*it->Word) != key) continue; // another key of the same hash
        found.push_back(*it->Word);
        ++n;
    }
}

std::shared_ptr<const TSoundIndex>
TSoundIndex::ForTable(std::shared_ptr<const TWordFrequency> table) {
    // Made once per table: a few tens of milliseconds for the English table.
    static std::mutex lock;
    static std::map<const TWordFrequency*, std::shared_ptr<const TSoundIndex>> indexes;
    const std::lock_guard guard(lock);
    // Taken before table is moved from. The index keeps its table alive, so the address cannot
    // come to mean another table.
    const TWordFrequency* key = table.get();
    if (auto it = indexes.find(key); it != indexes.end()) return it->second;
    auto index = std::make_shared<const TSoundIndex>(std::move(table));
    indexes.emplace(key, index);
    return index;
}
