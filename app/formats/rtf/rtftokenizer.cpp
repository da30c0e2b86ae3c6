/*
 * Cuts raw RTF bytes into tokens, one for each call of Next, with FPos moving forward only. Text
 * and word tokens are views into the input, so the input must outlive them. A backslash hands over
 * to ReadControl. Binary data has to be taken with TakeBytes before Next is called again, or it
 * would be read as markup.
 */
#include "app/formats/rtf/rtftokenizer.h"

#include <algorithm>
#include <cstdint>

namespace {

// Longest control word kept (the format allows 32 letters); longer ones are unknown words.
constexpr int MaxWordLength = 32;

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

TToken TRtfTokenizer::Next() {
    TToken token;
    while (FPos < FEnd && (*FPos == '\r' || *FPos == '\n'))
        ++FPos;
    // The token is still as constructed, and its default kind is End.
    if (FPos >= FEnd) return token;
    const char c = *FPos;
    if (c == '{') {
        ++FPos;
        token.Kind = TTokenKind::GroupStart;
    } else if (c == '}') {
        ++FPos;
        token.Kind = TTokenKind::GroupEnd;
    } else if (c == '\\') {
        ++FPos;
        ReadControl(token);
    } else {
        const char* start = FPos;
        // A line end also ends the run, so text broken over two lines arrives as two tokens.
        while (FPos < FEnd && *FPos != '{' && *FPos != '}' && *FPos != '\\' && *FPos != '\r' &&
               *FPos != '\n')
            ++FPos;
        token.Kind = TTokenKind::Text;
        token.Word = std::string_view(start, size_t(FPos - start));
    }
    return token;
}

std::string_view TRtfTokenizer::TakeBytes(long long count) {
    const long long left = FEnd - FPos;
    // A negative count gives an empty view and too large a one the rest of the input, so FPos
    // never passes FEnd.
    count = std::clamp(count, 0LL, left);
    std::string_view bytes(FPos, size_t(count));
    FPos += count;
    return bytes;
}

void TRtfTokenizer::ReadControl(TToken& token) {
    if (FPos >= FEnd) return; // a lone backslash at the end: the input ends
    if (!IsLetter(*FPos)) {
        const char symbol = *FPos++;
        if (symbol == '\'') {
            int value = 0;
            int digits = 0;
            // Takes at most two digits: e9 gives 14 * 16 + 9 = 233, and a single digit stands as
            // the value.
            while (digits < 2 && FPos < FEnd && HexValue(*FPos) >= 0) {
                value = value * 16 + HexValue(*FPos++);
                ++digits;
            }
            token.Kind = TTokenKind::Hex;
            token.Byte = static_cast<unsigned char>(value);
            if (digits == 0) token.Kind = TTokenKind::Symbol; // \' without digits: ignored
            return;
        }
        token.Kind = TTokenKind::Symbol;
        token.Symbol = symbol;
        return;
    }
    const char* start = FPos;
    while (FPos < FEnd && IsLetter(*FPos))
        ++FPos;
    token.Kind = TTokenKind::Word;
    // All the letters are consumed, but the view is cut at 33, one over the limit, so an overlong
    // word cannot pass for a 32-letter one.
    token.Word = std::string_view(start, size_t(std::min<long>(FPos - start, MaxWordLength + 1)));
    if (FPos < FEnd && (*FPos == '-' || IsDigit(*FPos))) {
        bool negative = false;
        if (*FPos == '-') {
            negative = true;
            ++FPos;
        }
        long long value = 0;
        bool any = false;
        while (FPos < FEnd && IsDigit(*FPos)) {
            // Stops growing at 10000000000 but goes on consuming digits, so value cannot overflow:
            // 999999999999 is held as 99999999999 and then clamped to 2147483647.
            if (value < 10000000000LL) value = value * 10 + (*FPos - '0');
            ++FPos;
            any = true;
        }
        if (any) {
            if (negative) value = -value;
            token.HasParam = true;
            token.Param = int(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
        }
    }
    if (FPos < FEnd && *FPos == ' ') ++FPos;
}
