#pragma once
// The platform's string list: an ordered list of strings, optionally kept sorted and optionally
// without duplicates. Searching for an entry and the sorted order ignore letter case in the
// locale's order (AnsiCompareText).

#include <string>
#include <string_view>
#include <vector>

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> items);

    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    const std::string& operator[](int index) const { return FItems.at(static_cast<size_t>(index)); }
    const std::string& Strings(int index) const { return (*this)[index]; }
    void SetString(int index, std::string value);

    // Appends, or inserts at the sorted place when sorted. Returns the index, or the index of
    // the entry already present when duplicates are ignored.
    int Add(std::string s);
    void Insert(int index, std::string s); // not allowed on a sorted list
    void Delete(int index);
    void Clear() { FItems.clear(); }
    void Exchange(int a, int b);
    // Adds every entry of other (each at its sorted place when sorted).
    void AddStrings(const TStringList& other);
    // Replaces the entries with those of other; this list keeps its own sorting and duplicates
    // settings (a sorted list sorts what it takes).
    void Assign(const TStringList& other);
    void Move(int from, int to);

    // Position of the first entry equal to s ignoring case, or -1.
    int IndexOf(std::string_view s) const;
    // Binary search of a sorted list: true when found; index receives the found or insert place.
    bool Find(std::string_view s, int& index) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    void Sort();
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }

    // The entries joined with CR LF after each; setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(std::string_view text);

    const std::vector<std::string>& Items() const { return FItems; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    bool operator==(const TStringList& other) const { return FItems == other.FItems; }

private:
    std::vector<std::string> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
};
