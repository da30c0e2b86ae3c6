#pragma once
// A spell dialog without a screen: it carries the dialog bridge with an in-memory word field
// and suggestion list, and keeps the captions the spell checker gives it. Command-line tools
// answer its stops through the bridge. Nobody sees its buttons, so it leaves the bridge's
// enable and visibility changes unhandled: they come some twenty times at every stop.

#include "platform/listbox.h"
#include "platform/memoryedit.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/dialogform.h"

#include <array>
#include <string>

class THeadlessSpellDialog : public TSpellDialogForm {
public:
    THeadlessSpellDialog() {
        FDC.SetWordEdit(&FWordEdit);
        FDC.SetSuggestions(&FSuggestions);
        FDC.OnGetCaption = [this](TComponent*, int i, std::string& s) {
            if (i == ciWordEdit)
                s = FWordEdit.Text();
            else if (HasCaption(i))
                s = FCaptions[static_cast<size_t>(i)];
        };
        FDC.OnSetCaption = [this](TComponent*, int i, const std::string& s) {
            if (i == ciWordEdit)
                FWordEdit.SetText(s);
            else if (HasCaption(i))
                FCaptions[static_cast<size_t>(i)] = s;
        };
    }

    TDialogControl& DC() { return FDC; }
    TMemoryEdit& WordEdit() { return FWordEdit; }
    TMemoryListBox& Suggestions() { return FSuggestions; }
    const std::string& CaptionOf(int index) const {
        return FCaptions.at(static_cast<size_t>(index));
    }
    bool Released() const { return FReleased; }

    std::string Name() const override { return "SpellCheckDialog"; }
    std::vector<TComponent*> OwnedComponents() const override {
        return {const_cast<TDialogControl*>(&FDC)};
    }
    int Left() const override { return FLeft; }
    int Top() const override { return FTop; }
    int Width() const override { return 386; }
    int Height() const override { return 157; }
    void SetPosition(int left, int top) override {
        FLeft = left;
        FTop = top;
    }
    void Show() override { FVisible = true; }
    void Hide() override { FVisible = false; }
    bool Visible() const override { return FVisible; }
    void SetStayOnTop(bool) override {}
    std::string Caption() const override { return FCaption; }
    void SetCaption(const std::string& caption) override { FCaption = caption; }
    void SetFontSize(int) override {}
    void SetHelpIcon(bool) override {}
    void ClearHelpContexts() override {}
    void SetHourGlass(bool) override {}
    void Release() override {
        FVisible = false;
        FReleased = true;
    }

private:
    static constexpr int kControls = 18;
    static bool HasCaption(int i) { return i >= 0 && i < kControls && i != ciSuggestBox; }

    TDialogControl FDC{"DC"};
    TMemoryEdit FWordEdit;
    TMemoryListBox FSuggestions;
    std::array<std::string, kControls> FCaptions;
    std::string FCaption;
    int FLeft = 243;
    int FTop = 171;
    bool FVisible = false;
    bool FReleased = false;
};
