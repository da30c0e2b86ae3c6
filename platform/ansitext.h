#pragma once
// Windows-1252 text: the spell subsystem's strings are bytes in this code page. Case mapping
// behaves as the platform's AnsiLowerCase / AnsiUpperCase for all 256 bytes; the comparison is
// the locale's case-insensitive order (accented letters beside their base letter).

#include <string>
#include <string_view>

unsigned char AnsiLowerChar(unsigned char c);
unsigned char AnsiUpperChar(unsigned char c);
bool AnsiIsUpper(unsigned char c);
bool AnsiIsLower(unsigned char c);
// A letter of the code page (has a case, or is one of the caseless letters such as ß).
bool AnsiIsAlpha(unsigned char c);

std::string AnsiLowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);

// < 0, 0, > 0 as a sorts before, with, or after b, ignoring letter case (AnsiCompareText).
int AnsiCompareText(std::string_view a, std::string_view b);
// The same order, letter case deciding only between otherwise equal strings (AnsiCompareStr).
int AnsiCompareStr(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
