/*
 * Edits a private copy of the spell checker's configuration in a modal dialog, so the caller's
 * object stays as it was until OK. BuildSheets makes the two pages on that copy, ApplyLanguage
 * translates and widens what exists, and Execute attaches the pages, runs the dialog and either
 * assigns the copy back or drops it. The order matters: ApplyLanguage reaches only sheets already
 * built, and BuildSheets sets the untranslated width again.
 */
#include "spell/widgets/configdialog.h"

#include "platform/application.h"
#include "platform/qt/ansiconv.h"
#include "spell/dictionaries/configuration.h"
#include "spell/widgets/configsheets.h"
#include "spell/widgets/contexthelp.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>

namespace {

// These agree with the sums in ApplyLanguage: pages of 329, the narrowest button of 71 and 32 for
// margins give 432, and the buttons' left edge of 344 is 329 + 15. Change them together.
constexpr int kDialogWidth = 432;
constexpr int kMinDialogHeight = 300;
constexpr int kPageControlWidth = 329;
constexpr int kMinButtonWidth = 71;
constexpr int kGlyphWidth = 22;

} // namespace

TConfigDialog::TConfigDialog(TSpellChecker* /*owner*/, TConfiguration& configuration)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FConfiguration(configuration),
      FWorking(std::make_unique<TConfiguration>("", "", "", "", TSpellOptions())) {
    setObjectName("ConfigDialog");
    setWindowTitle("ConfigDialog");
    // A control without a topic of its own opens the page's topic while help is on.
    FHelp = new TContextHelp(this, [this] {
        // Either sign counts as help being on; SetHelpEnabled(false) removes both, and a control
        // without a topic then opens nothing.
        if (HelpBtn->isVisible() || windowFlags() & Qt::WindowContextHelpButtonHint) HelpClick();
    });
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    setFont(font);
    FLanguage.ModuleName = EnglishUSName;
    FLanguage.LoadDefaults();

    FWorking->Assign(configuration);

    OKBtn = new QPushButton(QString::fromLatin1(EnglishUSTexts[ltConfigOK]), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QString::fromLatin1(EnglishUSTexts[ltConfigCancel]), this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // With auto-default off, Enter still presses OK while the focus is on this button.
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QString::fromLatin1(EnglishUSTexts[ltHelp]), this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setAutoDefault(false);
    SetHelpContext(OKBtn, 816);
    SetHelpContext(CancelBtn, 817);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TConfigDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TConfigDialog::HelpClick);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    PageControl->setGeometry(0, 0, kPageControlWidth, kMinDialogHeight);
    OKBtn->setGeometry(344, 8, 75, 25);
    CancelBtn->setGeometry(344, 36, 75, 25);
    HelpBtn->setGeometry(344, 64, 75, 25);
    setFixedSize(kDialogWidth, kMinDialogHeight);
}

TConfigDialog::~TConfigDialog() = default;

std::string TConfigDialog::Text(int index) const {
    return FLanguage.Text(index);
}

void TConfigDialog::SetCaption(const std::string& caption) {
    setWindowTitle(AnsiToQString(caption));
}

void TConfigDialog::BuildSheets(TSpellOptions visibleOptions, TStringList& ignoreAll,
                                TStringList& changeFrom, TStringList& changeTo) {
    DictSheet = new TDictSheet(this, PageControl, *FWorking);
    DictSheet->Fill();
    OptionsSheet = new TSpellOptionsSheet(this, PageControl, *FWorking, visibleOptions, ignoreAll,
                                          changeFrom, changeTo);
    // A sheet that needs 280 gives 335; one that needs 240 would give 295 and is raised to 300.
    int height = std::max(kMinDialogHeight, OptionsSheet->NeededHeight() + 55);
    setFixedSize(kDialogWidth, height);
    PageControl->setGeometry(0, 0, kPageControlWidth, height);
    OKBtn->setGeometry(344, 8, 75, 25);
    CancelBtn->setGeometry(344, 36, 75, 25);
    HelpBtn->setGeometry(344, 64, 75, 25);
    CenterOnScreen();
}

void TConfigDialog::ApplyLanguage(const TLanguageModule& language) {
    // Stored first because Text() reads the captions from it.
    FLanguage = language;
    QFontMetrics metrics(font());
    auto width = [&](const std::string& caption) {
        return metrics.horizontalAdvance(AnsiToQString(caption));
    };
    OKBtn->setText(AnsiToQString(Text(ltConfigOK)));
    CancelBtn->setText(AnsiToQString(Text(ltConfigCancel)));
    HelpBtn->setText(AnsiToQString(Text(ltHelp)));
    int buttonWidth = std::max({kMinButtonWidth, width(Text(ltConfigOK)) + kGlyphWidth,
                                width(Text(ltConfigCancel)) + kGlyphWidth, width(Text(ltHelp))});

    // Starts from the present width, so a repeated call can widen the pages but not narrow them.
    int pageWidth = PageControl->width();
    if (OptionsSheet) pageWidth = std::max(pageWidth, OptionsSheet->ApplyLanguage(language));
    if (DictSheet) DictSheet->ApplyLanguage(language);
    PageControl->setGeometry(0, 0, pageWidth, height());
    // With pages 360 wide and a button width of 90, the buttons run from 375 to 469 and the dialog
    // is 482 wide, which leaves 13 at the right, as in the untranslated layout.
    int left = pageWidth + 15;
    OKBtn->setGeometry(left, 8, buttonWidth + 4, 25);
    CancelBtn->setGeometry(left, 36, buttonWidth + 4, 25);
    HelpBtn->setGeometry(left, 64, buttonWidth + 4, 25);
    setFixedSize(buttonWidth + pageWidth + 32, height());
    CenterOnScreen();
}

void TConfigDialog::SetHelpContexts(int dictionariesPage, int optionsPage) {
    FHelpContext1 = dictionariesPage;
    FHelpContext2 = optionsPage;
}

void TConfigDialog::SetHelpEnabled(bool enabled) {
    // Qt hides a visible window when its flags change, so this belongs before Execute.
    setWindowFlag(Qt::WindowContextHelpButtonHint, enabled);
    if (enabled) return;
    HelpBtn->hide();
    FHelp->ClearAll();
}

void TConfigDialog::AttachSheets() {
    // The flag stays set for good: a sheet built after the first call would not become a page.
    if (FAttached) return;
    FAttached = true;
    if (DictSheet) DictSheet->AttachToPage();
    if (OptionsSheet) OptionsSheet->AttachToPage();
    PageControl->setCurrentIndex(0);
}

bool TConfigDialog::Execute() {
    AttachSheets();
    // Stay above the window that opened the dialog (the spell dialog stays on top itself).
    if (QWidget* active = QApplication::activeWindow(); active && active != this) {
        if (active->windowFlags() & Qt::WindowStaysOnTopHint)
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Asking for the id forces the native window into being; until then windowHandle() may be
        // null and no transient parent could be set. The flag is changed first because that can
        // make Qt create the window anew.
        winId();
        if (QWindow* handle = windowHandle(); handle && active->windowHandle())
            handle->setTransientParent(active->windowHandle());
    }
    bool ok = exec() == QDialog::Accepted;
    if (ok) {
        FConfiguration.Assign(*FWorking);
        // Resets wait for this branch, so cancelling forgets them along with the copy.
        if (OptionsSheet) OptionsSheet->ApplyResets();
    } else {
        // A dialog closed without OK writes nothing: the working copy carries the file name,
        // and a modified one would save itself when it is freed.
        FWorking->Modified = false;
    }
    return ok;
}

bool TConfigDialog::FormCloseQuery() {
    bool changed = FWorking->Modified || (OptionsSheet && (OptionsSheet->ResetIgnorePending() ||
                                                           OptionsSheet->ResetChangePending()));
    if (!changed) return true;
    return Application().MessageDlg(LineBreaks(Text(ltExitWithoutSaving)), mtConfirmation,
                                    mbYesNo) == mrYes;
}

void TConfigDialog::reject() {
    // QDialog brings Escape and the close box here too, not just the Cancel button. When the user
    // answers No the base method is not called, and the dialog stays open.
    if (FormCloseQuery()) QDialog::reject();
}

void TConfigDialog::HelpClick() {
    // With no pages attached currentWidget() is null and would equal a null OptionsSheet; the
    // second test sends that case to the dictionaries topic.
    Application().HelpContext(PageControl->currentWidget() == OptionsSheet && OptionsSheet
                                  ? FHelpContext2
                                  : FHelpContext1);
}

// The place depends on the size, so a resize must be followed by a new call. A 432 by 300 dialog
// on a 1920 by 1080 screen with its origin at 0, 0 lands at 744, 390.
void TConfigDialog::CenterOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void TConfigDialog::SetHelpContext(QWidget* control, int context) {
    FHelp->SetContext(control, context);
}

int TConfigDialog::HelpContextOf(const QWidget* control) const {
    return TContextHelp::ContextOf(control);
}

void RegisterQtConfigDialog() {
    RegisterConfigDialogFactory(
        [](TSpellChecker* owner,
           TConfiguration& configuration) -> std::unique_ptr<TConfigDialogForm> {
            // The dialog keeps a reference to the configuration, which must therefore outlive the
            // object returned here.
            return std::make_unique<TConfigDialog>(owner, configuration);
        });
}
