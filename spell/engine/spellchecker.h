#pragma once
// TSpellChecker: the spell checker component. It binds the spell configuration file to a set of
// open dictionaries, keeps the lists that live between check runs (Ignore All, Change All, user
// words, automatic replacements) and runs checks over edit controls, strings and buffers: each
// word is examined, the run stops at unknown and repeated words in the modeless spell dialog,
// suggestions come from the dictionaries and from the engine's own generator, and the user's
// answers come back through the dialog bridge as action codes.
//
// Qt-free: the screen is reached only through the application services (platform/application.h),
// the spell dialog form (dialogform.h) and the configuration dialog (configform.h).

#include "platform/components.h"
#include "platform/stringlist.h"
#include "spell/bridge/configform.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/dialogform.h"
#include "spell/dictionaries/spelloptions.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCheckRun;
class TConfiguration;
class TDialogControl;
class TDialogPresenter;
class TDictionary;
class TLanguages;
class TParser;
class TTrieLookupList;
class TTrieStringList;
class TUndo;
class TSuggester;
class TUserDictionary;
class TWordCheck;

// A word a check run would stop on, found without a run: where it lies in the text given (0-based
// bytes), and why it stops the run.
struct TWordStop {
    enum class TKind { Unknown, Repeated, ChangeAll };
    int Start = 0;
    int Length = 0;
    TKind Kind = TKind::Unknown;
    bool operator==(const TWordStop&) const = default;
};

enum TInitialPos { ipScreenCenter, ipUnderSelection, ipAvoidControl, ipUserDefined, ipIgnore };
enum TSelBehavior { sbNone, sbAvoid, sbAvoidUpDown, sbMove, sbMoveUpDown };
enum TEndMessage { emNever, emAlways, emExceptCancel, emNoDialog };

class TSpellChecker;

// Match arrives set (to Original for the lower/upper-case events, to a suggestion for
// OnMatchCase); the handler leaves its result in Match.
// The sender of every event is the spell checker. Plain notifications are the platform's
// TNotifyEvent.
using TCaseEvent =
    std::function<void(TComponent* sender, std::string& match, const std::string& original)>;
// F is the engine's own reference to the form in question; a handler may set it.
using TDialogEvent = std::function<void(TComponent* sender, TSpellDialogForm*& form)>;
using TSetupEvent = std::function<void(TComponent* sender, TConfigDialogForm*& form)>;
// Kind 1: an undo record just got its kind; kind 2: a record was just undone (record given);
// kind 0: the configuration dialog has closed (record null).
using TSpellListener = std::function<void(TComponent* sender, int kind, const TUndo* record)>;

class TSpellChecker : public TComponent {
public:
    explicit TSpellChecker(TComponent* owner = nullptr);
    ~TSpellChecker() override;
    TSpellChecker(const TSpellChecker&) = delete;
    TSpellChecker& operator=(const TSpellChecker&) = delete;

    // ---- Component life -------------------------------------------------------------------
    // While the owning form is being read, property writes are plain stores. Loaded() ends the
    // reading and loads the configuration.
    void BeginLoading() { FLoading = true; }
    virtual void Loaded();
    // A component is being removed: its listener goes.
    virtual void Notification(TComponent* component);

    // ---- Published properties (plain stores) ----------------------------------------------
    bool ImmediateChangeAll = false; // kept for the host; nothing reads it
    bool AutoSelectFirst = false;
    // The dialog lists the suggestions likeliest first (typing errors, word frequency) instead
    // of in the dictionaries' alphabetical order; the background search adds its finds behind.
    bool RankSuggestions = false;
    TSelBehavior SelectionBehavior = sbAvoid;
    TInitialPos InitialPosition = ipAvoidControl;
    bool WaitForCompletion = true;
    std::string IgnorePrefix = "'";
    std::string IgnoreSuffix = "';'s";
    bool HelpEnabled = true;
    bool HelpSeparate = true;
    std::string HelpFile = "spellchecker.hlp";
    int HelpContextDialog = 100;
    int HelpContextConfig1 = 101;
    int HelpContextConfig2 = 102;
    bool BackgroundSuggestions = true;
    bool DialogHourGlass = false;
    TSpellOptions VisibleOptions{soUpcase, soNumbers, soHTML, soInternet, soRecheck};
    bool WordCountVisible = true;
    std::string QuoteCharacters;
    TEndMessage EndShowMessage = emExceptCancel;

    // ---- Published properties with side effects --------------------------------------------
    bool ConfigInAppDir() const { return FConfigInAppDir; }
    void SetConfigInAppDir(bool value);
    const std::string& ConfigFileName() const { return FConfigFileName; }
    void SetConfigFileName(const std::string& value);
    const std::string& ConfigKey() const { return FConfigKey; }
    void SetConfigKey(const std::string& value);
    bool ConfigAvailable() const { return FConfigAvailable; }
    void SetConfigAvailable(bool value);
    bool AlwaysActive() const { return FAlwaysActive; }
    void SetAlwaysActive(bool value);
    int MaxSuggestions() const { return FMaxSuggestions; }
    void SetMaxSuggestions(int value);
    int MaxUndo() const { return FMaxUndo; }
    void SetMaxUndo(int value);
    const std::string& DefaultMain() const { return FDefaultMain; }
    void SetDefaultMain(const std::string& value);
    const std::string& DefaultUser() const { return FDefaultUser; }
    void SetDefaultUser(const std::string& value);
    TSpellOptions DefaultOptions() const { return FDefaultOptions; }
    void SetDefaultOptions(TSpellOptions value);
    int LanguageIndex() const { return FLanguageIndex; }
    void SetLanguageIndex(int value);
    TLanguages& Languages() { return *FLanguages; }
    const TLanguages& Languages() const { return *FLanguages; }

    // ---- Published events ------------------------------------------------------------------
    TDialogEvent OnCreateDialog;
    TDialogEvent OnFreeDialog;
    TDialogEvent OnAfterCreate;
    TCaseEvent OnMatchCase;
    TCaseEvent OnGetLowerCase;
    TCaseEvent OnGetUpperCase;
    TNotifyEvent OnCheckComplete;
    TNotifyEvent OnCheckCanceled;
    TNotifyEvent OnMisspelledWord;
    TNotifyEvent OnDeactivate;
    TSetupEvent OnSetupCreate;
    TDialogEvent OnPositionDialog;

    // ---- Configuration and dictionaries ----------------------------------------------------
    virtual void LoadConfiguration();
    virtual void Activate();
    virtual void Deactivate();
    // Writes a changed configuration and the user dictionaries with unsaved words now, each
    // failure shown to the user (a destructor could only drop it). For the owner's last moment;
    // what could not be written stays pending.
    void SaveChanges();
    void SyncDictionaries();
    // The configuration dialog outside a run, as the spell dialog's Options opens it (a host's
    // own menu command); false when none could be made or a run is in progress.
    bool ShowConfigDialog();
    void RebuildWordLists();
    void BuildAffixLists();
    std::string LanguageText(int index) const;
    std::string BuildWordCharacters() const;

    // ---- Listeners -------------------------------------------------------------------------
    // Registers a callback for a component; it goes when Notification reports the component
    // removed (or RemoveListener is called). A component registered twice gets one entry.
    void AddListener(TComponent* component, TSpellListener listener);
    void RemoveListener(TComponent* component);
    virtual void NotifyListeners(int kind, const TUndo* record);
    // Handlers of the run parser's OnUndoRecorded and OnUndone.
    virtual void ActionRecorded(TParser* sender, void* target, int category, TUndo* record);
    virtual void ActionUndone(TParser* sender, void* target, int category, TUndo* record);

    // ---- Check runs ------------------------------------------------------------------------
    // Every start returns at once while a run is in progress. A parser handed in belongs to the
    // spell checker from then on.
    virtual void CheckRunControl(TComponent* control);
    virtual void CheckRunFromCaret(TComponent* control);
    virtual void CheckRunSelection(TComponent* control);
    virtual void CheckRunControlWithParser(std::unique_ptr<TParser> parser, TComponent* control);
    virtual void CheckRunFromCaretWithParser(std::unique_ptr<TParser> parser, TComponent* control);
    virtual void CheckRunSelectionWithParser(std::unique_ptr<TParser> parser, TComponent* control);
    virtual void CheckRunComponentTree(TComponent* component);
    virtual void QueueControl(TComponent* control);
    virtual void QueueParser(std::unique_ptr<TParser> parser, TComponent* control);
    virtual void CheckRunQueue();
    // A zero-terminated buffer edited in place: capacity is the buffer's full size in bytes,
    // so replacements never write past it.
    virtual void CheckRunBuffer(char* buffer, std::size_t capacity);
    virtual void CheckRunBufferRange(char* buffer, std::size_t capacity, int start, int finish);
    virtual void CheckRunString(std::string& text);
    virtual void CheckRunStringRange(std::string& text, int start, int finish);
    virtual void CheckRunEdit(TComponent* edit);
    virtual void CheckRunEditRange(TComponent* edit, int start, int finish);
    virtual void CheckRunMemo(TComponent* memo);
    virtual void CheckRunMemoRange(TComponent* memo, int start, int finish);
    virtual void CheckRunRichEdit(TComponent* richEdit);
    virtual void CheckRunRichEditRange(TComponent* richEdit, int start, int finish);
    virtual void CheckRunWindowEditor(TComponent* control);

    // The dialog bridge's action event: one code per button.
    virtual void DialogAction(TDialogActionCode code);

    // ---- Word check (public for hosts and tests) -------------------------------------------
    bool IsKnownWord(std::string_view word);
    std::string GetLowerCase(const std::string& word);
    std::string GetUpperCase(const std::string& word);
    std::string TrimAffixes(std::string_view word) const;
    std::string FindReplacement(std::string_view word);
    static bool IsAllDigits(std::string_view word);
    static bool HasDigit(std::string_view word);

    // ---- Judging text without a run (marks shown as the user types) ----------------------
    // The dictionaries and word lists of the configuration, opened without asking anything:
    // false when there is no main dictionary to judge with.
    bool PrepareToJudge();
    // The words of text a check run over it would stop on, by the same parser rules and word
    // check; wordBefore is the last word of the text before it (the repeated-word rule). A word
    // of the Change All or automatic replacement lists is returned as ChangeAll: a run would
    // change it. Nothing is shown and the text is not changed.
    std::vector<TWordStop> FindStops(std::string_view text, std::string_view wordBefore = {});
    // The last word of text by the parser's word rules (empty when none), the wordBefore of
    // the text that follows it.
    std::string LastWordOf(std::string_view text);
    // The spell dialog's immediate suggestions for a word, in its order.
    TStringList ImmediateSuggestionsFor(const std::string& word);
    // Ignore All and Add outside a run, as the dialog's buttons do them. Add goes to the
    // configuration's current user dictionary: false when there is none.
    void IgnoreAllWord(const std::string& word);
    bool AddWordToUserDictionary(const std::string& word);

    // ---- Suggestions -----------------------------------------------------------------------
    void SuggestFromDictionaries(const std::string& word, TStringList& list);
    static void MatchCase(std::string& s, std::string_view original);
    void MatchCaseList(TStringList& list, const std::string& original);
    void GenerateSuggestions(const std::string& word, TStringList& list, bool firstLevel);

    // ---- Placement -------------------------------------------------------------------------
    void PlaceDialogAt(int x, int y);
    bool DialogCoversWord() const;
    void AvoidSelection();
    void PlaceDialogInitially();

    // ---- State for hosts and tests ---------------------------------------------------------
    bool Active() const { return FActive; }
    bool Running() const;
    bool Canceled() const;
    bool Suggesting() const;
    int WordsChecked() const;
    const std::string& CurrentWord() const;
    TConfiguration* Configuration() const { return FConfiguration.get(); }
    TSpellDialogForm* Dialog() const;
    TDialogControl* DialogControl() const;
    TParser* Parser() const;
    TUserDictionary* CurrentUserDictionary() const { return FCurrentUserDictionary; }
    // The open main dictionaries, to read. They are opened, closed and replaced only through
    // the spell checker (Activate, Deactivate, SyncDictionaries), which keeps the verdicts it
    // remembers in step with them.
    const std::vector<std::unique_ptr<TDictionary>>& MainDictionaries() const;
    const std::vector<std::unique_ptr<TUserDictionary>>& UserDictionaries() const {
        return FUserDictionaries;
    }
    const TStringList& IgnoreAllList() const { return FIgnoreAllList; }
    const TStringList& ChangeFromList() const { return FChangeFromList; }
    const TStringList& ChangeToList() const { return FChangeToList; }
    const TStringList& PrefixList() const;
    const TStringList& SuffixList() const;
    TTrieStringList* UserWords() const;
    TTrieLookupList* Replacements() const;

    // The check loop's random source: a number uniform in [0, 1) per word; about one word in
    // 33 lets pending messages through. Tests replace it to make runs deterministic.
    std::function<double()> RandomSource;
    // The clock that paces those yields (the steady clock when empty): a drawn yield goes to
    // the host only once enough time has passed. Tests set their own to choose which go.
    std::function<std::chrono::steady_clock::time_point()> YieldClock;

private:
    // The parts, each with one job; they work on the component's properties and on one another
    // through the component.
    friend class TCheckRun;
    friend class TDialogPresenter;
    friend class TSuggester;
    friend class TWordCheck;

    TSpellOptions RunOptions() const;
    void ResetRunLists();
    // Opens one main dictionary; a missing or damaged file is reported and stays closed.
    bool OpenMainDictionary(TDictionary& dictionary);
    // Returns false when no configuration dialog could be made.
    bool OpenConfigDialog();

    // Property backing fields.
    bool FConfigInAppDir = true;
    std::string FConfigFileName = "SPELL.CFG";
    std::string FConfigKey = "spell";
    bool FConfigAvailable = true;
    bool FAlwaysActive = false;
    int FMaxSuggestions = 50;
    int FMaxUndo = 20;
    std::string FDefaultMain = "english.dct";
    std::string FDefaultUser = "default.udt";
    TSpellOptions FDefaultOptions{soInternet, soAutoSuggest, soPrimaryOnly, soRecheck, soRepeated};
    int FLanguageIndex = 0;
    std::unique_ptr<TLanguages> FLanguages;
    bool FLoading = false;

    // The configuration and what lives between runs.
    bool FActive = false;
    // An activation for marks opens the dictionaries without a word to the user: its messages
    // (a missing or damaged dictionary) wait for the next check run, which the user started and
    // which would not open the dictionaries again, so a box never comes out of a background
    // slice and no message is lost.
    bool FHoldMessages = false;
    std::vector<std::function<void()>> FHeldMessages;
    void Tell(std::function<void()> message);
    void ShowHeldMessages();
    std::unique_ptr<TConfiguration> FConfiguration;
    TStringList FIgnoreAllList;
    TStringList FChangeFromList;
    TStringList FChangeToList;
    std::vector<std::unique_ptr<TUserDictionary>> FUserDictionaries;
    TUserDictionary* FCurrentUserDictionary = nullptr;
    TConfigDialogForm* FConfigDialog = nullptr;
    // The application's help file while the spell checker's own is in force.
    std::string FSavedHelpFile;
    std::vector<TComponent*> FListenerComponents;
    std::vector<TSpellListener> FListeners;

    std::unique_ptr<TWordCheck> FWords;
    std::unique_ptr<TSuggester> FSuggester;
    std::unique_ptr<TDialogPresenter> FPresenter;
    std::unique_ptr<TCheckRun> FRun;
};
