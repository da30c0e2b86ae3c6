#pragma once
// The dialog bridge: a non-visual component on the spell dialog's form through which the spell
// checker and the dialog talk without knowing each other.
//
// The spell checker fires the bridge's events with a control index (enable, show, read or set a
// caption, lay out) and reads the word field and the suggestion list through the two control
// references. The dialog calls one bridge operation per button, which fires OnAction with the
// button's action code. The bridge owns nothing.

#include "platform/components.h"
#include "platform/editcontrols.h"
#include "platform/listbox.h"

#include <functional>
#include <string>

// The dialog's controls as the spell checker names them.
enum TDialogControlIndex {
    ciChangeAll = 0,
    ciChange = 1,
    ciIgnoreAll = 2,
    ciIgnore = 3,
    ciAdd = 4,
    ciAutoCorrect = 5,
    ciSuggest = 6,
    ciStart = 7,
    ciUndoLast = 8,
    ciOptions = 9,
    ciHelp = 10,
    ciCancel = 11,
    ciNotFound = 12,    // the field showing the word found
    ciWordEdit = 13,    // the replacement field
    ciSuggestBox = 14,  // the suggestion list (enable and visibility only)
    ciErrorLabel = 15,  // "Not Found:" or "Repeated Word:"
    ciActionLabel = 16, // label of the replacement field
    ciSuggestLabel = 17 // label of the suggestion list
};

// What a button asks the spell checker to do. A type of its own, apart from the control
// numbers, so that a control can never be passed where an action is meant.
enum TDialogActionCode {
    acSuggest = 0,
    acStart = 1,
    acUndoLast = 2,
    acOptions = 3,
    acChangeAll = 4,
    acChange = 5,
    acIgnoreAll = 6,
    acIgnore = 7,
    acAdd = 8,
    acAutoCorrect = 9,
    acHelp = 10,
    acCancel = 11
};

using TIndexBoolEvent = std::function<void(TComponent* Sender, int Index, bool Value)>;
using TIndexStringEvent =
    std::function<void(TComponent* Sender, int Index, const std::string& Str)>;
using TIndexVarStringEvent = std::function<void(TComponent* Sender, int Index, std::string& Str)>;
using TActionEvent = std::function<void(TComponent* Sender, TDialogActionCode Code)>;

class TDialogControl : public TComponent {
public:
    TDialogControl() = default;
    explicit TDialogControl(std::string name) : FName(std::move(name)) {}

    std::string Name() const override { return FName; }

    // The edit field that holds the replacement text, and the list of suggestions.
    TCustomEdit* WordEdit() const { return FWordEdit; }
    void SetWordEdit(TCustomEdit* edit) { FWordEdit = edit; }
    TCustomListBox* Suggestions() const { return FSuggestions; }
    void SetSuggestions(TCustomListBox* list) { FSuggestions = list; }

    // Set by the spell checker: a button of the dialog was pressed.
    TActionEvent OnAction;
    // Wired by the dialog.
    TIndexBoolEvent OnChangeEnabled;
    TIndexBoolEvent OnChangeVisible;
    TIndexVarStringEvent OnGetCaption;
    TIndexStringEvent OnSetCaption;
    TNotifyEvent OnBackgroundStart;
    TNotifyEvent OnBackgroundEnd;
    TNotifyEvent OnSuggestStart;
    TNotifyEvent OnSuggestEnd;
    TNotifyEvent OnResize;

    // One operation per button: each fires OnAction with its code.
    void Suggest() { DoAction(acSuggest); }
    void Start() { DoAction(acStart); }
    void UndoLast() { DoAction(acUndoLast); }
    void Options() { DoAction(acOptions); }
    void ChangeAll() { DoAction(acChangeAll); }
    void Change() { DoAction(acChange); }
    void IgnoreAll() { DoAction(acIgnoreAll); }
    void Ignore() { DoAction(acIgnore); }
    void Add() { DoAction(acAdd); }
    void AutoCorrect() { DoAction(acAutoCorrect); }
    void Help() { DoAction(acHelp); }
    void Cancel() { DoAction(acCancel); }
    void DoAction(TDialogActionCode code);

    // The spell checker's side: fire the dialog's events (skipped when unassigned).
    void ChangeEnabled(int index, bool value);
    void ChangeVisible(int index, bool value);
    // The caption or text of a control; `fallback` when the dialog does not answer.
    std::string GetCaption(int index, std::string fallback = std::string());
    void SetCaption(int index, const std::string& str);
    void BackgroundStart() { Notify(OnBackgroundStart); }
    void BackgroundEnd() { Notify(OnBackgroundEnd); }
    void SuggestStart() { Notify(OnSuggestStart); }
    void SuggestEnd() { Notify(OnSuggestEnd); }
    void Resize() { Notify(OnResize); }

private:
    void Notify(const TNotifyEvent& event) {
        if (event) event(this);
    }

    std::string FName = "DC";
    TCustomEdit* FWordEdit = nullptr;
    TCustomListBox* FSuggestions = nullptr;
};
