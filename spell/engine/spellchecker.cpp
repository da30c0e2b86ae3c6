// TSpellChecker: construction, properties, configuration binding, dictionaries and listeners.

#include "spell/engine/spellchecker.h"

#include "platform/ansitext.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/programfolders.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/engine/checkrun.h"
#include "spell/engine/dialogpresenter.h"
#include "spell/engine/suggester.h"
#include "spell/engine/wordcheck.h"
#include "spell/parsers/parser.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

// The parts receive the checker while it is still being built, so their constructors may keep the
// reference but must not count on the other parts. No file is read here: the configuration and the
// dictionaries wait for Loaded.
TSpellChecker::TSpellChecker(TComponent* /*owner*/)
    : FLanguages(std::make_unique<TLanguages>()), FWords(std::make_unique<TWordCheck>(*this)),
      FSuggester(std::make_unique<TSuggester>(*this)),
      FPresenter(std::make_unique<TDialogPresenter>(*this)),
      FRun(std::make_unique<TCheckRun>(*this)) {}

TSpellChecker::~TSpellChecker() {
    // A run still in progress loses its parser and dialog without events.
    FRun->DropParser();
    // Comes while the other parts still exist, because the host's free event receives the checker
    // and may ask it for its state.
    FPresenter->DropDialog();

    FLanguages.reset();
    FConfiguration.reset(); // writes itself first when modified
    FIgnoreAllList.Clear();
    FChangeFromList.Clear();
    FChangeToList.Clear();
    FRun.reset(); // the queued parsers
    FListeners.clear();
    FListenerComponents.clear();
    // Only borrowed from the list cleared next, so it is nulled before its target goes.
    FCurrentUserDictionary = nullptr;
    FUserDictionaries.clear(); // each writes itself first when modified
    FPresenter.reset();
    FSuggester.reset();
    FWords.reset();
}

// Ends the phase in which property setters merely store their values. The configuration is then
// read once, with all of them in place, and not once for each setter.
void TSpellChecker::Loaded() {
    FLoading = false;
    LoadConfiguration();
}

// A component that is going away must not be called any more. One that never registered is simply
// not found.
void TSpellChecker::Notification(TComponent* component) {
    RemoveListener(component);
}

// ---- Properties ------------------------------------------------------------------------------

void TSpellChecker::SetConfigInAppDir(bool value) {
    // While the properties are still being set, the value is only stored and Loaded does the
    // reading.
    if (FLoading) {
        FConfigInAppDir = value;
        return;
    }
    // An unchanged value returns early because a reload is not free of effects: it also empties
    // the run's ignore and change lists.
    if (value == FConfigInAppDir) return;
    FConfigInAppDir = value;
    LoadConfiguration();
}

void TSpellChecker::SetConfigFileName(const std::string& value) {
    if (FLoading) {
        FConfigFileName = value;
        return;
    }
    if (value == FConfigFileName) return;
    FConfigFileName = value;
    LoadConfiguration();
}

// Unlike the two setters above, this one reloads even when the value stays the same.
void TSpellChecker::SetConfigKey(const std::string& value) {
    FConfigKey = value;
    if (!FLoading) LoadConfiguration();
}

void TSpellChecker::SetConfigAvailable(bool value) {
    FConfigAvailable = value;
    if (!FLoading && FPresenter->DialogCreated()) FPresenter->EnableControl(ciOptions, value);
}

void TSpellChecker::SetAlwaysActive(bool value) {
    // Stored before the calls below, since Deactivate refuses to work while this flag is set.
    FAlwaysActive = value;
    if (FLoading) return;
    if (FActive && !value)
        Deactivate();
    else if (!FActive && value)
        Activate();
}

void TSpellChecker::SetMaxSuggestions(int value) {
    FMaxSuggestions = value;
    FWords->SetMaxCandidates(value);
}

// A parser already at work gets the new depth at once. Without a run the value is only kept.
void TSpellChecker::SetMaxUndo(int value) {
    FMaxUndo = value;
    if (!FLoading && FRun->Running() && FRun->Parser()) FRun->Parser()->UndoDepth = value;
}

// Kept for the next configuration to be built and also passed to the present one. The two setters
// below do the same.
void TSpellChecker::SetDefaultMain(const std::string& value) {
    FDefaultMain = value;
    if (FConfiguration) FConfiguration->DefaultMain = value;
}

void TSpellChecker::SetDefaultUser(const std::string& value) {
    FDefaultUser = value;
    if (FConfiguration) FConfiguration->DefaultUser = value;
}

void TSpellChecker::SetDefaultOptions(TSpellOptions value) {
    FDefaultOptions = value;
    if (FConfiguration) FConfiguration->DefaultOptions = value;
}

// An index outside the language list is ignored and the present language stays.
void TSpellChecker::SetLanguageIndex(int value) {
    if (value >= 0 && value < FLanguages->Count()) FLanguageIndex = value;
}

// The loaded configuration decides. The default options serve only until there is one.
TSpellOptions TSpellChecker::RunOptions() const {
    return FConfiguration ? FConfiguration->Options : FDefaultOptions;
}

// ---- Configuration ---------------------------------------------------------------------------

void TSpellChecker::LoadConfiguration() {
    const TProgramFolders& folders = ProgramFolders();
    std::string path = FConfigInAppDir ? folders.Settings + FConfigFileName : FConfigFileName;

    // The old configuration must be gone before the new one is built: it may hold unsaved changes
    // to the same file, and the new one has to read them.
    FConfiguration.reset(); // writes itself first when modified
    FConfiguration =
        std::make_unique<TConfiguration>(path, FConfigKey, FDefaultMain, FDefaultUser,
                                         FDefaultOptions, FConfigInAppDir ? folders.Data : "");

    // The order matters: SyncDictionaries needs the new configuration, and Activate asks the user
    // for a main dictionary if it finds none, so the lists must be filled before it.
    BuildAffixLists();
    SyncDictionaries();
    if (FAlwaysActive) Activate();
    ResetRunLists();
}

// Forgets what Ignore All and Change All have gathered. The rebuild then leaves only what the user
// dictionaries supply.
void TSpellChecker::ResetRunLists() {
    FIgnoreAllList.Clear();
    FChangeFromList.Clear();
    FChangeToList.Clear();
    RebuildWordLists();
}

// Brings the open dictionaries in line with the configuration. Those still listed and enabled are
// kept as they are, new ones are created, and the rest are closed. With the users a, b (disabled)
// and a again, and UserIndex 2, one dictionary a results, and it is the current one.
void TSpellChecker::SyncDictionaries() {
    if (!FConfiguration) return;

    // Points into the list about to be taken apart, so it is cleared first. It stays null when the
    // configured index names no enabled entry.
    FCurrentUserDictionary = nullptr;
    std::vector<std::unique_ptr<TUserDictionary>> users;
    // By file name, so each listed entry costs one look-up however long the list is.
    std::unordered_map<std::string, TUserDictionary*> listedUsers;
    // Holds the dictionaries open so far. Whatever the loop does not take out again is no longer
    // wanted.
    std::unordered_map<std::string, std::unique_ptr<TUserDictionary>> openUsers;
    for (auto& d : FUserDictionaries)
        if (d) openUsers.emplace(d->FileName(), std::move(d));
    FUserDictionaries.clear();
    const auto& configUsers = FConfiguration->Users;
    for (std::size_t i = 0; i < configUsers.size(); ++i) {
        const TUser& entry = *configUsers[i];
        if (!entry.Enabled) continue;
        // A file listed again is the same dictionary: loading it twice would double its memory
        // (a configuration may list one file thousands of times) and write it twice.
        if (const auto listed = listedUsers.find(entry.FileName); listed != listedUsers.end()) {
            // UserIndex counts the entries of the configuration, not the dictionaries kept, so
            // each entry is compared by its own position, repeated ones included.
            if (static_cast<int>(i) == FConfiguration->UserIndex)
                FCurrentUserDictionary = listed->second;
            continue;
        }
        if (auto found = openUsers.find(entry.FileName); found != openUsers.end()) {
            // The same object moves over, together with its loaded words and any changes not yet
            // written, so nothing is read from the file again.
            users.push_back(std::move(found->second));
            openUsers.erase(found);
        } else {
            users.push_back(std::make_unique<TUserDictionary>(entry.FileName));
            // An inactive checker leaves the words on disk. Activate loads them later.
            if (FActive) users.back()->Load();
        }
        listedUsers.emplace(entry.FileName, users.back().get());
        if (static_cast<int>(i) == FConfiguration->UserIndex)
            FCurrentUserDictionary = users.back().get();
    }
    openUsers.clear(); // the ones left over write themselves first when modified
    FUserDictionaries = std::move(users);

    std::vector<std::string> mains;
    for (const auto& entry : FConfiguration->Mains)
        if (entry->Enabled) mains.push_back(entry->FileName);
    const TWordCheck::TOpener open = [this](TDictionary& d) { return OpenMainDictionary(d); };
    // While inactive no opener is passed, so the main dictionaries are only listed. Activate opens
    // them.
    FWords->SyncMainDictionaries(mains, FActive ? &open : nullptr);

    RebuildWordLists();
}

// Fills both look-up lists from scratch: first from the user dictionaries, then from the run's own
// lists, so a rebuild in mid-run does not lose what the user chose with Change All or Ignore All.
void TSpellChecker::RebuildWordLists() {
    TTrieStringList& userWords = *FWords->UserWords();
    TTrieLookupList& replacements = *FWords->Replacements();
    replacements.Clear();
    userWords.Clear();
    for (const auto& user : FUserDictionaries) {
        const TStringList& words = user->AutoCorrectWords();
        const TStringList& corrections = user->AutoCorrectReplacements();
        // The words and their corrections are two separate lists. If one is longer, the entries
        // without a partner are left out: three words and two corrections give two pairs.
        int pairs = std::min(words.Count(), corrections.Count());
        for (int j = 0; j < pairs; ++j)
            replacements.AddPair(words[j], corrections[j]);
        for (const std::string& word : user->Words())
            userWords.Add(word);
    }
    int changes = std::min(FChangeFromList.Count(), FChangeToList.Count());
    for (int j = 0; j < changes; ++j)
        replacements.AddPair(FChangeFromList[j], FChangeToList[j]);
    for (const std::string& word : FIgnoreAllList)
        userWords.Add(word);
}

// Returns whether the dictionary can be used. A missing file and a damaged one both give false and
// a message, but no exception gets out, so the other dictionaries are still opened.
bool TSpellChecker::OpenMainDictionary(TDictionary& dictionary) {
    bool opened = false;
    try {
        opened = dictionary.Open();
    } catch (const std::exception& error) {
        // A damaged file: the run goes on without it, as with a missing one.
        dictionary.Close();
        // The message may be held back and shown later, when the caught exception no longer
        // exists, so its text is copied into an error that the message owns.
        Tell([damage = std::runtime_error(error.what())] { Application().ShowException(damage); });
        return false;
    }
    // The text, file name included, is put together now and stored in the message, which therefore
    // does not need the dictionary to exist when it is shown.
    if (!opened)
        Tell([text = LineBreaks(LanguageText(ltUnableToFind)) + "\r\n" + dictionary.FileName()] {
            Application().MessageDlg(text, mtInformation, mbAbortOnly);
        });
    return opened;
}

// Shows a message at once or, while FHoldMessages is set, queues it for ShowHeldMessages. What a
// message captures must therefore stay valid beyond the caller's return.
void TSpellChecker::Tell(std::function<void()> message) {
    if (FHoldMessages)
        FHeldMessages.push_back(std::move(message));
    else
        message();
}

void TSpellChecker::ShowHeldMessages() {
    std::vector<std::function<void()>> held;
    // The queue is emptied before the first message is shown. A message that causes another one to
    // be held adds it to the fresh queue, and the list being walked here does not change.
    held.swap(FHeldMessages);
    for (const auto& message : held)
        message();
}

// Repeats until there is a main dictionary, or until the user declines or no configuration dialog
// can be opened. In the last two cases the checker stays inactive.
void TSpellChecker::Activate() {
    for (;;) {
        // Tested in every round, because work done in the configuration dialog may already have
        // activated the checker.
        if (FActive) return;
        if (!FWords->MainDictionaries().empty()) break;
        TModalResult answer = Application().MessageDlg(LineBreaks(LanguageText(ltNoMainDictionary)),
                                                       mtInformation, mbYesNo);
        if (answer != mrYes) return;
        if (!OpenConfigDialog())
            return; // no configuration dialog to edit with: asking again would never end
    }

    // Set before the files are opened, so that an Activate reached from a message or an event in
    // between returns at once.
    FActive = true;
    FWords->OpenMainDictionaries([this](TDictionary& d) { return OpenMainDictionary(d); });
    for (auto& user : FUserDictionaries) {
        user->Load();
        // A user dictionary over the size limit is reported, and the loop carries on with the
        // remaining ones.
        if (user->TooLarge())
            Tell([text = user->TooLargeMessage()] {
                Application().MessageDlg(text, mtError, mbOKOnly);
            });
    }
    // Only now are the words of the user dictionaries in memory, so the lists built earlier may
    // have lacked them.
    RebuildWordLists();
}

void TSpellChecker::Deactivate() {
    // A checker set to be always active stays so. SetAlwaysActive clears the flag before it calls
    // this.
    if (!FActive || FAlwaysActive) return;
    FActive = false;
    FWords->CloseMainDictionaries();
    for (auto& user : FUserDictionaries) {
        // Each dictionary has its own try block, so one that cannot be written does not keep the
        // others from being unloaded.
        try {
            user->Unload();
        } catch (const std::exception& error) {
            // The words stay in memory and are written at the next unload.
            Application().ShowException(error);
        }
    }
}

void TSpellChecker::SaveChanges() {
    // A configuration that was never loaded is not written, as that would put defaults in place of
    // what the file holds.
    if (FConfiguration && FConfiguration->Modified && FConfiguration->Loaded) {
        try {
            FConfiguration->Save();
        } catch (const std::exception& error) {
            Application().ShowException(error);
        }
    }
    for (auto& user : FUserDictionaries) {
        // Only dictionaries in memory with pending changes are touched. The others have nothing to
        // write.
        if (!user->Loaded() || !user->Modified()) continue;
        try {
            user->Unload(); // writes the words first; on failure they stay, still pending
        } catch (const std::exception& error) {
            Application().ShowException(error);
        }
    }
}

void TSpellChecker::BuildAffixLists() {
    FWords->SetAffixes(IgnorePrefix, IgnoreSuffix);
}

std::string TSpellChecker::LanguageText(int index) const {
    return FLanguages->Text(FLanguageIndex, index);
}

// Joins the letters of all main dictionaries, each once and in the order they first appear, and
// then adds the language's extra characters. Letters "abc" and "bcd" give "abcd" before the
// extras.
std::string TSpellChecker::BuildWordCharacters() const {
    std::string s;
    std::array<bool, 256> seen{};
    for (const auto& dictionary : FWords->MainDictionaries()) {
        for (char c : dictionary->Letters()) {
            // char may be signed, and a letter above 127 would then be a negative index: the byte
            // 0xE9 would read as -23 instead of 233.
            auto b = static_cast<unsigned char>(c);
            if (!seen[b]) {
                seen[b] = true;
                s += c;
            }
        }
    }
    // Added without the check for repeats, so a character may occur twice in the result.
    s += LanguageText(ltExtraWordChars);
    return s;
}

// ---- Listeners -------------------------------------------------------------------------------

void TSpellChecker::AddListener(TComponent* component, TSpellListener listener) {
    // Components and listeners are parallel lists. A component that registers again has its
    // listener replaced in the same place, so each has at most one and keeps its turn.
    auto found = std::find(FListenerComponents.begin(), FListenerComponents.end(), component);
    if (found != FListenerComponents.end()) {
        FListeners[static_cast<std::size_t>(found - FListenerComponents.begin())] =
            std::move(listener);
        return;
    }
    FListenerComponents.push_back(component);
    FListeners.push_back(std::move(listener));
}

void TSpellChecker::RemoveListener(TComponent* component) {
    auto found = std::find(FListenerComponents.begin(), FListenerComponents.end(), component);
    if (found == FListenerComponents.end()) return;
    // Taken as a number before the first erase, which makes the iterator invalid, and then used to
    // remove the matching listener.
    auto index = found - FListenerComponents.begin();
    FListenerComponents.erase(found);
    FListeners.erase(FListeners.begin() + index);
}

// The kind is 1 for a recorded action and 2 for an undone one. As a copy is walked, a listener
// removed during the round is still called in that round.
void TSpellChecker::NotifyListeners(int kind, const TUndo* record) {
    // A listener may unregister itself: walk a copy.
    std::vector<TSpellListener> listeners = FListeners;
    for (const auto& listener : listeners)
        if (listener) listener(this, kind, record);
}

void TSpellChecker::ActionRecorded(TParser*, void*, int, TUndo* record) {
    NotifyListeners(1, record);
}

void TSpellChecker::ActionUndone(TParser*, void*, int, TUndo* record) {
    NotifyListeners(2, record);
}

// ---- Word check ------------------------------------------------------------------------------

bool TSpellChecker::IsKnownWord(std::string_view word) {
    return FWords->IsKnown(word);
}

// The host's handler, when set, replaces the built-in conversion. The result starts out as the
// word itself, so a handler that leaves it alone gives back the word unchanged. GetUpperCase works
// the same way.
std::string TSpellChecker::GetLowerCase(const std::string& word) {
    if (OnGetLowerCase) {
        std::string match = word;
        OnGetLowerCase(this, match, word);
        return match;
    }
    return AnsiLowerCase(word);
}

std::string TSpellChecker::GetUpperCase(const std::string& word) {
    if (OnGetUpperCase) {
        std::string match = word;
        OnGetUpperCase(this, match, word);
        return match;
    }
    return AnsiUpperCase(word);
}

// Copies the trimmed part into a string of its own, so the caller need not keep the text behind
// the view alive.
std::string TSpellChecker::TrimAffixes(std::string_view word) const {
    return std::string(FWords->TrimAffixesView(word));
}

std::string TSpellChecker::FindReplacement(std::string_view word) {
    TTrieLookupList& replacements = *FWords->Replacements();
    // FoundReplacement belongs to the latest successful Find, so it is read before anything else
    // can search the list. An empty result stands for no replacement.
    if (replacements.Find(word)) return replacements.FoundReplacement();
    return {};
}

bool TSpellChecker::IsAllDigits(std::string_view word) {
    return TWordCheck::IsAllDigits(word);
}

bool TSpellChecker::HasDigit(std::string_view word) {
    return TWordCheck::HasDigit(word);
}

// ---- The parts' state ------------------------------------------------------------------------

bool TSpellChecker::Running() const {
    return FRun->Running();
}
bool TSpellChecker::Canceled() const {
    return FRun->Canceled();
}
bool TSpellChecker::Suggesting() const {
    return FSuggester->Suggesting();
}
int TSpellChecker::WordsChecked() const {
    return FWords->WordsChecked();
}
const std::string& TSpellChecker::CurrentWord() const {
    return FRun->CurrentWord();
}
// Null while no dialog exists. The presenter clears it when the dialog is freed, so callers should
// ask again and not keep the pointer. The same goes for DialogControl.
TSpellDialogForm* TSpellChecker::Dialog() const {
    return FPresenter->Dialog();
}
TDialogControl* TSpellChecker::DialogControl() const {
    return FPresenter->DialogControl();
}
TParser* TSpellChecker::Parser() const {
    return FRun->Parser();
}
const std::vector<std::unique_ptr<TDictionary>>& TSpellChecker::MainDictionaries() const {
    return FWords->MainDictionaries();
}
const TStringList& TSpellChecker::PrefixList() const {
    return FWords->PrefixList();
}
const TStringList& TSpellChecker::SuffixList() const {
    return FWords->SuffixList();
}
// Gives out the live list and not a copy. Whatever is added to it directly lasts only until the
// next RebuildWordLists, which clears it, and this is just as true of Replacements.
TTrieStringList* TSpellChecker::UserWords() const {
    return FWords->UserWords();
}
TTrieLookupList* TSpellChecker::Replacements() const {
    return FWords->Replacements();
}
