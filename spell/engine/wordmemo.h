#pragma once
// A memo of the main dictionaries' verdicts on the words of a check run. Real text repeats its
// words all the time, and asking the memo costs a multiplication and two comparisons where a
// dictionary walks its graph. What a verdict covers is the owner's business (the word check
// stores whether the word or a form it derives from the word is known), and so is keeping it
// right: its owner empties it (Clear) whenever the dictionaries or the forms change.
//
// A word of up to 15 bytes is held as two 64-bit integers with its length in the top byte, so a
// slot is compared without a byte loop; longer words, rare in any language, are not remembered.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

class TKnownWordMemo {
public:
    static constexpr std::size_t MaxLength = 15;

    // The slots come zeroed from calloc, which takes fresh pages from the system as they are:
    // a short run touches only the slots it uses.
    TKnownWordMemo() : FSlots(static_cast<TSlot*>(std::calloc(SlotCount, sizeof(TSlot)))) {
        if (!FSlots) throw std::bad_alloc();
    }

    // 1 or 0 for a word whose answer is held, -1 otherwise. A word has two slots side by side:
    // its first, where the words asked for most settle, and its second, where new words go; a
    // word found in its second moves to its first, so a run's common words are answered at the
    // first comparison and a rare word displaces none of them.
    int Find(std::string_view word) {
        TKey key;
        if (!KeyOf(word, key)) return -1;
        TSlot* pair = &FSlots[SlotOf(key) & ~std::size_t{1}];
        if (Holds(pair[0], key)) return static_cast<int>(pair[0].High >> 63);
        if (!Holds(pair[1], key)) return -1;
        std::swap(pair[0], pair[1]);
        return static_cast<int>(pair[0].High >> 63);
    }
    // Remembers the answer for a word not held (the second slot's word is forgotten).
    void Store(std::string_view word, bool known) {
        TKey key;
        if (!KeyOf(word, key)) return;
        TSlot* pair = &FSlots[SlotOf(key) & ~std::size_t{1}];
        pair[IsEmpty(pair[0]) ? 0 : 1] = TSlot{key.Low, key.High | (known ? KnownBit : 0)};
        FEmpty = false;
    }

    // Forgets every verdict.
    void Clear() {
        if (!FEmpty) std::memset(FSlots.get(), 0, SlotCount * sizeof(TSlot));
        FEmpty = true;
    }

private:
    // Enough slots for the vocabulary of a long book (16 bytes each: 256 KiB in all).
    static constexpr std::size_t SlotCount = 16384;
    static constexpr std::uint64_t KnownBit = std::uint64_t{1} << 63;

    // A word's key, and a slot holding one with the answer in KnownBit. An empty slot holds
    // length 0, which no key has.
    struct TKey {
        std::uint64_t Low;
        std::uint64_t High;
    };
    using TSlot = TKey;
    static bool Holds(const TSlot& slot, const TKey& key) {
        return slot.Low == key.Low && (slot.High & ~KnownBit) == key.High;
    }
    static bool IsEmpty(const TSlot& slot) { return slot.High == 0; }

    // Bytes 0-7 of the word in Low, bytes 8-14 in High, the length in High's top byte; bytes past
    // the word are zero. False for an empty word or one too long to remember.
    //
    // Nearly every word has eight letters or fewer, and whether it has fewer than four follows
    // no pattern a processor could predict: both kinds are served by the same instructions,
    // loads of 1 and 4 bytes that overlap where the word is short (reading a block of zeros
    // instead where it is shorter than the load), picked by a mask.
    static bool KeyOf(std::string_view word, TKey& key) {
        const std::size_t n = word.size();
        if (n - 1 >= MaxLength) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(word.data());
        if (n > 8) {
            key.Low = Load<std::uint64_t>(p);
            // The last eight bytes, moved down so that byte 8 of the word comes first.
            key.High = (Load<std::uint64_t>(p + n - 8) >> (8 * (16 - n))) |
                       (static_cast<std::uint64_t>(n) << 56);
            return true;
        }
        static constexpr unsigned char Zeros[4] = {};
        const std::uint64_t four = 0 - std::uint64_t{n >= 4}; // all ones for 4 to 8 bytes
        const std::uint64_t upTo3 = p[0] | (std::uint64_t{p[n / 2]} << (8 * (n / 2))) |
                                    (std::uint64_t{p[n - 1]} << (8 * (n - 1)));
        const std::uint64_t upTo8 =
            Load<std::uint32_t>(Pick(four, p, Zeros)) |
            (std::uint64_t{Load<std::uint32_t>(Pick(four, p + n - 4, Zeros))}
             << (8 * (n - 4) & 63));
        key.Low = (upTo8 & four) | (upTo3 & ~four);
        key.High = static_cast<std::uint64_t>(n) << 56;
        return true;
    }
    // p where mask is all ones, otherwise the zeros.
    static const unsigned char* Pick(std::uint64_t mask, const unsigned char* p,
                                     const unsigned char* zeros) {
        return reinterpret_cast<const unsigned char*>(
            (reinterpret_cast<std::uintptr_t>(p) & mask) |
            (reinterpret_cast<std::uintptr_t>(zeros) & ~mask));
    }
    // sizeof(T) bytes as a little-endian integer.
    template <class T> static T Load(const unsigned char* p) {
        if constexpr (std::endian::native == std::endian::little) {
            T v;
            std::memcpy(&v, p, sizeof v);
            return v;
        } else {
            T v = 0;
            for (std::size_t i = 0; i < sizeof v; ++i)
                v |= static_cast<T>(T{p[i]} << (8 * i));
            return v;
        }
    }
    static std::size_t SlotOf(const TKey& key) {
        std::uint64_t h = (key.Low ^ (key.High * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h >> (64 - std::countr_zero(SlotCount)));
    }

    struct TFree {
        void operator()(TSlot* slots) const { std::free(slots); }
    };

    std::unique_ptr<TSlot[], TFree> FSlots;
    bool FEmpty = true;
};
