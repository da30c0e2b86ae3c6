#include "spell/dictionaries/dictionary.h"

#include "platform/errors.h"

#include <bit>
#include <cstring>
#include <sys/stat.h>

// Node entry fields.
namespace {

constexpr std::uint32_t WordEndBit = 1u << 23;
constexpr std::uint32_t ValueMask = 0xFFFFFu;
constexpr std::uint64_t TitleOffset = 88;
constexpr std::size_t TitleLength = 25;
constexpr std::uint64_t HeaderOffset = 278;
constexpr std::size_t MaxWordLength = 255;

inline std::uint8_t EntryLetter(std::uint32_t e) {
    return static_cast<std::uint8_t>(e >> 24);
}
inline unsigned EntryForm(std::uint32_t e) {
    return (e >> 20) & 7u;
}
inline std::uint32_t EntryValue(std::uint32_t e) {
    return e & ValueMask;
}

[[noreturn]] void DamagedDictionary() {
    throw EReadError("Damaged dictionary file");
}

std::uint32_t FromLittleEndian(std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::big)
        return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    return v;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TDictionaryStream

TDictionaryStream::TDictionaryStream(std::FILE* file) : FFile(file) {
    struct stat st {};
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        FSize = static_cast<std::uint64_t>(st.st_size);
}

void TDictionaryStream::ReadBuffer(void* buffer, std::size_t count) {
    if (count == 0) return;
    if (count > Remaining()) throw EReadError("Read beyond end of file");
    if (std::fread(buffer, 1, count, FFile) != count) throw EReadError("Read beyond end of file");
    FPosition += count;
}

std::uint8_t TDictionaryStream::ReadByte() {
    std::uint8_t b = 0;
    ReadBuffer(&b, 1);
    return b;
}

std::uint32_t TDictionaryStream::ReadLongWord() {
    std::uint8_t b[4];
    ReadBuffer(b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void TDictionaryStream::Seek(std::uint64_t position) {
    // Seeking past the end is allowed; the next read fails.
    if (position <= FSize && std::fseek(FFile, static_cast<long>(position), SEEK_SET) != 0)
        throw EReadError("Seek error");
    FPosition = position;
}

// ---------------------------------------------------------------------------------------------
// TSubDictionary

void TSubDictionary::LoadFromStream(TDictionaryStream& stream) {
    const std::uint32_t n = stream.ReadLongWord();
    const std::uint32_t m = stream.ReadLongWord();
    // Check the counts against what the file still holds before allocating anything.
    if (std::uint64_t{n} * 4 > stream.Remaining()) throw EReadError("Read beyond end of file");
    FNodeArea.resize(n);
    stream.ReadBuffer(FNodeArea.data(), std::size_t{n} * 4);
    if constexpr (std::endian::native == std::endian::big)
        for (auto& e : FNodeArea)
            e = FromLittleEndian(e);
    if (m > stream.Remaining()) throw EReadError("Read beyond end of file");
    // Two spare bytes keep a 16-bit read at the last offset inside the block; lookups still
    // check every offset against the area's own size.
    FChildListArea.assign(std::size_t{m} + 2, 0);
    FChildListArea.resize(m);
    stream.ReadBuffer(FChildListArea.data(), m);
    const std::uint8_t k = stream.ReadByte();
    FFirstLetters.resize(k);
    stream.ReadBuffer(FFirstLetters.data(), k);
    FRootEntries.resize(k);
    stream.ReadBuffer(FRootEntries.data(), std::size_t{k} * 4);
    for (auto& e : FRootEntries)
        e = FromLittleEndian(e);
    FFirstLetterIndex.fill(0);
    for (std::size_t i = k; i-- > 0;)
        FFirstLetterIndex[static_cast<std::uint8_t>(FFirstLetters[i])] =
            static_cast<std::uint8_t>(i + 1);
}

bool TSubDictionary::Contains(std::string_view word) const {
    const std::size_t n = word.size();
    if (n == 0 || n > MaxWordLength) return false;
    const unsigned p = FFirstLetterIndex[static_cast<std::uint8_t>(word[0])];
    if (p == 0) return false;
    std::uint32_t e = FRootEntries[p - 1];
    const std::uint32_t* nodes = FNodeArea.data();
    const std::size_t nodeCount = FNodeArea.size();
    const std::uint8_t* lists = FChildListArea.data();
    const std::size_t listSize = FChildListArea.size();
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint8_t c = static_cast<std::uint8_t>(word[i]);
        const unsigned form = EntryForm(e);
        const std::uint32_t x = EntryValue(e);
        if (form == 0) return false;
        if (form == 1) {
            if (x >= nodeCount) DamagedDictionary();
            e = nodes[x];
            if (EntryLetter(e) != c) return false;
            continue;
        }
        std::size_t count = form;
        std::size_t at = x;
        if (form == 7) {
            if (at >= listSize) DamagedDictionary();
            count = lists[at];
            ++at;
        }
        if (count == 0) return false;
        if (at + 2 * count > listSize) DamagedDictionary();
        const std::uint8_t* list = lists + at;
        bool found = false;
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t index = list[2 * j] | static_cast<std::uint32_t>(list[2 * j + 1])
                                                          << 8;
            if (index >= nodeCount) DamagedDictionary();
            const std::uint32_t child = nodes[index];
            if (EntryLetter(child) == c) {
                e = child;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return (e & WordEndBit) != 0;
}

// ---------------------------------------------------------------------------------------------
// TDictionary

TDictionary::TDictionary(std::string fileName) : FFileName(std::move(fileName)) {}

TDictionary::~TDictionary() {
    if (FIsOpen) Close();
}

bool TDictionary::Open() {
    if (FIsOpen) return true;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(FFileName.c_str(), "rb"));
    if (!file) {
        struct stat st {};
        if (stat(FFileName.c_str(), &st) != 0) return false; // no such file
        throw EReadError("Cannot open file " + FFileName);
    }
    struct stat st {};
    if (fstat(fileno(file.get()), &st) != 0 || S_ISDIR(st.st_mode)) return false;

    TDictionaryStream stream(file.get());
    std::string title(TitleLength, ' ');
    std::string letters;
    std::vector<std::unique_ptr<TSubDictionary>> subs;
    stream.Seek(TitleOffset);
    stream.ReadBuffer(title.data(), TitleLength);
    stream.Seek(HeaderOffset);
    const std::uint8_t s = stream.ReadByte();
    const std::uint8_t l = stream.ReadByte();
    letters.resize(l);
    stream.ReadBuffer(letters.data(), l);
    subs.reserve(s);
    for (unsigned i = 0; i < s; ++i) {
        auto sub = std::make_unique<TSubDictionary>();
        sub->LoadFromStream(stream);
        subs.push_back(std::move(sub));
    }
    // Only a complete read changes the dictionary.
    FTitle = std::move(title);
    FLetters = std::move(letters);
    FSubDictionaries = std::move(subs);
    FIsOpen = true;
    return true;
}

void TDictionary::Close() {
    FSubDictionaries.clear();
    FIsOpen = false;
}

bool TDictionary::IsWord(std::string_view word) const {
    for (const auto& sub : FSubDictionaries)
        if (sub->Contains(word)) return true;
    return false;
}
