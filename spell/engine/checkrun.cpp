// TCheckRun: the start operations, the check loop, the end of a run, and the chained checks
// (component trees and queues). A stop is shown by the dialog presenter, which also answers the
// dialog's buttons.

#include "spell/engine/checkrun.h"

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/configuration.h"
#include "spell/engine/dialogpresenter.h"
#include "spell/engine/spellchecker.h"
#include "spell/engine/wordcheck.h"
#include "spell/parsers/parser.h"
#include "spell/parsers/parserfactory.h"

#include <exception>
#include <limits>

// ---- Start operations ------------------------------------------------------------------------

using TScope = TCheckRun::TScope;

void TCheckRun::StartForControl(std::unique_ptr<TParser> parser, TComponent* control,
                                TScope scope) {
    if (FRunning) return;
    if (!parser) parser = CreateParserForControl(control);
    Start(std::move(parser), scope);
}

void TSpellChecker::CheckRunControl(TComponent* control) {
    FRun->StartForControl(nullptr, control, TScope::Whole);
}
void TSpellChecker::CheckRunFromCaret(TComponent* control) {
    FRun->StartForControl(nullptr, control, TScope::FromCaret);
}
void TSpellChecker::CheckRunSelection(TComponent* control) {
    FRun->StartForControl(nullptr, control, TScope::Selection);
}
void TSpellChecker::CheckRunControlWithParser(std::unique_ptr<TParser> parser,
                                              TComponent* control) {
    FRun->StartForControl(std::move(parser), control, TScope::Whole);
}
void TSpellChecker::CheckRunFromCaretWithParser(std::unique_ptr<TParser> parser,
                                                TComponent* control) {
    FRun->StartForControl(std::move(parser), control, TScope::FromCaret);
}
void TSpellChecker::CheckRunSelectionWithParser(std::unique_ptr<TParser> parser,
                                                TComponent* control) {
    FRun->StartForControl(std::move(parser), control, TScope::Selection);
}

void TSpellChecker::CheckRunBuffer(char* buffer, std::size_t capacity) {
    if (FRun->Running()) return;
    FRun->Start(CreateParserOfKind(pkBuffer, TParserTarget::OfBuffer(buffer, capacity)),
                TScope::Whole);
}
void TSpellChecker::CheckRunBufferRange(char* buffer, std::size_t capacity, int start, int finish) {
    if (FRun->Running()) return;
    FRun->Start(CreateParserOfKind(pkBuffer, TParserTarget::OfBuffer(buffer, capacity)),
                TScope::Range, start, finish);
}
void TSpellChecker::CheckRunString(std::string& text) {
    if (FRun->Running()) return;
    FRun->Start(CreateParserOfKind(pkString, TParserTarget::OfString(text)), TScope::Whole);
}
void TSpellChecker::CheckRunStringRange(std::string& text, int start, int finish) {
    if (FRun->Running()) return;
    FRun->Start(CreateParserOfKind(pkString, TParserTarget::OfString(text)), TScope::Range, start,
                finish);
}

namespace {
std::unique_ptr<TParser> ControlParser(int kind, TComponent* control) {
    return CreateParserOfKind(kind, TParserTarget::OfControl(control));
}
} // namespace

void TSpellChecker::CheckRunEdit(TComponent* edit) {
    if (!FRun->Running()) FRun->Start(ControlParser(pkEdit, edit), TScope::Whole);
}
void TSpellChecker::CheckRunEditRange(TComponent* edit, int start, int finish) {
    if (!FRun->Running()) FRun->Start(ControlParser(pkEdit, edit), TScope::Range, start, finish);
}
void TSpellChecker::CheckRunMemo(TComponent* memo) {
    if (!FRun->Running()) FRun->Start(ControlParser(pkMemo, memo), TScope::Whole);
}
void TSpellChecker::CheckRunMemoRange(TComponent* memo, int start, int finish) {
    if (!FRun->Running()) FRun->Start(ControlParser(pkMemo, memo), TScope::Range, start, finish);
}
void TSpellChecker::CheckRunRichEdit(TComponent* richEdit) {
    if (!FRun->Running()) FRun->Start(ControlParser(pkRichEdit, richEdit), TScope::Whole);
}
void TSpellChecker::CheckRunRichEditRange(TComponent* richEdit, int start, int finish) {
    if (!FRun->Running())
        FRun->Start(ControlParser(pkRichEdit, richEdit), TScope::Range, start, finish);
}
void TSpellChecker::CheckRunWindowEditor(TComponent* control) {
    if (!FRun->Running()) FRun->Start(ControlParser(pkWindowEditor, control), TScope::Whole);
}

// ---- The run ---------------------------------------------------------------------------------

void TCheckRun::Start(std::unique_ptr<TParser> parser, TScope scope, int start, int finish) {
    if (FRunning) return;
    if (!FOwner.FConfiguration)
        FOwner
            .LoadConfiguration(); // a component never read from a form loads its configuration now

    FCanceled = false;
    FRunning = true;
    try {
        FOwner.Activate();
        FOwner.ShowHeldMessages();      // what opening the dictionaries for marks held back
        FOwner.FWords->ForgetAnswers(); // each run asks the dictionaries afresh (new files?)
        if (FResetWordCount) FOwner.FWords->ResetWordCount();
        FCurrentWord.clear();

        if (!parser) {
            // A control of a class without a parser: the run ends at once, silently.
            FOwner.Deactivate();
            FRunning = false;
            return;
        }
        FParser = std::move(parser);
        ConfigureParser();
        if (scope != TScope::Range) FOwner.BuildAffixLists();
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
        FOwner.FPresenter->ForgetPlacement();
        FParser->BeginCheck();
        Continue();
    } catch (const std::exception& error) {
        // Whatever failed, the component must not stay marked as running.
        FOwner.FPresenter->FreeSpellDialog();
        FParser.reset();
        FOwner.Deactivate();
        FRunning = false;
        Application().ShowException(error);
        return;
    }

    if (FOwner.WaitForCompletion)
        while (FRunning)
            Application().HandleMessage();
}

void TCheckRun::ConfigureParser() {
    ApplyOptionsToParser();
    ApplyWordCharacters();
    FParser->UndoDepth = FOwner.FMaxUndo;
    TSpellChecker& owner = FOwner;
    // A listener is told of a record with the text whole.
    FParser->OnUndoRecorded = [&owner](TParser* sender, void* target, std::uint8_t category,
                                       TUndo* record) {
        if (!owner.FListeners.empty()) sender->ApplyHeldEdits();
        owner.ActionRecorded(sender, target, category, record);
    };
    FParser->OnUndone = [&owner](TParser* sender, void* target, std::uint8_t category,
                                 TUndo* record) {
        if (!owner.FListeners.empty()) sender->ApplyHeldEdits();
        owner.ActionUndone(sender, target, category, record);
    };
}

void TCheckRun::ApplyOptionsTo(const TSpellChecker& owner, TParser& parser) {
    TSpellOptions options = owner.RunOptions();
    parser.SetSkipHTML(options.Contains(soHTML));
    parser.SkipInternet = options.Contains(soInternet);
    parser.SkipQuoted = options.Contains(soQuoted);
    parser.QuoteChars = owner.QuoteCharacters;
}

void TCheckRun::ApplyWordCharactersTo(const TSpellChecker& owner, TParser& parser) {
    parser.SetWordChars(owner.BuildWordCharacters());
    if (parser.WordChars.empty()) parser.SetWordChars(DefaultWordChars);
}

void TCheckRun::ApplyOptionsToParser() {
    ApplyOptionsTo(FOwner, *FParser);
}

void TCheckRun::ApplyWordCharacters() {
    ApplyWordCharactersTo(FOwner, *FParser);
}

void TCheckRun::ResumeAtCaret() {
    FParser->StartAtCaret();
    // The text may have grown while the run waited: a run to the end of the text goes on to
    // its end as it is now, not to where it ended before (every parser stops there).
    if (FRunToTextEnd) FParser->RangeEnd = std::numeric_limits<int>::max() / 2;
    FParser->MoveToWordStart();
    FParser->WordLength = 0;
    // The word before is the one before the resume point in the text as it is now: a repeated
    // word read again is still a repetition, and the word shown is never the word before
    // itself (one that became known meanwhile, through Options say, would stop the run as its
    // own repetition).
    FCurrentWord = FParser->WordBefore();
    Continue();
}

void TCheckRun::WriteReplacement(std::string_view word) {
    FCurrentWord.assign(word); // kept here: the text no longer holds it
    FParser->CurrentWord = FCurrentWord;
    FParser->AddUndo();
    FParser->SetUndoKind(ukAutomaticReplace);
    FParser->SelectWord();
    FParser->ReplaceWord(FOwner.FWords->FoundReplacement());
}

namespace {
constexpr double YieldChance = 0.03; // about one word in 33 lets pending messages through
}

// The words between two yields are counted down instead of drawing for every word: each gap is
// drawn evenly from 0 to 65 words, so a yield comes after 33 words on average, at no pattern
// a host could notice.
std::uint32_t TCheckRun::WordsBeforeYield(std::uint64_t& state) {
    state ^= state >> 12; // xorshift64*
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<std::uint32_t>(((state * 0x2545F4914F6CDD1Dull) >> 32) % 66);
}

bool TCheckRun::YieldNow() {
    if (FOwner.RandomSource) return FOwner.RandomSource() < YieldChance;
    if (FWordsToYield > 0) {
        --FWordsToYield;
        return false;
    }
    FWordsToYield = WordsBeforeYield(FRandomState);
    return true;
}

void TCheckRun::Continue() {
    if (!FParser) return;
    const std::uint64_t generation = ++FLoopGeneration;
    TWordCheck& words = *FOwner.FWords;
    try {
        FRepeatedWord = false;
        // The words are looked at where the parser shows them; only the word before is kept in
        // a copy of its own wherever the text may change under it.
        FPreviousWord = FCurrentWord;
        std::string_view previous = FPreviousWord;
        // Within the loop the host looks at the text only where the loop lets it (see
        // ShowTextToHost): the parser may hold its automatic replacements back in between.
        FParser->HoldEdits = true;
        FPacer.Restart();
        std::string_view word = FParser->NextWordView();
        while (!FParser->Finished) {
            const TWordCheck::TVerdict verdict = words.Examine(word, previous, *FParser);
            if (verdict == TWordCheck::TVerdict::Replaced) {
                WriteReplacement(word);
                FPreviousWord = FCurrentWord;
                previous = FPreviousWord;
            } else if (verdict != TWordCheck::TVerdict::Accepted) {
                FRepeatedWord = verdict == TWordCheck::TVerdict::Repeated;
                FCurrentWord.assign(word);
                FParser->CurrentWord = FCurrentWord;
                break;
            } else {
                previous = word;
            }
            // A drawn yield the pacer holds back lets nothing through and makes nothing.
            if (YieldNow() && FPacer.Due()) {
                if (previous.data() != FPreviousWord.data()) {
                    FPreviousWord.assign(previous);
                    previous = FPreviousWord;
                }
                ShowTextToHost();
                FPacer.Shown();
                Application().ProcessMessages();
                // Cancelled meanwhile, or a nested check (Start) has taken over.
                if (!FParser || FLoopGeneration != generation) return;
                FPacer.Yielded();
            }
            word = FParser->NextWordView();
        }
        FParser->HoldEdits = false;
        ShowTextToHost();
    } catch (const std::exception& error) {
        // A damaged dictionary or a failing control: the run ends here, the text as it stands.
        if (FParser) FParser->HoldEdits = false;
        ShowTextToHost();
        Application().ShowException(error);
        if (FParser) End(true);
        return;
    }
    if (FParser->Finished) {
        End(false);
        return;
    }
    FOwner.FPresenter->ShowWord();
}

void TCheckRun::ShowTextToHost() {
    if (FParser) FParser->ApplyHeldEdits();
}

void TCheckRun::End(bool canceled) {
    FCanceled = canceled;
    ShowTextToHost();
    TDialogPresenter& presenter = *FOwner.FPresenter;
    if (FOwner.OnCheckComplete) FOwner.OnCheckComplete(&FOwner);
    if (!FChained) {
        if (presenter.DialogCreated() && presenter.Dialog()) presenter.Dialog()->Hide();
        bool show = false;
        switch (FOwner.EndShowMessage) {
        case emNever:
            break;
        case emAlways:
            show = true;
            break;
        case emExceptCancel:
            show = !canceled;
            break;
        case emNoDialog:
            show = !presenter.DialogCreated();
            break;
        }
        if (show) {
            std::string text = FOwner.LanguageText(ltCheckComplete);
            if (FOwner.WordCountVisible)
                text += "\r\n\r\n" + FOwner.LanguageText(ltWordsChecked) +
                        std::to_string(FOwner.FWords->WordsChecked());
            Application().MessageDlg(text, mtInformation, mbOKOnly);
        }
        presenter.FreeSpellDialog();
    }
    FParser.reset();
    if (!FOwner.FAlwaysActive && FOwner.FActive) FOwner.Deactivate();
    FRunning = false;
}

// ---- Chained checks --------------------------------------------------------------------------

void TCheckRun::CheckComponentTree(TComponent* component) {
    if (!component) return;
    bool alwaysActive = FOwner.FAlwaysActive;
    FOwner.SetAlwaysActive(true);
    auto walk = [this](auto& self, TComponent* c) -> void {
        FOwner.CheckRunControl(c);
        for (TComponent* owned : c->OwnedComponents())
            if (owned) self(self, owned);
    };
    walk(walk, component);
    FOwner.SetAlwaysActive(alwaysActive);
}

void TCheckRun::Queue(std::unique_ptr<TParser> parser, TComponent* control) {
    FQueuedParsers.push_back(std::move(parser));
    FQueuedControls.push_back(control);
}

void TCheckRun::CheckQueue() {
    if (FQueuedControls.size() < 2 || FRunning) return;
    TSpellChecker& owner = FOwner;
    const bool alwaysActive = owner.FAlwaysActive;
    const TEndMessage endMessage = owner.EndShowMessage;
    const TInitialPos initialPosition = owner.InitialPosition;

    // Take the queue, so a start made meanwhile queues afresh.
    std::vector<std::unique_ptr<TParser>> parsers = std::move(FQueuedParsers);
    std::vector<TComponent*> controls = std::move(FQueuedControls);
    FQueuedParsers.clear();
    FQueuedControls.clear();

    owner.SetAlwaysActive(true);
    owner.EndShowMessage = emNever;
    FChained = true;
    owner.CheckRunControlWithParser(std::move(parsers[0]), controls[0]);
    FResetWordCount = false;
    owner.InitialPosition = ipIgnore;
    for (std::size_t i = 1; i < controls.size(); ++i) {
        if (FCanceled) {
            if (!FRunning) owner.FPresenter->FreeSpellDialog();
            break;
        }
        if (i + 1 == controls.size()) {
            FChained = false;
            owner.EndShowMessage = endMessage;
        }
        owner.CheckRunControlWithParser(std::move(parsers[i]), controls[i]);
    }
    FChained = false;
    FResetWordCount = true;
    owner.EndShowMessage = endMessage;
    owner.InitialPosition = initialPosition;
    owner.SetAlwaysActive(alwaysActive);
}

void TSpellChecker::CheckRunComponentTree(TComponent* component) {
    FRun->CheckComponentTree(component);
}
void TSpellChecker::QueueControl(TComponent* control) {
    QueueParser(nullptr, control);
}
void TSpellChecker::QueueParser(std::unique_ptr<TParser> parser, TComponent* control) {
    FRun->Queue(std::move(parser), control);
}
void TSpellChecker::CheckRunQueue() {
    FRun->CheckQueue();
}
