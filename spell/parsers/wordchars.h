#pragma once
// The characters that make up words, and the two scans every parser over contiguous text makes
// with them: to the start of the next word, and to the end of the word that starts there.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// A string whose every change goes through assignment, so the tables beside it are always
// current: a membership test costs one load, and the scans classify sixteen characters at a
// time where the processor has byte shuffles (every x86-64 made since 2011; a scan of eight
// characters at a time without a branch per character elsewhere).
class TWordCharacters {
public:
    TWordCharacters(const char* chars) { Assign(chars); }
    TWordCharacters(std::string chars) { Assign(std::move(chars)); }
    TWordCharacters& operator=(std::string chars) {
        Assign(std::move(chars));
        return *this;
    }
    TWordCharacters& operator=(const char* chars) { return *this = std::string(chars); }

    operator const std::string&() const { return FChars; }
    bool empty() const { return FChars.empty(); }
    bool Contains(unsigned char c) const { return FTable[c]; }
    // Changes with every assignment, so a classification made with the set can tell it is old.
    std::uint32_t Version() const { return FVersion; }

    // Where the next word lies: Start is the first character in [from, last) that is a word
    // character, or with stopAtTag a '<' (last when there is none); End is the first character
    // after Start in [Start, size) that is not a word character (Start itself when Start is not
    // a word character). last is at most size.
    struct TSpan {
        std::size_t Start;
        std::size_t End;
    };
    TSpan FindWord(const char* text, std::size_t from, std::size_t last, std::size_t size,
                   bool stopAtTag) const;
    // The index of the first character in [from, end) that is not a word character; end when
    // there is none.
    std::size_t FindWordEnd(const char* text, std::size_t from, std::size_t end) const;

private:
    void Assign(std::string chars);

    friend class TWordScanner;

    std::string FChars;
    std::uint32_t FVersion = 0;
    std::array<bool, 256> FTable{};
    // For the shuffles: by a character's low four bits, the set's members among the eight
    // characters with those low bits and a high nibble of 0-7 (FLowRows) or 8-15 (FHighRows),
    // one bit per high nibble.
    alignas(16) std::array<std::uint8_t, 16> FLowRows{};
    alignas(16) std::array<std::uint8_t, 16> FHighRows{};
};

// The same word search over a text that mostly stays as it is from one word to the next: the 64
// characters around the scan are classified once, as bits, and each word is then found with a
// shift and a bit count (a block holds about ten words, so this pays over a search per word).
// The classification belongs to one text (its address and length), one set of word characters
// and the bytes it was made from: each search first compares the block with a copy of them,
// which costs less than classifying it again, so a text changed in place by any hand is read as
// it is now.
class TWordScanner {
public:
    // As TWordCharacters::FindWord. Inline: it is the whole of a word's search in the check
    // loop.
    TWordCharacters::TSpan FindWord(const TWordCharacters& chars, const char* text,
                                    std::size_t from, std::size_t last, std::size_t size,
                                    bool stopAtTag);

private:
    static constexpr std::size_t NoBlock = ~std::size_t{0};
    // Whether the classified block still holds the bytes at p (available of them readable).
    // This comparison comes with every word, so a whole block is compared in four vector
    // comparisons and one branch where the processor has them (every x86-64), rather than in
    // eight word-sized steps with a branch each.
    bool SameBlock(const char* p, std::size_t available) const {
#ifdef __SSE2__
        if (available >= 64) {
            auto equal = [&](int k) {
                return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(FBytes + k)));
            };
            const __m128i all = _mm_and_si128(_mm_and_si128(equal(0), equal(16)),
                                              _mm_and_si128(equal(32), equal(48)));
            return _mm_movemask_epi8(all) == 0xFFFF;
        }
#endif
        return std::memcmp(p, FBytes, available < 64 ? available : 64) == 0;
    }
    // Makes the 64 characters from base (or up to the end of the text) the classified ones.
    void Classify(std::size_t base);

    const TWordCharacters* FChars = nullptr;
    std::uint32_t FVersion = 0;
    const char* FText = nullptr;
    std::size_t FSize = 0;
    std::size_t FBase = NoBlock;
    std::uint64_t FMembers = 0; // bit i: the character at FBase + i is a word character
    std::uint64_t FTags = 0;    // bit i: it is a '<'
    alignas(16) char FBytes[64]{}; // the classified characters as they were
};

inline TWordCharacters::TSpan TWordScanner::FindWord(const TWordCharacters& chars, const char* text,
                                              std::size_t from, std::size_t last,
                                              std::size_t size, bool stopAtTag) {
    if (&chars != FChars || chars.Version() != FVersion || text != FText || size != FSize) {
        FChars = &chars;
        FVersion = chars.Version();
        FText = text;
        FSize = size;
        FBase = NoBlock;
    } else if (FBase != NoBlock && !SameBlock(text + FBase, size - FBase)) {
        FBase = NoBlock;
    }
    // The start: the first member (or tag) at or after from, block by block.
    std::size_t start = from;
    for (;;) {
        if (start >= last) return {last, last};
        const std::size_t base = start & ~std::size_t{63};
        if (base != FBase) Classify(base);
        const std::uint64_t stops = (FMembers | (stopAtTag ? FTags : 0)) >> (start - base);
        if (stops) {
            start += static_cast<std::size_t>(std::countr_zero(stops));
            break;
        }
        start = base + 64;
    }
    if (start >= last) return {last, last};
    if (!((FMembers >> (start - FBase)) & 1)) return {start, start}; // a tag
    // The end: the first character after it that is not a member (the bits past the end of
    // the text are not).
    for (std::size_t end = start + 1;;) {
        if (end >= size) return {start, size};
        const std::size_t base = end & ~std::size_t{63};
        if (base != FBase) Classify(base);
        const std::uint64_t outside = ~FMembers >> (end - base);
        if (outside) return {start, end + static_cast<std::size_t>(std::countr_zero(outside))};
        end = base + 64;
    }
}
