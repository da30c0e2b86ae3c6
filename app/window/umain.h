#pragma once
// Tzmainform: Wren's main window. It owns every control of the window and the document control
// RichEdit1, prepares them when created (FormCreate), applies the stored switches and opens the
// command-line document when first shown (FormShow), and asks about unsaved changes when it closes
// (FormClose).
//
// The handlers live beside this file by subject: the document and its file in documentsession
// (TDocumentSession, reached through Documents()) with its handlers in documentcommands.cpp,
// formatting and colours in formatting.cpp, the remaining commands in commands.cpp. Every
// handler runs behind the event-handler boundary (Guard), where an error that escapes it is
// shown in the standard error box.

#include "app/recovery/recoverydialog.h"
#include "app/window/commanddialogs.h"
#include "app/window/picclip.h"
#include "app/richtext/rxrichedit.h"
#include "app/window/speller.h"
#include "app/window/windowdialogs.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMimeData;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QMenuBar;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolButton;
class TdxfColorButton;
class TPanel;
class TDocumentSession;
class TIniFile;
class TRecoveryKeeper;
class TSwatchPanel;
class TFormStorage;
class THelpWindow;
class TWindowPlacementHost;
class TRecentFiles;
class TWordCount;

// The document name of a document without a file. Compared exactly, letter case included.
inline const QString UntitledName = QStringLiteral("untitled");

// The local file a drag carries that the window would open as a document; empty when none.
QString DroppedDocument(const QMimeData* data);

// The application title: "Wren" (the caption's first part and the title of message boxes).
QString ApplicationTitle();

class TSpellMarker;

class Tzmainform : public QMainWindow {
    Q_OBJECT

public:
    // The window shows its dialogs and message boxes through `dialogs` (the real Qt dialogs when
    // none is given). FormCreate runs here.
    explicit Tzmainform(std::unique_ptr<TWindowDialogs> dialogs = nullptr,
                        QWidget* parent = nullptr);
    ~Tzmainform() override;

    // ---- State ----
    QString CurrentFileName;     // full path of the document's file, or "untitled"
    // Save goes through Save As: a recovered document whose file has changed since its copy.
    bool FSaveAsksName = false;
    QString ProgramDir;          // the program's data folder (help files), with a trailing separator
    QString HelpFile;            // set when the window is shown
    QStringList CommandLine;     // the program's arguments after its own name
    QWidget* AboutBox = nullptr; // created hidden by the program entry; not owned
    TSpellerPtr speller;         // checks RichEdit1 (Tools menu)
    std::unique_ptr<TFormStorage> FormStorage1; // wren26.ini: placement and seven settings
    // Keeps a recovery copy of the document while it has unsaved changes.
    std::unique_ptr<TRecoveryKeeper> Recovery;
    // Offers the copies an earlier run left (the real dialog until another is set).
    std::function<TRecoveryAnswer(QWidget*, const std::vector<TRecoveryHeader>&)>
        AskRecoveryCopies = AskRecovery;

    TWindowDialogs& Dialogs() { return *FDialogs; }
    // The insert and print commands' dialogs (the real Qt dialogs until others are set).
    TCommandDialogs& CommandDialogs();
    void SetCommandDialogs(std::unique_ptr<TCommandDialogs> dialogs) {
        FCommandDialogs = std::move(dialogs);
    }

    // ---- Components (owned by the window through Qt's parent chain) ----
    QMenuBar* MainMenu1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TPanel* ScrollBox1Panel = nullptr; // the colour panel's painted area inside ScrollBox1
    QWidget* Panel1 = nullptr;
    TPanel* Panel2 = nullptr; // toolbar
    TRxRichEdit* RichEdit1 = nullptr;

    TdxfColorButton* newfile = nullptr;
    TdxfColorButton* openbtn = nullptr;
    TdxfColorButton* speedbutton2 = nullptr;
    TdxfColorButton* boldbtn = nullptr;
    TdxfColorButton* underlinebtn = nullptr;
    TdxfColorButton* italicsbtn = nullptr;
    TdxfColorButton* setupbtn = nullptr;
    TdxfColorButton* printbtn = nullptr;
    QComboBox* fontlistcb = nullptr;
    QComboBox* fontsizecb = nullptr;
    QToolButton* LeftAlign = nullptr;
    QToolButton* CenterAlign = nullptr;
    QToolButton* RightAlign = nullptr;
    QToolButton* BulletsButton = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<TSwatchPanel*, 32> Swatches{}; // Panel3 .. Panel34
    TSwatchPanel* Panel(int number) const { return Swatches.at(size_t(number - 3)); }
    QLabel* sampletext = nullptr;
    QLabel* textcolor = nullptr; // hidden; the default text colour as a decimal number

    // Menus and their items, named as in the window's design.
    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* View1 = nullptr;
    QMenu* Tools1 = nullptr;
    QMenu* Format1 = nullptr;   // alignment and bullets, as the toolbar's buttons
    QMenu* Language1 = nullptr; // Tools > Language: the main dictionaries, one to check with
    QMenu* Help1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Saveas1 = nullptr;
    QAction* ExportPdf1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* PrinterSetup1 = nullptr;
    QAction* PrintPreview1 = nullptr;
    QAction* RecentSeparator = nullptr; // above the recent documents; hidden while there are none
    std::vector<QAction*> RecentItems;  // "&1 path" .. "&8 path", the newest first
    QAction* Exit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Font1 = nullptr;
    QAction* Bold1 = nullptr;
    QAction* Italic1 = nullptr;
    QAction* Underline1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* Cut2 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Cut1 = nullptr; // "Delete"
    QAction* Selectall1 = nullptr;
    QAction* Insertpicture1 = nullptr;
    QAction* Insertobject1 = nullptr;
    QAction* PictureSize1 = nullptr; // enabled while a picture is selected or at the caret
    QAction* ToolbarVisible1 = nullptr;
    QAction* ColorPanelVisible1 = nullptr;
    QAction* ToolbarsColor1 = nullptr;
    QAction* DefaultTextColor1 = nullptr;
    QAction* TextBackgroundColor1 = nullptr;
    QAction* Wordwrap1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* ZoomReset1 = nullptr;
    QLabel* WordCountLabel = nullptr; // the status bar's word and character count
    QAction* SpellCheck1 = nullptr;
    QAction* SpellCheckWord1 = nullptr;
    QAction* CheckSpellingAsYouType1 = nullptr;
    QAction* SpellingOptions1 = nullptr;
    QAction* AlignLeft1 = nullptr;
    QAction* Center1 = nullptr;
    QAction* AlignRight1 = nullptr;
    QAction* Justify1 = nullptr;
    QAction* Bullets1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;

    // Pictures of the menu items, 16 x 16, by index (an index no item uses holds a null icon).
    std::vector<QIcon> ImageList1;

    // Settings of the window's dialogs.
    TFileDialogOptions OpenDialog1;
    TFileDialogOptions SaveDialog1;
    TFileDialogOptions ExportPdfDialog1;
    TFontChoice fontd; // the Font dialog's own current font and colour
    TFileDialogOptions openpic1 = OpenPictureDialogOptions();
    TPicClip PicClip1; // the last picture read by Insert picture
    // The printer chosen in Printer Setup, used by every later print; none until then (the
    // system's default printer is used).
    std::shared_ptr<QPrinter> Printer1;

    // ---- Start-up and closing ----
    void FormCreate();
    void FormShow();
    // Asks about unsaved changes; false when the user wanted them saved and they were not.
    bool FormClose();
    void HintToStatusBar(const QString& hint);
    // Caption := title + " - " + name.
    void SetDocumentCaption(const QString& name);

    // ---- Document files (the document session does the work) ----
    TDocumentSession& Documents() { return *FDocuments; }
    void newfileClick();
    void openbtnClick();
    void SpeedButton2Click(); // Save
    void Saveas1Click();
    // File > Export as PDF...: the pages as a PDF file; the document keeps its name and state.
    void ExportPdf1Click();
    // Offers to save a modified document (Yes, No, Cancel). True when the caller may go on: the
    // document was not modified, the user answered No, or it was saved; false on Cancel.
    bool AskSaveChanges();
    // Save and Save as; true when the document was written.
    bool SaveDocument();
    bool SaveDocumentAs();
    // At start-up: offers the recovery copies that no running Wren keeps; Recover opens one as a
    // modified document under its own name.
    void OfferRecoveryCopies();
    // Opens a document after asking about unsaved changes (recent list, dropped files).
    void OpenDocument(const QString& path);
    void OpenRecent(int index);
    // The recent documents and the last folder used (wren26.ini, a section of their own).
    TRecentFiles& RecentFiles() { return *FRecentFiles; }
    // The folder the Open and Save as dialogs start in.
    QString StartFolder() const;

    // ---- Formatting and colours ----
    void SyncToolbar();
    void boldbtnClick();
    void underlinebtnClick();
    void italicsbtnClick();
    void fontlistcbChange();
    void fontsizecbChange();
    void LeftAlignClick(QToolButton* sender);
    void BulletsButtonClick();
    // Format menu: the paragraph alignment (0 left, 1 right, 2 centre, 3 justified) and bullets.
    void AlignFromMenu(int alignment);
    void Bullets1Click();
    // F6 and Shift+F6: the keyboard goes from the text to the toolbar, the colour panel and
    // back (the text keeps Tab for itself).
    void FocusNextPane(bool back);
    void Font1Click();
    // Menu and keyboard toggles of one style flag of the selection (or of the next text).
    void Bold1Click();
    void Italic1Click();
    void Underline1Click();
    void ToggleSelectionStyle(int flag);
    void Panel4Click(TSwatchPanel* sender);
    void Panel19Click(TSwatchPanel* sender);
    void ToolbarsColor1Click();
    void DefaultTextColor1Click();
    void Documentbackgroundcolor1Click();
    void RxRichEdit1KeyDown();
    void RxRichEdit1MouseDown();
    // Colour of the toolbar and of the eight colour buttons.
    void ApplyToolbarColor(TColor color);

    // ---- View switches and exit ----
    void ToolbarVisible1Click();
    void Colorpanelvisible1Click();
    void Wordwrap1Click();
    // Zoom of the document view in percent, kept in wren26.ini.
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ZoomReset1Click();
    void SetZoom(int percent);
    void UpdateWordCount();
    void Exit1Click();

    // ---- Edit, insert, print, spell-check and help commands ----
    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1click();
    void Selectall1Click();
    void Find1Click();
    // Searches the find dialog's text again; opens the dialog when there is nothing to repeat.
    void FindNext1Click();
    // The modeless Replace dialog (made on first use, kept for the run).
    void Replace1Click();
    void Insertpicture1Click();
    void Insertobject1Click();
    void PictureSize1Click();
    // The position of the picture the selection holds (or the caret stands before), or -1.
    int SelectedPicture() const;
    void Print1Click();
    void SpeedButton7Click(); // toolbar "Print"
    void PrinterSetup1Click();
    void SpeedButton6Click(); // toolbar "Setup"
    void PrintPreview1Click();
    void SpellCheck1Click();
    void SpellCheckWord1Click();
    void CheckSpellingAsYouType1Click();
    void SpellingOptions1Click();
    // Tools > Language: the configured main dictionaries by title, the one in use checked.
    void FillLanguageMenu();
    void ChooseLanguage(int mainIndex);
    // The red wavy marks of misspelt words (a child of RichEdit1).
    TSpellMarker* SpellMarks = nullptr;
    void Contents1Click();
    void About1Click();
    void RichEdit1URLClick(const QString& urlText, Qt::MouseButton button);
    // The settings store: restore before FormShow, save before FormClose.
    void FormStorageRestore();
    void FormStorageSave();

    // ---- Help ----
    // Shows a help file at a topic in the help window (made on first use); the spell checker's
    // help comes here too. False when the file cannot be found (the window says so). While a
    // modal dialog is open the help window belongs to it, so that it can be used beside it.
    bool ShowHelpTopic(const QString& file, const QString& topic);
    THelpWindow* HelpWindow() const;

    // ---- Errors ----
    // The standard error box: title the application title, the text with a full stop added when
    // its last character sorts after ".", an error icon and one OK button.
    void ShowStandardError(const QString& text);
    // Runs a handler; an error escaping it goes to the standard error box.
    void Guard(const std::function<void()>& handler);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateComponents();
    void TakeBackHelpWindow();
    void CreateSpeller();
    void CreateSpellMarks();
    void RestoreSpellMarksSetting();
    void SaveSpellMarksSetting(TIniFile& ini);
    void CreateFormStorage();
    void CreateRecovery();
    void CreateToolbar();
    void CreateColorPanel();
    void CreateMenus();
    void CreateImageList();
    QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                         const QKeySequence& shortcut, int image, void (Tzmainform::*handler)());
    TdxfColorButton* AddColorButton(const char* name, const QString& caption, QRect place,
                                    const QString& glyph, void (Tzmainform::*handler)());
    QToolButton* AddSpeedButton(const char* name, const QString& hint, QRect place,
                                const QString& icon, int tag);
    void ToggleStyleFlag(TdxfColorButton* button, int flag);
    void CreateRecentFiles();
    void CreateWordCountAndZoom();
    void UpdateRecentMenu();
    // A document was opened or saved under `path`: first in the recent list, its folder the
    // last one used.
    void RememberDocument(const QString& path);
    bool DropOpensDocument(QDropEvent* event);

    std::unique_ptr<TWindowDialogs> FDialogs;
    std::unique_ptr<TWindowPlacementHost> FPlacementHost;
    std::unique_ptr<TCommandDialogs> FCommandDialogs;
    QPointer<THelpWindow> FHelpWindow; // a Qt child of the window, or of a modal dialog
    bool FShown = false;
    std::unique_ptr<TRecentFiles> FRecentFiles;
    std::unique_ptr<TDocumentSession> FDocuments;
    friend class TDocumentSession;
    std::unique_ptr<TWordCount> FWordCount;
};
