/*
 * Keeps a text, a caret and a selection in plain fields, the selection being a start and a length
 * counted in bytes. The setters clamp so that start plus length never passes the end of the text,
 * which SelText and ReplaceSel rely on when they index the string. Both ways of changing the text
 * end in Changed, after the fields are settled, so an OnChange handler already reads the new
 * state.
 */
#pragma once
// A single-line edit held in memory: the word field of headless dialog forms (tests, tools).
// It reports every change of its text through OnChange, as the spell dialog's field does.

#include "platform/editcontrols.h"

#include <algorithm>
#include <string>

class TMemoryEdit : public TCustomEdit {
public:
    std::string Text() const override { return FText; }
    int GetTextLen() const override { return static_cast<int>(FText.size()); }
    int SelStart() const override { return FSelStart; }
    void SetSelStart(int start) override {
        FSelStart = std::clamp(start, 0, GetTextLen());
        // Moving the start drops the selection, so SetSelStart has to come before SetSelLength.
        FSelLength = 0;
    }
    int SelLength() const override { return FSelLength; }
    void SetSelLength(int length) override {
        // With "hello" and a start of 3, a length of 10 becomes 2.
        FSelLength = std::clamp(length, 0, GetTextLen() - FSelStart);
    }
    std::string SelText() const override {
        return FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
    }
    void ReplaceSel(const std::string& text, bool) override {
        FText.replace(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength), text);
        FSelStart += static_cast<int>(text.size());
        FSelLength = 0;
        Changed();
    }
    void SetText(const std::string& text) override {
        FText = text;
        FSelStart = 0;
        FSelLength = 0;
        Changed();
    }
    TPoint PosFromChar(int) const override { return {}; }

    TPoint ClientToScreen(TPoint client) const override { return client; }
    int Width() const override { return 121; }
    int Height() const override { return 21; }
    int ClientHeight() const override { return 17; }
    int SystemFontHeight() const override { return 13; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }

    std::string FText;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FEnabled = true;
};
