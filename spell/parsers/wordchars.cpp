/*
 * Finds words in contiguous text by testing characters against a set. Assign stores the set in two
 * equivalent forms: a table of 256 flags for the scalar searches and two sixteen-byte row tables
 * for the vector ones. The public searches choose between them at run time through HasShuffles,
 * and the vector searches hand a tail too short for a block to the scalar ones, so both give the
 * same spans. TWordScanner::Classify uses the same tables to turn up to 64 characters into bit
 * masks, which the scanner's inline FindWord then reads.
 */
#include "spell/parsers/wordchars.h"

#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WREN_WORD_SHUFFLES 1
#include <immintrin.h>
#endif

void TWordCharacters::Assign(std::string chars) {
    FChars = std::move(chars);
    // TWordScanner compares this number, so a block classified with the old set is dropped even
    // though the object's address is the same.
    ++FVersion;
    FTable.fill(false);
    FLowRows.fill(0);
    FHighRows.fill(0);
    for (unsigned char c : FChars) {
        FTable[c] = true;
        const unsigned high = c >> 4;
        auto& rows = high < 8 ? FLowRows : FHighRows;
        // 'a' is 0x61: high nibble 6, low nibble 1, so bit 6 of FLowRows[1] is set. 0xE9 has high
        // nibble 14, and 14 & 7 is also 6, so it sets bit 6 of FHighRows[9]; the separate table
        // keeps it apart from 0x69.
        rows[c & 0x0F] |= static_cast<std::uint8_t>(1u << (high & 7));
    }
}

namespace {

using TTable = std::array<bool, 256>;

std::size_t FindStartScalar(const unsigned char* t, std::size_t from, std::size_t end,
                            const TTable& table, bool stopAtTag) {
    while (from < end && !table[t[from]] && !(stopAtTag && t[from] == '<'))
        ++from;
    return from;
}

// Eight characters at a time without a branch for each, so the end of a word costs one
// hard-to-predict branch only for the long words.
std::size_t FindEndScalar(const unsigned char* t, std::size_t from, std::size_t end,
                          const TTable& table) {
    for (; from + 8 <= end; from += 8) {
        unsigned run = 0;
        for (unsigned k = 0; k < 8; ++k)
            run |= static_cast<unsigned>(table[t[from + k]]) << k;
        // With three members followed by a non-member, the low bits of run are 0111, and the three
        // trailing ones give from + 3.
        if (run != 0xFF) return from + static_cast<std::size_t>(std::countr_one(run));
    }
    while (from < end && table[t[from]])
        ++from;
    return from;
}

// last limits only where a word may start; its end is sought up to size, so a word that begins
// just before last is still returned whole.
TWordCharacters::TSpan FindWordScalar(const unsigned char* t, std::size_t from, std::size_t last,
                                      std::size_t size, const TTable& table, bool stopAtTag) {
    const std::size_t start = FindStartScalar(t, from, last, table, stopAtTag);
    if (start >= last) return {last, last};
    if (!table[t[start]]) return {start, start}; // a tag
    return {start, FindEndScalar(t, start + 1, size, table)};
}

#ifdef WREN_WORD_SHUFFLES
// Set during static initialisation. A search made earlier from another static initialiser reads
// false here and takes the scalar path, with the same result.
const bool HasShuffles = [] {
    __builtin_cpu_init(); // may run before the library's own initialiser does it
    return __builtin_cpu_supports("ssse3") != 0;
}();

// The target attribute lets this code use SSSE3 in a build for plainer processors, so functions
// marked with it may be called only once HasShuffles is true.
__attribute__((target("ssse3"))) inline __m128i Sixteen(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One bit per character of sixteen: set for the members of the set.
__attribute__((target("ssse3"))) inline unsigned MemberBits(__m128i bytes, __m128i lowRows,
                                                           __m128i highRows) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i low = _mm_and_si128(bytes, nibble);
    // The shift works on 16-bit lanes and drags bits of the neighbouring byte into the upper
    // nibble; the mask clears them, which also keeps the shuffle indices within 0-15.
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    // 1 << (high nibble & 7), the bit that stands for the character in its row.
    const __m128i rowBit = _mm_shuffle_epi8(
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128), high);
    const __m128i upperHalf = _mm_cmplt_epi8(bytes, _mm_setzero_si128()); // characters >= 0x80
    const __m128i row = _mm_or_si128(_mm_and_si128(upperHalf, _mm_shuffle_epi8(highRows, low)),
                                     _mm_andnot_si128(upperHalf, _mm_shuffle_epi8(lowRows, low)));
    const __m128i outside = _mm_cmpeq_epi8(_mm_and_si128(row, rowBit), _mm_setzero_si128());
    return ~static_cast<unsigned>(_mm_movemask_epi8(outside)) & 0xFFFF;
}

__attribute__((target("ssse3"))) std::size_t
FindEndShuffled(const unsigned char* t, std::size_t from, std::size_t end, const TTable& table,
                const std::uint8_t* lowRows, const std::uint8_t* highRows) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(lowRows));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(highRows));
    for (; from + 16 <= end; from += 16) {
        const unsigned members = MemberBits(Sixteen(t + from), low, high);
        if (members != 0xFFFF)
            return from + static_cast<std::size_t>(std::countr_one(members));
    }
    return FindEndScalar(t, from, end, table);
}

__attribute__((target("ssse3"))) TWordCharacters::TSpan
FindWordShuffled(const unsigned char* t, std::size_t from, std::size_t last, std::size_t size,
                 const TTable& table, const std::uint8_t* lowRows, const std::uint8_t* highRows,
                 bool stopAtTag) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(lowRows));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(highRows));
    // The load needs sixteen readable bytes before size, but a block may reach past last, so a
    // start found in it is checked against last below.
    for (; from < last && from + 16 <= size; from += 16) {
        const __m128i bytes = Sixteen(t + from);
        const unsigned members = MemberBits(bytes, low, high);
        unsigned stops = members;
        if (stopAtTag)
            stops |= static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
        if (!stops) continue;
        const unsigned offset = static_cast<unsigned>(std::countr_zero(stops));
        const std::size_t start = from + offset;
        if (start >= last) return {last, last};
        // A '<' that belongs to the set counts as a word character, so it begins a word and not a
        // tag.
        if (!((members >> offset) & 1)) return {start, start}; // a tag
        // Most words end in the block where they start.
        const unsigned outside = ~members & (0xFFFFu << offset) & 0xFFFF;
        // With members 0x78 the start is at offset 3, the first clear bit above it is 7, and the
        // span runs from from + 3 to from + 7.
        if (outside) return {start, from + static_cast<std::size_t>(std::countr_zero(outside))};
        return {start, FindEndShuffled(t, from + 16, size, table, lowRows, highRows)};
    }
    return FindWordScalar(t, from, last, size, table, stopAtTag);
}

// The members and the '<' among the 64 characters at t, one bit each.
__attribute__((target("ssse3"))) void ClassifyShuffled(const unsigned char* t,
                                                       const std::uint8_t* lowRows,
                                                       const std::uint8_t* highRows,
                                                       std::uint64_t& members,
                                                       std::uint64_t& tags) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(lowRows));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(highRows));
    const __m128i tag = _mm_set1_epi8('<');
    members = tags = 0;
    for (unsigned k = 0; k < 64; k += 16) {
        const __m128i bytes = Sixteen(t + k);
        members |= std::uint64_t{MemberBits(bytes, low, high)} << k;
        tags |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tag)))}
                << k;
    }
}
#endif

} // namespace

TWordCharacters::TSpan TWordCharacters::FindWord(const char* text, std::size_t from,
                                                 std::size_t last, std::size_t size,
                                                 bool stopAtTag) const {
    const auto* t = reinterpret_cast<const unsigned char*>(text);
#ifdef WREN_WORD_SHUFFLES
    if (HasShuffles)
        return FindWordShuffled(t, from, last, size, FTable, FLowRows.data(), FHighRows.data(),
                                stopAtTag);
#endif
    return FindWordScalar(t, from, last, size, FTable, stopAtTag);
}

std::size_t TWordCharacters::FindWordEnd(const char* text, std::size_t from,
                                         std::size_t end) const {
    const auto* t = reinterpret_cast<const unsigned char*>(text);
#ifdef WREN_WORD_SHUFFLES
    if (HasShuffles) return FindEndShuffled(t, from, end, FTable, FLowRows.data(), FHighRows.data());
#endif
    return FindEndScalar(t, from, end, FTable);
}

// ---- TWordScanner -----------------------------------------------------------------------------

void TWordScanner::Classify(std::size_t base) {
    // base must not exceed FSize, or the subtraction for n would wrap. FindWord passes a multiple
    // of 64 below the text's size.
    FBase = base;
    const auto* t = reinterpret_cast<const unsigned char*>(FText) + base;
    const std::size_t n = FSize - base < 64 ? FSize - base : 64;
    // A whole block is copied with a size the compiler knows: a few moves, not a call.
    if (n == 64)
        std::memcpy(FBytes, t, 64);
    else
        std::memcpy(FBytes, t, n);
#ifdef WREN_WORD_SHUFFLES
    // ClassifyShuffled reads 64 bytes whatever the text holds, so a shorter last block goes
    // through the loop below.
    if (HasShuffles && n == 64) {
        ClassifyShuffled(t, FChars->FLowRows.data(), FChars->FHighRows.data(), FMembers, FTags);
        return;
    }
#endif
    // The bits from n up stay zero, so a word that runs to the end of the text stops there.
    FMembers = FTags = 0;
    for (std::size_t i = 0; i < n; ++i) {
        FMembers |= std::uint64_t{FChars->FTable[t[i]]} << i;
        FTags |= std::uint64_t{t[i] == '<'} << i;
    }
}
