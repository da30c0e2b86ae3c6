#pragma once
// Where suggestions go: a string list or the dialog's suggestion list box. Both search their
// entries without regard to letter case.

#include "platform/stringlist.h"

#include <string>
#include <string_view>

class TCustomListBox;

class TSuggestionTarget {
public:
    virtual ~TSuggestionTarget() = default;
    virtual int Count() const = 0;
    virtual bool Contains(std::string_view s) const = 0;
    virtual void Append(const std::string& s) = 0;
};

class TStringListTarget : public TSuggestionTarget {
public:
    explicit TStringListTarget(TStringList& list) : FList(list) {}
    int Count() const override { return FList.Count(); }
    bool Contains(std::string_view s) const override;
    void Append(const std::string& s) override;
    TStringList& List() { return FList; }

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
    TCustomListBox& ListBox() { return FList; }

private:
    TCustomListBox& FList;
};
