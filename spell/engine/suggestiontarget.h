#pragma once
// Where suggestions go: a string list or the dialog's suggestion list box. Both search their
// entries without regard to letter case.

#include "platform/stringlist.h"

#include <functional>
#include <string>
#include <string_view>

class TCustomListBox;

class TSuggestionTarget {
public:
    virtual ~TSuggestionTarget() = default;
    virtual int Count() const = 0;
    virtual bool Contains(std::string_view s) const = 0;
    virtual void Append(const std::string& s) = 0;
    // Runs a search that adds to a string list over one holding the target's entries (so it
    // sees their duplicates and their limit), and keeps what the search added, at the end.
    using TListSearch = std::function<void(TStringList&)>;
    virtual void Collect(const TListSearch& search) = 0;
};

class TStringListTarget : public TSuggestionTarget {
public:
    explicit TStringListTarget(TStringList& list) : FList(list) {}
    int Count() const override { return FList.Count(); }
    bool Contains(std::string_view s) const override;
    void Append(const std::string& s) override;
    void Collect(const TListSearch& search) override;

private:
    TStringList& FList;
};

// Each find shows in the list at once.
class TListBoxTarget : public TSuggestionTarget {
public:
    explicit TListBoxTarget(TCustomListBox& list) : FList(list) {}
    int Count() const override;
    bool Contains(std::string_view s) const override;
    void Append(const std::string& s) override;
    void Collect(const TListSearch& search) override;

private:
    TCustomListBox& FList;
};
