#include "spell/dictionaries/dctwriter.h"

#include "platform/codepage1252.h"
#include "platform/errors.h"
#include "spell/dictionaries/dctformat.h"
#include "spell/dictionaries/dctprefixgraph.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    std::size_t len;
    std::uint32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b(k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool StorableByte(unsigned char c) {
    return c > 0x20 && c != 0x7F && c != 0xA0 && Cp1252IsDefined(c);
}

constexpr std::uint32_t WordEndBit = dct::EntryWordEndBit;
constexpr std::uint32_t MaxValue = dct::EntryValueMask;

// ---------------------------------------------------------------------------------------------
// The letter graph of one group of words.

struct TGraphNode {
    unsigned char Letter;
    bool End;
    std::uint32_t Weight;                // words at and below this node
    std::vector<std::uint32_t> Children; // graph node ids, most used first
};

class TGraph {
public:
    // Builds the minimal graph of sorted, distinct words.
    explicit TGraph(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
        // A trie first, held in flat arrays (a first child and a next sibling per node: a list
        // of 400,000 words makes millions of trie nodes, and a container per node would cost
        // more than the rest of the compiler). Children arrive in ascending letter order since
        // the words are sorted.
        std::vector<unsigned char> letter(1, 0);
        std::vector<char> end(1, 0);
        std::vector<std::uint32_t> firstChild(1, NoTrieNode), lastChild(1, NoTrieNode),
            nextSibling(1, NoTrieNode);
        const auto addChild = [&](std::uint32_t parent, unsigned char c) {
            const auto next = static_cast<std::uint32_t>(letter.size());
            letter.push_back(c);
            end.push_back(0);
            firstChild.push_back(NoTrieNode);
            lastChild.push_back(NoTrieNode);
            nextSibling.push_back(NoTrieNode);
            if (lastChild[parent] == NoTrieNode)
                firstChild[parent] = next;
            else
                nextSibling[lastChild[parent]] = next;
            lastChild[parent] = next;
            return next;
        };
        for (std::size_t w = from; w < to; ++w) {
            std::uint32_t at = 0;
            for (const char ch : words[w]) {
                const auto c = static_cast<unsigned char>(ch);
                const std::uint32_t last = lastChild[at];
                at = last != NoTrieNode && letter[last] == c ? last : addChild(at, c);
            }
            end[at] = 1;
        }
        // Post-order without recursion: children always have larger trie indices than their
        // parent, so walking the indices downwards visits children first. Each trie node is
        // replaced by its canonical graph node, found by letter, end flag and children.
        const std::size_t trieSize = letter.size();
        std::vector<std::uint32_t> canon(trieSize, 0);
        std::vector<std::uint32_t> ascending; // the nodes' children in letter order, end to end
        std::vector<std::uint32_t> ascendingAt;
        std::vector<std::uint32_t> table(64, 0); // open addressing over node ids + 1
        std::vector<std::uint32_t> kids;
        const auto hash = [](unsigned char l, bool e, const std::uint32_t* k, std::size_t n) {
            std::uint64_t h = std::uint64_t{l} << 1 | (e ? 1 : 0);
            for (std::size_t i = 0; i < n; ++i)
                h ^= k[i] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            return h * 0xFF51AFD7ED558CCDull;
        };
        const auto place = [&](std::vector<std::uint32_t>& t, std::uint32_t id) {
            const auto& n = Nodes[id];
            const std::uint32_t* k = ascending.data() + ascendingAt[id];
            const std::size_t mask = t.size() - 1;
            std::size_t at = hash(n.Letter, n.End, k, n.Children.size()) & mask;
            while (t[at]) at = (at + 1) & mask;
            t[at] = id + 1;
        };
        for (std::size_t t = trieSize; t-- > 1;) {
            kids.clear();
            for (auto c = firstChild[t]; c != NoTrieNode; c = nextSibling[c])
                kids.push_back(canon[c]);
            const bool isEnd = end[t] != 0;
            const std::size_t mask = table.size() - 1;
            std::size_t at = hash(letter[t], isEnd, kids.data(), kids.size()) & mask;
            std::uint32_t found = 0;
            for (; table[at]; at = (at + 1) & mask) {
                const std::uint32_t id = table[at] - 1;
                const auto& n = Nodes[id];
                if (n.Letter == letter[t] && n.End == isEnd && n.Children.size() == kids.size() &&
                    std::equal(kids.begin(), kids.end(), ascending.begin() + ascendingAt[id])) {
                    found = table[at];
                    break;
                }
            }
            if (found) {
                canon[t] = found - 1;
                continue;
            }
            const auto id = static_cast<std::uint32_t>(Nodes.size());
            std::uint32_t weight = isEnd ? 1 : 0;
            for (auto k : kids)
                weight += Nodes[k].Weight;
            ascendingAt.push_back(static_cast<std::uint32_t>(ascending.size()));
            ascending.insert(ascending.end(), kids.begin(), kids.end());
            std::vector<std::uint32_t> byUse(kids);
            std::stable_sort(byUse.begin(), byUse.end(), [&](std::uint32_t a, std::uint32_t b) {
                if (Nodes[a].Weight != Nodes[b].Weight) return Nodes[a].Weight > Nodes[b].Weight;
                return Nodes[a].Letter < Nodes[b].Letter;
            });
            Nodes.push_back(TGraphNode{letter[t], isEnd, weight, std::move(byUse)});
            // The table stays at most half full, so a probe ends soon.
            if (2 * Nodes.size() > table.size()) {
                std::vector<std::uint32_t> bigger(2 * table.size(), 0);
                for (std::uint32_t n = 0; n < Nodes.size(); ++n)
                    place(bigger, n);
                table.swap(bigger);
            } else {
                table[at] = id + 1;
            }
            canon[t] = id;
        }
        for (auto c = firstChild[0]; c != NoTrieNode; c = nextSibling[c])
            Roots.push_back(canon[c]);
    }

    std::vector<TGraphNode> Nodes;
    std::vector<std::uint32_t> Roots; // in ascending first-letter order

private:
    static constexpr std::uint32_t NoTrieNode = 0xFFFFFFFFu;
};

void PutLong(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct TSubBytes {
    std::string Bytes;
    std::size_t Nodes = 0;
    std::size_t ChildListBytes = 0;
};

// Lays one group of words out as a sub-dictionary; nothing when it exceeds the format's limits.
std::optional<TSubBytes> LayOut(const std::vector<std::string>& words, std::size_t from,
                                std::size_t to, std::uint32_t maxListIndex) {
    const TGraph g(words, from, to);
    const std::size_t count = g.Nodes.size();

    // Which nodes a child list names (they need 16-bit indices) and which are stored at all.
    std::vector<char> listed(count, 0), stored(count, 0);
    for (const auto& n : g.Nodes) {
        if (n.Children.size() >= 2)
            for (auto c : n.Children)
                listed[c] = stored[c] = 1;
        else if (n.Children.size() == 1)
            stored[n.Children[0]] = 1;
    }
    // The children of a node stand side by side (a list scan reads one or two cache lines),
    // and the groups follow each other depth first (a word's nodes lie close together).
    std::vector<std::uint32_t> order;
    order.reserve(count);
    std::vector<char> placed(count, 0), expanded(count, 0);
    std::vector<std::uint32_t> stack(g.Roots.rbegin(), g.Roots.rend());
    while (!stack.empty()) {
        const auto id = stack.back();
        stack.pop_back();
        if (expanded[id]) continue;
        expanded[id] = 1;
        const auto& kids = g.Nodes[id].Children;
        for (auto k : kids)
            if (stored[k] && !placed[k]) {
                placed[k] = 1;
                order.push_back(k);
            }
        for (auto k = kids.rbegin(); k != kids.rend(); ++k)
            if (!expanded[*k]) stack.push_back(*k);
    }
    std::stable_partition(order.begin(), order.end(), [&](std::uint32_t id) { return listed[id]; });
    const auto listedCount = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), 1));
    if (listedCount > std::size_t{maxListIndex} + 1 || order.size() > MaxValue + 1)
        return std::nullopt;
    std::vector<std::uint32_t> index(count, 0);
    for (std::size_t i = 0; i < order.size(); ++i)
        index[order[i]] = static_cast<std::uint32_t>(i);

    // Child lists, each distinct list stored once.
    std::string lists;
    std::unordered_map<std::string, std::uint32_t> listOffsets;
    std::vector<std::uint32_t> entry(count, 0);
    std::string list;
    for (std::size_t id = 0; id < count; ++id) {
        const auto& n = g.Nodes[id];
        std::uint32_t form = 0, value = 0;
        if (n.Children.size() == 1) {
            form = 1;
            value = index[n.Children[0]];
        } else if (n.Children.size() >= 2) {
            list.clear();
            if (n.Children.size() > 6) list += static_cast<char>(n.Children.size());
            for (auto c : n.Children) {
                list += static_cast<char>(index[c] & 0xFF);
                list += static_cast<char>(index[c] >> 8);
            }
            auto [it, added] =
                listOffsets.try_emplace(list, static_cast<std::uint32_t>(lists.size()));
            if (added) lists += list;
            if (it->second > MaxValue) return std::nullopt;
            form = n.Children.size() > 6 ? 7 : static_cast<std::uint32_t>(n.Children.size());
            value = it->second;
        }
        entry[id] = static_cast<std::uint32_t>(n.Letter) << dct::EntryLetterShift |
                    (n.End ? WordEndBit : 0) | form << dct::EntryFormShift | value;
    }

    TSubBytes sub;
    sub.Nodes = order.size();
    sub.ChildListBytes = lists.size();
    std::string& out = sub.Bytes;
    out.reserve(8 + 4 * order.size() + lists.size() + 1 + 5 * g.Roots.size());
    PutLong(out, static_cast<std::uint32_t>(order.size()));
    PutLong(out, static_cast<std::uint32_t>(lists.size()));
    for (auto id : order)
        PutLong(out, entry[id]);
    out += lists;
    out += static_cast<char>(g.Roots.size());
    for (auto r : g.Roots)
        out += static_cast<char>(g.Nodes[r].Letter);
    for (auto r : g.Roots)
        PutLong(out, entry[r]);
    return sub;
}

// Whether a run of the sorted words from a given one fits one sub-dictionary. One pass over the
// words answers every run: the graph of each longer run is known after one more word, and the
// pass stops where the settled sizes show that no longer run can fit.
class TRunFit {
public:
    TRunFit(const std::vector<std::string>& words, std::size_t from, std::uint32_t maxListIndex)
        : FWords(words), FFrom(from), FMaxListIndex(maxListIndex) {}

    bool Fits(std::size_t to) {
        while (FFrom + FAnswers.size() < to && !FNoneLonger) Step();
        const std::size_t k = to - FFrom;
        if (k > FAnswers.size()) return false;
        signed char& answer = FAnswers[k - 1];
        if (answer < 0) answer = LayOut(FWords, FFrom, to, FMaxListIndex) ? 1 : 0;
        return answer == 1;
    }

private:
    // The list bytes decide alone only away from the limit: within one list's size of it, the
    // order of the lists matters and the real layout answers.
    static constexpr std::size_t MaxListSize = 1 + 2 * 256;

    void Step() {
        FGraph.Add(FWords[FFrom + FAnswers.size()]);
        // Far from the limits the bound answers; the exact sizes cost a search per open node.
        signed char answer = 1;
        if (!SurelyFits(FGraph.MostSizes())) {
            const TDctGraphSizes now = FGraph.Sizes();
            if (now.Listed > std::size_t{FMaxListIndex} + 1 || now.Stored > MaxValue + 1 ||
                now.ListBytes > MaxValue + MaxListSize)
                answer = 0;
            else if (!SurelyFits(now))
                answer = -1;
        }
        FAnswers.push_back(answer);
        const TDctGraphSizes settled = FGraph.SettledSizes();
        FNoneLonger = settled.Listed > std::size_t{FMaxListIndex} + 1 ||
                      settled.Stored > MaxValue + 1 || settled.ListBytes > MaxValue + MaxListSize;
    }

    // Every list offset stays within the limit when all the lists together end within it.
    bool SurelyFits(const TDctGraphSizes& sizes) const {
        return sizes.Listed <= std::size_t{FMaxListIndex} + 1 && sizes.Stored <= MaxValue + 1 &&
               sizes.ListBytes <= MaxValue + 4;
    }

    const std::vector<std::string>& FWords;
    const std::size_t FFrom;
    const std::uint32_t FMaxListIndex;
    TDctPrefixGraph FGraph;
    std::vector<signed char> FAnswers; // of the runs ending after each word: 1, 0, -1 unknown
    bool FNoneLonger = false;
};

} // namespace

bool IsValidUtf8(std::string_view text) {
    std::uint32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

bool Utf8ToWindows1252(std::string_view utf8, std::string& out) {
    out.clear();
    std::uint32_t cp;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = DecodeUtf8(utf8, i, cp);
        if (len == 0) return false;
        i += len;
        unsigned char byte;
        if (!UnicodeToCp1252(cp, byte) || !Cp1252IsDefined(byte)) return false;
        out += static_cast<char>(byte);
    }
    return true;
}

TDctWordList ReadDctWordList(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const bool utf8 = IsValidUtf8(text);
    TDctWordList result;
    std::string word;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(i, end - i);
        i = end + 1;
        if (end < text.size() && text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty()) continue;
        bool ok = true;
        if (utf8)
            ok = Utf8ToWindows1252(line, word);
        else
            word.assign(line);
        ok = ok && word.size() <= 255 && std::all_of(word.begin(), word.end(), [](char c) {
                 return StorableByte(static_cast<unsigned char>(c));
             });
        if (ok)
            result.Words.push_back(word);
        else
            ++result.Skipped;
    }
    return result;
}

std::string BuildDctFile(std::vector<std::string> words, std::string_view title,
                         TDctBuildInfo* info, std::uint32_t maxListIndex) {
    maxListIndex = std::min<std::uint32_t>(maxListIndex, 0xFFFF);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::array<std::uint64_t, 256> frequency{};
    for (const auto& w : words) {
        if (w.empty() || w.size() > 255) throw EWrenError("Cannot store the word \"" + w + "\"");
        for (const char ch : w) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20) throw EWrenError("Cannot store the word \"" + w + "\"");
            ++frequency[c];
        }
    }

    // The letter set, most frequent first (ties in byte order).
    std::string letters;
    for (unsigned c = 0; c < 256; ++c)
        if (frequency[c]) letters += static_cast<char>(c);
    std::stable_sort(letters.begin(), letters.end(), [&](char a, char b) {
        return frequency[static_cast<unsigned char>(a)] > frequency[static_cast<unsigned char>(b)];
    });

    // As few sub-dictionaries as the limits allow: each takes the longest run of the sorted
    // words that still fits.
    std::vector<TSubBytes> subs;
    for (std::size_t from = 0; from < words.size();) {
        TRunFit fit(words, from, maxListIndex);
        if (fit.Fits(words.size())) {
            subs.push_back(std::move(*LayOut(words, from, words.size(), maxListIndex)));
            break;
        }
        // Gallop to a run that does not fit, then halve the gap.
        std::size_t good = from, bad = words.size();
        for (std::size_t step = 64; from + step < bad; step *= 2) {
            if (fit.Fits(from + step)) {
                good = from + step;
            } else {
                bad = from + step;
                break;
            }
        }
        while (bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            if (fit.Fits(mid))
                good = mid;
            else
                bad = mid;
        }
        if (good == from) throw EWrenError("The word list is too large for a dictionary file");
        subs.push_back(std::move(*LayOut(words, from, good, maxListIndex)));
        from = good;
    }
    if (subs.size() > 255) throw EWrenError("The word list is too large for a dictionary file");

    std::string out(dct::HeaderOffset, '\0');
    const char signature[] = "Wren main dictionary\r\n\x1A";
    std::memcpy(out.data(), signature, sizeof signature - 1);
    std::string t(title.substr(0, dct::TitleLength));
    t.resize(dct::TitleLength, ' ');
    out.replace(dct::TitleOffset, dct::TitleLength, t);
    out += static_cast<char>(subs.size());
    out += static_cast<char>(letters.size());
    out += letters;
    for (const auto& s : subs)
        out += s.Bytes;

    if (info) {
        *info = TDctBuildInfo{};
        info->Words = words.size();
        info->SubDictionaries = subs.size();
        for (const auto& s : subs) {
            info->Nodes += s.Nodes;
            info->ChildListBytes += s.ChildListBytes;
        }
    }
    return out;
}
