#pragma once
// A memo of the main dictionaries' answers for the words of a check run. Real text repeats its
// words all the time, and asking the memo costs a hash and a comparison where a dictionary walks
// its graph. It remembers the answers of the dictionaries that were open when it was last
// cleared (see Matches): the spell checker clears it whenever that set or their open state
// changes.

#include "spell/dictionaries/dictionary.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class TKnownWordMemo {
public:
    // 1 or 0 for a word whose answer is held, -1 otherwise.
    int Find(std::string_view word) const {
        if (word.size() > MaxLength) return -1;
        const TSlot& slot = FSlots[SlotOf(word)];
        if (slot.Length != word.size() || std::memcmp(slot.Bytes, word.data(), word.size()) != 0)
            return -1;
        return slot.Known;
    }
    // Remembers the answer for a word (the slot's earlier word is forgotten).
    void Store(std::string_view word, bool known) {
        if (word.size() > MaxLength) return;
        TSlot& slot = FSlots[SlotOf(word)];
        slot.Length = static_cast<std::uint8_t>(word.size());
        slot.Known = known;
        std::memcpy(slot.Bytes, word.data(), word.size());
    }

    // True when the memo's answers are those of these dictionaries as they are now; otherwise
    // the memo is emptied and takes them as its dictionaries.
    bool Matches(const std::vector<std::unique_ptr<TDictionary>>& dictionaries) {
        bool same = dictionaries.size() == FDictionaries.size();
        for (std::size_t i = 0; same && i < dictionaries.size(); ++i)
            same = FDictionaries[i] == std::pair<const TDictionary*, bool>(
                                           dictionaries[i].get(), dictionaries[i]->IsOpen());
        if (same) return true;
        FDictionaries.clear();
        for (const auto& dictionary : dictionaries)
            FDictionaries.emplace_back(dictionary.get(), dictionary->IsOpen());
        for (TSlot& slot : FSlots)
            slot.Length = Empty;
        return false;
    }

private:
    static constexpr std::size_t MaxLength = 22;
    static constexpr std::size_t SlotCount = 4096; // a power of two
    static constexpr std::uint8_t Empty = 0xFF;
    struct TSlot {
        std::uint8_t Length = Empty;
        bool Known = false;
        char Bytes[MaxLength];
    };
    static std::size_t SlotOf(std::string_view word) {
        std::uint32_t h = 2166136261u; // FNV-1a
        for (const char c : word)
            h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        return (h ^ (h >> 15)) & (SlotCount - 1);
    }

    std::array<TSlot, SlotCount> FSlots{};
    std::vector<std::pair<const TDictionary*, bool>> FDictionaries;
};
