#pragma once
// The main dictionary file (.dct), as the reader and the compiler both see it.
//
// File layout (all numbers little-endian, unsigned):
//   0    88  free (the compiler writes a signature)
//   88   25  title, taken as it stands
//   113 165  free
//   278   1  S, number of sub-dictionaries
//   279   1  L, number of letters
//   280   L  the letter set, in the order the near-word search tries letters
//   then S sub-dictionaries: N (4), M (4), N node entries (4 each), M bytes of child lists,
//   K (1), K first letters, K root entries (4 each).
// A node entry holds its letter in bits 24-31, the word-end flag in bit 23, the child form in
// bits 20-22 and an index or offset in bits 0-19 (see dictionary.cpp).

#include <cstddef>
#include <cstdint>

namespace dct {

inline constexpr std::size_t TitleOffset = 88;
inline constexpr std::size_t TitleLength = 25;
// Where the counts of sub-dictionaries and letters start; everything before is the header.
inline constexpr std::size_t HeaderOffset = 278;

inline constexpr unsigned EntryLetterShift = 24;
inline constexpr unsigned EntryFormShift = 20;
inline constexpr std::uint32_t EntryWordEndBit = 1u << 23;
inline constexpr std::uint32_t EntryValueMask = 0xFFFFFu; // bits 0-19

} // namespace dct
