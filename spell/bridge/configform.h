#pragma once
// The configuration dialog as the spell checker drives it (Options button, or a run that finds
// no main dictionary). It edits a working copy of the configuration and copies it back on OK.
// The Qt layer implements it and registers a factory; tests supply a scripted one.

#include "spell/dictionaries/spelloptions.h"

#include <functional>
#include <memory>
#include <string>

class TSpellChecker;
class TConfiguration;
class TLanguageModule;
class TStringList;

class TConfigDialogForm {
public:
    virtual ~TConfigDialogForm() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    // Builds the Dictionaries and Options pages. The three lists are the spell checker's
    // Ignore All words, Change All words and Change All replacements (for the reset buttons);
    // they stay the spell checker's and live as long as the dialog.
    virtual void BuildSheets(TSpellOptions visibleOptions, TStringList& ignoreAll,
                             TStringList& changeFrom, TStringList& changeTo) = 0;
    // Sets every caption from the language table and sizes the dialog to them.
    virtual void ApplyLanguage(const TLanguageModule& language) = 0;
    // Help topics of the Dictionaries page and of the Options page.
    virtual void SetHelpContexts(int dictionariesPage, int optionsPage) = 0;
    // Help switched on: the title-bar help button. Switched off: no title-bar button, the
    // dialog's own Help button hidden, every windowed control's help context 0.
    virtual void SetHelpEnabled(bool enabled) = 0;
    // Runs the dialog modally; on OK copies the working copy into the configuration it was
    // made with. True exactly for OK.
    virtual bool Execute() = 0;
};

using TConfigDialogFactory = std::function<std::unique_ptr<TConfigDialogForm>(
    TSpellChecker* owner, TConfiguration& configuration)>;

void RegisterConfigDialogFactory(TConfigDialogFactory factory);
const TConfigDialogFactory& ConfigDialogFactory();
