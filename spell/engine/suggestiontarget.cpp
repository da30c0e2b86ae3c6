#include "spell/engine/suggestiontarget.h"

#include "platform/ansitext.h"
#include "platform/listbox.h"

bool TStringListTarget::Contains(std::string_view s) const {
    return FList.IndexOf(s) >= 0;
}
void TStringListTarget::Append(const std::string& s) {
    FList.Add(s);
}
void TStringListTarget::Collect(const TListSearch& search) {
    search(FList);
}

int TListBoxTarget::Count() const {
    return FList.Count();
}
bool TListBoxTarget::Contains(std::string_view s) const {
    for (int i = 0, n = FList.Count(); i < n; ++i)
        if (AnsiSameText(FList.Item(i), s)) return true;
    return false;
}
void TListBoxTarget::Append(const std::string& s) {
    FList.Add(s);
}
// The search runs over a copy of the list's entries and the new finds go to the end in one
// update, so the list repaints once.
void TListBoxTarget::Collect(const TListSearch& search) {
    TStringList items;
    for (int i = 0, n = FList.Count(); i < n; ++i)
        items.Insert(i, FList.Item(i));
    const int before = items.Count();
    search(items);
    FList.BeginUpdate();
    for (int i = before; i < items.Count(); ++i)
        FList.Add(items[i]);
    FList.EndUpdate();
}
