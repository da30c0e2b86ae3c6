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
    FNodeArea.Allocate(n);
    stream.ReadBuffer(FNodeArea.data(), std::size_t{n} * 4);
    if constexpr (std::endian::native == std::endian::big)
        for (auto& e : FNodeArea)
            e = FromLittleEndian(e);
    if (m > stream.Remaining()) throw EReadError("Read beyond end of file");
    FChildListArea.Allocate(m);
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
    Prepare();
}

// For each root whose children stand in a sound child list, a table from letter to child, so
// the first step of a walk (the one with the most children to scan) costs one read. A root
// whose list names anything outside the areas gets no table: its walks scan and raise the read
// error as they reach the damage.
void TSubDictionary::Prepare() {
    FRootTableIndex.fill(NoTable);
    FRootTables.clear();
    const std::size_t n = FNodeArea.size();
    const std::size_t m = FChildListArea.size();
    const std::uint8_t* lists = FChildListArea.data();
    // First the roots that get a table, then all tables in one block.
    struct TRootList {
        std::size_t Root, At, Count;
    };
    std::vector<TRootList> sound;
    for (std::size_t r = 0; r < FRootEntries.size(); ++r) {
        const std::uint32_t e = FRootEntries[r];
        const unsigned form = EntryForm(e);
        if (form < 2 || FFirstLetterIndex[static_cast<std::uint8_t>(FFirstLetters[r])] != r + 1)
            continue;
        std::size_t count = form, at = EntryValue(e);
        if (form == 7) {
            if (at >= m) continue;
            count = lists[at++];
        }
        if (at + 2 * count > m) continue;
        bool good = true;
        for (std::size_t j = 0; j < count && good; ++j)
            good = (lists[at + 2 * j] | std::uint32_t{lists[at + 2 * j + 1]} << 8) < n;
        if (good) sound.push_back({r, at, count});
    }
    FRootTables.assign(sound.size() * 256, 0);
    for (std::size_t t = 0; t < sound.size(); ++t) {
        const auto [r, at, count] = sound[t];
        FRootTableIndex[r] = static_cast<std::uint8_t>(t);
        std::uint32_t* table = FRootTables.data() + t * 256;
        // Last to first, so the first child with a letter is the one kept.
        for (std::size_t j = count; j-- > 0;) {
            const std::uint32_t child =
                FNodeArea[lists[at + 2 * j] | std::uint32_t{lists[at + 2 * j + 1]} << 8];
            table[EntryLetter(child)] = child;
        }
    }
}

bool TSubDictionary::Contains(std::string_view word) const {
    const std::size_t n = word.size();
    if (n == 0 || n > MaxWordLength) return false;
    const unsigned p = FFirstLetterIndex[static_cast<std::uint8_t>(word[0])];
    if (p == 0) return false;
    std::uint32_t e = FRootEntries[p - 1];
    if (n == 1) return (e & WordEndBit) != 0;
    std::size_t i = 1;
    if (const unsigned t = FRootTableIndex[p - 1]; t != NoTable) {
        // An entry of 0 stands for no child; a child entry that is 0 itself (letter 0, no
        // children, no word end) ends every walk with false just the same.
        e = FRootTables[t * 256 + static_cast<std::uint8_t>(word[1])];
        if (e == 0) return false;
        i = 2;
    }

    // The letter walk; every node index and list offset is checked as it is used.
    const std::uint32_t* nodes = FNodeArea.data();
    const std::size_t nodeCount = FNodeArea.size();
    const std::uint8_t* lists = FChildListArea.data();
    const std::size_t listSize = FChildListArea.size();
    for (; i < n; ++i) {
        const std::uint8_t c = static_cast<std::uint8_t>(word[i]);
        const unsigned form = EntryForm(e);
        const std::uint32_t x = EntryValue(e);
        if (form == 1) {
            if (x >= nodeCount) DamagedDictionary();
            e = nodes[x];
            if (EntryLetter(e) != c) return false;
            continue;
        }
        if (form == 0) return false;
        std::size_t count = form;
        std::size_t at = x;
        if (form == 7) {
            if (at >= listSize) DamagedDictionary();
            count = lists[at++];
        }
        if (at + 2 * count > listSize) DamagedDictionary();
        const std::uint8_t* entry = lists + at;
        const std::uint8_t* const end = entry + 2 * count;
        for (;; entry += 2) {
            if (entry == end) return false;
            const std::uint32_t index = entry[0] | std::uint32_t{entry[1]} << 8;
            if (index >= nodeCount) DamagedDictionary();
            if (EntryLetter(nodes[index]) == c) {
                e = nodes[index];
                break;
            }
        }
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
