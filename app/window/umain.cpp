/*
 * Builds the main window and carries it from construction through its first show to closing. The
 * constructor makes the controls first, then the services that refer to them, and FormCreate fills
 * the lists and empties the text. The first show event restores the stored settings before
 * FormShow applies them, opens a command-line document and offers recovery copies. closeEvent
 * stores the settings, asks about unsaved changes and drops the recovery copy once the window is
 * to close. Handlers wired to the controls run through Guard, which turns an escaping exception
 * into an error box instead of letting it unwind through Qt.
 */
#include "app/window/umain.h"

#include "app/formats/documentformats.h"
#include "app/recovery/recoveryfolder.h"
#include "app/recovery/recoverykeeper.h"
#include "app/spellmarks/spellmarker.h"
#include "app/window/colorbutton.h"
#include "app/window/colors.h"
#include "app/window/documentsession.h"
#include "app/window/formstorage.h"
#include "app/window/panels.h"
#include "app/window/recentfiles.h"
#include "app/window/windowsettings.h"
#include "app/window/wordcount.h"
#include "platform/programfolders.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside the unnamed
// one below. Naming the resource explicitly also keeps the icons available when they are linked
// from a static library, where the linker could otherwise drop them.
static void InitWrenResources() {
    Q_INIT_RESOURCE(wren);
}

QString ApplicationTitle() {
    return QCoreApplication::applicationName();
}

namespace {

// The design's Arial 13 pixels high: 10 points at 96 dots per inch (held in points, so the text
// control reports whole point sizes).
QFont DesignFont(bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Rows of the two drop-down lists: 16 pixels high, the plain name.
class TListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(16);
        return size;
    }
};

QComboBox* MakeList(QWidget* parent, const char* name, QRect place) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false); // only items of the list, nothing typed
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and
    // deletes it.
    list->setItemDelegate(new TListRowDelegate(list));
    list->setGeometry(place);
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

} // namespace

// The order matters: each step uses what earlier ones made. The marks need the text control and
// the speller, and FormCreate needs the lists and the menu items. Recovery comes last, so the
// keeper is attached only after FormCreate has named and emptied the document.
Tzmainform::Tzmainform(std::unique_ptr<TWindowDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), FDialogs(std::move(dialogs)) {
    // Dialogs() dereferences this pointer without a test, so it must not stay null.
    if (!FDialogs) FDialogs = std::make_unique<TQtWindowDialogs>();
    // Has to precede CreateComponents, which loads icons from the resource.
    InitWrenResources();
    setObjectName(QStringLiteral("zmainform"));
    CreateComponents();
    CreateSpeller();
    CreateSpellMarks();
    CreateFormStorage();
    CreateRecentFiles();
    CreateWordCountAndZoom();
    FDocuments = std::make_unique<TDocumentSession>(*this);
    FormCreate();
    CreateRecovery();
}

Tzmainform::~Tzmainform() {
    // The marks ask the spell checker, which goes before the rich edit does.
    delete SpellMarks;
    // The text control outlives this destructor body, since the base class deletes the child
    // widgets later. Its context menu handler tests this pointer, so it must not be left dangling.
    SpellMarks = nullptr;
    // A window destroyed without a close request still leaves its settings behind.
    if (FormStorage1) FormStorage1->SaveOnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Components

void Tzmainform::CreateComponents() {
    setFont(DesignFont());
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::WindowText, Qt::black);
    setPalette(windowPalette);
    resize(703, 465); // 711 x 492 with the frame and the caption
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and docks. move() places the frame, so half of
        // the outer size is subtracted: an area of 1920 x 1040 at the origin has its centre at
        // (959, 519), which puts the window at (604, 273). Without a screen the position is left
        // to the window system.
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(711 / 2, 492 / 2));
    }

    // Filled before CreateMenus, because menu items take their pictures from this list by index.
    CreateImageList();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Bevel1 = new QFrame(central);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setFixedHeight(2);
    column->addWidget(Bevel1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the row all the height left under the bevel. Inside it Panel1
    // stretches too, while the colour panel keeps its fixed width.
    column->addLayout(row, 1);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelColumn = new QVBoxLayout(Panel1);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    row->addWidget(Panel1, 1);

    Panel2 = new TPanel(Panel1, DesignPanelColor);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(72);
    panelColumn->addWidget(Panel2);

    RichEdit1 = new TRxRichEdit(Panel1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->SetBackgroundColor(DesignDocumentColor);
    panelColumn->addWidget(RichEdit1, 1);
    RichEdit1->installEventFilter(this);
    RichEdit1->OnKeyDown = [this](TRxRichEdit*, int&, Qt::KeyboardModifiers) {
        Guard([this] { RxRichEdit1KeyDown(); });
    };
    // The toolbar follows the caret wherever it moves (arrow keys, typing, find, undo), after
    // the move, so it shows the format of the new position.
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this,
            [this] { Guard([this] { SyncToolbar(); }); });
    // The caption's "[*]" shows while the document has unsaved changes.
    connect(RichEdit1->document(), &QTextDocument::modificationChanged, this,
            &QWidget::setWindowModified);
    RichEdit1->OnMouseDown = [this](TRxRichEdit*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        Guard([this] { RxRichEdit1MouseDown(); });
    };
    // Capturing by reference is enough here, because Guard runs the handler before it returns and
    // the arguments are still alive then.
    RichEdit1->OnURLClick = [this](TRxRichEdit*, const QString& url, Qt::MouseButton button) {
        Guard([&] { RichEdit1URLClick(url, button); });
    };

    ScrollBox1 = new QScrollArea(central);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFixedWidth(147);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel grows with the scroll area but not below its minimum size, so a vertical scroll
    // bar appears once less than 412 pixels of height are left.
    ScrollBox1->setWidgetResizable(true);
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    ScrollBox1Panel = new TPanel(nullptr, DesignPanelColor);
    ScrollBox1Panel->setObjectName(QStringLiteral("ScrollBox1Panel"));
    ScrollBox1Panel->setMinimumSize(140, 412);
    ScrollBox1->setWidget(ScrollBox1Panel);
    row->addWidget(ScrollBox1);

    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(true);
    setStatusBar(StatusBar1);
    WordCountLabel = new QLabel(StatusBar1);
    WordCountLabel->setObjectName(QStringLiteral("WordCountLabel"));
    StatusBar1->addPermanentWidget(WordCountLabel);

    CreateToolbar();
    CreateColorPanel();
    CreateMenus();

    OpenDialog1.Title = tr("Open");
    OpenDialog1.Filter = OpenDialogFilter();
    OpenDialog1.FileMustExist = true;

    SaveDialog1.Title = tr("Save As");
    SaveDialog1.Filter = SaveDialogFilter();
    SaveDialog1.DefaultExt = QStringLiteral("rtf"); // the document's own format's, when saved
    SaveDialog1.OverwritePrompt = true;

    ExportPdfDialog1.Title = tr("Export as PDF");
    ExportPdfDialog1.Filter = QStringLiteral("PDF|*.pdf");
    ExportPdfDialog1.DefaultExt = QStringLiteral("pdf");
    ExportPdfDialog1.OverwritePrompt = true;

    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSize(8); // 11 pixels at 96 dots per inch
    fontd.Font = dialogFont;
    fontd.Color = Qt::black;
}

// The member function pointer is copied into the click handler, so one helper serves every colour
// button. An empty glyph leaves a button with its caption alone, as for the three style toggles.
TdxfColorButton* Tzmainform::AddColorButton(const char* name, const QString& caption, QRect place,
                                            const QString& glyph, void (Tzmainform::*handler)()) {
    auto* button = new TdxfColorButton(Panel2);
    button->setObjectName(QLatin1String(name));
    button->SetCaption(caption);
    button->SetCaptionFont(DesignFont(true));
    button->SetCaptionColor(ColorToQColor(CaptionColorValue));
    button->SetColor(Qt::white); // FormShow gives it the toolbar's colour
    if (!glyph.isEmpty()) button->SetGlyph(QIcon(glyph).pixmap(16, 16));
    button->setGeometry(place);
    button->OnClick = [this, handler](TdxfColorButton*) { Guard([&] { (this->*handler)(); }); };
    return button;
}

QToolButton* Tzmainform::AddSpeedButton(const char* name, const QString& hint, QRect place,
                                        const QString& icon, int tag) {
    auto* button = new QToolButton(Panel2);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setCheckable(true);
    button->setToolTip(hint);
    // Qt sends this text to the window as a status tip event, which event() passes on to
    // HintToStatusBar.
    button->setStatusTip(hint);
    // Tab reaches the button but a click does not focus it, so the keyboard stays with the text
    // while the mouse formats it.
    button->setFocusPolicy(Qt::TabFocus);
    // For the alignment buttons this is the paragraph alignment with the Format menu's numbers: 0
    // left, 1 right, 2 centre. That is why CenterAlign carries 2 although it stands second.
    button->setProperty("Tag", tag);
    button->setGeometry(place);
    return button;
}

// Places the controls by hand in two rows that fill the toolbar's fixed height of 72 pixels:
// buttons 35 high start at 1 and at 37, and 37 + 35 = 72. A taller button or a third row needs a
// new height for Panel2 as well.
void Tzmainform::CreateToolbar() {
    newfile = AddColorButton("newfile", tr("New"), {0, 1, 93, 35},
                             QStringLiteral(":/icons/new.svg"), &Tzmainform::newfileClick);
    openbtn = AddColorButton("openbtn", tr("Open"), {93, 1, 93, 35},
                             QStringLiteral(":/icons/open.svg"), &Tzmainform::openbtnClick);
    speedbutton2 =
        AddColorButton("speedbutton2", tr("Save"), {185, 1, 93, 35},
                       QStringLiteral(":/icons/save.svg"), &Tzmainform::SpeedButton2Click);
    boldbtn =
        AddColorButton("boldbtn", tr("Bold"), {276, 1, 93, 35}, {}, &Tzmainform::boldbtnClick);
    underlinebtn = AddColorButton("underlinebtn", tr("Underline"), {367, 1, 93, 35}, {},
                                  &Tzmainform::underlinebtnClick);
    italicsbtn = AddColorButton("italicsbtn", tr("Italics"), {459, 1, 93, 35}, {},
                                &Tzmainform::italicsbtnClick);
    setupbtn =
        AddColorButton("setupbtn", tr("Setup"), {3, 37, 93, 35},
                       QStringLiteral(":/icons/printsetup.svg"), &Tzmainform::SpeedButton6Click);
    printbtn = AddColorButton("printbtn", tr("Print"), {93, 37, 93, 35},
                              QStringLiteral(":/icons/print.svg"), &Tzmainform::SpeedButton7Click);

    QFont underlined = DesignFont(true);
    underlined.setUnderline(true);
    underlinebtn->SetCaptionFont(underlined);
    int group = 1;
    for (TdxfColorButton* toggle : {boldbtn, underlinebtn, italicsbtn}) {
        // Gives the toggles the groups 1, 2 and 3. No two share a group, as the three styles can
        // be combined freely.
        toggle->SetGroupIndex(group++);
        toggle->SetAllowAllUp(true);
        toggle->SetDownFromOwner(true); // SyncToolbar shows the selection's style on them
    }

    fontlistcb = MakeList(Panel2, "fontlistcb", {188, 41, 125, 22});
    fontsizecb = MakeList(Panel2, "fontsizecb", {320, 40, 57, 22});
    // activated comes only from a choice by the user, not from setCurrentIndex. Code can therefore
    // fill the lists or change the shown entry without formatting the text. The same holds for the
    // size list below.
    connect(fontlistcb, &QComboBox::activated, this,
            [this](int) { Guard([this] { fontlistcbChange(); }); });
    connect(fontsizecb, &QComboBox::activated, this,
            [this](int) { Guard([this] { fontsizecbChange(); }); });

    LeftAlign = AddSpeedButton("LeftAlign", tr("Align Left"), {388, 41, 29, 24},
                               QStringLiteral(":/icons/alignleft.svg"), 0);
    CenterAlign = AddSpeedButton("CenterAlign", tr("Center"), {425, 41, 29, 24},
                                 QStringLiteral(":/icons/aligncenter.svg"), 2);
    RightAlign = AddSpeedButton("RightAlign", tr("Align Right"), {462, 41, 29, 24},
                                QStringLiteral(":/icons/alignright.svg"), 1);
    BulletsButton = AddSpeedButton("BulletsButton", tr("Bullets"), {496, 41, 29, 24},
                                   QStringLiteral(":/icons/bullets.svg"), 0);
    for (QToolButton* align : {LeftAlign, CenterAlign, RightAlign}) {
        // clicked, unlike toggled, is not emitted when code calls setChecked, so showing a
        // paragraph's alignment on the buttons does not apply it again. The button pointer is
        // captured by value because the loop variable is gone by the time of a click.
        connect(align, &QToolButton::clicked, this,
                [this, align] { Guard([&] { LeftAlignClick(align); }); });
    }
    connect(BulletsButton, &QToolButton::clicked, this,
            [this] { Guard([this] { BulletsButtonClick(); }); });
}

// Lays out two grids of 16 swatches with the same colours, the upper one for the text and the
// lower one for its background. Positions are fixed and must stay within the panel's minimum size
// of 140 x 412, since there is no horizontal scroll bar.
void Tzmainform::CreateColorPanel() {
    const QFont labelFont = DesignFont(true, true);
    auto makeLabel = [&](const char* name, const QString& caption, QRect place) {
        auto* label = new QLabel(caption, ScrollBox1Panel);
        label->setObjectName(QLatin1String(name));
        label->setFont(labelFont);
        QPalette yellow = label->palette();
        yellow.setColor(QPalette::WindowText, ColorToQColor(CaptionColorValue));
        label->setPalette(yellow);
        label->setGeometry(place);
        return label;
    };
    Label1 = makeLabel("Label1", tr("Text Color"), {16, 16, 120, 16});
    Label2 = makeLabel("Label2", tr("Background Color"), {16, 160, 124, 16});

    const auto& colors = NamedColors();
    for (int grid = 0; grid < 2; ++grid) {
        const int top = grid == 0 ? 40 : 184;
        for (int i = 0; i < 16; ++i) {
            auto* swatch = new TSwatchPanel(ScrollBox1Panel, colors[size_t(i)].Value);
            // Numbers run on through both grids, from 3 to 34, and Swatches holds them from index
            // 0. In the lower grid, i = 5 gives Panel24 at Swatches[21], in the second column and
            // second row, at x = 8 + 32 = 40 and y = 184 + 24 = 208.
            const int number = 3 + grid * 16 + i;
            swatch->setObjectName(QStringLiteral("Panel%1").arg(number));
            // Each swatch is one pixel larger than the grid step of 32 x 24, so neighbours share a
            // border line instead of showing a double one.
            swatch->setGeometry(8 + (i % 4) * 32, top + (i / 4) * 24, 33, 25);
            // One handler serves the whole grid and learns from its argument which swatch was
            // clicked, whatever number its own name carries.
            if (grid == 0)
                swatch->OnClick = [this](TSwatchPanel* s) { Guard([&] { Panel4Click(s); }); };
            else
                swatch->OnClick = [this](TSwatchPanel* s) { Guard([&] { Panel19Click(s); }); };
            Swatches[size_t(number - 3)] = swatch;
        }
    }

    sampletext = new QLabel(tr("Sample"), ScrollBox1Panel);
    sampletext->setObjectName(QStringLiteral("sampletext"));
    sampletext->setAlignment(Qt::AlignCenter);
    sampletext->setFrameShape(QFrame::Panel);
    sampletext->setFrameShadow(QFrame::Raised);
    sampletext->setAutoFillBackground(true);
    sampletext->setGeometry(8, 304, 129, 57);

    // Never shown: the label's text is the storage for the default text colour, which FormShow
    // reads back as a decimal number.
    textcolor = new QLabel(QStringLiteral("0"), ScrollBox1Panel);
    textcolor->setObjectName(QStringLiteral("textcolor"));
    textcolor->move(40, 392);
    textcolor->setVisible(false);
}

void Tzmainform::CreateImageList() {
    static const std::pair<int, const char*> pictures[] = {
        {0, "open"},    {5, "print"},      {6, "printsetup"},    {11, "font"},
        {12, "find"},   {13, "cut"},       {14, "copy"},         {15, "paste"},
        {16, "delete"}, {17, "selectall"}, {18, "insertobject"}, {19, "insertpicture"},
        {20, "help"},   {21, "about"},     {22, "undo"},         {23, "spellcheck"},
        {24, "redo"},   {25, "save"},      {26, "new"},          {27, "exit"},
    };
    // Indexes 1 to 4 and 7 to 10 have no picture and keep the null icon. A picture with an index
    // of 28 or more needs a larger size here, because the loop below writes without a range check.
    ImageList1.assign(28, QIcon());
    for (const auto& [index, name] : pictures)
        ImageList1[size_t(index)] =
            QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

// The callbacks read the window's members when they are called, so a rename or a Save as is seen
// without telling the keeper.
void Tzmainform::CreateRecovery() {
    Recovery = std::make_unique<TRecoveryKeeper>(RichEdit1->document(), RecoveryFolder(),
                                                 RecoveryDelaysFromEnvironment());
    Recovery->DocumentName = [this] { return CurrentFileName; };
    Recovery->NameNeedsAsking = [this] { return FSaveAsksName; };
    Recovery->DocumentRtf = [this] { return RichEdit1->RtfText(); };
    // One warning per run of failures (a full disk fails every few seconds), never a box.
    Recovery->OnWriteFailed = [this](const QString& error) {
        const QString warning = tr("Unsaved changes could not be kept for recovery: %1").arg(error);
        qWarning().noquote() << warning; // the session's log keeps it after the status bar moves on
        StatusBar1->showMessage(warning);
    };
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Tzmainform::FormCreate() {
    CurrentFileName = UntitledName;
    ProgramDir = QString::fromStdString(ProgramFolders().Data);
    // The application's hint event reaches HintToStatusBar through event() (status tips).
    setWindowTitle(ApplicationTitle() + QStringLiteral("[*]")); // "[*]": see SetDocumentCaption

    QStringList families = QFontDatabase::families(QFontDatabase::Any);
    // The design's font is listed too where the system stands another font in for it (Arial is
    // Liberation Sans on most Linux systems), so the list can show what new text is written in.
    const QString designFamily = font().family();
    // Without this, a system that lacks the design font would have no entry for it in the list.
    if (!families.contains(designFamily)) families << designFamily;
    families.sort(Qt::CaseInsensitive);
    fontlistcb->addItems(families);
    fontlistcb->setCurrentIndex(-1); // no name shown until the selection's font is in the list

    RichEdit1->Clear();
    RichEdit1->SetSelStart(0);
    RichEdit1->SetStyle(0);
    RichEdit1->Clear();
    RichEdit1->SetSelStart(1);

    static const char* const sizes[] = {"7",  "8",  "9",  "10", "11", "12", "14", "16", "18",
                                        "20", "22", "24", "26", "28", "36", "48", "72"};
    for (const char* size : sizes)
        fontsizecb->addItem(QLatin1String(size));
    fontsizecb->setCurrentIndex(0);

    // Comes after both lists are filled, so the toolbar has entries to match with the format at
    // the caret.
    SyncToolbar();
    // Uses the menu item's initial state. FormShow does it again once the stored settings have
    // been restored.
    ScrollBox1->setVisible(ColorPanelVisible1->isChecked());
}

// Where the first Open starts: the folder Wren was started in from a terminal; started from
// the desktop (the home folder, the root) or from its own folder, where nobody keeps documents,
// the user's documents folder where it exists (XDG_DOCUMENTS_DIR), else the home folder.
static QString FirstOpenFolder(const QString& programDir) {
    // QDir objects are compared instead of strings, so the trailing separator of ProgramDir makes
    // no difference. The exists() test covers a working folder that was removed after the program
    // started in it.
    const QDir working = QDir::current();
    if (!working.isRoot() && working != QDir(QDir::homePath()) && working != QDir(programDir) &&
        working.exists())
        return working.absolutePath();
    // The returned path may be empty or name a folder that was never created, hence the isDir test
    // before it is used.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Runs once, from the first show event and after FormStorageRestore, so the menu items already
// hold the stored switches. CommandLine has to be set before the window is shown, because it is
// read only here.
void Tzmainform::FormShow() {
    Panel2->setVisible(ToolbarVisible1->isChecked());
    OpenDialog1.InitialDir = FirstOpenFolder(ProgramDir);
    ScrollBox1->setVisible(ColorPanelVisible1->isChecked());
    RichEdit1->SetWordWrap(Wordwrap1->isChecked());
    bool isNumber = false;
    // Text that is not a whole number falls back to the design colour: "255" gives 255, while an
    // empty text gives DesignTextColor.
    const int defaultColor = textcolor->text().trimmed().toInt(&isNumber);
    RichEdit1->SetDefaultFontColor(isNumber ? defaultColor : DesignTextColor);
    // The toolbar's own colour is passed back in so that the buttons, which were created white,
    // take it over.
    ApplyToolbarColor(Panel2->Color());

    // Only the first argument is opened; further ones are ignored.
    const QString argument = CommandLine.isEmpty() ? QString() : CommandLine.constFirst();
    if (!argument.isEmpty()) Documents().OpenAtStart(argument);
    // Set after the open attempt, so the caption shows the current name whether or not a document
    // was opened.
    SetDocumentCaption(CurrentFileName);
    SyncToolbar();
    RichEdit1->setFocus();
    HelpFile = ProgramDir + QStringLiteral("wren.hlp");
    // Comes last, when the window is fully set up and a command-line document has had its turn.
    OfferRecoveryCopies();
}

bool Tzmainform::FormClose() {
    return AskSaveChanges();
}

void Tzmainform::HintToStatusBar(const QString& hint) {
    // No timeout is given, so a hint stays until the next message. The empty tip sent when the
    // pointer leaves an item clears it.
    StatusBar1->showMessage(hint);
}

// Qt replaces "[*]" with its mark for unsaved changes, or with nothing while the window is
// unmodified: "Wren - untitled[*]" reads "Wren - untitled" at first. The placeholder must stay in
// every title set here, or the modified state could not be shown.
void Tzmainform::SetDocumentCaption(const QString& name) {
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - ") + name + QStringLiteral("[*]"));
    // modificationChanged fires only on a change of state, so the flag is also brought into line
    // with the document here.
    setWindowModified(RichEdit1->Modified());
}

void Tzmainform::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, but the start-up work
    // belongs to the first one.
    if (FShown) return;
    // Set before the work starts, so a show event arriving while FormShow has a dialog open does
    // not begin it a second time.
    FShown = true;
    // Guarded separately from FormShow, so settings that cannot be restored do not keep the
    // document from opening.
    Guard([this] { FormStorageRestore(); });
    Guard([this] { FormShow(); });
}

void Tzmainform::closeEvent(QCloseEvent* event) {
    // Done before the question about unsaved changes, so the settings are stored even when the
    // user then cancels. An error here is shown and the close goes on.
    Guard([this] { FormStorageSave(); });
    bool close = true;
    Guard([&] { close = FormClose(); });
    // Words added and settings changed in the spell checker: a write that fails is shown now,
    // not dropped when the window goes.
    if (close && speller) Guard([this] { SaveSpellerChanges(*speller); });
    // Saved, or given up with No: either way nothing is left to recover.
    if (close) Recovery->Discard();
    if (close)
        event->accept();
    else
        event->ignore();
}

// Takes status tips before QMainWindow can show them itself; returning true ends their handling.
// All other events go to the base class.
bool Tzmainform::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        HintToStatusBar(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool Tzmainform::eventFilter(QObject* watched, QEvent* event) {
    // A file dragged onto the text is opened, not written into it as its name.
    if (watched == RichEdit1->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both kinds. Both
            // must be accepted, because the text control would otherwise judge each move by its
            // own rules.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!DroppedDocument(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            // When the drop does not open a document, the event goes on to the text control, which
            // handles dropped text as usual.
            if (DropOpensDocument(static_cast<QDropEvent*>(event))) return true;
        }
    }
    // Menu shortcuts go to the window before the text control sees the key (the control would
    // otherwise take Ctrl+C, Ctrl+X, Shift+Ins and Ctrl+Del for its own commands).
    if (watched == RichEdit1 && event->type() == QEvent::ShortcutOverride) {
        // Qt sends ShortcutOverride before it tries the shortcuts, and a control that accepts it
        // claims the key as its own input. Ignoring the event while returning true keeps the
        // control from seeing it, so Qt goes on to trigger the menu item.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* item : findChildren<QAction*>()) {
            // A disabled item does not count, so its key stays with the text control. The items
            // are searched anew for each key, so changed shortcuts or added items need no
            // registration.
            if (item->shortcuts().contains(pressed) && item->isEnabled()) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Errors

void Tzmainform::ShowStandardError(const QString& text) {
    QString message = text;
    // The comparison is by character code, so a text ending in a letter or digit gets a full stop:
    // "Disk full" becomes "Disk full." A final ".", "!" or ")" does not sort after the full stop
    // and stays as it is. The empty test must come first, because back() needs a character.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) message += QLatin1Char('.');
    Dialogs().MessageBox(this, ApplicationTitle(), message, TMsgDlgType::mtError,
                         TMsgDlgButtons::mbOK);
}

// Runs the handler at once and returns normally even after an error. Callers that need a result
// therefore set a default first and let the handler overwrite it, as closeEvent does with its
// close flag.
void Tzmainform::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        // The text of a standard exception is read as UTF-8, so code that throws must encode file
        // names and translated messages that way.
        ShowStandardError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowStandardError(tr("Unknown error"));
    }
}
