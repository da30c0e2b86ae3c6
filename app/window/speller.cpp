#include "app/window/speller.h"

#include "platform/editcontrols.h"
#include "platform/qt/qtapplication.h"
#include "spell/dictionaries/localedictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/widgets/spelldialog.h"

void TSpellCheckerDeleter::operator()(TSpellChecker* speller) const {
    delete speller;
}

TSpellerPtr CreateWindowSpeller() {
    TSpellerPtr speller(new TSpellChecker());
    speller->BeginLoading();
    speller->ImmediateChangeAll = false;
    speller->SetConfigInAppDir(true);
    speller->SetConfigFileName("SPELL.CFG");
    speller->SetConfigKey("spell");
    speller->SetDefaultMain(LocaleDictionaryOfProgram()); // a first start checks in the user's language
    speller->SetConfigAvailable(true);
    speller->SetAlwaysActive(false);
    speller->SetMaxSuggestions(50);
    speller->SetMaxUndo(20);
    speller->AutoSelectFirst = false;
    speller->SelectionBehavior = sbAvoid;
    speller->InitialPosition = ipAvoidControl;
    speller->WaitForCompletion = true;
    speller->IgnorePrefix = "'";
    speller->IgnoreSuffix = "';'s";
    speller->HelpEnabled = true;
    speller->HelpSeparate = true;
    speller->HelpFile = "spellchecker.hlp";
    speller->Loaded();
    return speller;
}

void SaveSpellerChanges(TSpellChecker& speller) {
    speller.SaveChanges();
}

void SpellCheckControl(TSpellChecker& speller, TCustomMemo& control) {
    speller.CheckRunControl(&control);
}

void SpellCheckSelection(TSpellChecker& speller, TCustomMemo& control) {
    speller.CheckRunSelection(&control);
}

void InstallSpellCheckerServices(const std::string& title) {
    InstallQtApplication().SetTitle(title);
    RegisterQtSpellDialogs();
}
