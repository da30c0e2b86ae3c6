#pragma once
// A list box as the spell checker sees it: the spell dialog's suggestion list. Items are
// Windows-1252 strings; ItemIndex is the selected entry (-1 for none).

#include "platform/components.h"
#include "platform/stringlist.h"

#include <string>

class TCustomListBox : public TComponent {
public:
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0;
    // Appends an entry; returns its index.
    virtual int Add(const std::string& item) = 0;
    virtual void Insert(int index, const std::string& item) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    virtual int ItemIndex() const = 0;
    // Selects an entry and scrolls it into view; -1 (or an index out of range) removes the
    // selection.
    virtual void SetItemIndex(int index) = 0;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // Large batches of changes between these repaint once.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    // The entries as a string list, and all of them replaced at once.
    TStringList Items() const {
        TStringList items;
        for (int i = 0; i < Count(); ++i)
            items.Add(Item(i));
        return items;
    }
    void SetItems(const TStringList& items) {
        BeginUpdate();
        Clear();
        for (const std::string& s : items)
            Add(s);
        EndUpdate();
    }
    // Position of the first entry equal to s ignoring case (the string list's rule), or -1.
    int IndexOf(const std::string& s) const { return Items().IndexOf(s); }

    // The user clicked an entry (fired after ItemIndex changed) or double-clicked one.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
};

// A list box held in memory: for tests, tools and the headless dialog form.
class TMemoryListBox : public TCustomListBox {
public:
    int Count() const override { return FItems.Count(); }
    std::string Item(int index) const override { return FItems[index]; }
    int Add(const std::string& item) override {
        FItems.Insert(FItems.Count(), item);
        return FItems.Count() - 1;
    }
    void Insert(int index, const std::string& item) override {
        FItems.Insert(index, item);
        if (FItemIndex >= index) ++FItemIndex;
    }
    void Delete(int index) override {
        FItems.Delete(index);
        if (FItemIndex == index)
            FItemIndex = -1;
        else if (FItemIndex > index)
            --FItemIndex;
    }
    void Clear() override {
        FItems.Clear();
        FItemIndex = -1;
    }
    int ItemIndex() const override { return FItemIndex; }
    void SetItemIndex(int index) override {
        FItemIndex = index >= 0 && index < FItems.Count() ? index : -1;
    }
    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool enabled) override { FEnabled = enabled; }

    // What a user's click does: selects the entry, then fires OnClick (and OnDblClick).
    void Click(int index) {
        SetItemIndex(index);
        if (OnClick) OnClick(this);
    }
    void DblClick(int index) {
        Click(index);
        if (OnDblClick) OnDblClick(this);
    }

private:
    TStringList FItems;
    int FItemIndex = -1;
    bool FEnabled = true;
};
