// TSpellChecker: the check run. The start operations, the check loop, the end of a run, and
// the chained checks (component trees and queues). A stop is shown by dialogpresenter.cpp, and
// the dialog's buttons are answered by dialogactions.cpp.

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "spell/dictionaries/configuration.h"
#include "spell/engine/spellchecker.h"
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
