// Formatting from the toolbar, the Font dialog and the colour panel, and what SyncToolbar shows.

#include "app/window/formstorage.h"
#include "umain_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <filesystem>

// Exercises the formatting controls of the main window against a live, shown window and compares
// three views of the same state: what the edit control reports, which buttons look pressed, and
// how the sample text is drawn. A test puts text in by key presses or an RTF file, selects a
// range, works a button, list, menu item or scripted dialog, then reads the results back. The
// selection is shared state: controls act on it and the helper that reads styles moves it, so
// tests select again before the next step. Dialog answers have to be queued before the action that
// opens the dialog, because an empty queue counts as a failure.
class FormattingTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base creates Form, which Show() and the helpers below dereference, so it has to run
        // first.
        MainWindowTest::SetUp();
        Show();
    }

    TRxRichEdit& Edit() { return *Form->RichEdit1; }

    void Select(int start, int length) { Edit().SetSelection(start, length); }

    // Leaves the range it measured selected. A caller that goes on to click a button must select
    // its own range again, or the click acts on this one.
    int StyleOf(int start, int length) {
        Select(start, length);
        return Edit().Style();
    }

    // Loads through the window's own Open command rather than into the control: the bytes go to a
    // file in the temporary folder, the scripted open dialog answers with that path, and the
    // current file name shows that the load was accepted.
    void LoadRtf(const QByteArray& rtf) {
        const QString path = PathOf("in.rtf");
        WriteFile(path, rtf);
        Script->OpenAnswers.push_back(Chosen(path));
        Form->Open1->trigger();
        ASSERT_EQ(Form->CurrentFileName, path);
    }

    // Returns null when no button is pressed and also when two or three are, so comparing the
    // result with one button proves at the same time that the other two are released.
    QToolButton* PressedAlignment() {
        QToolButton* pressed = nullptr;
        int count = 0;
        for (QToolButton* b : {Form->LeftAlign, Form->CenterAlign, Form->RightAlign})
            if (b->isChecked()) {
                pressed = b;
                ++count;
            }
        return count == 1 ? pressed : nullptr;
    }
};

TEST_F(FormattingTest, StyleButtonsToggleTheirFlagOverTheSelection) {
    struct Case {
        const char* name;
        // A plain function pointer is enough since the lambdas capture nothing; the button is
        // looked up in the form passed in when the case runs.
        TdxfColorButton* (*button)(Tzmainform&);
        int flag;
    };
    const Case cases[] = {
        {"bold", [](Tzmainform& f) { return f.boldbtn; }, fsBold},
        {"underline", [](Tzmainform& f) { return f.underlinebtn; }, fsUnderline},
        {"italics", [](Tzmainform& f) { return f.italicsbtn; }, fsItalic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit().Clear();
        Type("some words here");
        TdxfColorButton* button = c.button(*Form);
        // Offset 5, length 5 is "words"; "some" at 0 to 3 is the untouched neighbour that must
        // stay plain.
        Select(5, 5);
        Form->SyncToolbar();
        EXPECT_FALSE(button->Down());
        Click(button);
        EXPECT_EQ(StyleOf(5, 5), c.flag);
        EXPECT_EQ(StyleOf(0, 4), 0);
        // The check before this left "some" selected. Without selecting "words" again the second
        // click would act on the wrong range.
        Select(5, 5);
        EXPECT_TRUE(button->Down()); // the button's own click processing shows the new state
        Click(button);
        EXPECT_EQ(StyleOf(5, 5), 0);
        EXPECT_FALSE(button->Down());
    }
}

TEST_F(FormattingTest, AStyleButtonClickIsNotUndoneByTheCaretFollowingToolbar) {
    // Every change of the selection refreshes the toolbar; a click must still toggle once.
    for (int clicks = 1; clicks <= 3; ++clicks) {
        SCOPED_TRACE(clicks);
        Edit().Clear();
        Type("word");
        Select(0, 4);
        for (int i = 0; i < clicks; ++i) {
            Click(Form->boldbtn);
            // Gives any queued work a chance to run between clicks, so a toolbar refresh that
            // comes late would show up as a wrong toggle.
            QCoreApplication::processEvents();
        }
        // Starting from plain text, an odd number of clicks ends bold: 1 on, 2 off again, 3 on.
        const bool bold = clicks % 2 == 1;
        EXPECT_EQ(StyleOf(0, 4), bold ? fsBold : 0);
        EXPECT_EQ(Form->boldbtn->Down(), bold);
        EXPECT_EQ(Form->sampletext->font().bold(), bold);
    }
}

TEST_F(FormattingTest, BoldOnAPartlyBoldSelectionMakesTheOtherFlagsUniform) {
    Type("abcdef");
    Select(0, 3);
    // "abc" becomes bold italic while "def" stays plain, which makes the six-character selection
    // below a mixed one.
    Edit().SetStyle(fsBold | fsItalic);
    Select(0, 6);
    Form->SyncToolbar();
    // The control reports the selection as not bold (not all of it is), so Bold adds bold to all,
    // and the italic it reported (none) is written over the whole selection.
    Form->boldbtn->Click();
    EXPECT_EQ(StyleOf(0, 6), fsBold);
    // Checked on one character because a mixed range reports a flag as absent unless all of it has
    // the flag: italic left on "abc" would not show in the check of all six, but it would show
    // here.
    EXPECT_EQ(StyleOf(0, 1), fsBold);
}

TEST_F(FormattingTest, BoldWithoutSelectionStylesTheInsertionPoint) {
    Type("plain ");
    // With nothing selected the flag is kept for the text typed next, so no key or caret move may
    // come between this and the typing of "bold".
    Form->boldbtn->Click();
    EXPECT_TRUE(Form->boldbtn->Down());
    Type("bold");
    EXPECT_EQ(StyleOf(0, 5), 0);
    // "plain " takes positions 0 to 5, so the word typed after the click starts at 6.
    EXPECT_EQ(StyleOf(6, 4), fsBold);
}

TEST_F(FormattingTest, SyncToolbarFollowsTheCaretOnKeysAndMouse) {
    Type("plain bold");
    Select(6, 4);
    Edit().SetStyle(fsBold | fsUnderline);
    // Puts the caret in the plain word first, so that End really moves it into the bold one.
    Edit().SetSelStart(0);
    PressKey(Qt::Key_End); // the toolbar shows the format where the caret went: the bold word
    EXPECT_TRUE(Form->boldbtn->Down());
    EXPECT_TRUE(Form->underlinebtn->Down());
    EXPECT_FALSE(Form->italicsbtn->Down());
    EXPECT_TRUE(Form->sampletext->font().bold());
    EXPECT_TRUE(Form->sampletext->font().underline());
    PressKey(Qt::Key_Home);
    EXPECT_FALSE(Form->boldbtn->Down());
    PressKey(Qt::Key_Right, Qt::ShiftModifier); // selections too
    EXPECT_FALSE(Form->boldbtn->Down());
    // Position 8 lies inside "bold", which covers 6 to 9.
    Edit().SetSelStart(8); // and moves that no key made
    EXPECT_TRUE(Form->boldbtn->Down());

    // A mouse press synchronises after the control has placed the caret.
    QWidget* viewport = Form->RichEdit1->viewport();
    // A point close to the top left corner of the text, so the caret should land before the first
    // character, which is plain.
    const QPointF at(2, 5);
    // The events go to the viewport because that is the widget that receives the mouse in a Qt
    // scroll area.
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    EXPECT_EQ(Edit().SelStart(), 0);
    EXPECT_FALSE(Form->boldbtn->Down());
    EXPECT_FALSE(Form->sampletext->font().bold());
}

TEST_F(FormattingTest, FontAndSizeListsSetTheSelection) {
    Type("words");
    const int other = Form->fontlistcb->count() - 1;
    const QString family = Form->fontlistcb->itemText(other);
    Select(0, 5);
    Form->fontlistcb->setCurrentIndex(other);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the test
    // has to emit it to imitate a pick from the list.
    emit Form->fontlistcb->activated(other);
    Select(0, 5);
    // The name is compared at 31 characters at most, so a longer family name from the list still
    // matches what the control reports.
    EXPECT_EQ(Edit().FontName(), family.left(31));

    const int index24 = Form->fontsizecb->findText("24");
    Form->fontsizecb->setCurrentIndex(index24);
    emit Form->fontsizecb->activated(index24);
    Select(0, 5);
    EXPECT_EQ(Edit().Size(), 24);
    Form->SyncToolbar();
    EXPECT_EQ(Form->fontsizecb->currentText(), "24");
    EXPECT_EQ(Form->sampletext->font().pointSize(), 24);
}

TEST_F(FormattingTest, SizesAndFontsNotInTheListsLeaveTheListsAsTheyWere) {
    Type("ab");
    Select(0, 1);
    // "a" gets a size and font the lists contain, "b" below gets ones they lack. Synchronising on
    // "a" first gives the lists known values, so it can be seen that "b" leaves them alone.
    Edit().SetSize(12);
    Edit().SetFontName(Form->fontlistcb->itemText(0));
    Select(1, 1);
    Edit().SetSize(13);
    Edit().SetFontName("No Such Font Installed");
    Select(0, 1);
    Form->SyncToolbar();
    EXPECT_EQ(Form->fontsizecb->currentText(), "12");
    EXPECT_EQ(Form->fontlistcb->currentText(), Form->fontlistcb->itemText(0));
    Select(1, 1);
    Form->SyncToolbar();
    EXPECT_EQ(Form->fontsizecb->currentText(), "12");
    EXPECT_EQ(Form->fontlistcb->currentText(), Form->fontlistcb->itemText(0));
    // The sample follows the real size, 13, even while the size list still reads 12.
    EXPECT_EQ(Form->sampletext->font().pointSize(), 13);
}

TEST_F(FormattingTest, AlignmentButtons) {
    Type("paragraph");
    Form->SyncToolbar();
    EXPECT_EQ(PressedAlignment(), Form->LeftAlign);
    Form->CenterAlign->click();
    EXPECT_EQ(Edit().Alignment(), paCenter);
    EXPECT_EQ(PressedAlignment(), Form->CenterAlign);
    Form->RightAlign->click();
    EXPECT_EQ(Edit().Alignment(), paRightJustify);
    EXPECT_EQ(PressedAlignment(), Form->RightAlign);
    Form->LeftAlign->click();
    EXPECT_EQ(Edit().Alignment(), paLeftJustify);
    EXPECT_EQ(PressedAlignment(), Form->LeftAlign);
    // A click on the pressed button releases it; the paragraph stays left-aligned.
    Form->LeftAlign->click();
    EXPECT_EQ(Edit().Alignment(), paLeftJustify);
    // Each button is tested by itself, since a null from PressedAlignment() could also mean that
    // several are pressed.
    EXPECT_FALSE(Form->LeftAlign->isChecked() || Form->CenterAlign->isChecked() ||
                 Form->RightAlign->isChecked());
    // The toolbar is rebuilt from the paragraph, which is still left-aligned, so the released
    // button comes back pressed.
    Form->SyncToolbar();
    EXPECT_EQ(PressedAlignment(), Form->LeftAlign);
}

TEST_F(FormattingTest, JustifiedParagraphKeepsTheAlignmentButtons) {
    // "centred" and its paragraph end fill positions 0 to 7, so the justified paragraph starts at
    // 8 and position 10 is inside it.
    LoadRtf("{\\rtf1\\ansi\\pard\\qc centred\\par\\pard\\qj justified text\\par}");
    Select(0, 0);
    // Synchronising in the centred paragraph first presses a button, so there is a state for the
    // justified one to keep.
    Form->SyncToolbar();
    EXPECT_EQ(PressedAlignment(), Form->CenterAlign);
    Select(10, 0);
    ASSERT_EQ(Edit().Alignment(), paJustify);
    Form->SyncToolbar();
    EXPECT_EQ(PressedAlignment(), Form->CenterAlign);
}

TEST_F(FormattingTest, BulletsButton) {
    Type("item");
    Form->BulletsButton->click();
    EXPECT_EQ(Edit().Numbering(), nsBullet);
    // Reads the bullet back from the paragraph, so the check below does not rest on the button's
    // own toggling.
    Form->SyncToolbar();
    EXPECT_TRUE(Form->BulletsButton->isChecked());
    Form->BulletsButton->click();
    EXPECT_EQ(Edit().Numbering(), nsNone);
    Form->SyncToolbar();
    EXPECT_FALSE(Form->BulletsButton->isChecked());
}

TEST_F(FormattingTest, FontDialogSetsStyleNameSizeAndColour) {
    Type("text");
    Select(0, 4);
    TFontChoice choice;
    choice.Font = QFont(Form->fontlistcb->itemText(1));
    choice.Font.setPointSize(18);
    choice.Font.setBold(true);
    choice.Font.setStrikeOut(true);
    choice.Color = QColor(255, 0, 0);
    Script->FontAnswers.push_back(choice);
    // Read before the dialog runs, because its answer overwrites both values.
    const QString nameBefore = Edit().FontName();
    const int sizeBefore = Edit().Size();
    Form->Font1->trigger();
    ASSERT_EQ(Script->FontPresets.size(), 1u);
    // The dialog opens at the selection's font and size.
    EXPECT_EQ(Script->FontPresets[0].Font.family(), nameBefore);
    EXPECT_EQ(Script->FontPresets[0].Font.pointSize(), sizeBefore);
    EXPECT_FALSE(Script->FontPresets[0].Font.bold());
    Select(0, 4);
    EXPECT_EQ(Edit().Style(), fsBold | fsStrikeOut);
    EXPECT_EQ(Edit().FontName(), Form->fontlistcb->itemText(1).left(31));
    EXPECT_EQ(Edit().Size(), 18);
    // The control's colour numbers hold red in the lowest byte, so QColor(255, 0, 0) reads as
    // 0x0000FF.
    EXPECT_EQ(Edit().Color(), 0x0000FF);
    EXPECT_EQ(Form->fontsizecb->currentText(), "18");
    EXPECT_TRUE(Form->boldbtn->Down());

    // The next use shows the selection's style and colour as well; Cancel changes nothing.
    Script->FontAnswers.push_back(std::nullopt);
    Form->Font1->trigger();
    // The reference is taken after the dialog has run: recording a preset appends to this vector
    // and could move its elements.
    const TFontChoice& shown = Script->FontPresets[1];
    EXPECT_EQ(shown.Font.pointSize(), 18);
    EXPECT_TRUE(shown.Font.bold());
    EXPECT_TRUE(shown.Font.strikeOut());
    EXPECT_FALSE(shown.Font.italic());
    EXPECT_EQ(shown.Color, QColor(255, 0, 0));
    EXPECT_EQ(Edit().Size(), 18);
}

// OK on the Font dialog as it opened changes nothing: sizes of a mixed selection stay mixed and
// automatic colour stays automatic; only what was changed in the dialog is written.
TEST_F(FormattingTest, FontDialogWritesOnlyWhatWasChanged) {
    Type("small big");
    Select(6, 3);
    Edit().SetSize(20);
    Select(0, 9);
    // Collects one format per fragment of the first paragraph. Neighbouring characters with equal
    // formats share a fragment, so "small " and the larger "big" give two entries.
    const auto formats = [this] {
        std::vector<QTextCharFormat> all;
        for (QTextBlock::iterator it = Edit().document()->begin().begin(); !it.atEnd(); ++it)
            all.push_back(it.fragment().charFormat());
        return all;
    };
    const std::vector<QTextCharFormat> before = formats();
    ASSERT_EQ(before.size(), 2u);
    // Automatic colour means that the format has no foreground property at all, which differs from
    // an explicit black.
    ASSERT_FALSE(before[0].hasProperty(QTextFormat::ForegroundBrush));

    // The dialog answers with what it was shown.
    Script->FontAnswers.push_back(std::nullopt);
    // This first opening is cancelled; it serves to record the preset, which is then handed back
    // unchanged as the answer to the second.
    Form->Font1->trigger();
    ASSERT_EQ(Script->FontPresets.size(), 1u);
    Script->FontAnswers.push_back(Script->FontPresets[0]);
    Form->Font1->trigger();
    EXPECT_EQ(formats(), before);

    // Bold alone: the sizes stay as they were.
    TFontChoice bolder = Script->FontPresets[1];
    // Starts from what the second opening showed and alters the weight alone, so any other
    // difference in the text would come from the window.
    bolder.Font.setBold(true);
    Script->FontAnswers.push_back(bolder);
    Form->Font1->trigger();
    const std::vector<QTextCharFormat> after = formats();
    ASSERT_EQ(after.size(), 2u);
    for (const QTextCharFormat& f : after) {
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
    }
    EXPECT_EQ(after[0].fontPointSize(), before[0].fontPointSize());
    EXPECT_EQ(after[1].fontPointSize(), 20);
}

TEST_F(FormattingTest, ColourSwatches) {
    Type("colour");
    Select(0, 6);
    Click(Form->Panel(12)); // clRed in the text grid
    Select(0, 6);
    EXPECT_EQ(Edit().Color(), 0x0000FF);
    EXPECT_EQ(Form->sampletext->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    Click(Form->Panel(19 + 13)); // clFuchsia in the background grid
    // Full red and full blue without green, a value that reads the same in either byte order.
    EXPECT_EQ(Edit().BackgroundColor(), 0xFF00FF);
    EXPECT_EQ(Form->sampletext->palette().color(QPalette::Window), QColor(255, 0, 255));
    Select(0, 6);
    EXPECT_EQ(Edit().Color(), 0x0000FF); // a background, not a highlight
}

TEST_F(FormattingTest, ToolbarsColour) {
    // Kept to show that the alignment buttons are not tinted along with the coloured ones.
    const QPalette speedPalette = Form->LeftAlign->palette();
    Script->ColorAnswers.push_back(QColor(0, 0, 128));
    Form->ToolbarsColor1->trigger();
    EXPECT_EQ(Script->ColorPresets.at(0), QColor(0, 128, 128));
    // Blue 128 sits in the third byte of the control's colour number: 128 << 16 is 0x800000.
    EXPECT_EQ(Form->Panel2->Color(), 0x800000);
    EXPECT_EQ(Form->ScrollBox1Panel->Color(), 0x800000);
    for (TdxfColorButton* button :
         {Form->newfile, Form->openbtn, Form->speedbutton2, Form->boldbtn, Form->underlinebtn,
          Form->italicsbtn, Form->setupbtn, Form->printbtn})
        EXPECT_EQ(button->Color(), QColor(0, 0, 128));
    EXPECT_EQ(Form->LeftAlign->palette(), speedPalette);
    // A swatch has to keep the colour it offers, whatever the toolbars around it are given.
    EXPECT_EQ(Form->Panel(3)->Color(), 0);

    Script->ColorAnswers.push_back(std::nullopt);
    Form->ToolbarsColor1->trigger();
    EXPECT_EQ(Form->Panel2->Color(), 0x800000);
}

TEST_F(FormattingTest, DefaultTextColourAndBackgroundColour) {
    Type("text");
    Select(0, 4);
    // Green on the selection tells the two colours apart: the dialog must open at the default
    // black, not at this.
    Edit().SetColor(0x00FF00);
    Script->ColorAnswers.push_back(QColor(0, 0, 255));
    Form->DefaultTextColor1->trigger();
    EXPECT_EQ(Script->ColorPresets.at(0), QColor(0, 0, 0));
    EXPECT_EQ(Edit().DefaultFontColor(), 0xFF0000);
    // The label stores the number in decimal, here 16711680 for pure blue.
    EXPECT_EQ(Form->textcolor->text(), QString::number(0xFF0000));
    // The sample shows it at once, whatever the selection's colour.
    EXPECT_EQ(Form->sampletext->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    Script->ColorAnswers.push_back(QColor(10, 20, 30));
    Form->TextBackgroundColor1->trigger();
    EXPECT_EQ(Script->ColorPresets.at(1), QColor(192, 220, 192));
    EXPECT_EQ(Edit().BackgroundColor(), 10 | (20 << 8) | (30 << 16));
    EXPECT_EQ(Form->sampletext->palette().color(QPalette::Window), QColor(10, 20, 30));

    // One cancelled answer for each of the two dialogs below; both colours must come through
    // unchanged.
    Script->ColorAnswers.push_back(std::nullopt);
    Script->ColorAnswers.push_back(std::nullopt);
    Form->DefaultTextColor1->trigger();
    Form->TextBackgroundColor1->trigger();
    EXPECT_EQ(Edit().DefaultFontColor(), 0xFF0000);
    EXPECT_EQ(Edit().BackgroundColor(), 10 | (20 << 8) | (30 << 16));
}

TEST_F(FormattingTest, StoredDefaultTextColourIsAppliedWhenShown) {
    // textcolor holds the default text colour as a decimal number; the window applies it when
    // shown, and a caption that is not a number keeps black.
    for (const auto& [caption, colour] :
         {std::pair<const char*, TColor>{"255", 255}, std::pair<const char*, TColor>{"red", 0}}) {
        SCOPED_TRACE(caption);
        // Each window starts without the settings the previous one saved when it closed.
        std::filesystem::remove(SettingsFilePath("wren26.ini"));
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Tzmainform form(std::move(dialogs));
        // Set between construction and show(), because the caption is read when the window is
        // shown.
        form.textcolor->setText(caption);
        form.show();
        EXPECT_EQ(form.RichEdit1->DefaultFontColor(), colour);
    }
}

TEST_F(FormattingTest, ColourButtonClickComesBeforeItsPressedState) {
    // Both buttons share a parent and, below, a group index. As locals they are destroyed before
    // the form, and Qt then takes them off the parent, so the panel does not delete them a second
    // time.
    TdxfColorButton button(Form->Panel2);
    TdxfColorButton sibling(Form->Panel2);
    button.setGeometry(0, 0, 93, 35);
    button.SetGroupIndex(7);
    sibling.SetGroupIndex(7);
    std::vector<bool> seen;
    // Records the state as the handler sees it, which is the one from before the click takes
    // effect.
    button.OnClick = [&](TdxfColorButton* sender) { seen.push_back(sender->Down()); };
    sibling.SetDown(true);
    Click(&button);
    EXPECT_EQ(seen, std::vector<bool>({false}));
    EXPECT_TRUE(button.Down());
    EXPECT_FALSE(sibling.Down()); // released by its group
    Click(&button);               // AllowAllUp off: stays down
    EXPECT_TRUE(button.Down());
    button.SetAllowAllUp(true);
    Click(&button);
    EXPECT_FALSE(button.Down());
    // The first click found the button up, the second found it down and left it so, and the third
    // found it down before releasing it.
    EXPECT_EQ(seen, std::vector<bool>({false, true, true}));

    // A release away from the button is no click.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    // x = 500 is far outside the button's width of 93, so the handler must not run and the count
    // stays at 3.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(500, 5), QPointF(500, 5),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    EXPECT_EQ(seen.size(), 3u);
}

// Format menu: the alignments with their shortcuts and bullets, shown on the toolbar as its own
// buttons would show them.
TEST_F(FormattingTest, FormatMenuAlignsAndPutsBullets) {
    Type("a paragraph");
    // Left comes last because new text is already left-aligned; in this order each row really
    // changes the alignment. Justify has no button of its own, hence the null.
    const struct {
        QAction* Item;
        const char* Keys;
        int Alignment;
        QToolButton* Pressed;
    } cases[] = {
        {Form->Center1, "Ctrl+E", paCenter, Form->CenterAlign},
        {Form->AlignRight1, "Ctrl+R", paRightJustify, Form->RightAlign},
        {Form->Justify1, "Ctrl+J", paJustify, nullptr},
        {Form->AlignLeft1, "Ctrl+L", paLeftJustify, Form->LeftAlign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        EXPECT_EQ(c.Item->shortcut(), QKeySequence(QString::fromLatin1(c.Keys)));
        c.Item->trigger();
        EXPECT_EQ(Edit().Alignment(), c.Alignment);
        // Choosing Justify from the menu releases the button that was pressed, whereas moving the
        // caret into a justified paragraph leaves it as it was.
        EXPECT_EQ(PressedAlignment(), c.Pressed);
    }
    Form->Bullets1->trigger();
    EXPECT_EQ(Edit().Numbering(), nsBullet);
    EXPECT_TRUE(Form->BulletsButton->isChecked());
    Form->Bullets1->trigger();
    EXPECT_EQ(Edit().Numbering(), nsNone);
    EXPECT_FALSE(Form->BulletsButton->isChecked());
}

// F6 takes the keyboard from the text to the toolbar, the colour panel and back; a swatch
// takes Enter as a click.
TEST_F(FormattingTest, TheToolbarAndTheColourPanelAreReachedByKeyboard) {
    Type("colour");
    Select(0, 6);
    QAction* next = Form->findChild<QAction*>(QStringLiteral("NextPane1"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->shortcut(), QKeySequence(Qt::Key_F6));
    // The cycle goes on from the pane that has the focus, so the test sets a known start.
    Form->RichEdit1->setFocus();
    next->trigger();
    EXPECT_EQ(QApplication::focusWidget(), Form->fontlistcb);
    next->trigger();
    EXPECT_EQ(QApplication::focusWidget(), Form->Swatches[0]);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(Form->Swatches[0], &right);
    EXPECT_EQ(QApplication::focusWidget(), Form->Swatches[1]);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The colour goes to the text selected earlier, although the focus is now on the swatch.
    QApplication::sendEvent(Form->Swatches[1], &enter);
    Select(0, 6);
    EXPECT_EQ(Edit().Color(), 0x000080); // maroon
    next->trigger();
    EXPECT_EQ(QApplication::focusWidget(), Form->RichEdit1);
    // The casts give the list a single element type, which deduction needs because the buttons are
    // of different classes.
    for (QWidget* w : {static_cast<QWidget*>(Form->boldbtn), static_cast<QWidget*>(Form->LeftAlign),
                       static_cast<QWidget*>(Form->BulletsButton)})
        EXPECT_NE(w->focusPolicy() & Qt::TabFocus, 0) << w->objectName().toStdString();
}
