#pragma once
// The characters that make up words, and the two scans every parser over contiguous text makes
// with them: to the start of the next word, and to the end of the word that starts there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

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

    std::string FChars;
    std::array<bool, 256> FTable{};
    // For the shuffles: by a character's low four bits, the set's members among the eight
    // characters with those low bits and a high nibble of 0-7 (FLowRows) or 8-15 (FHighRows),
    // one bit per high nibble.
    alignas(16) std::array<std::uint8_t, 16> FLowRows{};
    alignas(16) std::array<std::uint8_t, 16> FHighRows{};
};
