// TSpellChecker: the configuration dialog that Options opens. The dictionaries and the run's
// parser follow what the user set there.

#include "platform/application.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/configuration.h"
#include "spell/engine/checkrun.h"
#include "spell/engine/spellchecker.h"
#include "spell/parsers/parser.h"

bool TSpellChecker::OpenConfigDialog() {
    if (!FConfiguration) LoadConfiguration();
    const TConfigDialogFactory& factory = ConfigDialogFactory();
    if (!factory) return false;
    std::unique_ptr<TConfigDialogForm> dialog = factory(this, *FConfiguration);
    if (!dialog) return false;
    FConfigDialog = dialog.get();
    dialog->SetCaption(LanguageText(ltConfigCaption));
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
    if (FRun->Running() && FRun->Parser()) FRun->ApplyOptionsToParser();
    NotifyListeners(0, nullptr);
    return true;
}

bool TSpellChecker::ShowConfigDialog() {
    // During a run the dialog's own Options opens it, which the run then follows.
    if (FRun->Running() || FConfigDialog) return false;
    return OpenConfigDialog();
}
