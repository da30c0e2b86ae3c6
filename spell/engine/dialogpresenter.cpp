// TSpellChecker: the spell dialog's side of a run. Showing a stop (the word found, its
// suggestions and the buttons that apply), creating and freeing the dialog, the bridge's control
// numbers, and the handlers of the dialog's own events.

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "platform/listbox.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/languages.h"
#include "spell/engine/spellchecker.h"
#include "spell/parsers/parser.h"

// ---- Showing a stop --------------------------------------------------------------------------

void TSpellChecker::ShowWord() {
    FParser->SelectWord();
    FParser->ScrollToWord();
    FParser->AddUndo();

    if (!FDialogCreated) {
        FDialogPlaced = true;
        if (!CreateSpellDialog()) {
            EndCheckRun(false);
            return;
        }
        EnableControl(ciOptions, FConfigAvailable);
        PlaceDialogInitially();
        FDialog->SetStayOnTop(true);
        FDialog->Show();
    } else if (!FDialogPlaced) {
        EnableControl(ciOptions, FConfigAvailable);
        PlaceDialogInitially();
        AvoidSelection();
        FDialogPlaced = true;
    } else {
        AvoidSelection();
    }

    TSpellOptions options = RunOptions();
    TCustomListBox* list = FDialogControl->Suggestions();
    if (list) list->Clear();
    if (!FRepeatedWord && options.Contains(soAutoSuggest)) ImmediateSuggestions();

    SetControlCaption(ciNotFound, FCurrentWord);
    EnableControl(ciIgnore, true);
    EnableControl(ciNotFound, true);
    if (FRepeatedWord) {
        SetControlCaption(ciErrorLabel, LanguageText(18));
        SetControlCaption(ciChange, LanguageText(14));
        EnableControl(ciChange, true);
    } else {
        SetControlCaption(ciErrorLabel, LanguageText(17));
        // A repeated word shown before (left by Start, Undo Last or a click into the text)
        // must not leave its Delete caption on the Change button.
        SetControlCaption(ciChange, LanguageText(5));
        if (FCurrentUserDictionary) EnableControl(ciAdd, true);
        EnableControl(ciIgnoreAll, true);
        EnableControl(ciSuggest, !options.Contains(soAutoSuggest));
        EnableControl(ciWordEdit, true);
        EnableControl(ciSuggestBox, true);
        if (AutoSelectFirst && options.Contains(soAutoSuggest) && list && list->Count() > 0) {
            list->SetItemIndex(0);
            SuggestionClick();
            if (TCustomEdit* edit = FDialogControl->WordEdit()) {
                edit->SetSelStart(0);
                edit->SetSelLength(edit->GetTextLen() - 1);
            }
        }
    }
    EnableControl(ciUndoLast, FParser->CanUndo());

    if (OnMisspelledWord) OnMisspelledWord(this);

    if (BackgroundSuggestions && !FRepeatedWord && !FMainDictionaries.empty() && FParser &&
        FDialogCreated)
        RunBackgroundSuggestions(GetLowerCase(FCurrentWord), !options.Contains(soAutoSuggest));
}

// ---- The dialog ------------------------------------------------------------------------------

void TSpellChecker::EnableControl(TDialogControlIndex index, bool enabled) {
    if (FDialogControl) FDialogControl->ChangeEnabled(index, enabled);
}

void TSpellChecker::SetControlCaption(TDialogControlIndex index, const std::string& text) {
    if (FDialogControl) FDialogControl->SetCaption(index, text);
}

void TSpellChecker::HideControl(TDialogControlIndex index) {
    if (FDialogControl) FDialogControl->ChangeVisible(index, false);
}

std::string TSpellChecker::WordFieldText() const {
    if (!FDialogControl) return {};
    if (TCustomEdit* edit = FDialogControl->WordEdit()) return edit->Text();
    return FDialogControl->GetCaption(ciWordEdit);
}

bool TSpellChecker::CreateSpellDialog() {
    if (FDialogCreated) return FDialogControl != nullptr;
    FDialogCreated = true;

    if (OnCreateDialog) {
        OnCreateDialog(this, FDialog);
        FOwnDialog.reset();
    } else if (const TSpellDialogFactory& factory = SpellDialogFactory()) {
        FOwnDialog = factory(this);
        FDialog = FOwnDialog.get();
    }
    if (FDialog) FDialog->SetFontSize(8);
    if (OnAfterCreate) OnAfterCreate(this, FDialog);

    FDialogControl = nullptr;
    if (FDialog) {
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

    FDialogControl->OnAction = [this](TComponent*, TDialogActionCode code) { DialogAction(code); };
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

    if (FLanguageIndex >= FLanguages->Count()) FLanguageIndex = 0;

    FDialog->SetCaption(LanguageText(3));
    // The ten buttons from Change All to Options have their captions in the language's order.
    for (int i = ciChangeAll; i <= ciOptions; ++i)
        SetControlCaption(static_cast<TDialogControlIndex>(i), LanguageText(4 + i - ciChangeAll));
    SetControlCaption(ciHelp, LanguageText(15));
    SetControlCaption(ciCancel, LanguageText(16));
    SetControlCaption(ciErrorLabel, LanguageText(17));
    SetControlCaption(ciActionLabel, LanguageText(19));
    SetControlCaption(ciSuggestLabel, LanguageText(20));
    FDialogControl->Resize();

    if (HelpEnabled) {
        FDialog->SetHelpIcon(true);
        if (HelpSeparate) {
            FSavedHelpFile = Application().HelpFile();
            Application().SetHelpFile(HelpFile);
        }
    } else {
        FDialog->SetHelpIcon(false);
        HideControl(ciHelp);
        FDialog->ClearHelpContexts();
    }
    return true;
}

void TSpellChecker::FreeSpellDialog() {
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

    if (OnFreeDialog) {
        OnFreeDialog(this, FDialog);
        FOwnDialog.release(); // the handler does the freeing
    } else if (FOwnDialog) {
        FOwnDialog.release()->Release();
    }
    if (HelpEnabled && HelpSeparate) Application().SetHelpFile(FSavedHelpFile);
    FDialog = nullptr;
    FDialogControl = nullptr;
}

void TSpellChecker::ResetDialogControls() {
    SetControlCaption(ciWordEdit, std::string());
    for (TDialogControlIndex index :
         {ciChangeAll, ciChange, ciIgnoreAll, ciIgnore, ciAdd, ciAutoCorrect, ciSuggest, ciUndoLast,
          ciNotFound, ciWordEdit, ciSuggestBox})
        EnableControl(index, false);
}

// ---- Dialog handlers -------------------------------------------------------------------------

void TSpellChecker::SuggestionClick() {
    TCustomListBox* list = FDialogControl ? FDialogControl->Suggestions() : nullptr;
    if (!list) return;
    int index = list->ItemIndex();
    if (index < 0 || index >= list->Count()) return;
    FSuggestionClicked = true;
    SetControlCaption(ciWordEdit, list->Item(index));
}

void TSpellChecker::SuggestionDblClick() {
    DialogAction(acChangeAll);
}

void TSpellChecker::WordEditChange() {
    EnableControl(ciChangeAll, true);
    EnableControl(ciChange, true);
    EnableControl(ciSuggest, true);
    if (FCurrentUserDictionary) {
        EnableControl(ciAdd, true);
        EnableControl(ciAutoCorrect, true);
    }
    if (FSuggestionClicked) {
        FSuggestionClicked = false;
    } else if (FDialogControl && FDialogControl->Suggestions()) {
        FDialogControl->Suggestions()->SetItemIndex(-1);
    }
}

bool TSpellChecker::DialogCloseQuery() {
    DialogAction(acCancel);
    return false;
}

void TSpellChecker::DialogActivate() {
    if (HelpEnabled && HelpSeparate) Application().SetHelpFile(HelpFile);
}

void TSpellChecker::DialogDeactivate() {
    if (OnDeactivate) OnDeactivate(this);
    if (HelpEnabled && HelpSeparate) Application().SetHelpFile(FSavedHelpFile);
    ResetDialogControls();
    EnableControl(ciStart, true);
}

