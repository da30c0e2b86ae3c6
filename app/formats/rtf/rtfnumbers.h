#pragma once
// Numbers as list labels and note marks write them: roman (i, iv, xii) and alphabetic (a, z, aa).

#include <QString>
#include <algorithm>
#include <utility>

inline QString RomanNumeral(int n) {
    static const std::pair<int, const char*> parts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    QString out;
    n = std::clamp(n, 1, 3999);
    for (const auto& [value, text] : parts)
        for (; n >= value; n -= value)
            out += QLatin1String(text);
    return out;
}

inline QString AlphaNumeral(int n) {
    QString out;
    for (n = std::clamp(n, 1, 100000); n > 0; n = (n - 1) / 26)
        out.prepend(QChar(char16_t(u'a' + (n - 1) % 26)));
    return out;
}
