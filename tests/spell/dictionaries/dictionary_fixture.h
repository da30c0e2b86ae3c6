#pragma once
// Hand-built .dct files for the dictionary tests: node entries and child lists spelt out byte by
// byte, so a test shows exactly which form it exercises.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace dcttest {

inline std::uint32_t Node(unsigned char letter, bool end, unsigned form, std::uint32_t x) {
    return static_cast<std::uint32_t>(letter) << 24 | (end ? 1u << 23 : 0u) | (form & 7u) << 20 |
           (x & 0xFFFFFu);
}

struct Sub {
    std::vector<std::uint32_t> nodes;
    std::vector<std::uint8_t> lists;
    std::string firstLetters;
    std::vector<std::uint32_t> roots;

    // Appends a child list of 16-bit indices (with a count byte first when counted) and
    // returns its offset.
    std::uint32_t AddList(const std::vector<std::uint16_t>& indices, bool counted) {
        auto at = static_cast<std::uint32_t>(lists.size());
        if (counted) lists.push_back(static_cast<std::uint8_t>(indices.size()));
        for (auto i : indices) {
            lists.push_back(static_cast<std::uint8_t>(i & 0xFF));
            lists.push_back(static_cast<std::uint8_t>(i >> 8));
        }
        return at;
    }
};

inline void PutLong(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string Bytes(const std::string& title, const std::string& letters,
                         const std::vector<Sub>& subs) {
    std::string out(278, '\0');
    std::string t = title;
    t.resize(25, ' ');
    out.replace(88, 25, t);
    out += static_cast<char>(subs.size());
    out += static_cast<char>(letters.size());
    out += letters;
    for (const auto& s : subs) {
        PutLong(out, static_cast<std::uint32_t>(s.nodes.size()));
        PutLong(out, static_cast<std::uint32_t>(s.lists.size()));
        for (auto n : s.nodes)
            PutLong(out, n);
        out.append(s.lists.begin(), s.lists.end());
        out += static_cast<char>(s.firstLetters.size());
        out += s.firstLetters;
        for (auto r : s.roots)
            PutLong(out, r);
    }
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (unsigned i = 0;; ++i) {
            FPath = base / ("wren-dct-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(FPath)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return FPath / name; }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

} // namespace dcttest
