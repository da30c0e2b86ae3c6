/*
 * Keeps a list of strings that can hold itself in order. While the sorted flag is set, Add places
 * entries by the binary search in Find and applies the duplicate rule, and Insert is refused.
 * AddStrings and SetText go through Add, so they follow the same rules. Sorting and searching
 * share AnsiCompareText, which Find depends on.
 */
#include "platform/stringlist.h"

#include "platform/ansitext.h"
#include "platform/errors.h"

#include <algorithm>

TStringList::TStringList(std::initializer_list<std::string> items) : FItems(items) {}

// at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and is
// caught too.
void TStringList::SetString(int index, std::string value) {
    FItems.at(static_cast<size_t>(index)) = std::move(value);
}

int TStringList::Add(std::string s) {
    if (!FSorted) {
        FItems.push_back(std::move(s));
        return Count() - 1;
    }
    int index = 0;
    // Find sets index even without a match: adding "b" to "a", "c" gives 1, the place to insert.
    if (Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EWrenError("String list does not allow duplicates");
    }
    FItems.insert(FItems.begin() + index, std::move(s));
    return index;
}

void TStringList::Insert(int index, std::string s) {
    if (FSorted) throw EWrenError("Operation not allowed on sorted list");
    if (index < 0 || index > Count()) throw EWrenError("List index out of bounds");
    FItems.insert(FItems.begin() + index, std::move(s));
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) throw EWrenError("List index out of bounds");
    FItems.erase(FItems.begin() + index);
}

void TStringList::Exchange(int a, int b) {
    std::swap(FItems.at(static_cast<size_t>(a)), FItems.at(static_cast<size_t>(b)));
}

void TStringList::AddStrings(const TStringList& other) {
    if (&other == this) {
        // Adding while iterating over the same vector would invalidate the iterators, so a copy is
        // walked.
        const TStringList copy = other;
        AddStrings(copy);
        return;
    }
    for (const auto& s : other.FItems)
        Add(s);
}

void TStringList::Assign(const TStringList& other) {
    if (&other == this) return;
    FItems = other.FItems;
    if (FSorted) Sort();
}

// `to` counts after the removal: moving 0 to 2 in a, b, c gives b, c, a.
void TStringList::Move(int from, int to) {
    if (from == to) return;
    std::string s = FItems.at(static_cast<size_t>(from));
    Delete(from);
    if (to < 0 || to > Count()) throw EWrenError("List index out of bounds");
    FItems.insert(FItems.begin() + to, std::move(s));
}

int TStringList::IndexOf(std::string_view s) const {
    if (FSorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (AnsiCompareText(FItems[static_cast<size_t>(i)], s) == 0) return i;
    return -1;
}

// Needs entries already in order.
bool TStringList::Find(std::string_view s, int& index) const {
    // The first of equal entries, as the platform's list finds it.
    auto it = std::lower_bound(
        FItems.begin(), FItems.end(), s,
        [](const std::string& a, std::string_view b) { return AnsiCompareText(a, b) < 0; });
    index = static_cast<int>(it - FItems.begin());
    return it != FItems.end() && AnsiCompareText(*it, s) == 0;
}

void TStringList::SetSorted(bool sorted) {
    // A list already marked sorted is not sorted again.
    if (sorted && !FSorted) Sort();
    FSorted = sorted;
}

void TStringList::Sort() {
    // Stable, so entries that compare equal keep their order.
    std::stable_sort(FItems.begin(), FItems.end(), [](const std::string& a, const std::string& b) {
        return AnsiCompareText(a, b) < 0;
    });
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto& s : FItems) {
        out += s;
        out += "\r\n";
    }
    return out;
}

// Accepts CR, LF or CRLF. "a\r\n\r\nb" gives "a", "" and "b"; a final line break adds no empty
// entry.
void TStringList::SetText(std::string_view text) {
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(i)));
            break;
        }
        Add(std::string(text.substr(i, end - i)));
        i = end + 1;
        if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
}
