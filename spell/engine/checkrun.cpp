// TSpellChecker: the check run. The start operations, the check loop, showing a word in the
// spell dialog, the dialog's actions and handlers, the configuration dialog, the end of a run,
// and the chained checks (component trees and queues).

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "platform/listbox.h"
#include "spell/dialogs/dialogcontrol.h"
#include "spell/dialogs/languages.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/engine/suggestiontarget.h"
#include "spell/engine/wordcheck.h"
#include "spell/engine/wordmemo.h"
#include "spell/parsers/parser.h"
#include "spell/parsers/parserfactory.h"

#include <exception>
#include <limits>

// ---- Start operations ------------------------------------------------------------------------

void TSpellChecker::StartControlRun(std::unique_ptr<TParser> parser, TComponent* control,
                                    TScope scope) {
    if (FRunning) return;
    if (!parser) parser = CreateParserForControl(control);
    StartRun(std::move(parser), scope);
}

void TSpellChecker::CheckRunControl(TComponent* control) {
    StartControlRun(nullptr, control, TScope::Whole);
}
void TSpellChecker::CheckRunFromCaret(TComponent* control) {
    StartControlRun(nullptr, control, TScope::FromCaret);
}
void TSpellChecker::CheckRunSelection(TComponent* control) {
    StartControlRun(nullptr, control, TScope::Selection);
}
void TSpellChecker::CheckRunControlWithParser(std::unique_ptr<TParser> parser,
                                              TComponent* control) {
    StartControlRun(std::move(parser), control, TScope::Whole);
}
void TSpellChecker::CheckRunFromCaretWithParser(std::unique_ptr<TParser> parser,
                                                TComponent* control) {
    StartControlRun(std::move(parser), control, TScope::FromCaret);
}
void TSpellChecker::CheckRunSelectionWithParser(std::unique_ptr<TParser> parser,
                                                TComponent* control) {
    StartControlRun(std::move(parser), control, TScope::Selection);
}

void TSpellChecker::CheckRunBuffer(char* buffer, std::size_t capacity) {
    if (FRunning) return;
    StartRun(CreateParserOfKind(pkBuffer, TParserTarget::OfBuffer(buffer, capacity)),
             TScope::Whole);
}
void TSpellChecker::CheckRunBufferRange(char* buffer, std::size_t capacity, int start, int finish) {
    if (FRunning) return;
    StartRun(CreateParserOfKind(pkBuffer, TParserTarget::OfBuffer(buffer, capacity)), TScope::Range,
             start, finish);
}
void TSpellChecker::CheckRunString(std::string& text) {
    if (FRunning) return;
    StartRun(CreateParserOfKind(pkString, TParserTarget::OfString(text)), TScope::Whole);
}
void TSpellChecker::CheckRunStringRange(std::string& text, int start, int finish) {
    if (FRunning) return;
    StartRun(CreateParserOfKind(pkString, TParserTarget::OfString(text)), TScope::Range, start,
             finish);
}

namespace {
std::unique_ptr<TParser> ControlParser(int kind, TComponent* control) {
    return CreateParserOfKind(kind, TParserTarget::OfControl(control));
}
} // namespace

void TSpellChecker::CheckRunEdit(TComponent* edit) {
    if (!FRunning) StartRun(ControlParser(pkEdit, edit), TScope::Whole);
}
void TSpellChecker::CheckRunEditRange(TComponent* edit, int start, int finish) {
    if (!FRunning) StartRun(ControlParser(pkEdit, edit), TScope::Range, start, finish);
}
void TSpellChecker::CheckRunMemo(TComponent* memo) {
    if (!FRunning) StartRun(ControlParser(pkMemo, memo), TScope::Whole);
}
void TSpellChecker::CheckRunMemoRange(TComponent* memo, int start, int finish) {
    if (!FRunning) StartRun(ControlParser(pkMemo, memo), TScope::Range, start, finish);
}
void TSpellChecker::CheckRunRichEdit(TComponent* richEdit) {
    if (!FRunning) StartRun(ControlParser(pkRichEdit, richEdit), TScope::Whole);
}
void TSpellChecker::CheckRunRichEditRange(TComponent* richEdit, int start, int finish) {
    if (!FRunning) StartRun(ControlParser(pkRichEdit, richEdit), TScope::Range, start, finish);
}
void TSpellChecker::CheckRunWindowEditor(TComponent* control) {
    if (!FRunning) StartRun(ControlParser(pkWindowEditor, control), TScope::Whole);
}

// ---- The run ---------------------------------------------------------------------------------

void TSpellChecker::StartRun(std::unique_ptr<TParser> parser, TScope scope, int start, int finish) {
    if (FRunning) return;
    if (!FConfiguration)
        LoadConfiguration(); // a component never read from a form loads its configuration now

    FCanceled = false;
    FRunning = true;
    try {
        Activate();
        FKnownWords.reset(); // each run asks the dictionaries afresh (their files may be new)
        if (FResetWordCount) FWordsChecked = 0;
        FCurrentWord.clear();

        if (!parser) {
            // A control of a class without a parser: the run ends at once, silently.
            Deactivate();
            FRunning = false;
            return;
        }
        FParser = std::move(parser);
        ConfigureParser();
        if (scope != TScope::Range) BuildAffixLists();
        switch (scope) {
        case TScope::Whole:
            break;
        case TScope::FromCaret:
            FParser->StartAtCaret();
            break;
        case TScope::Selection:
            FParser->StartAtCaret();
            FParser->LimitToSelection();
            break;
        case TScope::Range:
            FParser->SetRange(start, finish);
            break;
        }
        FRunToTextEnd = scope == TScope::Whole || scope == TScope::FromCaret;
        FDialogPlaced = false;
        FParser->BeginCheck();
        ContinueCheck();
    } catch (const std::exception& error) {
        // Whatever failed, the component must not stay marked as running.
        FreeSpellDialog();
        FParser.reset();
        Deactivate();
        FRunning = false;
        Application().ShowException(error);
        return;
    }

    if (WaitForCompletion)
        while (FRunning)
            Application().HandleMessage();
}

void TSpellChecker::ConfigureParser() {
    TSpellOptions options = RunOptions();
    FParser->SetSkipHTML(options.Contains(soHTML));
    FParser->SkipInternet = options.Contains(soInternet);
    FParser->SkipQuoted = options.Contains(soQuoted);
    FParser->QuoteChars = QuoteCharacters;
    FParser->SetWordChars(BuildWordCharacters());
    if (FParser->WordChars.empty()) FParser->SetWordChars(DefaultWordChars);
    FParser->UndoDepth = FMaxUndo;
    FParser->OnUndoRecorded = [this](TParser* sender, void* target, std::uint8_t category,
                                     TUndo* record) {
        ActionRecorded(sender, target, category, record);
    };
    FParser->OnUndone = [this](TParser* sender, void* target, std::uint8_t category,
                               TUndo* record) { ActionUndone(sender, target, category, record); };
}

namespace {
constexpr double YieldChance = 0.03; // about one word in 33 lets pending messages through
}

// The words between two yields are counted down instead of drawing for every word: each gap is
// drawn evenly from 0 to 65 words, so a yield comes after 33 words on average, at no pattern
// a host could notice.
uint32_t TSpellChecker::WordsBeforeYield(uint64_t& state) {
    state ^= state >> 12; // xorshift64*
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>(((state * 0x2545F4914F6CDD1Dull) >> 32) % 66);
}

bool TSpellChecker::YieldNow() {
    if (RandomSource) return RandomSource() < YieldChance;
    if (FWordsToYield > 0) {
        --FWordsToYield;
        return false;
    }
    FWordsToYield = WordsBeforeYield(FRandomState);
    return true;
}

void TSpellChecker::ContinueCheck() {
    if (!FParser) return;
    const uint64_t generation = ++FLoopGeneration;
    // The memo answers for the dictionaries as they are now: checked again wherever messages
    // may have changed them (here, after a stop, and after each yield of the loop).
    if (!FKnownWords) FKnownWords = std::make_unique<TKnownWordMemo>();
    FKnownWords->Matches(FMainDictionaries);
    try {
        FRepeatedWord = false;
        // The words are looked at where the parser shows them; only the word before is kept in
        // a copy of its own wherever the text may change under it.
        FPreviousWord = FCurrentWord;
        std::string_view previous = FPreviousWord;
        FParser->TextChanged(); // the host had the text while the run waited
        std::string_view word = FParser->NextWordView();
        while (!FParser->Finished) {
            const TVerdict verdict = ExamineWord(word, previous);
            if (verdict == TVerdict::Replaced) {
                FPreviousWord = FCurrentWord;
                previous = FPreviousWord;
            } else if (verdict != TVerdict::Accepted) {
                FCurrentWord.assign(word);
                FParser->CurrentWord = FCurrentWord;
                break;
            } else {
                previous = word;
            }
            if (YieldNow()) {
                if (previous.data() != FPreviousWord.data()) {
                    FPreviousWord.assign(previous);
                    previous = FPreviousWord;
                }
                Application().ProcessMessages();
                // Cancelled meanwhile, or a nested check (Start) has taken over.
                if (!FParser || FLoopGeneration != generation) return;
                FParser->TextChanged();
                FKnownWords->Matches(FMainDictionaries);
            }
            word = FParser->NextWordView();
        }
    } catch (const std::exception& error) {
        // A damaged dictionary or a failing control: the run ends here, the text as it stands.
        Application().ShowException(error);
        if (FParser) EndCheckRun(true);
        return;
    }
    if (FParser->Finished) {
        EndCheckRun(false);
        return;
    }
    ShowWord();
}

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
        EnableControl(9, FConfigAvailable);
        PlaceDialogInitially();
        FDialog->SetStayOnTop(true);
        FDialog->Show();
    } else if (!FDialogPlaced) {
        EnableControl(9, FConfigAvailable);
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

    SetControlCaption(12, FCurrentWord);
    EnableControl(3, true);
    EnableControl(12, true);
    if (FRepeatedWord) {
        SetControlCaption(15, LanguageText(18));
        SetControlCaption(1, LanguageText(14));
        EnableControl(1, true);
    } else {
        SetControlCaption(15, LanguageText(17));
        // A repeated word shown before (left by Start, Undo Last or a click into the text)
        // must not leave its Delete caption on the Change button.
        SetControlCaption(1, LanguageText(5));
        if (FCurrentUserDictionary) EnableControl(4, true);
        EnableControl(2, true);
        EnableControl(6, !options.Contains(soAutoSuggest));
        EnableControl(13, true);
        EnableControl(14, true);
        if (AutoSelectFirst && options.Contains(soAutoSuggest) && list && list->Count() > 0) {
            list->SetItemIndex(0);
            SuggestionClick();
            if (TCustomEdit* edit = FDialogControl->WordEdit()) {
                edit->SetSelStart(0);
                edit->SetSelLength(edit->GetTextLen() - 1);
            }
        }
    }
    EnableControl(8, FParser->CanUndo());

    if (OnMisspelledWord) OnMisspelledWord(this);

    if (BackgroundSuggestions && !FRepeatedWord && !FMainDictionaries.empty() && FParser &&
        FDialogCreated)
        RunBackgroundSuggestions(GetLowerCase(FCurrentWord), !options.Contains(soAutoSuggest));
}

void TSpellChecker::EndCheckRun(bool canceled) {
    FCanceled = canceled;
    if (OnCheckComplete) OnCheckComplete(this);
    if (!FChained) {
        if (FDialogCreated && FDialog) FDialog->Hide();
        bool show = false;
        switch (EndShowMessage) {
        case emNever:
            break;
        case emAlways:
            show = true;
            break;
        case emExceptCancel:
            show = !canceled;
            break;
        case emNoDialog:
            show = !FDialogCreated;
            break;
        }
        if (show) {
            std::string text = LanguageText(0);
            if (WordCountVisible)
                text += "\r\n\r\n" + LanguageText(1) + std::to_string(FWordsChecked);
            Application().MessageDlg(text, mtInformation, mbOKOnly);
        }
        FreeSpellDialog();
    }
    FParser.reset();
    if (!FAlwaysActive && FActive) Deactivate();
    FRunning = false;
}

// ---- The dialog ------------------------------------------------------------------------------

void TSpellChecker::EnableControl(int index, bool enabled) {
    if (FDialogControl) FDialogControl->ChangeEnabled(index, enabled);
}

void TSpellChecker::SetControlCaption(int index, const std::string& text) {
    if (FDialogControl) FDialogControl->SetCaption(index, text);
}

void TSpellChecker::HideControl(int index) {
    if (FDialogControl) FDialogControl->ChangeVisible(index, false);
}

std::string TSpellChecker::WordFieldText() const {
    if (!FDialogControl) return {};
    if (TCustomEdit* edit = FDialogControl->WordEdit()) return edit->Text();
    return FDialogControl->GetCaption(13);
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

    FDialogControl->OnAction = [this](TComponent*, int code) { DialogAction(code); };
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
    for (int i = 0; i <= 9; ++i)
        SetControlCaption(i, LanguageText(4 + i));
    SetControlCaption(10, LanguageText(15));
    SetControlCaption(11, LanguageText(16));
    SetControlCaption(15, LanguageText(17));
    SetControlCaption(16, LanguageText(19));
    SetControlCaption(17, LanguageText(20));
    FDialogControl->Resize();

    if (HelpEnabled) {
        FDialog->SetHelpIcon(true);
        if (HelpSeparate) {
            FSavedHelpFile = Application().HelpFile();
            Application().SetHelpFile(HelpFile);
        }
    } else {
        FDialog->SetHelpIcon(false);
        HideControl(10);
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
    SetControlCaption(13, std::string());
    for (int index : {0, 1, 2, 3, 4, 5, 6, 8, 12, 13, 14})
        EnableControl(index, false);
}

// ---- Dialog handlers -------------------------------------------------------------------------

void TSpellChecker::SuggestionClick() {
    TCustomListBox* list = FDialogControl ? FDialogControl->Suggestions() : nullptr;
    if (!list) return;
    int index = list->ItemIndex();
    if (index < 0 || index >= list->Count()) return;
    FSuggestionClicked = true;
    SetControlCaption(13, list->Item(index));
}

void TSpellChecker::SuggestionDblClick() {
    DialogAction(4);
}

void TSpellChecker::WordEditChange() {
    EnableControl(0, true);
    EnableControl(1, true);
    EnableControl(6, true);
    if (FCurrentUserDictionary) {
        EnableControl(4, true);
        EnableControl(5, true);
    }
    if (FSuggestionClicked) {
        FSuggestionClicked = false;
    } else if (FDialogControl && FDialogControl->Suggestions()) {
        FDialogControl->Suggestions()->SetItemIndex(-1);
    }
}

bool TSpellChecker::DialogCloseQuery() {
    DialogAction(11);
    return false;
}

void TSpellChecker::DialogActivate() {
    if (HelpEnabled && HelpSeparate) Application().SetHelpFile(HelpFile);
}

void TSpellChecker::DialogDeactivate() {
    if (OnDeactivate) OnDeactivate(this);
    if (HelpEnabled && HelpSeparate) Application().SetHelpFile(FSavedHelpFile);
    ResetDialogControls();
    EnableControl(7, true);
}

// ---- Actions ---------------------------------------------------------------------------------

void TSpellChecker::DialogAction(int code) {
    if (FSuggesting) {
        FPendingAction = code;
        FStopSuggesting = true;
        return;
    }
    // Every action but Options and Help works on the run's word.
    if (!FParser && code != 3 && code != 10) return;

    const TSpellOptions options = RunOptions();
    const std::string w = FCurrentWord;
    switch (code) {
    case 0: { // Suggest
        std::string t = WordFieldText();
        if (FDialogControl && FDialogControl->Suggestions()) {
            TListBoxTarget target(*FDialogControl->Suggestions());
            SuggestInto(t.empty() ? w : t, target);
        }
        break;
    }
    case 1: // Start
        EnableControl(7, false);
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
    case 2: { // Undo Last
        std::unique_ptr<TUndo> record = FParser->Undo();
        if (!record) break;
        const std::string& found = record->FoundWord;
        switch (record->Kind) {
        case 4: {
            int i = FChangeFromList.IndexOf(found);
            if (i >= 0) {
                FChangeFromList.Delete(i);
                if (i < FChangeToList.Count()) FChangeToList.Delete(i);
                FReplacements->Delete(found);
            }
            break;
        }
        case 5:
        case 105:
        case 7:
            FCurrentWord = found; // seen again as a repetition
            break;
        case 6: {
            int i = FIgnoreAllList.IndexOf(found);
            if (i >= 0) {
                FIgnoreAllList.Delete(i);
                FUserWords->Delete(found);
            }
            break;
        }
        case 8:
            if (FCurrentUserDictionary) {
                FUserWords->Delete(found);
                FCurrentUserDictionary->RemoveWord(found);
            }
            break;
        case 9:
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
    case 3: // Options
        OpenConfigDialog();
        if (FRunning && FParser) {
            FParser->SetWordChars(BuildWordCharacters());
            if (FParser->WordChars.empty()) FParser->SetWordChars(DefaultWordChars);
        }
        break;
    case 4: { // Change All
        std::string t = WordFieldText();
        FChangeFromList.Insert(FChangeFromList.Count(), w);
        FChangeToList.Insert(FChangeToList.Count(), t);
        FReplacements->AddPair(w, t);
        FParser->ReplaceWord(t);
        ResetDialogControls();
        FParser->SetUndoKind(4);
        if (options.Contains(soRecheck)) FParser->WordLength = 0;
        ContinueCheck();
        break;
    }
    case 5: // Change (Delete for a repeated word)
        if (FRepeatedWord) {
            SetControlCaption(1, LanguageText(5));
            FParser->ReplaceWord(" ");
            FParser->DeleteSpace();
            bool both = FParser->DeleteSpace();
            FParser->SetUndoKind(both ? 105 : 5);
            ResetDialogControls();
            ContinueCheck();
        } else {
            FParser->ReplaceWord(WordFieldText());
            ResetDialogControls();
            if (options.Contains(soRecheck)) FParser->WordLength = 0;
            ContinueCheck();
        }
        break;
    case 6: // Ignore All
        FIgnoreAllList.Insert(FIgnoreAllList.Count(), w);
        FUserWords->Add(w);
        ResetDialogControls();
        FParser->SetUndoKind(6);
        ContinueCheck();
        break;
    case 7: // Ignore
        if (FRepeatedWord) {
            SetControlCaption(1, LanguageText(5));
            FParser->SetUndoKind(7);
        }
        ResetDialogControls();
        ContinueCheck();
        break;
    case 8: // Add
        if (FCurrentUserDictionary) {
            FCurrentUserDictionary->AddWord(w);
            FUserWords->Add(w);
            ResetDialogControls();
            FParser->SetUndoKind(8);
            ContinueCheck();
        }
        break;
    case 9: // Auto-Correct
        if (FCurrentUserDictionary && !FRepeatedWord) {
            std::string t = WordFieldText();
            FCurrentUserDictionary->AddAutoCorrect(w, t);
            FReplacements->AddPair(w, t);
            FParser->SetUndoReplacement(t);
            FParser->SetUndoKind(9);
            DialogAction(5);
        }
        break;
    case 10: // Help
        Application().HelpContext(HelpContextDialog);
        break;
    case 11: // Cancel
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

// ---- Chained checks --------------------------------------------------------------------------

void TSpellChecker::CheckRunComponentTree(TComponent* component) {
    if (!component) return;
    bool alwaysActive = FAlwaysActive;
    SetAlwaysActive(true);
    auto walk = [this](auto& self, TComponent* c) -> void {
        CheckRunControl(c);
        for (TComponent* owned : c->OwnedComponents())
            if (owned) self(self, owned);
    };
    walk(walk, component);
    SetAlwaysActive(alwaysActive);
}

void TSpellChecker::QueueControl(TComponent* control) {
    QueueParser(nullptr, control);
}

void TSpellChecker::QueueParser(std::unique_ptr<TParser> parser, TComponent* control) {
    FQueuedParsers.push_back(std::move(parser));
    FQueuedControls.push_back(control);
}

void TSpellChecker::CheckRunQueue() {
    if (FQueuedControls.size() < 2 || FRunning) return;
    const bool alwaysActive = FAlwaysActive;
    const TEndMessage endMessage = EndShowMessage;
    const TInitialPos initialPosition = InitialPosition;

    // Take the queue, so a start made meanwhile queues afresh.
    std::vector<std::unique_ptr<TParser>> parsers = std::move(FQueuedParsers);
    std::vector<TComponent*> controls = std::move(FQueuedControls);
    FQueuedParsers.clear();
    FQueuedControls.clear();

    SetAlwaysActive(true);
    EndShowMessage = emNever;
    FChained = true;
    CheckRunControlWithParser(std::move(parsers[0]), controls[0]);
    FResetWordCount = false;
    InitialPosition = ipIgnore;
    for (std::size_t i = 1; i < controls.size(); ++i) {
        if (FCanceled) {
            if (!FRunning) FreeSpellDialog();
            break;
        }
        if (i + 1 == controls.size()) {
            FChained = false;
            EndShowMessage = endMessage;
        }
        CheckRunControlWithParser(std::move(parsers[i]), controls[i]);
    }
    FChained = false;
    FResetWordCount = true;
    EndShowMessage = endMessage;
    InitialPosition = initialPosition;
    SetAlwaysActive(alwaysActive);
}
