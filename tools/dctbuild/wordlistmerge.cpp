// wordlistmerge: a base word list widened by the words of a larger list that a writer is likely
// to use: names (words with a capital first letter) and regular forms of base words (plurals,
// verb forms, comparatives, -ly, -ness, possessives). The larger list's other words are rare
// enough that they would hide more misspellings than they spare false alarms.
//
//   wordlistmerge BASE LARGER OUTPUT
//
// All three are UTF-8 lists, one word a line. The output is sorted and written atomically.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

std::vector<std::string> ReadWords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file " + path);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) words.push_back(line);
    }
    return words;
}

struct TEnding {
    std::string_view Suffix;
    std::string_view BaseEnding; // put back on the stem: "ies" -> "y"
};

// Regular English endings, with what they replace on the base word.
constexpr TEnding Endings[] = {
    {"'s", ""},  {"s", ""},    {"es", ""},  {"ies", "y"}, {"ed", ""},   {"ed", "e"},
    {"d", ""},   {"ing", ""},  {"ing", "e"}, {"ly", ""},  {"er", ""},   {"er", "e"},
    {"ers", ""}, {"ers", "e"}, {"est", ""}, {"est", "e"}, {"ness", ""}, {"iness", "y"},
};

bool IsFormOf(const std::string& word, const std::unordered_set<std::string>& base) {
    for (const auto& e : Endings) {
        if (word.size() < e.Suffix.size() + 3 || !word.ends_with(e.Suffix)) continue;
        std::string stem = word.substr(0, word.size() - e.Suffix.size());
        stem += e.BaseEnding;
        if (base.count(stem)) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: wordlistmerge BASE LARGER OUTPUT\n";
        return 2;
    }
    try {
        std::vector<std::string> words = ReadWords(argv[1]);
        const std::unordered_set<std::string> base(words.begin(), words.end());
        std::size_t added = 0;
        for (auto& w : ReadWords(argv[2])) {
            if (base.count(w)) continue;
            const bool name = w[0] >= 'A' && w[0] <= 'Z';
            if (name || IsFormOf(w, base)) {
                words.push_back(std::move(w));
                ++added;
            }
        }
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        const std::string temp = std::string(argv[3]) + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            for (const auto& w : words)
                out << w << '\n';
            out.flush();
            if (!out) throw std::runtime_error("Cannot write file " + temp);
        }
        std::filesystem::rename(temp, argv[3]);
        std::cerr << "wordlistmerge: " << argv[3] << ": " << words.size() << " words, " << added
                  << " from " << argv[2] << "\n";
    } catch (const std::exception& e) {
        std::cerr << "wordlistmerge: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
