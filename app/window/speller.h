#pragma once
// The main window's spell checker, kept behind this small face so the window's own files need
// not see the spell checker's headers.

#include <memory>
#include <string>

class TSpellChecker;
class TCustomMemo;

struct TSpellCheckerDeleter {
    void operator()(TSpellChecker* speller) const;
};
using TSpellerPtr = std::unique_ptr<TSpellChecker, TSpellCheckerDeleter>;

// A spell checker with the settings the window's design gives it; its configuration (SPELL.CFG
// in the program's folder, built from the dictionaries there when missing) is loaded.
TSpellerPtr CreateWindowSpeller();
// Checks the whole text of a control, or only its selection.
void SpellCheckControl(TSpellChecker& speller, TCustomMemo& control);
void SpellCheckSelection(TSpellChecker& speller, TCustomMemo& control);

// Writes the spell checker's changed configuration and user dictionaries now, showing each
// failure; the window calls it when it closes.
void SaveSpellerChanges(TSpellChecker& speller);

// Installs the Qt application services the spell checker reaches the screen through, and the Qt
// spell dialog as its dialog. Called once at start-up, after the QApplication exists.
void InstallSpellCheckerServices(const std::string& title);
