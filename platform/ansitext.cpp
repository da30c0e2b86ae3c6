#include "platform/ansitext.h"

#include <array>

namespace {

struct CaseTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    // Locale order: primary weight (base letter), secondary (accent), for every byte.
    std::array<unsigned short, 256> primary{};
    std::array<unsigned char, 256> secondary{};

    CaseTables() {
        for (int c = 0; c < 256; ++c) lower[c] = upper[c] = static_cast<unsigned char>(c);
        auto pair = [this](int up, int low) {
            lower[up] = static_cast<unsigned char>(low);
            upper[low] = static_cast<unsigned char>(up);
        };
        for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
        pair(0x8A, 0x9A); // S caron
        pair(0x8C, 0x9C); // OE
        pair(0x8E, 0x9E); // Z caron
        pair(0x9F, 0xFF); // Y diaeresis
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) pair(c, c + 32);

        // Non-letters keep their byte order and sort before digits, digits before letters.
        for (int c = 0; c < 256; ++c) primary[c] = static_cast<unsigned short>(c);
        for (int c = '0'; c <= '9'; ++c) primary[c] = static_cast<unsigned short>(0x200 + c);
        auto letter = [this](int c, char base, unsigned char accent) {
            primary[c] = static_cast<unsigned short>(0x300 + (base - 'a'));
            secondary[c] = accent;
        };
        for (int c = 'a'; c <= 'z'; ++c) {
            letter(c, static_cast<char>(c), 0);
            letter(c - 32, static_cast<char>(c), 0);
        }
        const char* bases = "aaaaaaaceeeeiiii" // C0..CF
                            "dnooooo ouuuuyts" // D0..DF (D7 is x, DE thorn, DF sharp s)
                            ;
        for (int i = 0; i < 32; ++i) {
            int c = 0xC0 + i;
            if (c == 0xD7) continue;
            char base = bases[i];
            letter(c, base, static_cast<unsigned char>(1 + i));
            if (c != 0xDF) letter(c + 32, base, static_cast<unsigned char>(1 + i));
        }
        letter(0xFF, 'y', 40);
        letter(0x9F, 'y', 40);
        letter(0x8A, 's', 41);
        letter(0x9A, 's', 41);
        letter(0x8C, 'o', 42);
        letter(0x9C, 'o', 42);
        letter(0x8E, 'z', 43);
        letter(0x9E, 'z', 43);
        letter(0x83, 'f', 44); // f hook
        letter(0xAA, 'a', 45); // feminine ordinal
        letter(0xBA, 'o', 45); // masculine ordinal
    }
};

const CaseTables& Tables() {
    static const CaseTables tables;
    return tables;
}

} // namespace

unsigned char AnsiLowerChar(unsigned char c) { return Tables().lower[c]; }
unsigned char AnsiUpperChar(unsigned char c) { return Tables().upper[c]; }
bool AnsiIsUpper(unsigned char c) { return Tables().lower[c] != c; }
bool AnsiIsLower(unsigned char c) { return Tables().upper[c] != c; }
bool AnsiIsAlpha(unsigned char c) {
    return AnsiIsUpper(c) || AnsiIsLower(c) || c == 0xDF || c == 0xAA || c == 0xBA || c == 0x83;
}

std::string AnsiLowerCase(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(ch)));
    return out;
}

std::string AnsiUpperCase(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(ch)));
    return out;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    const auto& t = Tables();
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    // Base letters first, then accents: "resume" < "résumé" < "resumes".
    for (size_t i = 0; i < n; ++i) {
        int pa = t.primary[static_cast<unsigned char>(a[i])];
        int pb = t.primary[static_cast<unsigned char>(b[i])];
        if (pa != pb) return pa < pb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i) {
        int sa = t.secondary[static_cast<unsigned char>(a[i])];
        int sb = t.secondary[static_cast<unsigned char>(b[i])];
        if (sa != sb) return sa < sb ? -1 : 1;
    }
    return 0;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
    if (int r = AnsiCompareText(a, b)) return r;
    // Lower case before upper case, as the locale sorts them.
    for (size_t i = 0; i < a.size(); ++i) {
        bool ua = AnsiIsUpper(static_cast<unsigned char>(a[i]));
        bool ub = AnsiIsUpper(static_cast<unsigned char>(b[i]));
        if (ua != ub) return ua ? 1 : -1;
    }
    return 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }
