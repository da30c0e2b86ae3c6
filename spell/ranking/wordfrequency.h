#pragma once
// How common each word of a language is: a table of "word level" lines shipped beside a main
// dictionary (NAME.frq beside NAME.dct), the level growing with the log of the word's count in
// everyday text. It holds words and counts only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class TWordFrequency {
public:
    static constexpr int MaxLevel = 63;

    // Reads the table's text: one "word level" a line, '#' lines are comments; a malformed line
    // is skipped. Words are kept in lower case.
    void Parse(std::string_view text);
    void Add(std::string_view word, int level);

    // The level of a word (any case), 0 when the table does not hold it.
    int Level(std::string_view word) const;
    bool Empty() const { return FLevels.empty(); }
    std::size_t Size() const { return FLevels.size(); }
    // Calls visit(word, level) for each word of the table, in no particular order; the words
    // stay where they are as long as the table.
    template <class F> void ForEachWord(F&& visit) const {
        for (const auto& [word, level] : FLevels)
            visit(word, static_cast<int>(level));
    }

    // The table of a file, read once per process and shared; an empty table when the file is
    // missing, unreadable or too large to be one.
    static std::shared_ptr<const TWordFrequency> ForFile(const std::string& fileName);

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::uint8_t, THash, std::equal_to<>> FLevels;
};

// The lower case of a letter, and of a word, in the Windows-1252 code page (A-Z and the accented
// capitals).
char FoldLetter(char c);
std::string FoldCase(std::string_view word);
