#pragma once
// Main dictionaries: a read-only binary word graph (.dct) loaded whole into memory, the exact
// lookup of a word in it, and the near-word search that feeds the suggestions.
// The file layout is in dctformat.h.

#include "platform/stringlist.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// No main dictionary holds a longer word: a lookup of one is false without reading the file.
constexpr std::size_t MaxDictionaryWordLength = 255;

// The near-word methods; the ordinal is the member's bit in TNearWordMethods.
enum TNearWordMethod : std::uint8_t {
    nmChangeCase = 0,   // one letter in the other case (a-z, A-Z only)
    nmSwap = 1,         // two neighbours exchanged
    nmDelete = 2,       // one letter removed
    nmInsert = 3,       // one letter of Letters inserted after a character
    nmReplace = 4,      // one character set to a letter of Letters
    nmSwapTwoApart = 5, // characters i and i+2 exchanged
    nmDeleteTwo = 6,    // two letters removed
    nmSplit = 7,        // split in two words
};

// A set of near-word methods, bit n being the member with ordinal n.
struct TNearWordMethods {
    std::uint8_t Bits = 0xFF;

    static TNearWordMethods All() { return TNearWordMethods{0xFF}; }
    static TNearWordMethods None() { return TNearWordMethods{0}; }
    bool Contains(TNearWordMethod m) const { return (Bits >> m) & 1u; }
    void Include(TNearWordMethod m) { Bits = static_cast<std::uint8_t>(Bits | (1u << m)); }
    void Exclude(TNearWordMethod m) { Bits = static_cast<std::uint8_t>(Bits & ~(1u << m)); }
    bool operator==(const TNearWordMethods&) const = default;
};

// The open dictionary file during Open: reads byte counts and raises EReadError when the file
// ends before them, so no count read from the file can make us allocate more than it holds.
class TDictionaryStream {
public:
    explicit TDictionaryStream(std::FILE* file);

    void ReadBuffer(void* buffer, std::size_t count);
    std::uint8_t ReadByte();
    std::uint32_t ReadLongWord();
    void Seek(std::uint64_t position);
    std::uint64_t Position() const { return FPosition; }
    std::uint64_t Size() const { return FSize; }
    std::uint64_t Remaining() const { return FPosition < FSize ? FSize - FPosition : 0; }

private:
    std::FILE* FFile;
    std::uint64_t FSize = 0;
    std::uint64_t FPosition = 0;
};

// A block of entries loaded from a file: allocated without clearing, since the file fills it.
template <typename T> class TArea {
public:
    void Allocate(std::size_t count) {
        FData = std::make_unique_for_overwrite<T[]>(count);
        FSize = count;
    }
    // Room for count entries and padding more behind them, which are zero and not counted.
    void AllocatePadded(std::size_t count, std::size_t padding) {
        FData = std::make_unique_for_overwrite<T[]>(count + padding);
        std::fill(FData.get() + count, FData.get() + count + padding, T{});
        FSize = count;
    }
    void Clear() {
        FData.reset();
        FSize = 0;
    }
    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    T* data() { return FData.get(); }
    const T* data() const { return FData.get(); }
    T& operator[](std::size_t i) { return FData[i]; }
    const T& operator[](std::size_t i) const { return FData[i]; }
    const T& at(std::size_t i) const {
        if (i >= FSize) throw std::out_of_range("area index out of range");
        return FData[i];
    }
    T* begin() { return data(); }
    T* end() { return data() + FSize; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + FSize; }

private:
    std::unique_ptr<T[]> FData;
    std::size_t FSize = 0;
};

// One word graph of a dictionary file.
class TSubDictionary {
public:
    // Reads one sub-dictionary at the stream's position and leaves the position behind it.
    void LoadFromStream(TDictionaryStream& stream);
    // True when the letter walk reaches the word's last letter on a node with the word-end flag.
    // Raises EReadError when a node index or child-list offset lies outside its area.
    bool Contains(std::string_view word) const;

    const TArea<std::uint32_t>& NodeArea() const { return FNodeArea; }
    const TArea<std::uint8_t>& ChildListArea() const { return FChildListArea; }
    const std::string& FirstLetters() const { return FFirstLetters; }
    const std::vector<std::uint32_t>& RootEntries() const { return FRootEntries; }
    // The bytes of the letter tables made at load time (bounded by the file's own size).
    std::size_t TableBytes() const;

private:
    TArea<std::uint32_t> FNodeArea;
    TArea<std::uint8_t> FChildListArea;
    std::string FFirstLetters;
    std::vector<std::uint32_t> FRootEntries;
    // Position + 1 of each byte's first occurrence in FFirstLetters, 0 when absent.
    std::array<std::uint8_t, 256> FFirstLetterIndex{};

    // Letter tables, made at load time for the first two steps of a walk, where child lists are
    // longest (see Prepare in dictionary.cpp). Table t (from 1) is FTableWidth entries from
    // (t - 1) * FTableWidth of FTables, one per letter code: the first child with that letter,
    // or 0. The tables of the roots (numbered first) have beside each entry, in FNextTables,
    // the number of the table of that child's list, or 0.
    std::array<std::uint16_t, 256> FLetterCode{}; // byte -> letter code; 0: on no node
    std::size_t FTableWidth = 1;
    std::array<std::uint16_t, 256> FRootTable{}; // root -> table number, or 0
    TArea<std::uint32_t> FTables;
    TArea<std::uint16_t> FNextTables;
    // For each byte offset of the child-list area, the letter of the node that the two bytes
    // there name (any letter where they name none). A scan of a child list compares these and
    // the entries themselves side by side, several entries at a time, and reads only the node
    // of the entry that matches. This table and the child-list area end in EntryPadding zero
    // bytes, so the scan may read a whole block past a list's last entry.
    static constexpr std::size_t EntryPadding = 16;
    TArea<std::uint8_t> FEntryLetters;
    // The first of count entries from offset at whose letter is c or that names no node, or
    // count when there is none.
    std::size_t FindEntry(std::size_t at, std::size_t count, std::uint8_t c) const;

    void Prepare();
};

class TDictionary {
public:
    explicit TDictionary(std::string fileName);
    ~TDictionary();
    TDictionary(const TDictionary&) = delete;
    TDictionary& operator=(const TDictionary&) = delete;

    const std::string& FileName() const { return FFileName; }
    // The letter set from the file's header; empty until the dictionary is opened.
    const std::string& Letters() const { return FLetters; }
    // The 25 title bytes from the file's header as they stand (blanks included); empty until
    // the dictionary is opened.
    const std::string& Title() const { return FTitle; }
    bool IsOpen() const { return FIsOpen; }

    TNearWordMethods NearWordMethods = TNearWordMethods::All();
    std::int32_t MaxCandidates = 30;

    // Reads the file into memory. True when the dictionary is open afterwards, false when the
    // file does not exist. A file shorter than its counts announce raises EReadError and the
    // dictionary stays closed.
    bool Open();
    void Close();

    // True when some sub-dictionary holds the word exactly (bytes, letter case included).
    bool IsWord(std::string_view word) const;

    // Appends to Candidates the dictionary words one typing error away from Word, skipping any
    // that Candidates already holds (ignoring case); stops as soon as Candidates holds more
    // than MaxCandidates entries. Never removes or reorders entries.
    void FindNearWords(std::string_view word, TStringList& candidates) const;

    const std::vector<std::unique_ptr<TSubDictionary>>& SubDictionaries() const {
        return FSubDictionaries;
    }

private:
    std::string FFileName;
    std::string FLetters;
    std::string FTitle;
    bool FIsOpen = false;
    std::vector<std::unique_ptr<TSubDictionary>> FSubDictionaries;
};
