#include "spell/dictionaries/dictionary.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "spell/dictionaries/dctformat.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Node entry fields.
namespace {

constexpr std::uint32_t WordEndBit = dct::EntryWordEndBit;
constexpr std::uint32_t ValueMask = dct::EntryValueMask;
using dct::HeaderOffset;
using dct::TitleLength;
using dct::TitleOffset;
constexpr std::size_t MaxWordLength = MaxDictionaryWordLength;
constexpr std::size_t TableBytesPerFileByte = 4;

inline std::uint8_t EntryLetter(std::uint32_t e) {
    return static_cast<std::uint8_t>(e >> dct::EntryLetterShift);
}
inline unsigned EntryForm(std::uint32_t e) {
    return (e >> dct::EntryFormShift) & 7u;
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

// A read error of a dictionary names the file it concerns: a message about one of several
// dictionaries must say which one to replace.
[[noreturn]] void RethrowNaming(const EReadError& error, const std::string& fileName) {
    throw EReadError(std::string(error.what()) + ": " + fileName);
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
    FChildListArea.AllocatePadded(m, EntryPadding);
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

// Letter tables for the first two steps of a walk: the roots' child lists and the lists of
// their children, which hold most of the letters (a scan there reads node after node). Each
// table answers "the first child with this letter" in one read. Only sound lists get a table
// (every index inside the node area, the list inside its area): a walk through a damaged list
// still scans it and raises the read error where it reaches the damage. Lists shared by several
// nodes share one table; the number of tables is bounded, whatever the file says.
void TSubDictionary::Prepare() {
    {
        // Most offsets start no entry, and name a node or not at random: the letter is read
        // without a branch. Local pointers, since the byte stores could alias the areas' fields
        // and the compiler would read those again at every offset.
        const std::size_t n = FNodeArea.size();
        const std::size_t m = FChildListArea.size();
        const std::uint8_t* lists = FChildListArea.data();
        const std::uint32_t* nodes = FNodeArea.data();
        FEntryLetters.AllocatePadded(m, EntryPadding);
        std::uint8_t* letters = FEntryLetters.data();
        if (n == 0) std::fill(letters, letters + m, std::uint8_t{0});
        const std::uint32_t lastNode = static_cast<std::uint32_t>(n - 1);
        for (std::size_t o = 0; n && o < m; ++o) {
            const std::uint32_t index = lists[o] | std::uint32_t{lists[o + 1]} << 8;
            letters[o] = EntryLetter(nodes[std::min(index, lastNode)]);
        }
    }
    FRootTable.fill(0);
    FLetterCode.fill(0);
    std::array<bool, 256> used{};
    for (const std::uint32_t e : FNodeArea)
        used[EntryLetter(e)] = true;
    std::uint16_t code = 1;
    for (std::size_t c = 0; c < 256; ++c)
        if (used[c]) FLetterCode[c] = code++;
    FTableWidth = code;
    // The tables take at most TableBytesPerFileByte times the sub-dictionary's own bytes: a
    // crafted file of small overlapping lists and many letters once made a 4 MB file take
    // half a gigabyte of tables. A real dictionary's tables stay far below the bound.
    const std::size_t tableBytes = FTableWidth * (sizeof(std::uint32_t) + sizeof(std::uint16_t));
    const std::size_t budget =
        TableBytesPerFileByte * (4 * FNodeArea.size() + FChildListArea.size());
    const std::size_t MaxTables = std::min<std::size_t>(2048, budget / tableBytes);

    // First the lists that get a table, numbered from 1 (the roots' first), then all tables in
    // one block.
    const std::size_t n = FNodeArea.size();
    const std::size_t m = FChildListArea.size();
    const std::uint8_t* lists = FChildListArea.data();
    struct TList {
        std::size_t At, Count;
    };
    std::vector<TList> tables;
    std::unordered_map<std::uint32_t, std::uint32_t> numbers; // form and offset -> number, or 0
    auto tableOf = [&](std::uint32_t entry) -> std::uint32_t {
        const unsigned form = EntryForm(entry);
        if (form < 2) return 0;
        const std::uint32_t list = entry & 0x7FFFFFu;
        if (const auto found = numbers.find(list); found != numbers.end()) return found->second;
        std::size_t count = form, at = EntryValue(entry);
        bool sound = tables.size() < MaxTables;
        if (sound && form == 7) {
            sound = at < m;
            if (sound) count = lists[at++];
        }
        sound = sound && at + 2 * count <= m;
        for (std::size_t j = 0; j < count && sound; ++j)
            sound = (lists[at + 2 * j] | std::uint32_t{lists[at + 2 * j + 1]} << 8) < n;
        if (!sound) return numbers[list] = 0;
        tables.push_back({at, count});
        return numbers[list] = static_cast<std::uint32_t>(tables.size());
    };
    auto childAt = [&](const TList& list, std::size_t j) {
        return FNodeArea[lists[list.At + 2 * j] | std::uint32_t{lists[list.At + 2 * j + 1]} << 8];
    };
    for (std::size_t r = 0; r < FRootEntries.size(); ++r)
        if (FFirstLetterIndex[static_cast<std::uint8_t>(FFirstLetters[r])] == r + 1)
            FRootTable[r] = tableOf(FRootEntries[r]);
    const std::size_t rootTables = tables.size();
    // Below the roots only counted lists get a table: a list of two to six is scanned quickly.
    for (std::size_t t = 0; t < rootTables; ++t)
        for (std::size_t j = 0; j < tables[t].Count; ++j)
            if (const std::uint32_t child = childAt(tables[t], j); EntryForm(child) == 7)
                tableOf(child);

    const std::size_t width = FTableWidth;
    FTables.Allocate(tables.size() * width);
    std::fill(FTables.begin(), FTables.end(), 0u);
    FNextTables.Allocate(rootTables * width);
    std::fill(FNextTables.begin(), FNextTables.end(), 0u);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        // Last to first, so the first child with a letter is the one kept.
        for (std::size_t j = tables[t].Count; j-- > 0;) {
            const std::uint32_t child = childAt(tables[t], j);
            const std::size_t slot = t * width + FLetterCode[EntryLetter(child)];
            FTables[slot] = child;
            if (t < rootTables && EntryForm(child) == 7)
                FNextTables[slot] = static_cast<std::uint16_t>(tableOf(child));
        }
    }
}

std::size_t TSubDictionary::TableBytes() const {
    return FTables.size() * sizeof(std::uint32_t) + FNextTables.size() * sizeof(std::uint16_t);
}

inline std::size_t TSubDictionary::FindEntry(std::size_t at, std::size_t count,
                                             std::uint8_t c) const {
    const std::uint8_t* lists = FChildListArea.data();
    const std::size_t n = FNodeArea.size();
#ifdef __SSE2__
    // Eight entries (sixteen bytes, whose even ones start the entries) at a time: a branch per
    // block instead of one per entry, whose outcome a scan of varying length makes hard to
    // predict. An index names no node when it exceeds the last node's, which the saturating
    // subtraction leaves non-zero.
    const __m128i letter = _mm_set1_epi8(static_cast<char>(c));
    const __m128i lastNode =
        _mm_set1_epi16(static_cast<short>(std::min<std::size_t>(n ? n - 1 : 0, 0xFFFF)));
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t j = 0; j < count; j += 8) {
        const std::size_t o = at + 2 * j;
        const __m128i letters =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(FEntryLetters.data() + o));
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lists + o));
        const __m128i inside = _mm_cmpeq_epi16(_mm_subs_epu16(indices, lastNode), zero);
        const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(letters, letter),
                                           _mm_xor_si128(inside, _mm_cmpeq_epi8(zero, zero)));
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(found)) & 0x5555u;
        if (hits) return std::min(count, j + static_cast<std::size_t>(std::countr_zero(hits)) / 2);
    }
    return count;
#else
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t o = at + 2 * j;
        if (FEntryLetters[o] == c || (lists[o] | std::size_t{lists[o + 1]} << 8) >= n) return j;
    }
    return count;
#endif
}

bool TSubDictionary::Contains(std::string_view word) const {
    const std::size_t n = word.size();
    if (n == 0 || n > MaxWordLength) return false;
    const unsigned p = FFirstLetterIndex[static_cast<std::uint8_t>(word[0])];
    if (p == 0) return false;
    std::uint32_t e = FRootEntries[p - 1];
    if (n == 1) return (e & WordEndBit) != 0;
    std::size_t i = 1;
    // The steps through letter tables. A slot of 0 stands for no child; a child entry that is 0
    // itself (letter 0, no children, no word end) ends every walk with false just the same.
    if (const std::size_t t = FRootTable[p - 1]; t != 0) {
        const std::size_t slot =
            (t - 1) * FTableWidth + FLetterCode[static_cast<std::uint8_t>(word[1])];
        e = FTables[slot];
        if (e == 0) return false;
        i = 2;
        if (const std::size_t next = FNextTables[slot]; next != 0 && n > 2) {
            e = FTables[(next - 1) * FTableWidth + FLetterCode[static_cast<std::uint8_t>(word[2])]];
            if (e == 0) return false;
            i = 3;
        }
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
        const std::size_t j = FindEntry(at, count, c);
        if (j == count) return false;
        const std::uint8_t* entry = lists + at + 2 * j;
        const std::uint32_t index = entry[0] | std::uint32_t{entry[1]} << 8;
        if (index >= nodeCount) DamagedDictionary();
        e = nodes[index];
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
    // Only a regular file is read: a FIFO or device would block or never end.
    const int fd = OpenRegularFile(FFileName);
    if (fd < 0) {
        if (errno == EISDIR) return false;
        struct stat st {};
        if (stat(FFileName.c_str(), &st) != 0) return false; // no such file
        throw EReadError("Cannot open file " + FFileName);
    }
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        throw EReadError("Cannot open file " + FFileName);
    }

    TDictionaryStream stream(file.get());
    std::string title(TitleLength, ' ');
    std::string letters;
    std::vector<std::unique_ptr<TSubDictionary>> subs;
    try {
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
    } catch (const EReadError& error) {
        RethrowNaming(error, FFileName);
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
    try {
        for (const auto& sub : FSubDictionaries)
            if (sub->Contains(word)) return true;
    } catch (const EReadError& error) {
        RethrowNaming(error, FFileName);
    }
    return false;
}
