#pragma once
// Windows-1252, the code page of the spell checker's words, of plain text that is not UTF-8 and of
// RTF's 8-bit text, in both directions.
//
// One convention for the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D):
// they stand for the C1 controls of the same value, so every byte survives a round trip. A caller
// that must not accept them (a dictionary's words, RTF's fallback bytes) asks Cp1252IsDefined.

#include <cstdint>

// The character of a byte.
char16_t Cp1252ToUnicode(unsigned char byte);

// The byte of a character, or false when the code page has none.
bool UnicodeToCp1252(char32_t character, unsigned char& byte);

// Whether the code page gives the byte a character of its own.
bool Cp1252IsDefined(unsigned char byte);
