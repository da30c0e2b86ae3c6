#pragma once
// TDialogPresenter: the spell dialog's side of a run. It shows a stop (the word found, its
// suggestions and the buttons that apply), creates, places and frees the dialog, answers the
// dialog's own events and carries out its buttons' actions on the run.

#include "spell/engine/checkrun.h"
#include "spell/engine/spellchecker.h"

#include <memory>
#include <string>

class TDialogPresenter {
public:
    explicit TDialogPresenter(TSpellChecker& owner) : FOwner(owner) {}
    TDialogPresenter(const TDialogPresenter&) = delete;
    TDialogPresenter& operator=(const TDialogPresenter&) = delete;

    // The run stopped at its current word.
    void ShowWord();
    // One code per button (dialogactions.cpp).
    void DialogAction(TDialogActionCode code);

    bool CreateSpellDialog();
    void FreeSpellDialog();
    // The owner goes: the dialog goes with only the free event.
    void DropDialog();
    void ResetDialogControls();
    // A new run places the dialog afresh at its first stop.
    void ForgetPlacement() { FDialogPlaced = false; }

    // Bridge helpers: enable, caption, hide by control index (nothing without a dialog).
    void EnableControl(TDialogControlIndex index, bool enabled);
    void SetControlCaption(TDialogControlIndex index, const std::string& text);
    void HideControl(TDialogControlIndex index);
    std::string WordFieldText() const;

    // Placement (placement.cpp), screen pixels throughout.
    void PlaceDialogAt(int x, int y);
    bool DialogCoversWord() const;
    void AvoidSelection();
    void PlaceDialogInitially();

    bool DialogCreated() const { return FDialogCreated; }
    TSpellDialogForm* Dialog() const { return FDialog; }
    TDialogControl* DialogControl() const { return FDialogControl; }

private:
    // The dialog's own events.
    void SuggestionClick();
    void SuggestionDblClick();
    void WordEditChange();
    bool DialogCloseQuery();
    void DialogActivate();
    void DialogDeactivate();
    void UndoLast();
    TCheckRun& Run() const { return *FOwner.FRun; }

    TSpellChecker& FOwner;
    bool FDialogCreated = false;
    bool FDialogPlaced = false;
    bool FSuggestionClicked = false;
    TSpellDialogForm* FDialog = nullptr;
    std::unique_ptr<TSpellDialogForm> FOwnDialog;
    TDialogControl* FDialogControl = nullptr;
};
