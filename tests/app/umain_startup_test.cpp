// Start-up, the window's design, the caption rule, hints and the standard error box.

#include "app/window/colorbutton.h"
#include "platform/errors.h"
#include "umain_fixture.h"

#include <QMenu>
#include <QMenuBar>

// Drives the main window through the fixture's Form and reads back the results: the caption, the
// document, panels, menus, shortcuts and message boxes. Menu commands are fired with trigger() or
// as key presses, and dialogs land in Script instead of waiting for a user, so an empty
// Script->Shown means that nothing popped up. Tests that depend on visibility, focus or the
// start-up argument call Show first, because the argument is handled there and the caption gains
// its document name only then. Several tests walk a table of cases, and one case must leave
// nothing behind that could disturb the next.
TEST_F(MainWindowTest, CaptionIsTheBareTitleUntilTheWindowIsShown) {
    EXPECT_EQ(Caption(), "Wren");
    EXPECT_EQ(Form->CurrentFileName, "untitled");
    Show();
    EXPECT_EQ(Caption(), "Wren - untitled");
    EXPECT_TRUE(Form->RichEdit1->Text().isEmpty());
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_TRUE(Script->Shown.empty());
    // The help file's path is made by plain joining, so the folder has to end in a slash: "/a/"
    // gives "/a/wren.hlp", while "/a" would give "/awren.hlp".
    EXPECT_TRUE(Form->ProgramDir.endsWith('/'));
    EXPECT_EQ(Form->HelpFile, Form->ProgramDir + "wren.hlp");
    // The tests run where no dictionary lies beside the binary, as an installed Wren does: the
    // first Open starts in the user's documents (or home), not in the program's data folder.
    EXPECT_TRUE(IsUsersDocumentsFolder(Form->OpenDialog1.InitialDir))
        << Form->OpenDialog1.InitialDir.toStdString();
}

TEST_F(MainWindowTest, CommandLineTextFileIsLoadedAndNamedAsTyped) {
    WriteFile(PathOf("notes.txt"), "first line\nsecond line");
    // The caption keeps the argument exactly as given, even a relative path.
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    // The bare name is looked up in the working directory, so the switch to the test's folder has
    // to come before this call.
    Show("notes.txt");
    EXPECT_EQ(Caption(), "Wren - notes.txt");
    EXPECT_EQ(Form->CurrentFileName, "notes.txt");
    EXPECT_EQ(Form->RichEdit1->Text(), "first line\nsecond line");
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_TRUE(Script->Shown.empty());
    // The working directory belongs to the whole process, so it is moved away before other tests
    // run. The checks above are EXPECTs, which carry on after a failure, so this step is still
    // reached.
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
}

// A path with nothing behind it counts as the name of a document yet to be written, not as an
// error. The window starts empty, and the name is kept as the target for Save.
TEST_F(MainWindowTest, CommandLinePathThatDoesNotExistNamesTheDocument) {
    const QString path = PathOf("new.rtf");
    Show(path);
    EXPECT_EQ(Caption(), "Wren - " + path);
    EXPECT_TRUE(Form->RichEdit1->Text().isEmpty());
    EXPECT_TRUE(Script->Shown.empty()); // no message
    // Save writes the new file there without any dialog.
    Type("fresh");
    // The file is read right after this, so the save has to be finished when trigger() returns. An
    // empty Script->Shown proves that no file name was asked for.
    Form->Save1->trigger();
    EXPECT_TRUE(Script->Shown.empty());
    // Only the opening RTF signature is compared, so the test does not depend on how the rest of
    // the file is laid out.
    EXPECT_TRUE(ReadFile(path).startsWith("{\\rtf"));
    EXPECT_FALSE(Form->RichEdit1->Modified());
}

// Unlike a missing path, one that exists but fails to load is not kept as the document's name, so
// a later save cannot be aimed at it.
TEST_F(MainWindowTest, CommandLineFileThatCannotBeLoadedShowsErrorAndStaysUntitled) {
    // A folder exists but cannot be loaded as a document.
    const QString path = PathOf("folder.rtf");
    // The folder carries a document's extension, so the failure comes from loading it and not from
    // an unknown file type.
    ASSERT_TRUE(QDir().mkpath(path));
    Show(path);
    // This has to be an ASSERT: with no message recorded, the Messages[0] below would read past
    // the end.
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Title, "Wren");
    EXPECT_EQ(Script->Messages[0].Text, "Error loading file.");
    EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbOK);
    EXPECT_EQ(Form->CurrentFileName, "untitled");
    EXPECT_EQ(Caption(), "Wren - untitled");
}

// An empty string counts as no argument at all. Treated like a missing path, it would become the
// document's name and leave the caption as "Wren - ".
TEST_F(MainWindowTest, EmptyArgumentIsIgnored) {
    Show("");
    EXPECT_EQ(Caption(), "Wren - untitled");
}

// Show has to come first: Qt reports a child as visible only when its window is shown too, and the
// buttons get their colour at that moment.
TEST_F(MainWindowTest, DesignedLookAfterShow) {
    Show();
    EXPECT_TRUE(Form->Panel2->isVisible());
    EXPECT_TRUE(Form->ScrollBox1->isVisible());
    EXPECT_TRUE(Form->RichEdit1->WordWrap());
    EXPECT_EQ(Form->Panel2->Color(), 0x808000);
    EXPECT_EQ(Form->ScrollBox1Panel->Color(), 0x808000);
    // The background is compared in decimal and the panels in hexadecimal, but both are plain
    // colour numbers of the same kind.
    EXPECT_EQ(Form->RichEdit1->BackgroundColor(), 12639424);
    EXPECT_EQ(Form->RichEdit1->DefaultFontColor(), 0);
    EXPECT_EQ(Form->textcolor->text(), "0");
    EXPECT_FALSE(Form->textcolor->isVisible());
    EXPECT_EQ(Form->ScrollBox1->width(), 147);
    EXPECT_EQ(Form->Panel2->height(), 72);
    // The eight colour buttons take the toolbar's colour when the window is shown.
    for (TdxfColorButton* button :
         {Form->newfile, Form->openbtn, Form->speedbutton2, Form->boldbtn, Form->underlinebtn,
          Form->italicsbtn, Form->setupbtn, Form->printbtn})
        EXPECT_EQ(QColorToColor(button->Color()), 0x808000) << button->objectName().toStdString();
    EXPECT_EQ(Form->boldbtn->Caption(), "Bold");
    EXPECT_TRUE(Form->underlinebtn->CaptionFont().underline());

    // The count is checked before the entries, so a missing or extra size is reported as such and
    // not as a row of shifted texts.
    ASSERT_EQ(Form->fontsizecb->count(), 17);
    const QStringList sizes = {"7",  "8",  "9",  "10", "11", "12", "14", "16", "18",
                               "20", "22", "24", "26", "28", "36", "48", "72"};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(Form->fontsizecb->itemText(i), sizes[i]);
    // Neither box accepts typed text, so a size or font can only be one from its list.
    EXPECT_FALSE(Form->fontsizecb->isEditable());
    EXPECT_FALSE(Form->fontlistcb->isEditable());
    // The installed fonts differ between machines, so the test asks only for a list that is not
    // empty.
    EXPECT_GT(Form->fontlistcb->count(), 0);

    // Swatches: both grids hold the 16 named colours, row by row.
    const TColor expected[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                 0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // The swatches are found by number: 3 to 18 make up the first grid and 19 to 34 the second,
    // with the same colour at the same place in both.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Form->Panel(3 + i)->Color(), expected[i]);
        EXPECT_EQ(Form->Panel(19 + i)->Color(), expected[i]);
        // Four swatches fill a row. For i = 6 the column is 2 and the row 1, so the corner lies at
        // 8 + 64 = 72 and 40 + 24 = 64. Each swatch is one pixel larger than the step of 32 by 24,
        // so neighbours overlap by a pixel.
        EXPECT_EQ(Form->Panel(3 + i)->geometry(),
                  QRect(8 + (i % 4) * 32, 40 + (i / 4) * 24, 33, 25));
        // The second grid differs only in its top edge: i = 6 lands at 72 and 184 + 24 = 208.
        EXPECT_EQ(Form->Panel(19 + i)->geometry(),
                  QRect(8 + (i % 4) * 32, 184 + (i / 4) * 24, 33, 25));
    }
    EXPECT_EQ(Form->sampletext->text(), "Sample");
}

// Compares the menu items with one table and then checks the order of the menus and their
// mnemonics. The window is never shown, so these properties have to be in place before Show.
TEST_F(MainWindowTest, MenuItemsHaveTheirCaptionsHintsShortcutsAndPictures) {
    // One expected menu item. The caption is written without its '&', an empty shortcut means that
    // the item must have none, and picture tells whether it must carry an icon.
    struct Item {
        QAction* action;
        const char* caption;
        const char* hint;
        QKeySequence shortcut;
        bool picture;
    };
    Tzmainform& f = *Form;
    const Item items[] = {
        {f.New1, "New", "Create a new Wren file", QKeySequence("Ctrl+N"), true},
        {f.Open1, "Open", "Open existing Wren file", QKeySequence("Ctrl+O"), true},
        {f.Save1, "Save", "Save current", QKeySequence("Ctrl+S"), true},
        {f.Saveas1, "Save as...", "Save to new file", QKeySequence("Ctrl+Shift+S"), false},
        {f.Print1, "Print", "Print document", QKeySequence("Ctrl+P"), true},
        {f.PrinterSetup1, "Printer Setup", "Printer setup", {}, true},
        {f.Exit1, "Exit", "Exit Wren", {}, true},
        {f.Undo1, "Undo", "Undo", {}, true},
        {f.Redo1, "Redo", "Redo undo", QKeySequence("Ctrl+Y"), true},
        {f.Font1, "Font...", "Select font for selected/next text", {}, true},
        {f.Find1, "Find...", "Find in text...", QKeySequence("Ctrl+F"), true},
        {f.Cut2, "Cut", "Cut to clipboard", QKeySequence("Ctrl+X"), true},
        {f.Copy1, "Copy", "Copy selected text", QKeySequence("Ctrl+C"), true},
        {f.Paste1, "Paste", "Paste from clipboard", QKeySequence("Shift+Ins"), true},
        {f.Cut1, "Delete", "Delete selected", QKeySequence("Ctrl+Del"), true},
        {f.Selectall1, "Select All", "Select all", QKeySequence("Ctrl+A"), true},
        {f.Insertpicture1, "Insert picture...", "Inserts a picture from file", {}, true},
        {f.Insertobject1, "Insert object...", "Insert ole container", {}, true},
        {f.ToolbarVisible1, "Toolbar Visible", "", {}, false},
        {f.ColorPanelVisible1,
         "Color Panel  Visible",
         "Check for visible color selection panel",
         {},
         false},
        {f.ToolbarsColor1, "Toolbars Color", "Select toolbars color", {}, false},
        {f.DefaultTextColor1, "Default Text Color", "", {}, false},
        {f.TextBackgroundColor1,
         "Text Background Color",
         "Select document background color",
         {},
         false},
        {f.Wordwrap1, "Wordwrap", "Toggle wordwrap on/off", {}, false},
        {f.SpellCheck1, "Spell Check Document", "Spell check document", QKeySequence("F7"), true},
        {f.SpellCheckWord1, "Spell Check Selected", "Spell check selected text", {}, false},
        {f.Contents1, "Contents", "", QKeySequence("F1"), true},
        {f.About1, "About", "", {}, true},
        // Added to the design's menus.
        {f.PrintPreview1, "Print Preview...", "Show the printed pages", {}, false},
        {f.Replace1, "Replace...", "Replace text...", QKeySequence("Ctrl+H"), false},
        {f.PictureSize1, "Picture Size...", "Set the size of the selected picture", {}, false},
        {f.ZoomIn1, "Zoom In", "Show the text larger", QKeySequence(QKeySequence::ZoomIn), false},
        {f.ZoomOut1, "Zoom Out", "Show the text smaller", QKeySequence(QKeySequence::ZoomOut),
         false},
        {f.ZoomReset1, "Normal Size", "Show the text at its size", QKeySequence("Ctrl+0"), false},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.caption);
        // The pointer is used on the next lines, so a missing item has to end the test here
        // instead of crashing it.
        ASSERT_NE(item.action, nullptr);
        // The captions carry a mnemonic: an '&' the menu shows as an underlined letter.
        QString caption = item.action->text();
        // The marks are counted first because remove() below changes the string itself: "E&xit"
        // counts one and then becomes "Exit".
        EXPECT_EQ(caption.count(QLatin1Char('&')), 1) << caption.toStdString();
        EXPECT_EQ(caption.remove(QLatin1Char('&')), item.caption);
        EXPECT_EQ(item.action->statusTip(), item.hint);
        // shortcut() returns just the first key of an action. Further keys, such as Ctrl+Shift+Z
        // for Redo, do not show up here and are checked by the key press test.
        EXPECT_EQ(item.action->shortcut(), item.shortcut);
        // Both directions matter: an item marked false fails when it has an icon, just as one
        // marked true fails without it.
        EXPECT_EQ(!item.action->icon().isNull(), item.picture);
    }
    // These three switches start checked, matching the toolbar, colour panel and word wrap that
    // are on when the window first appears.
    for (QAction* checked : {f.ToolbarVisible1, f.ColorPanelVisible1, f.Wordwrap1})
        EXPECT_TRUE(checked->isCheckable() && checked->isChecked());

    QStringList menus;
    for (QAction* menu : f.MainMenu1->actions())
        menus << menu->text();
    // The underlined letters f, e, v, o, t and h all differ. Format uses its second letter because
    // File already has the f.
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "F&ormat", "&Tools", "&Help"}));
    // Within each menu every item has a mnemonic of its own.
    for (QAction* menu : f.MainMenu1->actions()) {
        // The list starts afresh for each menu, so the same letter may serve in two different
        // menus.
        QStringList letters;
        for (QAction* item : menu->menu()->actions()) {
            // Separators have no text, and a hidden item cannot clash with anything on screen.
            if (item->isSeparator() || !item->isVisible()) continue;
            const QString text = item->text();
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            // Without an '&' the position would be -1, and mid(0, 1) would quietly take the first
            // letter as the mnemonic.
            ASSERT_GE(at, 0) << text.toStdString();
            // For "E&xit" the mark is at 1 and the letter is "x". Lower case is used because a
            // mnemonic works the same in either case, so "&Save" and "in&sert" would collide.
            const QString letter = text.mid(at + 1, 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters << letter;
        }
    }
    // Separators are written as "-", so the comparison covers the grouping of the items as well as
    // their order.
    QStringList fileItems;
    for (QAction* item : f.File1->actions())
        if (item->isVisible())
            fileItems << (item->isSeparator() ? "-" : item->text().remove(QLatin1Char('&')));
    // The recent documents show between the last separator and Exit once there are any.
    EXPECT_EQ(fileItems, QStringList({"New", "Open", "-", "Save", "Save as...", "-", "Print",
                                      "Printer Setup", "Print Preview...", "-", "Exit"}));
}

TEST_F(MainWindowTest, HintsGoToTheStatusBar) {
    Show();
    // Stands in for pointing at the item: Qt sends the hint as an event to the menu bar, and it
    // travels up to the window, which shows it.
    Form->New1->showStatusText(Form->MainMenu1);
    EXPECT_EQ(Form->StatusBar1->currentMessage(), "Create a new Wren file");
    Form->About1->showStatusText(Form->MainMenu1); // an item without a hint empties it
    EXPECT_EQ(Form->StatusBar1->currentMessage(), "");
    // The speed buttons show their hints as tooltips and in the status bar; others have none.
    EXPECT_EQ(Form->CenterAlign->toolTip(), "Center");
    EXPECT_EQ(Form->CenterAlign->statusTip(), "Center");
    EXPECT_EQ(Form->LeftAlign->toolTip(), "Align Left");
    EXPECT_EQ(Form->RightAlign->toolTip(), "Align Right");
    EXPECT_EQ(Form->BulletsButton->toolTip(), "Bullets");
    EXPECT_TRUE(Form->boldbtn->toolTip().isEmpty());
    // The event goes to the button itself and has to climb through its parents to the window. The
    // status bar was empty before, so the text can only come from this event.
    QStatusTipEvent tip("Align Left");
    QApplication::sendEvent(Form->LeftAlign, &tip);
    EXPECT_EQ(Form->StatusBar1->currentMessage(), "Align Left");
}

// The full stop depends on how the last character sorts against '.': 'f' and '7' come after it and
// gain one, while '!', ')' and '.' itself do not. An empty text has no last character and stays
// empty.
TEST_F(MainWindowTest, StandardErrorBoxAddsAFullStopAfterLettersOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cannot create file x.rtf", "Cannot create file x.rtf."},
        {"Disk full.", "Disk full."},
        {"Really!", "Really!"}, // '!' sorts before '.'
        {"(in brackets)", "(in brackets)"},
        {"code 7", "code 7."}, // digits sort after '.'
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        // Emptied for each case, so that the size check and index 0 refer to the box this case
        // opened.
        Script->Messages.clear();
        Form->ShowStandardError(text);
        ASSERT_EQ(Script->Messages.size(), 1u);
        EXPECT_EQ(Script->Messages[0].Text, shown);
        EXPECT_EQ(Script->Messages[0].Title, "Wren");
        EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
        EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbOK);
    }
}

// Guard runs the handler and turns an escaping exception into an error box. The exception is given
// only the path, and the shown text has the sentence around it and the full stop that the box adds
// after the 'f'.
TEST_F(MainWindowTest, ErrorEscapingAHandlerReachesTheStandardErrorBox) {
    Form->Guard([] { throw EWriteError("/x/y.rtf"); });
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Text, "Unable to write to /x/y.rtf.");
}

TEST_F(MainWindowTest, ViewSwitchesShowAndHideAndKeepTheDocument) {
    Show();
    // Typing first gives the view switches something to lose: both the text and the modified mark
    // have to survive them.
    Type("abc");
    Form->ToolbarVisible1->trigger();
    // Triggering a checkable action flips its check mark as well, so the mark and the panel have
    // to agree afterwards.
    EXPECT_FALSE(Form->ToolbarVisible1->isChecked());
    EXPECT_FALSE(Form->Panel2->isVisible());
    Form->ColorPanelVisible1->trigger();
    EXPECT_FALSE(Form->ScrollBox1->isVisible());
    Form->Wordwrap1->trigger();
    EXPECT_FALSE(Form->RichEdit1->WordWrap());
    // The mark comes from the typing, and turning word wrap off must not clear it.
    EXPECT_TRUE(Form->RichEdit1->Modified());
    Form->Wordwrap1->trigger();
    EXPECT_TRUE(Form->RichEdit1->WordWrap());
    EXPECT_EQ(Form->RichEdit1->Text(), "abc");
    EXPECT_TRUE(Form->RichEdit1->Modified());
    Form->ToolbarVisible1->trigger();
    EXPECT_TRUE(Form->Panel2->isVisible());
}

// Qt first offers a shortcut key to the focused widget as a ShortcutOverride event. If the widget
// accepts it, the key goes there as ordinary input and the menu item never fires.
TEST_F(MainWindowTest, MenuShortcutsReachTheWindowBeforeTheTextControl) {
    Show();
    Form->activateWindow();
    Form->RichEdit1->setFocus();
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::ControlModifier);
    // Events start out accepted, so without this an untouched event would look as if the control
    // had claimed the key.
    override.ignore();
    QApplication::sendEvent(Form->RichEdit1, &override);
    EXPECT_FALSE(override.isAccepted()); // the control does not claim Ctrl+Del
}

// Delivers a key press to the window's shortcuts the way the window system does; true when a
// shortcut took it (the key press itself then never reaches the focused widget).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

// Sends real key presses through Qt's shortcut matching with the text control focused, so a key
// that the control keeps for itself, or that two items share, shows up as a failure.
TEST_F(MainWindowTest, StandardShortcutsTriggerTheirMenuItemsOnceFromTheText) {
    Show();
    Form->activateWindow();
    Form->RichEdit1->setFocus();
    // Lets the pending activation and focus changes happen first, since Qt matches window
    // shortcuts only in the active window.
    QCoreApplication::processEvents();
    Tzmainform& f = *Form;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QAction* action;
    } cases[] = {
        {Qt::Key_N, Qt::ControlModifier, f.New1},
        {Qt::Key_O, Qt::ControlModifier, f.Open1},
        {Qt::Key_S, Qt::ControlModifier, f.Save1},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, f.Saveas1},
        {Qt::Key_P, Qt::ControlModifier, f.Print1},
        {Qt::Key_B, Qt::ControlModifier, f.Bold1},
        {Qt::Key_I, Qt::ControlModifier, f.Italic1},
        {Qt::Key_U, Qt::ControlModifier, f.Underline1},
        {Qt::Key_Y, Qt::ControlModifier, f.Redo1},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, f.Redo1},
        {Qt::Key_F3, Qt::NoModifier, f.FindNext1},
        {Qt::Key_H, Qt::ControlModifier, f.Replace1},
        {Qt::Key_Plus, Qt::ControlModifier, f.ZoomIn1},
        {Qt::Key_Equal, Qt::ControlModifier, f.ZoomIn1},
        {Qt::Key_Minus, Qt::ControlModifier, f.ZoomOut1},
        {Qt::Key_0, Qt::ControlModifier, f.ZoomReset1},
        {Qt::Key_A, Qt::ControlModifier, f.Selectall1},
        {Qt::Key_F, Qt::ControlModifier, f.Find1},
        {Qt::Key_X, Qt::ControlModifier, f.Cut2},
        {Qt::Key_C, Qt::ControlModifier, f.Copy1},
        {Qt::Key_Insert, Qt::ShiftModifier, f.Paste1},
        {Qt::Key_Delete, Qt::ControlModifier, f.Cut1},
        {Qt::Key_F7, Qt::NoModifier, f.SpellCheck1},
        {Qt::Key_F1, Qt::NoModifier, f.Contents1},
    };
    for (const auto& c : cases) {
        // Rebuilds the key as Qt writes it, so Control and Shift with Key_S become "Ctrl+Shift+S"
        // for both the comparison and the trace.
        const QKeySequence pressed(QKeyCombination(c.modifiers, Qt::Key(c.key)));
        SCOPED_TRACE(pressed.toString().toStdString());
        ASSERT_NE(c.action, nullptr);
        // The whole list is searched because some items have several keys: Redo appears here with
        // both Ctrl+Y and Ctrl+Shift+Z.
        EXPECT_TRUE(c.action->shortcuts().contains(pressed)); // shown beside the menu item
        // Counted instead of run: no dialogs, files or printers in this test.
        QObject::disconnect(c.action, &QAction::triggered, Form.get(), nullptr);
        int triggered = 0;
        const auto counter =
            QObject::connect(c.action, &QAction::triggered, [&] { ++triggered; });
        EXPECT_TRUE(qt_sendShortcutOverrideEvent(Form->RichEdit1, 0, c.key, c.modifiers,
                                                 QString(), false, 1));
        // Exactly one is required: Qt triggers neither action when two share a key, and a second
        // connection of the key would count twice.
        EXPECT_EQ(triggered, 1);
        // The lambda holds a reference to this round's counter. Redo and Zoom In come up twice, so
        // a connection left in place would write to a variable that no longer exists.
        QObject::disconnect(counter);
    }
}

// Each style is switched on and off again before the next one, so no style is still set when
// another is tested.
TEST_F(MainWindowTest, StyleShortcutsToggleTheSelectionOnceAndTheToolbarFollows) {
    Show();
    Type("word");
    Form->RichEdit1->SetSelection(0, 4);
    const struct {
        QAction* action;
        int flag;
        TdxfColorButton* button;
    } cases[] = {
        {Form->Bold1, fsBold, Form->boldbtn},
        {Form->Italic1, fsItalic, Form->italicsbtn},
        {Form->Underline1, fsUnderline, Form->underlinebtn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action->text().toStdString());
        c.action->trigger();
        // Style() combines the styles as bits, and the mask looks at this one alone whatever the
        // others are.
        EXPECT_EQ(Form->RichEdit1->Style() & c.flag, c.flag);
        EXPECT_TRUE(c.button->Down());
        c.action->trigger();
        EXPECT_EQ(Form->RichEdit1->Style() & c.flag, 0);
        EXPECT_FALSE(c.button->Down());
    }
    // The selection was still active during the commands, so this shows that they changed the
    // formatting and did not replace the word.
    EXPECT_EQ(Form->RichEdit1->Text(), "word");
}

TEST_F(MainWindowTest, CaptionMarksUnsavedChanges) {
    Show();
    // The raw title contains Qt's "[*]" placeholder, which is displayed as a star while the window
    // is modified and as nothing otherwise.
    EXPECT_EQ(Form->windowTitle(), "Wren - untitled[*]");
    EXPECT_FALSE(Form->isWindowModified());
    Type("a");
    EXPECT_TRUE(Form->isWindowModified());
    // Clearing the mark on the text control alone has to reach the window, so the title follows
    // the document without being set separately.
    Form->RichEdit1->SetModified(false); // as a save leaves it
    EXPECT_FALSE(Form->isWindowModified());
}

