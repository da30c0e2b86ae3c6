#pragma once
// TCheckRun: one check run of the spell checker. It owns the run's parser (and with it the undo
// records), starts the run over a control, string or buffer, loops over the words asking the
// word check, stops at a word for the dialog presenter, ends the run, and chains runs over
// component trees and queues.

#include "spell/engine/checkrunpacer.h"
#include "spell/engine/spellchecker.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCheckRun {
public:
    enum class TScope { Whole, FromCaret, Selection, Range };

    explicit TCheckRun(TSpellChecker& owner) : FOwner(owner) {}
    TCheckRun(const TCheckRun&) = delete;
    TCheckRun& operator=(const TCheckRun&) = delete;

    // Returns at once while a run is in progress; without a parser the run ends at once.
    void Start(std::unique_ptr<TParser> parser, TScope scope, int start = 0, int finish = 0);
    // A parser for the control is made when none is given.
    void StartForControl(std::unique_ptr<TParser> parser, TComponent* control, TScope scope);
    // Goes on from the parser's position to the next word to stop at, or to the end.
    void Continue();
    void End(bool canceled);
    // Start pressed after the user worked in the text: the run resumes at the caret.
    void ResumeAtCaret();
    // The parser's options follow the spell options now in force.
    void ApplyOptionsToParser();
    void ApplyWordCharacters();
    // The same for any parser: the words judged outside a run are cut by the same rules.
    static void ApplyOptionsTo(const TSpellChecker& owner, TParser& parser);
    static void ApplyWordCharactersTo(const TSpellChecker& owner, TParser& parser);
    // The owner goes: the parser goes without events.
    void DropParser() { FParser.reset(); }

    void CheckComponentTree(TComponent* component);
    void Queue(std::unique_ptr<TParser> parser, TComponent* control);
    void CheckQueue();

    bool Running() const { return FRunning; }
    bool Canceled() const { return FCanceled; }
    TParser* Parser() const { return FParser.get(); }
    const std::string& CurrentWord() const { return FCurrentWord; }
    // The word on show: set where an undo brings a repetition back.
    void SetCurrentWord(const std::string& word) { FCurrentWord = word; }
    // The run stopped at a repeated word, not at an unknown one.
    bool RepeatedWord() const { return FRepeatedWord; }

private:
    void ConfigureParser();
    // Writes the word check's automatic replacement over the word at the parser.
    void WriteReplacement(std::string_view word);
    // Makes the replacements the parser holds back, wherever the host may look at the text: the
    // loop's yields to the host's messages, a stop shown, the end of the run.
    void ShowTextToHost();
    // Whether the check loop lets pending messages through after this word.
    bool YieldNow();
    static std::uint32_t WordsBeforeYield(std::uint64_t& state);

    TSpellChecker& FOwner;
    std::unique_ptr<TParser> FParser;
    bool FRunning = false;
    bool FChained = false;
    bool FCanceled = false;
    bool FRepeatedWord = false;
    bool FResetWordCount = true;
    std::string FCurrentWord;
    // The word before, kept in a copy of its own wherever the text may change under it.
    std::string FPreviousWord;
    std::vector<std::unique_ptr<TParser>> FQueuedParsers;
    std::vector<TComponent*> FQueuedControls;
    std::uint64_t FRandomState = 0x9E3779B97F4A7C15ull;
    std::uint32_t FWordsToYield = WordsBeforeYield(FRandomState); // words checked before a yield
    TYieldPacer FPacer{FOwner.YieldClock};
    // Bumped by every Continue: a loop that finds it changed after letting messages through
    // knows that a nested check (Start pressed meanwhile) has taken over.
    std::uint64_t FLoopGeneration = 0;
    // The run covers the text to its end (the whole text, or from the caret): a Start after
    // the user lengthened the text checks up to its new end.
    bool FRunToTextEnd = false;
};
