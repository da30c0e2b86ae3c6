#pragma once
// The main window's spell checker, kept behind this small face so the window's own files need
// not see the spell checker's headers.

#include <memory>
#include <string>
#include <vector>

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

// The spell checker's configuration dialog, as the spell dialog's Options opens it; nothing
// while a check run is in progress.
void ShowSpellOptions(TSpellChecker& speller);

// A main dictionary of the configuration, for a menu that picks the one to check with.
struct TSpellLanguage {
    int Index = 0;     // in the configuration's list
    std::string Title; // in the code page, as the dictionary file gives it
    bool InUse = false;
};
// The configured main dictionaries whose files are there, sorted by title.
std::vector<TSpellLanguage> SpellLanguages(TSpellChecker& speller);
// Checks with the main dictionary at index alone (first, the others off); the marks and the
// next run follow. Nothing while a check run is in progress.
void UseSpellLanguage(TSpellChecker& speller, int index);
bool SpellerRunning(const TSpellChecker& speller);

// Writes the spell checker's changed configuration and user dictionaries now, showing each
// failure; the window calls it when it closes.
void SaveSpellerChanges(TSpellChecker& speller);

// Installs the Qt application services the spell checker reaches the screen through, and the Qt
// spell dialog as its dialog. Called once at start-up, after the QApplication exists.
void InstallSpellCheckerServices(const std::string& title);
