#pragma once
// The two pages of the configuration dialog. Each sheet is a tab page with a panel that fills it;
// every control sits on the panel and is placed by ArrangeControls whenever the panel or the
// sheet changes size. Both pages edit the dialog's working copy of the configuration.

#include "spell/bridge/languages.h"
#include "spell/dictionaries/spelloptions.h"

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TConfigDialog;
class TConfiguration;
class TStringList;
class TUser;

// What a file dialog of the Dictionaries page asks for. Filter is "Description|*.a;*.b".
struct TFileDialogRequest {
    bool Save = false; // a save dialog (New) rather than an open dialog (Add)
    std::string Title;
    std::string Filter;
    std::string DefaultExt; // without the dot
    std::string InitialDir; // empty: wherever the dialog opens by default
    bool HideReadOnly = false;
};
// Shows a file dialog; true with the chosen path in fileName, false when cancelled. Open dialogs
// accept only existing files; the save dialog asks before overwriting or creating a file,
// refuses read-only files and needs an existing folder.
using TFileDialogProvider =
    std::function<bool(QWidget* parent, const TFileDialogRequest& request, std::string& fileName)>;

// The provider the Dictionaries page uses: the Qt file dialogs unless one was set (tests script
// the answers this way). An empty provider restores the Qt dialogs.
void SetConfigFileDialogProvider(TFileDialogProvider provider);
const TFileDialogProvider& ConfigFileDialogProvider();

class TConfigSheet : public QWidget {
public:
    // Makes the panel; the page control becomes the parent (the sheet is not a page yet).
    TConfigSheet(TConfigDialog* dialog, QTabWidget* pageControl);

    // Places the controls on the panel (nothing in the base).
    virtual void ArrangeControls() {}
    // Makes the sheet a page of the page control, with its caption as the tab text.
    virtual void AttachToPage();
    // Returns caption and raises maxWidth to its width in pixels in the dialog's font.
    std::string MeasureCaption(const std::string& caption, int& maxWidth) const;

    QWidget* Panel() const { return FPanel; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A push button of the page that never takes the dialog's Enter key.
    static QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption);

    TConfigDialog* FDialog;
    QTabWidget* FPageControl;
    QWidget* FPanel;
    std::string FCaption;
};

// The Dictionaries page: main and user dictionaries with their buttons, and the Add Words To box.
class TDictSheet : public TConfigSheet {
public:
    TDictSheet(TConfigDialog* dialog, QTabWidget* pageControl, TConfiguration& working);

    // Fills both lists and the Add Words To box from the working copy.
    void Fill();
    void ApplyLanguage(const TLanguageModule& language);
    void ArrangeControls() override;

    // Controls, as the page names them.
    QGroupBox* MainGroup;
    QListWidget* MainList;
    QPushButton* MainAdd;
    QPushButton* MainRemove;
    QPushButton* MainUp;
    QPushButton* MainDown;
    QGroupBox* UserGroup;
    QListWidget* UserList;
    QPushButton* UserAdd;
    QPushButton* UserRemove;
    QPushButton* UserNew;
    QPushButton* UserUp;
    QPushButton* UserDown;
    QLabel* AddWordsLabel;
    QComboBox* AddWordsBox;

    // Actions, one per control event.
    void ToggleEntry(QListWidget* list); // release near the left edge, or Space
    void AddMainClick();
    void AddUserClick();
    void NewUserClick();
    void RemoveClick(QListWidget* list);
    void MoveClick(QListWidget* list, int delta);
    void AddWordsChange();
    void AddWordsClick(int boxIndex);

    int ButtonWidth() const { return FButtonWidth; }
    int AddWordsLeft() const { return FAddWordsLeft; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists the enabled .udt user dictionaries, keeps the chosen one when it is still listed
    // (else the first), and points UserIndex at it (-1 when nothing is listed).
    void RefreshAddWords();
    int UserPosition(const TUser* user) const;
    void SetItemEnabled(QListWidget* list, int row, bool enabled);
    std::string Text(int index) const;

    TConfiguration& FWorking;
    TLanguageModule FLanguage;
    std::vector<TUser*> FAddWordsEntries; // the entries listed in the Add Words To box
    int FButtonWidth = 65;
    int FAddWordsLeft = 96;
};

// The Options page: the visible options as check boxes in three groups, and the two reset
// buttons.
class TSpellOptionsSheet : public TConfigSheet {
public:
    TSpellOptionsSheet(TConfigDialog* dialog, QTabWidget* pageControl, TConfiguration& working,
                       TSpellOptions visibleOptions, TStringList& ignoreAll,
                       TStringList& changeFrom, TStringList& changeTo);

    // Height the page needs for its groups: the bottom of the last group plus 8.
    int NeededHeight() const { return FNeededHeight; }
    // Sets the captions and measures them; returns the width the page asks for.
    int ApplyLanguage(const TLanguageModule& language);
    void ArrangeControls() override;

    // The check box of an option, or null when the option is not visible.
    QCheckBox* OptionBox(TSpellOption option) const { return FBoxes[option]; }
    QGroupBox* IgnoreGroup;
    QGroupBox* SuggestionsGroup; // null when it has no check boxes
    QGroupBox* GeneralGroup;     // null when it has no check boxes
    QPushButton* ResetIgnoreAll;
    QPushButton* ResetChangeAll;

    // The resets the user asked for; they empty the spell checker's lists only on OK.
    bool ResetIgnorePending() const { return FResetIgnore; }
    bool ResetChangePending() const { return FResetChange; }
    void ApplyResets();

private:
    struct TGroup {
        QGroupBox* Box = nullptr;
        std::vector<QCheckBox*> Boxes;
        int Top = 0;
        int Height = 0;
    };

    TConfiguration& FWorking;
    TSpellOptions FVisibleOptions;
    TSpellOptions FOriginalOptions;
    TStringList& FIgnoreAll;
    TStringList& FChangeFrom;
    TStringList& FChangeTo;
    std::array<TGroup, 3> FGroups;
    std::array<QCheckBox*, SpellOptionCount> FBoxes{};
    int FNeededHeight = 0;
    int FResetWidth = 113;
    int FIgnoreCaptionWidth = 0;
    int FOtherCaptionWidth = 0;
    bool FResetIgnore = false;
    bool FResetChange = false;
};
