#include "spell/ranking/wordfrequency.h"

#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

namespace {

// A table larger than this is not one (the English table is under 1 MiB).
constexpr std::size_t MaxTableBytes = 32u << 20;
constexpr std::size_t MaxWordLength = 255;

} // namespace

char FoldLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    // Windows-1252 capitals with accents, but the multiplication sign.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
    if (u == 0x9F) return static_cast<char>(0xFF);
    return c;
}

std::string FoldCase(std::string_view word) {
    std::string lower(word);
    for (char& c : lower)
        c = FoldLetter(c);
    return lower;
}

void TWordFrequency::Add(std::string_view word, int level) {
    if (word.empty() || word.size() > MaxWordLength || level <= 0) return;
    auto& slot = FLevels[FoldCase(word)];
    slot = static_cast<std::uint8_t>(std::max<int>(slot, std::min(level, MaxLevel)));
}

void TWordFrequency::Parse(std::string_view text) {
    // One word a line: room for all at once spares the table its rehashing, most of the time a
    // first ranked list of the process takes.
    FLevels.reserve(FLevels.size() +
                    static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.rfind(' ');
        if (space == std::string_view::npos || space == 0) continue;
        int level = 0;
        const char* first = line.data() + space + 1;
        const char* last = line.data() + line.size();
        const auto [ptr, ec] = std::from_chars(first, last, level);
        if (ec != std::errc{} || ptr != last) continue;
        Add(line.substr(0, space), level);
    }
}

int TWordFrequency::Level(std::string_view word) const {
    auto it = FLevels.find(word);
    if (it == FLevels.end()) {
        bool lower = true;
        for (const char c : word)
            if (FoldLetter(c) != c) lower = false;
        if (lower) return 0;
        it = FLevels.find(FoldCase(word));
        if (it == FLevels.end()) return 0;
    }
    return it->second;
}

std::shared_ptr<const TWordFrequency> TWordFrequency::ForFile(const std::string& fileName) {
    // Tables never change while the program runs, and every speller of the process ranks with
    // the same ones: reading each once saves a few tens of milliseconds per speller.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const TWordFrequency>> tables;
    const std::lock_guard guard(lock);
    if (auto it = tables.find(fileName); it != tables.end()) return it->second;
    auto table = std::make_shared<TWordFrequency>();
    std::string text;
    bool truncated = false;
    if (FileExists(fileName) && ReadFileBounded(fileName, MaxTableBytes, text, &truncated) &&
        !truncated)
        table->Parse(text);
    tables.emplace(fileName, table);
    return table;
}
