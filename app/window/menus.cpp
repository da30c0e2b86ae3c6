// The main window's menu bar: every command of the menus, its caption, hint, shortcut and picture.
#include "app/window/umain.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

// Makes one command, appends it to the menu and returns it for the caller to keep. The window is
// the action's parent and deletes it, so the returned pointer must not be deleted. A negative
// image means no icon; any other is an index into ImageList1, which must therefore be filled
// before CreateMenus runs, up to index 27, the highest used there.
QAction* Tzmainform::AddMenuItem(QMenu* menu, const char* name, const QString& caption,
                                 const QString& hint, const QKeySequence& shortcut, int image,
                                 void (Tzmainform::*handler)()) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QLatin1String(name));
    item->setStatusTip(hint);
    item->setShortcut(shortcut);
    // The shortcut works wherever the focus is within the active window, not just while the menu
    // is open.
    item->setShortcutContext(Qt::WindowShortcut);
    if (image >= 0) item->setIcon(ImageList1.at(size_t(image)));
    // The handler pointer is captured by value, since the parameter is gone by the time of the
    // click. The checked argument of triggered is dropped, so a handler for a checkable item has
    // to ask the action for its state. Naming the window as context ends the connection along with
    // it.
    connect(item, &QAction::triggered, this,
            [this, handler] { Guard([&] { (this->*handler)(); }); });
    menu->addAction(item);
    return item;
}

// Builds the menus from left to right, each item landing below the ones added before it, so the
// order of the calls is the order on screen. Format is the exception and is put in front of Tools
// later on. It should run once per window: a second run would add eight more entries to
// RecentItems.
void Tzmainform::CreateMenus() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The window takes ownership of the bar here.
    setMenuBar(MainMenu1);
    // An empty sequence, passed for commands without a shortcut.
    const QKeySequence none;
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    File1 = MainMenu1->addMenu(tr("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    // The QKeySequence standard keys used for some commands resolve to the platform's own binding,
    // while sequences spelled out with Qt::CTRL are the same combination everywhere.
    New1 = AddMenuItem(File1, "New1", tr("&New"), tr("Create a new Wren file"),
                       QKeySequence(QKeySequence::New), 26,
                       &Tzmainform::newfileClick);
    Open1 = AddMenuItem(File1, "Open1", tr("&Open"), tr("Open existing Wren file"),
                        QKeySequence(QKeySequence::Open), 0,
                        &Tzmainform::openbtnClick);
    separator(File1, "N6");
    Save1 = AddMenuItem(File1, "Save1", tr("&Save"), tr("Save current"),
                        QKeySequence(QKeySequence::Save), 25,
                        &Tzmainform::SpeedButton2Click);
    // Spelled out because Qt's standard SaveAs key has no binding on some platforms.
    Saveas1 = AddMenuItem(File1, "Saveas1", tr("Save &as..."), tr("Save to new file"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), -1,
                          &Tzmainform::Saveas1Click);
    ExportPdf1 = AddMenuItem(File1, "ExportPdf1", tr("Export as PDF..."),
                             tr("Save the pages as a PDF file"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), -1,
                             &Tzmainform::ExportPdf1Click);
    separator(File1, "N7");
    Print1 = AddMenuItem(File1, "Print1", tr("&Print"), tr("Print document"),
                         QKeySequence(QKeySequence::Print), 5,
                         &Tzmainform::Print1Click);
    PrinterSetup1 = AddMenuItem(File1, "PrinterSetup1", tr("Printer Set&up"), tr("Printer setup"),
                                none, 6, &Tzmainform::PrinterSetup1Click);
    PrintPreview1 =
        AddMenuItem(File1, "PrintPreview1", tr("Print Pre&view..."), tr("Show the printed pages"),
                    none, -1, &Tzmainform::PrintPreview1Click);
    separator(File1, "N8");
    // The recent documents, filled in by UpdateRecentMenu.
    for (int i = 0; i < 8; ++i) {
        // The eight slots are made once and start hidden, so their place between N8 and Exit is
        // fixed.
        auto* item = new QAction(this);
        item->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        item->setVisible(false);
        // The slot number is captured by value and counts from 0, while the object names count
        // from 1: Recent1 calls OpenRecent(0). AddMenuItem is not used because its handlers take
        // no argument.
        connect(item, &QAction::triggered, this, [this, i] { Guard([&] { OpenRecent(i); }); });
        File1->addAction(item);
        RecentItems.push_back(item);
    }
    // Hidden like the slots: with no recent documents there is nothing to set apart from Exit.
    RecentSeparator = File1->addSeparator();
    RecentSeparator->setObjectName(QStringLiteral("N9"));
    RecentSeparator->setVisible(false);
    Exit1 =
        AddMenuItem(File1, "Exit1", tr("E&xit"), tr("Exit Wren"), none, 27, &Tzmainform::Exit1Click);

    Edit1 = MainMenu1->addMenu(tr("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = AddMenuItem(Edit1, "Undo1", tr("&Undo"), tr("Undo"), none, 22, &Tzmainform::Undo1Click);
    // No shortcut is passed, because setShortcuts replaces the whole list. The first of the two is
    // the one the menu displays.
    Redo1 =
        AddMenuItem(Edit1, "Redo1", tr("&Redo"), tr("Redo undo"), none, 24, &Tzmainform::Redo1Click);
    // Ctrl+Y as in most word processors, Ctrl+Shift+Z as on the X11 desktops.
    Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    separator(Edit1, "N2");
    Font1 = AddMenuItem(Edit1, "Font1", tr("&Font..."), tr("Select font for selected/next text"),
                        none, 11, &Tzmainform::Font1Click);
    // Bold, Italic and Underline are plain commands without a check mark: they toggle the
    // selection's style, and SyncToolbar then shows the result on the toolbar buttons.
    Bold1 = AddMenuItem(Edit1, "Bold1", tr("&Bold"), tr("Toggle bold"),
                        QKeySequence(QKeySequence::Bold), -1, &Tzmainform::Bold1Click);
    Italic1 = AddMenuItem(Edit1, "Italic1", tr("&Italic"), tr("Toggle italic"),
                          QKeySequence(QKeySequence::Italic), -1, &Tzmainform::Italic1Click);
    Underline1 = AddMenuItem(Edit1, "Underline1", tr("U&nderline"), tr("Toggle underline"),
                             QKeySequence(QKeySequence::Underline), -1,
                             &Tzmainform::Underline1Click);
    separator(Edit1, "N3");
    Find1 = AddMenuItem(Edit1, "Find1", tr("Fin&d..."), tr("Find in text..."),
                        QKeySequence(Qt::CTRL | Qt::Key_F), 12, &Tzmainform::Find1Click);
    FindNext1 = AddMenuItem(Edit1, "FindNext1", tr("Find Ne&xt"), tr("Find the text again"),
                            QKeySequence(Qt::Key_F3), -1, &Tzmainform::FindNext1Click);
    Replace1 = AddMenuItem(Edit1, "Replace1", tr("R&eplace..."), tr("Replace text..."),
                           QKeySequence(Qt::CTRL | Qt::Key_H), -1, &Tzmainform::Replace1Click);
    separator(Edit1, "N4");
    // Mind the names: the Cut command is the action Cut2, though its handler is Cut1Click. The
    // action called Cut1 is Delete, further down.
    Cut2 = AddMenuItem(Edit1, "Cut2", tr("Cu&t"), tr("Cut to clipboard"),
                       QKeySequence(Qt::CTRL | Qt::Key_X), 13, &Tzmainform::Cut1Click);
    Copy1 = AddMenuItem(Edit1, "Copy1", tr("&Copy"), tr("Copy selected text"),
                        QKeySequence(Qt::CTRL | Qt::Key_C), 14, &Tzmainform::Copy1Click);
    Paste1 = AddMenuItem(Edit1, "Paste1", tr("&Paste"), tr("Paste from clipboard"),
                         QKeySequence(Qt::SHIFT | Qt::Key_Insert), 15, &Tzmainform::Paste1Click);
    // This is Delete, not Cut, in spite of the member and object name Cut1.
    Cut1 = AddMenuItem(Edit1, "Cut1", tr("De&lete"), tr("Delete selected"),
                       QKeySequence(Qt::CTRL | Qt::Key_Delete), 16, &Tzmainform::Delete1click);
    Selectall1 = AddMenuItem(Edit1, "Selectall1", tr("Select &All"), tr("Select all"),
                             QKeySequence(QKeySequence::SelectAll), 17,
                             &Tzmainform::Selectall1Click);
    separator(Edit1, "N5");
    PictureSize1 = AddMenuItem(Edit1, "PictureSize1", tr("Picture Si&ze..."),
                               tr("Set the size of the selected picture"), none, -1,
                               &Tzmainform::PictureSize1Click);
    // The state is worked out each time the Edit menu opens and is not kept up to date in between.
    // That is enough because the command has no shortcut, so the menu is the way to it. A negative
    // result from SelectedPicture disables the item.
    connect(Edit1, &QMenu::aboutToShow, this,
            [this] { PictureSize1->setEnabled(SelectedPicture() >= 0); });
    Insertpicture1 =
        AddMenuItem(Edit1, "Insertpicture1", tr("In&sert picture..."),
                    tr("Inserts a picture from file"), none, 19, &Tzmainform::Insertpicture1Click);
    Insertobject1 =
        AddMenuItem(Edit1, "Insertobject1", tr("Insert &object..."), tr("Insert ole container"),
                    none, 18, &Tzmainform::Insertobject1Click);

    View1 = MainMenu1->addMenu(tr("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    ToolbarVisible1 = AddMenuItem(View1, "ToolbarVisible1", tr("&Toolbar Visible"), {}, none, -1,
                                  &Tzmainform::ToolbarVisible1Click);
    ColorPanelVisible1 = AddMenuItem(View1, "ColorPanelVisible1", tr("&Color Panel  Visible"),
                                     tr("Check for visible color selection panel"), none, -1,
                                     &Tzmainform::Colorpanelvisible1Click);
    // The handler colours the toolbar, its buttons and the colour panel together, and changes
    // nothing if the dialog is cancelled.
    ToolbarsColor1 =
        AddMenuItem(View1, "ToolbarsColor1", tr("Toolbars C&olor"), tr("Select toolbars color"),
                    none, -1, &Tzmainform::ToolbarsColor1Click);
    DefaultTextColor1 = AddMenuItem(View1, "DefaultTextColor1", tr("&Default Text Color"), {}, none,
                                    -1, &Tzmainform::DefaultTextColor1Click);
    // Despite the caption, the handler sets the background of the document as a whole, not of the
    // selected text.
    TextBackgroundColor1 = AddMenuItem(View1, "TextBackgroundColor1", tr("Text &Background Color"),
                                       tr("Select document background color"), none, -1,
                                       &Tzmainform::Documentbackgroundcolor1Click);
    Wordwrap1 = AddMenuItem(View1, "Wordwrap1", tr("&Wordwrap"), tr("Toggle wordwrap on/off"), none,
                            -1, &Tzmainform::Wordwrap1Click);
    separator(View1, "N10");
    // The standard key is given again in the list below, since setShortcuts would otherwise drop
    // it.
    ZoomIn1 = AddMenuItem(View1, "ZoomIn1", tr("Zoom &In"), tr("Show the text larger"),
                          QKeySequence(QKeySequence::ZoomIn), -1, &Tzmainform::ZoomIn1Click);
    // Ctrl+= too: the plus sign needs Shift on most keyboards.
    ZoomIn1->setShortcuts(
        {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOut1 = AddMenuItem(View1, "ZoomOut1", tr("Zoom O&ut"), tr("Show the text smaller"),
                           QKeySequence(QKeySequence::ZoomOut), -1, &Tzmainform::ZoomOut1Click);
    ZoomReset1 =
        AddMenuItem(View1, "ZoomReset1", tr("&Normal Size"), tr("Show the text at its size"),
                    QKeySequence(Qt::CTRL | Qt::Key_0), -1, &Tzmainform::ZoomReset1Click);
    // setChecked emits toggled but not triggered, so the handlers do not run here and the marks
    // alone are set. On a click, Qt flips the mark before it emits triggered, so a handler already
    // finds the new state in isChecked.
    for (QAction* check : {ToolbarVisible1, ColorPanelVisible1, Wordwrap1}) {
        check->setCheckable(true);
        check->setChecked(true);
    }

    Tools1 = MainMenu1->addMenu(tr("&Tools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    SpellCheck1 =
        AddMenuItem(Tools1, "SpellCheck1", tr("&Spell Check Document"), tr("Spell check document"),
                    QKeySequence(Qt::Key_F7), 23, &Tzmainform::SpellCheck1Click);
    SpellCheckWord1 =
        AddMenuItem(Tools1, "SpellCheckWord1", tr("Spell Check S&elected"),
                    tr("Spell check selected text"), none, -1, &Tzmainform::SpellCheckWord1Click);
    CheckSpellingAsYouType1 = AddMenuItem(
        Tools1, "CheckSpellingAsYouType1", tr("Check Spelling As You &Type"),
        tr("Mark misspelt words as you type"), none, -1, &Tzmainform::CheckSpellingAsYouType1Click);
    // Checked from the start, again without running the handler.
    CheckSpellingAsYouType1->setCheckable(true);
    CheckSpellingAsYouType1->setChecked(true);
    separator(Tools1, "N11");
    SpellingOptions1 = AddMenuItem(Tools1, "SpellingOptions1", tr("Spelling &Options..."),
                                   tr("Dictionaries and spelling options"), none, -1,
                                   &Tzmainform::SpellingOptions1Click);
    // The submenu has no entries until it is first opened.
    Language1 = Tools1->addMenu(tr("&Language"));
    Language1->setObjectName(QStringLiteral("Language1"));
    Language1->setStatusTip(tr("The dictionary to check with"));
    // The dictionaries may change in the options: the list is made when it opens.
    connect(Language1, &QMenu::aboutToShow, this, [this] { Guard([&] { FillLanguageMenu(); }); });

    // Alignment and bullets, as the toolbar's buttons set them, with the usual shortcuts.
    Format1 = new QMenu(tr("F&ormat"), MainMenu1);
    Format1->setObjectName(QStringLiteral("Format1"));
    // insertMenu places Format before the given action, so Tools has to exist by now. The bar then
    // reads File, Edit, View, Format, Tools, and Help follows when it is appended at the end.
    MainMenu1->insertMenu(Tools1->menuAction(), Format1);
    // Item points to the window's member that receives the finished action. QT_TR_NOOP only marks
    // the texts for the translation tools; the translation itself happens in the loop, through tr.
    // The Alignment numbers must agree with the constants AlignFromMenu compares against; in menu
    // order they run 0, 2, 1, 3.
    const struct {
        QAction** Item;
        const char* Name;
        const char* Caption;
        const char* Hint;
        Qt::Key Key;
        int Alignment;
    } alignments[] = {
        {&AlignLeft1, "AlignLeft1", QT_TR_NOOP("Align &Left"), QT_TR_NOOP("Align the paragraph left"),
         Qt::Key_L, 0},
        {&Center1, "Center1", QT_TR_NOOP("&Center"), QT_TR_NOOP("Centre the paragraph"), Qt::Key_E, 2},
        {&AlignRight1, "AlignRight1", QT_TR_NOOP("Align &Right"),
         QT_TR_NOOP("Align the paragraph right"), Qt::Key_R, 1},
        {&Justify1, "Justify1", QT_TR_NOOP("&Justify"), QT_TR_NOOP("Justify the paragraph"),
         Qt::Key_J, 3},
    };
    // These items are built by hand because AlignFromMenu needs an argument, which the handlers of
    // AddMenuItem cannot take. The steps otherwise follow that method and should be kept in line
    // with it.
    for (const auto& a : alignments) {
        auto* item = new QAction(tr(a.Caption), this);
        item->setObjectName(QLatin1String(a.Name));
        item->setStatusTip(tr(a.Hint));
        item->setShortcut(QKeySequence(Qt::CTRL | a.Key));
        item->setShortcutContext(Qt::WindowShortcut);
        // A copy for the lambda: the table is local and no longer exists when the item is clicked.
        const int alignment = a.Alignment;
        connect(item, &QAction::triggered, this,
                [this, alignment] { Guard([&] { AlignFromMenu(alignment); }); });
        Format1->addAction(item);
        *a.Item = item;
    }
    separator(Format1, "N12");
    // The item carries no check mark. Bullets1Click decides from the selection's numbering and
    // then sets the toolbar button to match.
    Bullets1 = AddMenuItem(Format1, "Bullets1", tr("&Bullets"), tr("Bullets on or off"), none, -1,
                           &Tzmainform::Bullets1Click);

    // Two actions that appear in no menu: F6 moves to the next pane and Shift+F6 to the previous
    // one. With all three panes shown and the focus in the text, pane 0, F6 goes to (0 + 1) % 3 =
    // 1, the toolbar, and Shift+F6 to (0 + 3 - 1) % 3 = 2, the colour panel.
    for (const bool back : {false, true}) {
        auto* pane = new QAction(this);
        pane->setObjectName(back ? QStringLiteral("PreviousPane1") : QStringLiteral("NextPane1"));
        pane->setShortcut(back ? QKeySequence(Qt::SHIFT | Qt::Key_F6) : QKeySequence(Qt::Key_F6));
        pane->setShortcutContext(Qt::WindowShortcut);
        connect(pane, &QAction::triggered, this, [this, back] { FocusNextPane(back); });
        // Without this the shortcuts would not work: Qt only listens for an action's shortcut once
        // the action has been added to a widget, and the parent given above does not count.
        addAction(pane);
    }

    // Added last so that it stays at the end of the bar; a new menu meant to stand before it has
    // to be added above or inserted.
    Help1 = MainMenu1->addMenu(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 = AddMenuItem(Help1, "Contents1", tr("&Contents"), {}, QKeySequence(Qt::Key_F1), 20,
                            &Tzmainform::Contents1Click);
    separator(Help1, "N1");
    About1 = AddMenuItem(Help1, "About1", tr("&About"), {}, none, 21, &Tzmainform::About1Click);
}
