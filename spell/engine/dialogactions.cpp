// TDialogPresenter: the answers to the spell dialog's buttons (each named by its action code)
// and the undo of a decision.

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "platform/listbox.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/engine/checkrun.h"
#include "spell/engine/dialogpresenter.h"
#include "spell/engine/suggester.h"
#include "spell/engine/suggestiontarget.h"
#include "spell/engine/wordcheck.h"
#include "spell/parsers/parser.h"

// ---- Actions ---------------------------------------------------------------------------------

void TDialogPresenter::DialogAction(TDialogActionCode code) {
    // A running suggestion search is stopped first. The button's code goes to StopFor and this
    // call does nothing more with it, so no branch below changes the text or the lists while the
    // suggester is still working.
    if (FOwner.FSuggester->Suggesting()) {
        FOwner.FSuggester->StopFor(code);
        return;
    }
    // Every action but Options and Help works on the run's word.
    if (!Run().Parser() && code != acOptions && code != acHelp) return;

    const TSpellOptions options = FOwner.RunOptions();
    // An own copy, because the branches below replace the word in the text and then let the run go
    // on, and the lists must get the word as it was found.
    const std::string w = Run().CurrentWord();
    switch (code) {
    case acSuggest: {
        std::string t = WordFieldText();
        // The typed text wins over the found word, so a user can ask for suggestions on a
        // half-corrected spelling. An empty field falls back to the word of the stop.
        if (FDialogControl && FDialogControl->Suggestions()) {
            TListBoxTarget target(*FDialogControl->Suggestions());
            FOwner.FSuggester->SuggestInto(t.empty() ? w : t, target);
        }
        break;
    }
    case acStart:
        // DialogDeactivate left Start as the way back into the run. ResetDialogControls does not
        // touch Start, so it is disabled here separately.
        EnableControl(ciStart, false);
        ResetDialogControls();
        Run().ResumeAtCaret();
        break;
    case acUndoLast:
        UndoLast();
        break;
    case acOptions:
        FOwner.OpenConfigDialog();
        // Options is allowed without a run, so both the run and its parser are tested. The dialog
        // may have changed the dictionaries, and the set of characters that make up a word depends
        // on their letters.
        if (Run().Running() && Run().Parser()) Run().ApplyWordCharacters();
        break;
    case acChangeAll: {
        std::string t = WordFieldText();
        // The two lists are parallel: entry i of one belongs to entry i of the other, so both are
        // appended to together. They let RebuildWordLists restore the pair after it clears the
        // look-up list, while AddPair makes the pair count at once for the rest of the run.
        FOwner.FChangeFromList.Insert(FOwner.FChangeFromList.Count(), w);
        FOwner.FChangeToList.Insert(FOwner.FChangeToList.Count(), t);
        FOwner.FWords->Replacements()->AddPair(w, t);
        Run().Parser()->ReplaceWord(t);
        ResetDialogControls();
        Run().Parser()->SetUndoKind(ukChangeAll);
        // With soRecheck the length of the current word is zeroed before the run goes on, so that
        // the new text is itself checked and not passed over.
        if (options.Contains(soRecheck)) Run().Parser()->WordLength = 0;
        Run().Continue();
        break;
    }
    case acChange: // Delete for a repeated word
        // On a repeated word this button reads Delete, so its Change caption comes back first. The
        // word is overwritten with one space and then up to two spaces are deleted. In "the the
        // cat" the second "the" becomes a space, which makes three in a row, and two deletions
        // leave one. The undo kind records whether the second deletion found a space.
        if (Run().RepeatedWord()) {
            SetControlCaption(ciChange, FOwner.LanguageText(ltChange));
            Run().Parser()->ReplaceWord(" ");
            Run().Parser()->DeleteSpace();
            bool both = Run().Parser()->DeleteSpace();
            Run().Parser()->SetUndoKind(both ? ukDeleteRepeatedAndSpace : ukDeleteRepeated);
            ResetDialogControls();
            Run().Continue();
        } else {
            // No undo kind is set in this branch. That lets acAutoCorrect mark the record as
            // ukAutoCorrect and then come through here without losing the mark.
            Run().Parser()->ReplaceWord(WordFieldText());
            ResetDialogControls();
            if (options.Contains(soRecheck)) Run().Parser()->WordLength = 0;
            Run().Continue();
        }
        break;
    case acIgnoreAll:
        // FIgnoreAllList survives a rebuild of the word lists, and UserWords is what makes the
        // word known right away. UndoLast takes the word out of both.
        FOwner.FIgnoreAllList.Insert(FOwner.FIgnoreAllList.Count(), w);
        FOwner.FWords->UserWords()->Add(w);
        ResetDialogControls();
        Run().Parser()->SetUndoKind(ukIgnoreAll);
        Run().Continue();
        break;
    case acIgnore:
        // Ignoring a single word changes no list. Only a repetition needs a kind of its own, so
        // that undoing it can show the word as repeated again.
        if (Run().RepeatedWord()) {
            SetControlCaption(ciChange, FOwner.LanguageText(ltChange));
            Run().Parser()->SetUndoKind(ukIgnoreRepeated);
        }
        ResetDialogControls();
        Run().Continue();
        break;
    case acAdd:
        // Without a current user dictionary nothing happens and the run stays at the word.
        if (FOwner.FCurrentUserDictionary) {
            FOwner.FCurrentUserDictionary->AddWord(w);
            FOwner.FWords->UserWords()->Add(w);
            ResetDialogControls();
            Run().Parser()->SetUndoKind(ukAdd);
            Run().Continue();
        }
        break;
    case acAutoCorrect:
        // A repeated word is refused because the closing acChange would then delete it instead of
        // replacing it. The pair goes into the dictionary for later runs and into the look-up list
        // for this one, and the replacement of the present word is left to acChange.
        if (FOwner.FCurrentUserDictionary && !Run().RepeatedWord()) {
            std::string t = WordFieldText();
            FOwner.FCurrentUserDictionary->AddAutoCorrect(w, t);
            FOwner.FWords->Replacements()->AddPair(w, t);
            Run().Parser()->SetUndoReplacement(t);
            Run().Parser()->SetUndoKind(ukAutoCorrect);
            FOwner.DialogAction(acChange);
        }
        break;
    case acHelp:
        Application().HelpContext(FOwner.HelpContextDialog);
        break;
    case acCancel:
        // The host hears of the cancel before the run ends, while the parser and the dialog are
        // still there to be asked.
        if (FOwner.OnCheckCanceled) FOwner.OnCheckCanceled(&FOwner);
        Run().End(true);
        break;
    default:
        break;
    }
}

// The undone record gives back what the decision had added to the run's lists.
void TDialogPresenter::UndoLast() {
    // The parser hands over the record and its ownership. With nothing left to undo the stop stays
    // on show unchanged.
    std::unique_ptr<TUndo> record = Run().Parser()->Undo();
    if (!record) return;
    const std::string& found = record->FoundWord;
    switch (record->Kind) {
    case ukChangeAll: {
        // One index serves both parallel lists, so the word and its replacement leave together.
        // The look-up pair is removed only if the word was still listed.
        int i = FOwner.FChangeFromList.IndexOf(found);
        if (i >= 0) {
            FOwner.FChangeFromList.Delete(i);
            if (i < FOwner.FChangeToList.Count()) FOwner.FChangeToList.Delete(i);
            FOwner.FWords->Replacements()->Delete(found);
        }
        break;
    }
    case ukDeleteRepeated:
    case ukDeleteRepeatedAndSpace:
    case ukIgnoreRepeated:
        Run().SetCurrentWord(found); // seen again as a repetition
        break;
    case ukIgnoreAll: {
        int i = FOwner.FIgnoreAllList.IndexOf(found);
        if (i >= 0) {
            FOwner.FIgnoreAllList.Delete(i);
            FOwner.FWords->UserWords()->Delete(found);
        }
        break;
    }
    case ukAdd:
        if (FOwner.FCurrentUserDictionary) {
            FOwner.FWords->UserWords()->Delete(found);
            FOwner.FCurrentUserDictionary->RemoveWord(found);
        }
        break;
    case ukAutoCorrect:
        if (FOwner.FCurrentUserDictionary) {
            FOwner.FWords->Replacements()->Delete(found);
            FOwner.FCurrentUserDictionary->RemoveAutoCorrect(found);
        }
        break;
    default:
        break;
    }
    // The name found refers into the record, so nothing after this line may use it.
    record.reset();
    // The buttons of the word on show go; the restored word sets its own.
    ResetDialogControls();
    // The run goes on from where the undo has put the parser, and so comes to a stop again through
    // the usual path.
    Run().Continue();
}

// The one entry for dialog actions: the buttons, a double click on a suggestion and the closing of
// the form all arrive here.
void TSpellChecker::DialogAction(TDialogActionCode code) {
    FPresenter->DialogAction(code);
}
