// Edit commands, find and link targets of the main window.

#include "app/dialogs/aboutbox.h"
#include "app/window/commands.h"
#include "app/dialogs/finddialog.h"
#include "umain_fixture.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>

// Takes the URLs the desktop would open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs as text, in the order they arrived, so comparing the whole list checks the order and
    // also that nothing else was opened.
    QStringList Opened;
public slots:
    // This has to be a slot: QDesktopServices finds the handler by its name, "Open", at run time.
    // That needs Q_OBJECT, and the generated code included as commands_test.moc.
    void Open(const QUrl& url) { Opened << url.toString(); }
};

namespace {

// Form, Script and Show() come from MainWindowTest. Each test calls Show() itself before it uses
// the helpers, which work on the live window and leave the caret and selection changed.
class CommandsTest : public MainWindowTest {
protected:
    // Replaces the text by an edit of the whole selection, as typing would, so the edit can land
    // in the undo history and mark the document modified. Tests that depend on either reset it
    // afterwards.
    void SetText(const QString& text) {
        Form->RichEdit1->SelectAll();
        Form->RichEdit1->SetSelText(text);
    }

    // Opens the dialog through its menu action, lets pending events run, then looks it up by
    // object name. The result is null when the window has no such child, so callers assert on it
    // before using it.
    TFindDialog* OpenFind() {
        Form->Find1->trigger();
        QCoreApplication::processEvents();
        return Form->findChild<TFindDialog*>(QStringLiteral("FindDialog1"));
    }

    // Types the text into the dialog and presses Find Next, as the user does.
    void FindNext(TFindDialog* dialog, const QString& text) {
        // The new text replaces what an earlier search left in the field.
        dialog->FindEdit->setText(text);
        dialog->FindNextButton->click();
    }

    // Start and length, not start and end: (8, 3) covers characters 8 to 10, and a length of 0 is
    // a bare caret.
    std::pair<int, int> Selection() const {
        return {Form->RichEdit1->SelStart(), Form->RichEdit1->SelLength()};
    }
};

TEST_F(CommandsTest, DeleteRemovesTheSelectionOrTheCharacterAfterTheCaret) {
    Show();
    SetText(QStringLiteral("abcdef"));
    Form->RichEdit1->SetSelStart(2);
    // Despite its name, Cut1 is the delete command; Cut2 is the one whose text can be pasted back.
    // With the caret at 2 in "abcdef" it removes the "c".
    Form->Cut1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("abdef"));
    EXPECT_EQ(Selection(), std::make_pair(2, 0));

    // The second argument is a length: 3 characters from 1 in "abdef" are "bde", which leaves
    // "af".
    Form->RichEdit1->SetSelection(1, 3);
    Form->Cut1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("af"));

    // At the end of the text there is nothing after the caret: nothing changes.
    Form->RichEdit1->SetSelStart(2);
    Form->Cut1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("af"));
    EXPECT_TRUE(Script->Shown.empty());
}

TEST_F(CommandsTest, EditCommandsReachTheDocument) {
    Show();
    SetText(QStringLiteral("one two"));
    Form->Selectall1->trigger();
    // "one two" has 7 characters, so Select All counts no final paragraph mark.
    EXPECT_EQ(Selection(), std::make_pair(0, 7));
    // The 4 characters include the space after "one". It has to survive the clipboard, which is
    // why the pasted result ends in a space.
    Form->RichEdit1->SetSelection(0, 4);
    Form->Cut2->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("two"));
    Form->RichEdit1->SetSelStart(3);
    Form->Paste1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("twoone "));
    // Undo takes back the paste alone as one step; the cut before it stays, so the text is "two"
    // and not "one two".
    Form->Undo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("two"));
    Form->Redo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("twoone "));
}

// The control's own keys: Ctrl+Z undoes, Ctrl+Y redoes (as the help says).
TEST_F(CommandsTest, UndoAndRedoKeysInTheText) {
    Show();
    SetText(QStringLiteral("one"));
    // Without this, the history could still hold the steps SetText made. Now the insertion of "
    // two" is the only thing Ctrl+Z can undo.
    Form->RichEdit1->document()->clearUndoRedoStacks();
    Form->RichEdit1->SetSelStart(3);
    Form->RichEdit1->SetSelText(QStringLiteral(" two"));
    auto press = [&](Qt::Key key) {
        // sendEvent delivers the key straight to the control and returns when it is handled, so
        // the event can live on the stack and the window's menu shortcuts play no part.
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(Form->RichEdit1, &event);
    };
    press(Qt::Key_Z);
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("one"));
    press(Qt::Key_Y);
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("one two"));
}

TEST_F(CommandsTest, FindStartsAtTheDocumentStartWhenNothingIsSelected) {
    Show();
    SetText(QStringLiteral("cat dog cat"));
    // The matches are at 0 and 8. A search from the caret at 6 would find the one at 8, so landing
    // on 0 proves that it began at the start.
    Form->RichEdit1->SetSelStart(6); // caret in the middle, nothing selected
    TFindDialog* dialog = OpenFind();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->pos(), QPoint(Form->x() + 10, Form->RichEdit1->y()));

    FindNext(dialog, QStringLiteral("CAT")); // capitals find lower case
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    // With a match selected the search goes on behind it: from 3 the next "cat" is at 8.
    FindNext(dialog, QStringLiteral("CAT"));
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
    // At the end there is no wrap-around: the last match stays selected.
    FindNext(dialog, QStringLiteral("CAT"));
    EXPECT_EQ(Selection(), std::make_pair(8, 3));

    // Clicking into the text empties the selection: the next search starts at the start again.
    Form->RichEdit1->SetSelStart(10);
    FindNext(dialog, QStringLiteral("cat"));
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    EXPECT_TRUE(Script->Shown.empty());
}

TEST_F(CommandsTest, SecondFindOfASingleOccurrenceFindsNothingAndKeepsTheMatch) {
    Show();
    SetText(QStringLiteral("alpha beta gamma"));
    TFindDialog* dialog = OpenFind();
    ASSERT_NE(dialog, nullptr);
    FindNext(dialog, QStringLiteral("beta"));
    EXPECT_EQ(Selection(), std::make_pair(6, 4));
    // The second search starts behind the match, at 10, where only " gamma" is left. The selection
    // must not be emptied by the miss.
    FindNext(dialog, QStringLiteral("beta"));
    EXPECT_EQ(Selection(), std::make_pair(6, 4));
    EXPECT_TRUE(dialog->isVisible());

    // A text that does not occur changes nothing either.
    FindNext(dialog, QStringLiteral("delta"));
    EXPECT_EQ(Selection(), std::make_pair(6, 4));

    // Find again reuses the one dialog.
    EXPECT_EQ(OpenFind(), dialog);
    EXPECT_EQ(Form->findChildren<TFindDialog*>().size(), 1);
}

TEST(LinkTargetUrl, OpensWebAndMailLinksOnly) {
    const struct {
        const char* text;
        const char* url; // empty: not opened
    } cases[] = {
        {"http://example.org/a", "http://example.org/a"},
        {"HTTPS://example.org", "https://example.org"},
        {"ftp://ftp.example.org/x", "ftp://ftp.example.org/x"},
        {"news:comp.lang.c", "news:comp.lang.c"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"www.example.org", "http://www.example.org"},
        {"someone@example.org", "mailto:someone@example.org"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = LinkTargetUrl(QString::fromUtf8(c.text));
        // Tests the first character: an empty expected string means that the result must be
        // invalid.
        if (*c.url)
            EXPECT_EQ(url.toString(), QString::fromUtf8(c.url)) << c.text;
        else
            EXPECT_FALSE(url.isValid()) << c.text;
    }
}

} // namespace

namespace {

TEST_F(CommandsTest, LinkClicksOpenWebAndMailLinksWithEitherButton) {
    TUrlCatcher catcher;
    // The file and javascript schemes get the catcher too, so a link wrongly passed on would show
    // up in its list instead of reaching the desktop.
    const QStringList schemes{"http", "https", "mailto", "file", "javascript"};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    Show();
    // The callback is called directly below, so it must already be set.
    ASSERT_TRUE(Form->RichEdit1->OnURLClick);
    const struct {
        const char* text;
        Qt::MouseButton button;
    } clicks[] = {
        {"www.example.org", Qt::RightButton},       {"https://example.org/a", Qt::LeftButton},
        {"mailto:me@example.org", Qt::RightButton}, {"file:///etc/passwd", Qt::LeftButton},
        {"javascript:alert(1)", Qt::LeftButton},
    };
    for (const auto& click : clicks)
        Form->RichEdit1->OnURLClick(Form->RichEdit1, QString::fromUtf8(click.text), click.button);
    // The handlers point at a local object, so they are removed before it goes out of scope.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(catcher.Opened, (QStringList{"http://www.example.org", "https://example.org/a",
                                           "mailto:me@example.org"}));
    EXPECT_TRUE(Script->Shown.empty());
}

} // namespace

namespace {

TEST_F(CommandsTest, AboutBoxIsModelessAndOnlyHiddenByOk) {
    TAboutBox box;
    // The form only borrows the box, which lives on this test's stack. The pointer is set back to
    // null at the end because the form outlives the box.
    Form->AboutBox = &box;
    Show();
    EXPECT_FALSE(box.isVisible());
    Form->About1->trigger();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.size(), QSize(317, 306));
    // Equal minimum and maximum sizes mean that the user cannot resize the box.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() &
                 (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(192, 220, 192));
    auto* name = box.findChild<QLabel*>("Label1");
    auto* version = box.findChild<QLabel*>("Label2");
    auto* ok = box.findChild<QPushButton*>("OKButton");
    ASSERT_TRUE(name && version && ok);
    EXPECT_EQ(name->text(), "WREN");
    EXPECT_EQ(name->pos(), QPoint(96, 40));
    EXPECT_TRUE(name->font().italic());
    EXPECT_EQ(name->font().pixelSize(), 19);
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(version->text(), "Version 2.0");
    EXPECT_EQ(version->pos(), QPoint(96, 80));
    EXPECT_EQ(version->font().pixelSize(), 11);
    EXPECT_EQ(ok->geometry(), QRect(121, 248, 75, 25));
    EXPECT_TRUE(ok->isDefault());

    // The main window stays usable meanwhile; About again keeps the one box.
    Form->RichEdit1->SetSelText(QStringLiteral("typed"));
    Form->About1->trigger();
    EXPECT_TRUE(box.isVisible());
    ok->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(Form->RichEdit1->Text(), "typed");
    Form->AboutBox = nullptr;
}

TEST_F(CommandsTest, WordwrapKeepsAnUnmodifiedDocumentUnmodified) {
    Show();
    SetText(QStringLiteral("a long line of text that wraps"));
    // SetText has just edited the document, so the flag is cleared first; only then can the check
    // below show that toggling the wrap leaves it alone.
    Form->RichEdit1->SetModified(false);
    Form->Wordwrap1->trigger();
    // Two triggers switch the wrap off and on again, so the text is laid out anew twice and ends
    // in the wrapped state.
    Form->Wordwrap1->trigger();
    EXPECT_TRUE(Form->RichEdit1->WordWrap());
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_EQ(Form->RichEdit1->Text(), "a long line of text that wraps");
}

} // namespace

#include "commands_test.moc"

namespace {

TEST_F(CommandsTest, FindSaysInTheStatusBarWhenTheTextIsNotThere) {
    Show();
    SetText(QStringLiteral("alpha beta"));
    TFindDialog* dialog = OpenFind();
    ASSERT_NE(dialog, nullptr);
    FindNext(dialog, QStringLiteral("delta"));
    EXPECT_EQ(Form->StatusBar1->currentMessage(), QStringLiteral("Cannot find \"delta\""));
    FindNext(dialog, QStringLiteral("beta"));
    // A successful search also clears the message left by the failed one.
    EXPECT_EQ(Form->StatusBar1->currentMessage(), QString());
    // Find Next repeats the dialog's text; past the last match it says so too.
    Form->FindNext1->trigger();
    EXPECT_EQ(Selection(), std::make_pair(6, 4));
    EXPECT_EQ(Form->StatusBar1->currentMessage(), QStringLiteral("Cannot find \"beta\""));
    EXPECT_TRUE(Script->Shown.empty());
}

} // namespace

namespace {

// Without any program to open links (no browser on the path), a click says so.
TEST_F(CommandsTest, ALinkNoProgramOpensSaysSo) {
    // An empty folder as the whole PATH, so that no opener program can be found by name.
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    // Qt on Unix can also take a browser from these two variables, so they must go as well.
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    Show();
    Form->RichEdit1->OnURLClick(Form->RichEdit1, QStringLiteral("https://example.org/a"),
                                Qt::LeftButton);
    // The environment belongs to the whole process. It is put back before the assertions, because
    // a failing ASSERT leaves the test at once and later tests would run with the empty PATH.
    qputenv("PATH", path);
    // A variable that was not set comes back as a null array and stays unset, instead of returning
    // as an empty one.
    if (!browser.isNull()) qputenv("BROWSER", browser);
    if (!defaultBrowser.isNull()) qputenv("DEFAULT_BROWSER", defaultBrowser);
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_TRUE(Script->Messages[0].Text.contains("https://example.org/a"));
    EXPECT_TRUE(Script->Messages[0].Text.startsWith("No program"));
    EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbOK);
}

} // namespace
