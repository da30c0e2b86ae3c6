#pragma once
// The configuration dialog: a modal form with two pages, Dictionaries and Options, that edits a
// working copy of the spell checker's configuration and copies it back only on OK.

#include "spell/bridge/configform.h"
#include "spell/bridge/languages.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QTabWidget;
class TConfiguration;
class TContextHelp;
class TDictSheet;
class TSpellOptionsSheet;

class TConfigDialog : public QDialog, public TConfigDialogForm {
public:
    // Keeps the configuration (not owned), makes the working copy, the buttons and the pages'
    // control. The owner is the spell checker that opens the dialog (may be null).
    TConfigDialog(TSpellChecker* owner, TConfiguration& configuration);
    ~TConfigDialog() override;

    // TConfigDialogForm
    void SetCaption(const std::string& caption) override;
    void BuildSheets(TSpellOptions visibleOptions, TStringList& ignoreAll, TStringList& changeFrom,
                     TStringList& changeTo) override;
    void ApplyLanguage(const TLanguageModule& language) override;
    void SetHelpContexts(int dictionariesPage, int optionsPage) override;
    void SetHelpEnabled(bool enabled) override;
    bool Execute() override;

    // Makes both sheets pages, Dictionaries first (Execute does this; once only).
    void AttachSheets();
    // Asked when the dialog closes other than with OK: true lets it close.
    bool FormCloseQuery();
    void HelpClick();

    TConfiguration& Working() { return *FWorking; }
    // The language table in use: the one given to ApplyLanguage, the built-in texts before.
    const TLanguageModule& Language() const { return FLanguage; }
    std::string Text(int index) const;
    int HelpContextOf(const QWidget* control) const;
    void SetHelpContext(QWidget* control, int context);

    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QTabWidget* PageControl;
    TDictSheet* DictSheet = nullptr;
    TSpellOptionsSheet* OptionsSheet = nullptr;

    void reject() override;

private:
    void CenterOnScreen();

    TConfiguration& FConfiguration;
    std::unique_ptr<TConfiguration> FWorking;
    TLanguageModule FLanguage;
    int FHelpContext1 = 101;
    int FHelpContext2 = 102;
    TContextHelp* FHelp; // owned by the dialog
    bool FAttached = false;
};

// Makes the Qt configuration dialog the spell checker's configuration dialog.
void RegisterQtConfigDialog();
