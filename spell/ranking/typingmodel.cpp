#include "spell/ranking/typingmodel.h"

#include "spell/ranking/wordfrequency.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool IsVowel(char c) {
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y': return true;
    default: return false;
    }
}

// Row and column of a letter on a QWERTY keyboard; row -1 for keys off the letter rows.
struct TKey {
    int Row = -1;
    double Column = 0;
};

TKey KeyOf(char c) {
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Each row starts a little to the right of the one above it.
    static constexpr double shift[] = {0, 0.25, 0.75};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; rows[r][k]; ++k)
            if (rows[r][k] == c) return {r, k + shift[r]};
    return {};
}

bool NearKeysByPlace(char a, char b) {
    const TKey x = KeyOf(a);
    const TKey y = KeyOf(b);
    if (x.Row < 0 || y.Row < 0 || a == b) return false;
    const int rows = std::abs(x.Row - y.Row);
    const double columns = std::abs(x.Column - y.Column);
    return (rows == 0 && columns <= 1.0) || (rows == 1 && columns <= 0.8);
}

// Asked for nearly every cell of every cost table: a table of the letter pairs, made once,
// answers in one load where the keys' places took a search of the rows.
bool NearKeys(char a, char b) {
    static const auto near = [] {
        std::array<std::array<bool, 26>, 26> table{};
        for (int x = 0; x < 26; ++x)
            for (int y = 0; y < 26; ++y)
                table[x][y] =
                    NearKeysByPlace(static_cast<char>('a' + x), static_cast<char>('a' + y));
        return table;
    }();
    if (a < 'a' || a > 'z' || b < 'a' || b > 'z') return false;
    return near[a - 'a'][b - 'a'];
}

// Letters that stand for the same sound in some words; folded, each pair once.
bool SoundAlike(char a, char b) {
    // Not q and k: English writes q only before u, so a q typed for a k is a slip of the key.
    static constexpr std::array<std::array<char, 2>, 9> pairs{{{'c', 'k'}, {'c', 's'},
        {'s', 'z'}, {'g', 'j'}, {'i', 'y'}, {'f', 'v'}, {'x', 's'}, {'m', 'n'}, {'d', 't'}}};
    for (const auto& p : pairs)
        if ((p[0] == a && p[1] == b) || (p[0] == b && p[1] == a)) return true;
    return false;
}

// Groups of letters that sound alike, typed for one another.
struct TSoundGroup {
    std::string_view A;
    std::string_view B;
};
constexpr std::array<TSoundGroup, 14> SoundGroups{{{"f", "ph"}, {"k", "ch"}, {"k", "ck"},
    {"f", "gh"}, {"sh", "ti"}, {"sh", "ci"}, {"j", "dg"}, {"s", "sc"}, {"n", "kn"},
    {"r", "wr"}, {"er", "re"}, {"i", "igh"}, {"ks", "x"}, {"kw", "qu"}}};

bool EndsWith(std::string_view s, std::size_t end, std::string_view tail) {
    return end >= tail.size() && s.substr(end - tail.size(), tail.size()) == tail;
}

} // namespace

double TypingErrorCost(std::string_view typedWord, std::string_view intendedWord,
                       const TTypingWeights& w) {
    const std::string t = FoldCase(typedWord);
    const std::string m = FoldCase(intendedWord);
    const std::size_t nt = t.size();
    const std::size_t nm = m.size();
    const std::size_t width = nm + 1;
    std::vector<double> d((nt + 1) * width, 0.0);
    auto at = [&](std::size_t i, std::size_t j) -> double& { return d[i * width + j]; };

    auto insertCost = [&](std::size_t i, std::size_t j) { // t[i-1] typed too many, after m[0..j)
        const char c = t[i - 1];
        if ((i >= 2 && t[i - 2] == c) || (j >= 1 && m[j - 1] == c) || (j < nm && m[j] == c))
            return w.InsertDouble;
        if ((i >= 2 && NearKeys(t[i - 2], c)) || (i < nt && NearKeys(t[i], c)))
            return w.InsertNearKey;
        return w.Insert;
    };
    auto dropCost = [&](std::size_t j) { // m[j-1] left out
        const char c = m[j - 1];
        if (c == ' ' || c == '-') return w.DropSpace;
        if ((j >= 2 && m[j - 2] == c) || (j < nm && m[j] == c)) return w.DropDouble;
        if (IsVowel(c)) return w.DropVowel;
        return w.Drop;
    };
    auto replaceCost = [&](char a, char b) {
        if (a == b) return 0.0;
        if (IsVowel(a) && IsVowel(b)) return w.ReplaceVowel;
        if (SoundAlike(a, b)) return w.ReplaceSound;
        if (NearKeys(a, b)) return w.ReplaceNearKey;
        return w.Replace;
    };

    for (std::size_t i = 1; i <= nt; ++i)
        at(i, 0) = at(i - 1, 0) + insertCost(i, 0);
    for (std::size_t j = 1; j <= nm; ++j)
        at(0, j) = at(0, j - 1) + dropCost(j);
    for (std::size_t i = 1; i <= nt; ++i) {
        for (std::size_t j = 1; j <= nm; ++j) {
            double v = at(i - 1, j - 1) + replaceCost(t[i - 1], m[j - 1]);
            v = std::min(v, at(i - 1, j) + insertCost(i, j));
            v = std::min(v, at(i, j - 1) + dropCost(j));
            if (i >= 2 && j >= 2 && t[i - 1] == m[j - 2] && t[i - 2] == m[j - 1] &&
                t[i - 1] != t[i - 2])
                v = std::min(v, at(i - 2, j - 2) + w.Transpose);
            for (const TSoundGroup& g : SoundGroups) {
                if (EndsWith(t, i, g.A) && EndsWith(m, j, g.B))
                    v = std::min(v, at(i - g.A.size(), j - g.B.size()) + w.ReplaceSound);
                if (EndsWith(t, i, g.B) && EndsWith(m, j, g.A))
                    v = std::min(v, at(i - g.B.size(), j - g.A.size()) + w.ReplaceSound);
            }
            at(i, j) = v;
        }
    }
    double cost = at(nt, nm);
    // Typists rarely miss the first letter, but may exchange it with the second or spell its
    // sound another way ("ph" for "f").
    if (nt > 0 && nm > 0 && t[0] != m[0] && !(nt > 1 && t[1] == m[0]) &&
        !SoundAlike(t[0], m[0])) {
        bool group = false;
        for (const TSoundGroup& g : SoundGroups)
            if ((t.starts_with(g.A) && m.starts_with(g.B)) || (t.starts_with(g.B) && m.starts_with(g.A)))
                group = true;
        if (!group) cost += w.FirstLetter;
    }
    if (nt > 1 && nm > 1 && t.back() != m.back()) cost += w.LastLetter;
    if (t == m && typedWord != intendedWord) {
        // Only the case differs: cheaper than any letter error.
        cost += w.CaseChange;
    } else {
        for (std::size_t j = 0; j < nm; ++j)
            if (intendedWord[j] != m[j] && (j >= typedWord.size() || typedWord[j] == t[j])) {
                cost += w.CaseChange;
                break;
            }
    }
    return cost;
}

std::string SoundKey(std::string_view word) {
    std::string s = FoldCase(word);
    // A first letter that is not heard: "knee", "gnome", "pneumatic", "psalm", "write".
    for (const std::string_view silent : {"kn", "gn", "pn", "ps", "wr"})
        if (s.starts_with(silent)) {
            s.erase(0, 1);
            break;
        }
    std::string key;
    auto put = [&](char c) {
        if (key.empty() || key.back() != c) key += c;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == ' ' || c == '-' || c == '\'') continue; // "a lot" sounds as "alot"
        if (IsVowel(c) || c == 'h' || c == 'w') {
            if (i == 0) put(IsVowel(c) ? 'a' : c);
            else if (!key.empty() && key.back() != '.') key += '.'; // a vowel sound between
            continue;
        }
        switch (c) {
        case 'c': put(next == 'e' || next == 'i' || next == 'y' ? 's' : 'k'); break;
        case 'q': put('k'); break;
        case 'z': put('s'); break;
        case 'x': put('k'); put('s'); break;
        case 'v': put('f'); break;
        case 'p': put(next == 'h' ? 'f' : 'p'); break;
        case 'g': put(next == 'e' || next == 'i' || next == 'y' ? 'j' : 'k'); break;
        case 'd': put(next == 'g' ? 'j' : 't'); break;
        case 'b': put('p'); break;
        default: put(c); break;
        }
    }
    // A vowel sound between doubled consonants or at the end says little about the word.
    std::string compact;
    for (const char c : key)
        if (c != '.' || (!compact.empty() && compact.back() != '.')) compact += c;
    while (!compact.empty() && compact.back() == '.')
        compact.pop_back();
    return compact;
}
