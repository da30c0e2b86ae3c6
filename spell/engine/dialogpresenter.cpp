// TDialogPresenter: the spell dialog's side of a run. Showing a stop (the word found, its
// suggestions and the buttons that apply), creating and freeing the dialog, the bridge's control
// numbers, and the handlers of the dialog's own events.

#include "spell/engine/dialogpresenter.h"

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "platform/listbox.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/languages.h"
#include "spell/engine/suggester.h"
#include "spell/parsers/parser.h"

// ---- Showing a stop --------------------------------------------------------------------------

void TDialogPresenter::ShowWord() {
    // Selecting and scrolling come before any placement, because AvoidSelection works from the
    // word's rectangle on the screen. The undo record is made now, at the stop, and the action
    // chosen later only sets its kind.
    Run().Parser()->SelectWord();
    Run().Parser()->ScrollToWord();
    Run().Parser()->AddUndo();

    // Three cases: the first stop creates the dialog and places it, a dialog kept from an earlier
    // run is placed afresh after ForgetPlacement, and any other stop only moves it away from the
    // word if SelectionBehavior asks for that.
    if (!FDialogCreated) {
        FDialogPlaced = true;
        // Without a usable dialog nobody could answer the stop, so the run ends here instead of
        // waiting.
        if (!CreateSpellDialog()) {
            Run().End(false);
            return;
        }
        // Options is not among the controls that ResetDialogControls switches off, so its state is
        // set only when the dialog is created or placed for a new run.
        EnableControl(ciOptions, FOwner.FConfigAvailable);
        PlaceDialogInitially();
        FDialog->SetStayOnTop(true);
        FDialog->Show();
    } else if (!FDialogPlaced) {
        EnableControl(ciOptions, FOwner.FConfigAvailable);
        PlaceDialogInitially();
        AvoidSelection();
        FDialogPlaced = true;
    } else {
        AvoidSelection();
    }

    TSpellOptions options = FOwner.RunOptions();
    TCustomListBox* list = FDialogControl->Suggestions();
    // Cleared for a repeated word too, or the suggestions of the previous stop would stay on show
    // beside it.
    if (list) list->Clear();
    if (!Run().RepeatedWord() && options.Contains(soAutoSuggest))
        FOwner.FSuggester->ImmediateSuggestions();

    SetControlCaption(ciNotFound, Run().CurrentWord());
    EnableControl(ciIgnore, true);
    EnableControl(ciNotFound, true);
    // A repetition offers only Ignore and Delete, besides Undo Last. The buttons that need a
    // misspelt word stay disabled from the last ResetDialogControls.
    if (Run().RepeatedWord()) {
        SetControlCaption(ciErrorLabel, FOwner.LanguageText(ltRepeatedWord));
        SetControlCaption(ciChange, FOwner.LanguageText(ltDelete));
        EnableControl(ciChange, true);
    } else {
        SetControlCaption(ciErrorLabel, FOwner.LanguageText(ltNotFound));
        // A repeated word shown before (left by Start, Undo Last or a click into the text)
        // must not leave its Delete caption on the Change button.
        SetControlCaption(ciChange, FOwner.LanguageText(ltChange));
        if (FOwner.FCurrentUserDictionary) EnableControl(ciAdd, true);
        EnableControl(ciIgnoreAll, true);
        // With automatic suggestions the list is already filled, so the Suggest button stays off
        // until WordEditChange sees the text altered.
        EnableControl(ciSuggest, !options.Contains(soAutoSuggest));
        EnableControl(ciWordEdit, true);
        EnableControl(ciSuggestBox, true);
        if (FOwner.AutoSelectFirst && options.Contains(soAutoSuggest) && list &&
            list->Count() > 0) {
            // The handler is called directly after the selection is set, so that the first
            // suggestion also reaches the word field, from which Change and Change All take their
            // text.
            list->SetItemIndex(0);
            SuggestionClick();
            if (TCustomEdit* edit = FDialogControl->WordEdit()) {
                edit->SetSelStart(0);
                edit->SetSelLength(edit->GetTextLen() - 1);
            }
        }
    }
    EnableControl(ciUndoLast, Run().Parser()->CanUndo());

    // The host's handler may do anything here, even end the run or free the dialog. That is why
    // the condition below asks again for the parser and for FDialogCreated.
    if (FOwner.OnMisspelledWord) FOwner.OnMisspelledWord(&FOwner);

    if (FOwner.BackgroundSuggestions && !Run().RepeatedWord() &&
        !FOwner.MainDictionaries().empty() && Run().Parser() && FDialogCreated)
        FOwner.FSuggester->RunBackgroundSuggestions(FOwner.GetLowerCase(Run().CurrentWord()),
                                                    !options.Contains(soAutoSuggest));
}

// ---- The dialog ------------------------------------------------------------------------------

void TDialogPresenter::EnableControl(TDialogControlIndex index, bool enabled) {
    // With no bridge the call does nothing, so callers need not ask whether a dialog is open. The
    // same holds for the caption and visibility helpers below.
    if (FDialogControl) FDialogControl->ChangeEnabled(index, enabled);
}

void TDialogPresenter::SetControlCaption(TDialogControlIndex index, const std::string& text) {
    if (FDialogControl) FDialogControl->SetCaption(index, text);
}

void TDialogPresenter::HideControl(TDialogControlIndex index) {
    if (FDialogControl) FDialogControl->ChangeVisible(index, false);
}

// Prefers the edit control's text and falls back to the caption kept by the bridge when the dialog
// has no such edit. Without a dialog the result is empty.
std::string TDialogPresenter::WordFieldText() const {
    if (!FDialogControl) return {};
    if (TCustomEdit* edit = FDialogControl->WordEdit()) return edit->Text();
    return FDialogControl->GetCaption(ciWordEdit);
}

// Returns true when a form with a bridge control is ready. A second call creates nothing and only
// repeats whether the bridge was found.
bool TDialogPresenter::CreateSpellDialog() {
    if (FDialogCreated) return FDialogControl != nullptr;
    // Set before anything can fail, because FreeSpellDialog does nothing while this is false: a
    // form without a bridge must still be freed.
    FDialogCreated = true;

    if (FOwner.OnCreateDialog) {
        // A host handler takes the place of the registered factory. Its form is known only through
        // FDialog, while a form from the factory is held by FOwnDialog as well.
        FOwner.OnCreateDialog(&FOwner, FDialog);
        FOwnDialog.reset();
    } else if (const TSpellDialogFactory& factory = SpellDialogFactory()) {
        FOwnDialog = factory(&FOwner);
        FDialog = FOwnDialog.get();
    }
    if (FDialog) FDialog->SetFontSize(8);
    if (FOwner.OnAfterCreate) FOwner.OnAfterCreate(&FOwner, FDialog);

    FDialogControl = nullptr;
    if (FDialog) {
        // The bridge is looked for among the components the form owns, by type and not by name.
        // The first one found is used.
        for (TComponent* component : FDialog->OwnedComponents()) {
            if (auto* bridge = dynamic_cast<TDialogControl*>(component)) {
                FDialogControl = bridge;
                break;
            }
        }
    }
    if (!FDialogControl) {
        Application().MessageDlg("Could not locate Dialog Control.", mtError, mbOKOnly);
        return false;
    }

    // Button presses go through the owner and not straight to this class, so they take the same
    // path as actions started by the host.
    FDialogControl->OnAction = [this](TComponent*, TDialogActionCode code) {
        FOwner.DialogAction(code);
    };
    // The controls are cleared before the handlers below are connected, so emptying the word field
    // cannot run WordEditChange and enable buttons before there is a word.
    ResetDialogControls();

    if (TCustomListBox* list = FDialogControl->Suggestions()) {
        list->OnClick = [this](TComponent*) { SuggestionClick(); };
        list->OnDblClick = [this](TComponent*) { SuggestionDblClick(); };
    }
    if (TCustomEdit* edit = FDialogControl->WordEdit())
        edit->OnChange = [this](TComponent*) { WordEditChange(); };
    FDialog->OnCloseQuery = [this](TSpellDialogForm*) { return DialogCloseQuery(); };
    FDialog->OnDeactivate = [this](TSpellDialogForm*) { DialogDeactivate(); };
    FDialog->OnActivate = [this](TSpellDialogForm*) { DialogActivate(); };

    // An index past the end of the language list falls back to the first language, before any
    // caption is read with it.
    if (FOwner.FLanguageIndex >= FOwner.FLanguages->Count()) FOwner.FLanguageIndex = 0;

    FDialog->SetCaption(FOwner.LanguageText(ltDialogCaption));
    // The ten buttons from Change All to Options have their captions in the language's order.
    for (int i = ciChangeAll; i <= ciOptions; ++i)
        SetControlCaption(static_cast<TDialogControlIndex>(i),
                          FOwner.LanguageText(ltChangeAll + i - ciChangeAll));
    SetControlCaption(ciHelp, FOwner.LanguageText(ltHelp));
    SetControlCaption(ciCancel, FOwner.LanguageText(ltCancel));
    SetControlCaption(ciErrorLabel, FOwner.LanguageText(ltNotFound));
    SetControlCaption(ciActionLabel, FOwner.LanguageText(ltReplaceWith));
    SetControlCaption(ciSuggestLabel, FOwner.LanguageText(ltSuggestions));
    // Comes after all the captions, since their lengths differ from language to language.
    FDialogControl->Resize();

    if (FOwner.HelpEnabled) {
        FDialog->SetHelpIcon(true);
        if (FOwner.HelpSeparate) {
            // The program's own help file is remembered so that DialogDeactivate and
            // FreeSpellDialog can put it back whenever the dialog is not the active window.
            FOwner.FSavedHelpFile = Application().HelpFile();
            Application().SetHelpFile(FOwner.HelpFile);
        }
    } else {
        FDialog->SetHelpIcon(false);
        HideControl(ciHelp);
        FDialog->ClearHelpContexts();
    }
    return true;
}

// May be called at any time: without a created dialog it returns at once, and the flag is cleared
// first, so a call made again from one of the events below does nothing.
void TDialogPresenter::FreeSpellDialog() {
    if (!FDialogCreated) return;
    FDialogCreated = false;

    // The form may outlive this moment (released later, or kept by the host): it must not call
    // back into a run that has ended.
    if (FDialogControl) {
        if (TCustomListBox* list = FDialogControl->Suggestions()) {
            list->OnClick = nullptr;
            list->OnDblClick = nullptr;
        }
        if (TCustomEdit* edit = FDialogControl->WordEdit()) edit->OnChange = nullptr;
    }
    if (FDialog) {
        FDialog->OnCloseQuery = nullptr;
        FDialog->OnActivate = nullptr;
        FDialog->OnDeactivate = nullptr;
    }

    if (FOwner.OnFreeDialog) {
        FOwner.OnFreeDialog(&FOwner, FDialog);
        FOwnDialog.release(); // the handler does the freeing
    } else if (FOwnDialog) {
        // Release and not delete: this can be reached from one of the form's own events, such as
        // the close query that cancels the run, and the form must outlast that call.
        FOwnDialog.release()->Release();
    }
    // Undoes the switch made on creation or activation, in case the dialog is freed without having
    // been deactivated.
    if (FOwner.HelpEnabled && FOwner.HelpSeparate) Application().SetHelpFile(FOwner.FSavedHelpFile);
    FDialog = nullptr;
    FDialogControl = nullptr;
}

// The checker's destructor comes this way. OnFreeDialog is the only host event raised, and only if
// a dialog was created. The pointers end up null, so later calls to the bridge helpers do nothing.
void TDialogPresenter::DropDialog() {
    if (FDialogCreated && FOwner.OnFreeDialog) {
        TSpellDialogForm* form = FDialog;
        FOwner.OnFreeDialog(&FOwner, form);
    }
    FOwnDialog.reset();
    FDialog = nullptr;
    FDialogControl = nullptr;
}

// Brings the dialog to the state between two stops. Start, Options, Help and Cancel are left
// alone, as they do not depend on a word being on show.
void TDialogPresenter::ResetDialogControls() {
    // The field is emptied before the loop disables the buttons. A change event raised by this
    // would run WordEditChange, which enables some of them, and in the other order they would stay
    // enabled.
    SetControlCaption(ciWordEdit, std::string());
    for (TDialogControlIndex index :
         {ciChangeAll, ciChange, ciIgnoreAll, ciIgnore, ciAdd, ciAutoCorrect, ciSuggest, ciUndoLast,
          ciNotFound, ciWordEdit, ciSuggestBox})
        EnableControl(index, false);
}

// ---- Dialog handlers -------------------------------------------------------------------------

void TDialogPresenter::SuggestionClick() {
    TCustomListBox* list = FDialogControl ? FDialogControl->Suggestions() : nullptr;
    if (!list) return;
    int index = list->ItemIndex();
    // A click on the empty part of the list leaves no valid index, and the word field then keeps
    // its text.
    if (index < 0 || index >= list->Count()) return;
    // Must be set before the caption: writing to the field can raise its change event, and
    // WordEditChange would otherwise take it for typing and drop the selection just made.
    FSuggestionClicked = true;
    SetControlCaption(ciWordEdit, list->Item(index));
}

// Acts as Change All, which takes its text from the word field. It relies on the click handler
// having put the chosen suggestion there.
void TDialogPresenter::SuggestionDblClick() {
    FOwner.DialogAction(acChangeAll);
}

// Text in the field makes the replacing buttons useful. Add and AutoCorrect also need a dictionary
// to write to, so they stay off without one.
void TDialogPresenter::WordEditChange() {
    EnableControl(ciChangeAll, true);
    EnableControl(ciChange, true);
    EnableControl(ciSuggest, true);
    if (FOwner.FCurrentUserDictionary) {
        EnableControl(ciAdd, true);
        EnableControl(ciAutoCorrect, true);
    }
    // The flag is good for one change. A suggestion put into the field uses it up and keeps its
    // list entry selected, while typed text clears the selection, as it no longer matches a
    // suggestion.
    if (FSuggestionClicked) {
        FSuggestionClicked = false;
    } else if (FDialogControl && FDialogControl->Suggestions()) {
        FDialogControl->Suggestions()->SetItemIndex(-1);
    }
}

// Closing the window counts as Cancel. The answer is always false, so the form does not close
// itself: the end of the run disposes of it.
bool TDialogPresenter::DialogCloseQuery() {
    FOwner.DialogAction(acCancel);
    return false;
}

void TDialogPresenter::DialogActivate() {
    if (FOwner.HelpEnabled && FOwner.HelpSeparate) Application().SetHelpFile(FOwner.HelpFile);
}

// The user has gone elsewhere, perhaps to edit the text, so the word on show may no longer be
// right. Only Start is switched on again, which resumes the run at the caret.
void TDialogPresenter::DialogDeactivate() {
    if (FOwner.OnDeactivate) FOwner.OnDeactivate(&FOwner);
    if (FOwner.HelpEnabled && FOwner.HelpSeparate) Application().SetHelpFile(FOwner.FSavedHelpFile);
    ResetDialogControls();
    EnableControl(ciStart, true);
}
