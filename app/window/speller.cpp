/*
 * Builds the window's spell checker with its settings and passes the window's requests on to it.
 * Checking, options and saving each forward to one call, while listing and choosing a language
 * work directly on the configuration's list of main dictionaries, where order matters. An index
 * from the listing is a position in that list, so it goes stale once the list is reordered and the
 * languages must be listed again.
 */
#include "app/window/speller.h"

#include <algorithm>
#include <filesystem>

#include "platform/editcontrols.h"
#include "platform/qt/qtapplication.h"
#include "spell/dictionaries/localedictionary.h"
#include "platform/ansitext.h"
#include "spell/dictionaries/configuration.h"
#include "spell/engine/spellchecker.h"
#include "spell/widgets/spelldialog.h"

// The header only declares TSpellChecker; the delete stands here, where the full type is known and
// its destructor can run.
void TSpellCheckerDeleter::operator()(TSpellChecker* speller) const {
    delete speller;
}

TSpellerPtr CreateWindowSpeller() {
    TSpellerPtr speller(new TSpellChecker());
    // The settings stand between BeginLoading and Loaded; keep new ones inside that pair.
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
    // The dialog opens with the likeliest word in "Replace With", ready for Change.
    speller->AutoSelectFirst = true;
    speller->RankSuggestions = true;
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

void ShowSpellOptions(TSpellChecker& speller) {
    speller.ShowConfigDialog();
}

std::vector<TSpellLanguage> SpellLanguages(TSpellChecker& speller) {
    std::vector<TSpellLanguage> languages;
    const TConfiguration* configuration = speller.Configuration();
    if (!configuration) return languages;
    bool first = true;
    for (std::size_t i = 0; i < configuration->Mains.size(); ++i) {
        const TMain& main = *configuration->Mains[i];
        std::error_code error;
        // Passing an error code keeps a failing file check from throwing. Skipped dictionaries
        // leave gaps in Index: with the second of three missing, the list holds 0 and 2.
        if (!std::filesystem::is_regular_file(main.FileName, error)) continue;
        TSpellLanguage language;
        language.Index = static_cast<int>(i);
        // The file's title field as it stands: padded with blanks or zeros.
        std::string title = main.Title.substr(0, main.Title.find('\0'));
        // A title of blanks alone gives npos, and npos + 1 wraps to 0, so everything is erased and
        // the file name is shown instead.
        title.erase(title.find_last_not_of(' ') + 1);
        language.Title = title.empty() ? main.FileName : title;
        // The first enabled one is the dictionary the checks and suggestions start with.
        language.InUse = main.Enabled && first;
        if (main.Enabled) first = false;
        languages.push_back(std::move(language));
    }
    // Sorting moves the entries but not their Index, which still names the place in the
    // configuration. Equal titles keep the configuration's order.
    std::stable_sort(languages.begin(), languages.end(),
                     [](const TSpellLanguage& a, const TSpellLanguage& b) {
                         return AnsiCompareText(a.Title, b.Title) < 0;
                     });
    return languages;
}

// Returns without a word during a check run, without a configuration, or for an index out of
// range, so a stale menu choice cannot reach past the list.
void UseSpellLanguage(TSpellChecker& speller, int index) {
    TConfiguration* configuration = speller.Configuration();
    if (speller.Running() || !configuration || index < 0 ||
        index >= static_cast<int>(configuration->Mains.size()))
        return;
    auto& mains = configuration->Mains;
    // Moves the chosen dictionary to the front and keeps the others in order: index 2 turns A, B,
    // C, D into C, A, B, D.
    std::rotate(mains.begin(), mains.begin() + index, mains.begin() + index + 1);
    for (std::size_t i = 0; i < mains.size(); ++i)
        mains[i]->Enabled = i == 0;
    // The list is final before the dictionaries are synchronised, and the listeners come last so
    // that they respond to the new choice.
    configuration->Modified = true;
    speller.SyncDictionaries();
    speller.NotifyListeners(0, nullptr);
}

bool SpellerRunning(const TSpellChecker& speller) {
    return speller.Running();
}
