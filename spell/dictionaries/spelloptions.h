#pragma once
// The spell options: a set of 14 members stored in 16 bits, bit n being the member with
// ordinal n. The configuration stores them, the spell checker acts on them, the configuration
// dialog edits them.

#include <cstdint>
#include <initializer_list>

enum TSpellOption : int {
    soUpcase = 0,      // a word equal to its upper-case form is accepted
    soNumbers = 1,     // a word containing a digit is accepted
    soHTML = 2,        // the parser skips HTML tags
    soInternet = 3,    // the parser recognises internet and e-mail addresses
    soQuoted = 4,      // the parser skips quoted lines
    soAutoSuggest = 5, // suggestions are filled in as soon as a word is shown
    soPrimaryOnly = 6, // only the first main dictionary is asked for near words
    soRecheck = 7,     // a word put in by Change or Change All is checked again
    soRepeated = 8,    // the repeated-word rule is on
    soDualCaps = 9,    // stored and offered; no check acts on it
    soUser1 = 10,
    soUser2 = 11,
    soUser3 = 12,
    soUser4 = 13,
};

inline constexpr int SpellOptionCount = 14;

class TSpellOptions {
public:
    constexpr TSpellOptions() = default;
    constexpr TSpellOptions(std::initializer_list<TSpellOption> members) {
        for (TSpellOption m : members)
            FBits = static_cast<uint16_t>(FBits | Bit(m));
    }
    static constexpr TSpellOptions FromBits(uint16_t bits) {
        TSpellOptions s;
        s.FBits = static_cast<uint16_t>(bits & AllBits);
        return s;
    }

    constexpr uint16_t Bits() const { return FBits; }
    constexpr bool Contains(TSpellOption m) const { return (FBits & Bit(m)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr void Include(TSpellOption m) { FBits = static_cast<uint16_t>(FBits | Bit(m)); }
    constexpr void Exclude(TSpellOption m) { FBits = static_cast<uint16_t>(FBits & ~Bit(m)); }
    constexpr void Set(TSpellOption m, bool on) { on ? Include(m) : Exclude(m); }

    constexpr TSpellOptions operator|(TSpellOptions o) const { return FromBits(FBits | o.FBits); }
    constexpr TSpellOptions operator&(TSpellOptions o) const { return FromBits(FBits & o.FBits); }
    constexpr bool operator==(const TSpellOptions&) const = default;

private:
    static constexpr uint16_t AllBits = (1u << SpellOptionCount) - 1;
    static constexpr uint16_t Bit(TSpellOption m) { return static_cast<uint16_t>(1u << m); }
    uint16_t FBits = 0;
};
