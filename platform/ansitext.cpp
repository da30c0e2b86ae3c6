#include "platform/ansitext.h"

#include <array>
#include <cstdint>

namespace {

// Sort weights of one byte in the locale's word order, case ignored:
// - up to two primary weights (the base letters; ligatures and sharp s expand to two),
// - the accent of the first primary weight (0: none),
// - ignorable: hyphens and apostrophes have no primary weight, so "co-op" sorts beside "coop";
//   they decide only between strings otherwise equal.
struct TWeights {
    uint16_t Primary[2] = {0, 0};
    uint8_t Count = 0;
    uint8_t Accent = 0;
    bool Ignorable = false;
};

struct Tables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    std::array<bool, 256> lowerLetter{};
    std::array<bool, 256> alpha{};
    std::array<TWeights, 256> weights{};

    Tables() {
        for (int c = 0; c < 256; ++c)
            lower[c] = upper[c] = static_cast<unsigned char>(c);
        auto pair = [this](int up, int low) {
            lower[up] = static_cast<unsigned char>(low);
            upper[low] = static_cast<unsigned char>(up);
            alpha[up] = alpha[low] = true;
            lowerLetter[low] = true;
        };
        for (int c = 'A'; c <= 'Z'; ++c)
            pair(c, c + 32);
        pair(0x8A, 0x9A); // S caron
        pair(0x8C, 0x9C); // OE
        pair(0x8E, 0x9E); // Z caron
        pair(0x9F, 0xFF); // Y diaeresis
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) pair(c, c + 32); // not the multiplication and division signs
        // Lower-case letters without an upper case in the code page: f hook, the ordinal
        // indicators, micro sign, sharp s.
        for (int c : {0x83, 0xAA, 0xB5, 0xBA, 0xDF})
            alpha[c] = lowerLetter[c] = true;

        // Symbols first, in byte order; then digits; then letters.
        constexpr uint16_t Digits = 0x200, Letters = 0x300;
        for (int c = 0; c < 256; ++c) {
            weights[c].Primary[0] = static_cast<uint16_t>(c);
            weights[c].Count = 1;
        }
        for (int c = '0'; c <= '9'; ++c)
            weights[c].Primary[0] = static_cast<uint16_t>(Digits + c);
        // The superscript digits and fractions sort with their digits.
        auto digit = [&](int c, int d, uint8_t accent) {
            weights[c].Primary[0] = static_cast<uint16_t>(Digits + d);
            weights[c].Accent = accent;
        };
        digit(0xB9, '1', 1);
        digit(0xB2, '2', 1);
        digit(0xB3, '3', 1);
        for (int c : {0x27, 0x2D, 0xAD}) { // apostrophe, hyphen, soft hyphen
            weights[c].Count = 0;
            weights[c].Ignorable = true;
        }
        auto base = [&](char b) { return static_cast<uint16_t>(Letters + (b - 'a')); };
        auto letter = [&](int c, char b, uint8_t accent) {
            for (int x : {c, static_cast<int>(upper[c])}) {
                weights[x].Primary[0] = base(b);
                weights[x].Count = 1;
                weights[x].Accent = accent;
            }
        };
        auto expand = [&](int c, char b1, char b2, uint8_t accent) {
            for (int x : {c, static_cast<int>(upper[c])}) {
                weights[x].Primary[0] = base(b1);
                weights[x].Primary[1] = base(b2);
                weights[x].Count = 2;
                weights[x].Accent = accent;
            }
        };
        for (int c = 'a'; c <= 'z'; ++c)
            letter(c, static_cast<char>(c), 0);
        // Accents: acute 1, grave 2, circumflex 3, tilde 4, diaeresis 5, ring 6, cedilla 7,
        // stroke 8, caron 9, hook 10, eth 11, ordinal 12.
        const struct {
            int c;
            char b;
            uint8_t accent;
        } accented[] = {
            {0xE0, 'a', 2},  {0xE1, 'a', 1},  {0xE2, 'a', 3},  {0xE3, 'a', 4},  {0xE4, 'a', 5},
            {0xE5, 'a', 6},  {0xE7, 'c', 7},  {0xE8, 'e', 2},  {0xE9, 'e', 1},  {0xEA, 'e', 3},
            {0xEB, 'e', 5},  {0xEC, 'i', 2},  {0xED, 'i', 1},  {0xEE, 'i', 3},  {0xEF, 'i', 5},
            {0xF0, 'd', 11}, {0xF1, 'n', 4},  {0xF2, 'o', 2},  {0xF3, 'o', 1},  {0xF4, 'o', 3},
            {0xF5, 'o', 4},  {0xF6, 'o', 5},  {0xF8, 'o', 8},  {0xF9, 'u', 2},  {0xFA, 'u', 1},
            {0xFB, 'u', 3},  {0xFC, 'u', 5},  {0xFD, 'y', 1},  {0xFF, 'y', 5},  {0x9A, 's', 9},
            {0x9E, 'z', 9},  {0x83, 'f', 10}, {0xAA, 'a', 12}, {0xBA, 'o', 12},
        };
        for (const auto& a : accented)
            letter(a.c, a.b, a.accent);
        expand(0xE6, 'a', 'e', 13); // ae
        expand(0x9C, 'o', 'e', 13); // oe
        expand(0xDF, 's', 's', 13); // sharp s
        // Thorn and the micro sign follow z.
        for (int x : {0xDE, 0xFE})
            weights[x].Primary[0] = static_cast<uint16_t>(Letters + 26);
        weights[0xB5].Primary[0] = static_cast<uint16_t>(Letters + 27);
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

// Walks the primary weights of a string, each with its accent (0 for the second weight of an
// expansion), skipping ignorable characters.
class TWeightWalk {
public:
    explicit TWeightWalk(std::string_view s) : FText(s) {}
    // False at the end.
    bool Next(uint16_t& primary, uint8_t& accent) {
        const auto& w = T().weights;
        while (FPos < FText.size()) {
            const TWeights& cw = w[static_cast<unsigned char>(FText[FPos])];
            if (FSub < cw.Count) {
                primary = cw.Primary[FSub];
                accent = FSub == 0 ? cw.Accent : 0;
                if (++FSub == cw.Count) {
                    FSub = 0;
                    ++FPos;
                }
                return true;
            }
            FSub = 0;
            ++FPos;
        }
        return false;
    }

private:
    std::string_view FText;
    size_t FPos = 0;
    uint8_t FSub = 0;
};

} // namespace

unsigned char AnsiLowerChar(unsigned char c) {
    return T().lower[c];
}
unsigned char AnsiUpperChar(unsigned char c) {
    return T().upper[c];
}
bool AnsiIsUpper(unsigned char c) {
    return T().lower[c] != c;
}
bool AnsiIsLower(unsigned char c) {
    return T().lowerLetter[c];
}
bool AnsiIsAlpha(unsigned char c) {
    return T().alpha[c];
}

std::string AnsiLowerCase(std::string_view s) {
    std::string out(s);
    for (auto& ch : out)
        ch = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(ch)));
    return out;
}

std::string AnsiUpperCase(std::string_view s) {
    std::string out(s);
    for (auto& ch : out)
        ch = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(ch)));
    return out;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    // Base letters first over the whole strings, then accents, then the ignorable characters:
    // "resume" < "résumé" < "resumes", "coop" < "co-op" < "coops".
    {
        TWeightWalk wa(a), wb(b);
        uint16_t pa = 0, pb = 0;
        uint8_t xa = 0, xb = 0;
        for (;;) {
            const bool ha = wa.Next(pa, xa), hb = wb.Next(pb, xb);
            if (!ha || !hb) {
                if (ha != hb) return ha ? 1 : -1;
                break;
            }
            if (pa != pb) return pa < pb ? -1 : 1;
        }
    }
    {
        TWeightWalk wa(a), wb(b);
        uint16_t pa = 0, pb = 0;
        uint8_t xa = 0, xb = 0;
        while (wa.Next(pa, xa) && wb.Next(pb, xb))
            if (xa != xb) return xa < xb ? -1 : 1;
    }
    // The ignorable characters: fewer first, then by the place they stand and by byte.
    const auto& w = T().weights;
    size_t ia = 0, ib = 0;
    for (;;) {
        while (ia < a.size() && !w[static_cast<unsigned char>(a[ia])].Ignorable)
            ++ia;
        while (ib < b.size() && !w[static_cast<unsigned char>(b[ib])].Ignorable)
            ++ib;
        const bool ha = ia < a.size(), hb = ib < b.size();
        if (!ha || !hb) {
            if (ha != hb) return ha ? 1 : -1;
            break;
        }
        if (ia != ib) return ia > ib ? -1 : 1; // an earlier hyphen sorts later
        if (a[ia] != b[ib])
            return static_cast<unsigned char>(a[ia]) < static_cast<unsigned char>(b[ib]) ? -1 : 1;
        ++ia;
        ++ib;
    }
    // Equal in the locale's order: equal but for letter case, or different characters with the
    // same weights (none in this code page but the case pairs). Keep the order total.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char ca = AnsiLowerChar(static_cast<unsigned char>(a[i]));
        const unsigned char cb = AnsiLowerChar(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
    if (int r = AnsiCompareText(a, b)) return r;
    // Lower case before upper case, as the locale sorts them.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        bool ua = AnsiIsUpper(static_cast<unsigned char>(a[i]));
        bool ub = AnsiIsUpper(static_cast<unsigned char>(b[i]));
        if (ua != ub) return ua ? 1 : -1;
    }
    return 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
    return AnsiCompareText(a, b) == 0;
}
