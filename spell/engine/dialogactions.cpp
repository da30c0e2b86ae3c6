// TSpellChecker: the answers to the spell dialog's buttons (each named by its action code), the
// undo of a decision, and the configuration dialog that Options opens.

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "platform/listbox.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/engine/suggestiontarget.h"
#include "spell/parsers/parser.h"

#include <limits>

// ---- Actions ---------------------------------------------------------------------------------

void TSpellChecker::DialogAction(TDialogActionCode code) {
    if (FSuggesting) {
        FPendingAction = code;
        FStopSuggesting = true;
        return;
    }
    // Every action but Options and Help works on the run's word.
    if (!FParser && code != acOptions && code != acHelp) return;

    const TSpellOptions options = RunOptions();
    const std::string w = FCurrentWord;
    switch (code) {
    case acSuggest: {
        std::string t = WordFieldText();
        if (FDialogControl && FDialogControl->Suggestions()) {
            TListBoxTarget target(*FDialogControl->Suggestions());
            SuggestInto(t.empty() ? w : t, target);
        }
        break;
    }
    case acStart:
        EnableControl(ciStart, false);
        ResetDialogControls();
        FParser->StartAtCaret();
        // The text may have grown while the run waited: a run to the end of the text goes on
        // to its end as it is now, not to where it ended before (every parser stops there).
        if (FRunToTextEnd) FParser->RangeEnd = std::numeric_limits<int>::max() / 2;
        FParser->MoveToWordStart();
        FParser->WordLength = 0;
        // The word before is the one before the resume point in the text as it is now: a
        // repeated word read again is still a repetition, and the word shown is never the word
        // before itself (one that became known meanwhile, through Options say, would stop the
        // run as its own repetition).
        FCurrentWord = FParser->WordBefore();
        ContinueCheck();
        break;
    case acUndoLast: {
        std::unique_ptr<TUndo> record = FParser->Undo();
        if (!record) break;
        const std::string& found = record->FoundWord;
        switch (record->Kind) {
        case ukChangeAll: {
            int i = FChangeFromList.IndexOf(found);
            if (i >= 0) {
                FChangeFromList.Delete(i);
                if (i < FChangeToList.Count()) FChangeToList.Delete(i);
                FReplacements->Delete(found);
            }
            break;
        }
        case ukDeleteRepeated:
        case ukDeleteRepeatedAndSpace:
        case ukIgnoreRepeated:
            FCurrentWord = found; // seen again as a repetition
            break;
        case ukIgnoreAll: {
            int i = FIgnoreAllList.IndexOf(found);
            if (i >= 0) {
                FIgnoreAllList.Delete(i);
                FUserWords->Delete(found);
            }
            break;
        }
        case ukAdd:
            if (FCurrentUserDictionary) {
                FUserWords->Delete(found);
                FCurrentUserDictionary->RemoveWord(found);
            }
            break;
        case ukAutoCorrect:
            if (FCurrentUserDictionary) {
                FReplacements->Delete(found);
                FCurrentUserDictionary->RemoveAutoCorrect(found);
            }
            break;
        default:
            break;
        }
        record.reset();
        // The buttons of the word on show go; the restored word sets its own.
        ResetDialogControls();
        ContinueCheck();
        break;
    }
    case acOptions:
        OpenConfigDialog();
        if (FRunning && FParser) {
            FParser->SetWordChars(BuildWordCharacters());
            if (FParser->WordChars.empty()) FParser->SetWordChars(DefaultWordChars);
        }
        break;
    case acChangeAll: {
        std::string t = WordFieldText();
        FChangeFromList.Insert(FChangeFromList.Count(), w);
        FChangeToList.Insert(FChangeToList.Count(), t);
        FReplacements->AddPair(w, t);
        FParser->ReplaceWord(t);
        ResetDialogControls();
        FParser->SetUndoKind(ukChangeAll);
        if (options.Contains(soRecheck)) FParser->WordLength = 0;
        ContinueCheck();
        break;
    }
    case acChange: // Delete for a repeated word
        if (FRepeatedWord) {
            SetControlCaption(ciChange, LanguageText(5));
            FParser->ReplaceWord(" ");
            FParser->DeleteSpace();
            bool both = FParser->DeleteSpace();
            FParser->SetUndoKind(both ? ukDeleteRepeatedAndSpace : ukDeleteRepeated);
            ResetDialogControls();
            ContinueCheck();
        } else {
            FParser->ReplaceWord(WordFieldText());
            ResetDialogControls();
            if (options.Contains(soRecheck)) FParser->WordLength = 0;
            ContinueCheck();
        }
        break;
    case acIgnoreAll:
        FIgnoreAllList.Insert(FIgnoreAllList.Count(), w);
        FUserWords->Add(w);
        ResetDialogControls();
        FParser->SetUndoKind(ukIgnoreAll);
        ContinueCheck();
        break;
    case acIgnore:
        if (FRepeatedWord) {
            SetControlCaption(ciChange, LanguageText(5));
            FParser->SetUndoKind(ukIgnoreRepeated);
        }
        ResetDialogControls();
        ContinueCheck();
        break;
    case acAdd:
        if (FCurrentUserDictionary) {
            FCurrentUserDictionary->AddWord(w);
            FUserWords->Add(w);
            ResetDialogControls();
            FParser->SetUndoKind(ukAdd);
            ContinueCheck();
        }
        break;
    case acAutoCorrect:
        if (FCurrentUserDictionary && !FRepeatedWord) {
            std::string t = WordFieldText();
            FCurrentUserDictionary->AddAutoCorrect(w, t);
            FReplacements->AddPair(w, t);
            FParser->SetUndoReplacement(t);
            FParser->SetUndoKind(ukAutoCorrect);
            DialogAction(acChange);
        }
        break;
    case acHelp:
        Application().HelpContext(HelpContextDialog);
        break;
    case acCancel:
        if (OnCheckCanceled) OnCheckCanceled(this);
        EndCheckRun(true);
        break;
    default:
        break;
    }
}

// ---- Configuration dialog --------------------------------------------------------------------

bool TSpellChecker::OpenConfigDialog() {
    if (!FConfiguration) LoadConfiguration();
    const TConfigDialogFactory& factory = ConfigDialogFactory();
    if (!factory) return false;
    std::unique_ptr<TConfigDialogForm> dialog = factory(this, *FConfiguration);
    if (!dialog) return false;
    FConfigDialog = dialog.get();
    dialog->SetCaption(LanguageText(22));
    dialog->BuildSheets(VisibleOptions, FIgnoreAllList, FChangeFromList, FChangeToList);
    if (FLanguageIndex < FLanguages->Count())
        dialog->ApplyLanguage(*FLanguages->Modules[static_cast<std::size_t>(FLanguageIndex)]);
    dialog->SetHelpContexts(HelpContextConfig1, HelpContextConfig2);
    dialog->SetHelpEnabled(HelpEnabled);
    if (HelpEnabled && HelpSeparate) {
        FSavedHelpFile = Application().HelpFile();
        Application().SetHelpFile(HelpFile);
    }
    if (OnSetupCreate) {
        TConfigDialogForm* form = dialog.get();
        OnSetupCreate(this, form);
    }
    {
        // The help file comes back however the dialog ends.
        struct THelpBack {
            TSpellChecker* Self;
            ~THelpBack() {
                if (Self->HelpEnabled && Self->HelpSeparate)
                    Application().SetHelpFile(Self->FSavedHelpFile);
            }
        } helpBack{this};
        try {
            dialog->Execute();
        } catch (...) {
            FConfigDialog = nullptr;
            throw;
        }
    }
    dialog.reset();
    FConfigDialog = nullptr;

    SyncDictionaries();
    if (FRunning && FParser) {
        TSpellOptions options = RunOptions();
        FParser->SetSkipHTML(options.Contains(soHTML));
        FParser->SkipInternet = options.Contains(soInternet);
        FParser->SkipQuoted = options.Contains(soQuoted);
        FParser->QuoteChars = QuoteCharacters;
    }
    NotifyListeners(0, nullptr);
    return true;
}
