// Edit > Replace...: the modeless dialog's Find Next, Replace and Replace All on the document.

#include "app/dialogs/replacedialog.h"
#include "commands_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test shows the main window, fills its editor, opens the replace dialog through the menu
// action and clicks the dialog's real buttons. Results are then read back from the editor's text,
// selection and modified flag, and from the messages in the dialog and the status bar. Positions
// count characters from zero over the whole text, so they shift whenever a replacement changes its
// length.
class ReplaceTest : public CommandsWindowTest {
protected:
    // The dialog is looked up by object name among the form's children once the action has run. A
    // failed lookup is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value, and null is returned; callers must therefore assert on the result before
    // using it.
    TReplaceDialog* OpenDialog(const QString& find, const QString& replacement,
                               bool matchCase = false, bool wholeWords = false) {
        Form->Replace1->trigger();
        auto* dialog = Form->findChild<TReplaceDialog*>(QStringLiteral("ReplaceDialog1"));
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->FindEdit->setText(find);
        dialog->ReplaceEdit->setText(replacement);
        dialog->MatchCase->setChecked(matchCase);
        dialog->WholeWords->setChecked(wholeWords);
        return dialog;
    }
};

TEST_F(ReplaceTest, ReplaceAllHonoursTheOptionsAndCountsTheReplacements) {
    Show();
    const struct {
        const char* find;
        const char* replacement;
        bool matchCase;
        bool wholeWords;
        const char* expected;
        int count;
    } cases[] = {
        {"cat", "dog", false, false, "dog dog dogalog\ndog", 4},
        {"cat", "dog", true, false, "dog Cat dogalog\ndog", 3},
        {"cat", "dog", false, true, "dog dog catalog\ndog", 3},
        {"cat", "dog", true, true, "dog Cat catalog\ndog", 2},
        // A replacement that holds the text is not replaced again.
        {"cat", "cats", true, true, "cats Cat catalog\ncats", 2},
        {"cat", "", false, true, "  catalog\n", 3},
        {"bird", "fish", false, false, "cat Cat catalog\ncat", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        SetText(QStringLiteral("cat Cat catalog\ncat"));
        // Cleared after the text is set, so the flag checked at the end reflects Replace All
        // alone; the "bird" row must leave it false.
        Form->RichEdit1->SetModified(false);
        TReplaceDialog* dialog = OpenDialog(c.find, c.replacement, c.matchCase, c.wholeWords);
        ASSERT_NE(dialog, nullptr);
        dialog->ReplaceAllButton->click();
        EXPECT_EQ(Form->RichEdit1->Text(), c.expected);
        const QString said = c.count == 1 ? QStringLiteral("1 replacement made")
                                          : QStringLiteral("%1 replacements made").arg(c.count);
        EXPECT_EQ(dialog->ResultLabel->text(), said);
        EXPECT_EQ(Form->StatusBar1->currentMessage(), said);
        EXPECT_EQ(Form->RichEdit1->Modified(), c.count > 0);
    }
}

TEST_F(ReplaceTest, ReplaceAllIsOneUndoStepAndKeepsTheFormat) {
    Show();
    SetText(QStringLiteral("one two one two one"));
    // Selects the first "two", at 4 to 6; the second one stays plain.
    Form->RichEdit1->SetSelection(4, 3);
    Form->RichEdit1->SetStyle(fsBold);
    Form->RichEdit1->SetSelStart(0);
    TReplaceDialog* dialog = OpenDialog("two", "2");
    ASSERT_NE(dialog, nullptr);
    dialog->ReplaceAllButton->click();
    EXPECT_EQ(Form->RichEdit1->Text(), "one 2 one 2 one");
    Form->RichEdit1->SetSelection(4, 1);
    EXPECT_EQ(Form->RichEdit1->Style(), fsBold); // the replaced text's format
    // A single undo has to bring back both replaced words.
    Form->Undo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), "one two one two one");
    Form->Redo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), "one 2 one 2 one");
}

TEST_F(ReplaceTest, ReplaceReplacesTheFoundMatchAndMovesToTheNext) {
    Show();
    // Matches start at 0, 4 and 8.
    SetText(QStringLiteral("a-b a-b a-b"));
    Form->RichEdit1->SetSelStart(0);
    TReplaceDialog* dialog = OpenDialog("a-b", "x");
    ASSERT_NE(dialog, nullptr);
    // The first press only finds: nothing is selected yet.
    dialog->ReplaceButton->click();
    EXPECT_EQ(Form->RichEdit1->Text(), "a-b a-b a-b");
    EXPECT_EQ(Form->RichEdit1->SelStart(), 0);
    EXPECT_EQ(Form->RichEdit1->SelLength(), 3);
    dialog->ReplaceButton->click();
    EXPECT_EQ(Form->RichEdit1->Text(), "x a-b a-b");
    // "x" is two characters shorter than "a-b", so the next match moves from 4 to 2.
    EXPECT_EQ(Form->RichEdit1->SelStart(), 2);
    dialog->FindNextButton->click(); // skips one
    EXPECT_EQ(Form->RichEdit1->SelStart(), 6);
    dialog->ReplaceButton->click();
    EXPECT_EQ(Form->RichEdit1->Text(), "x a-b x");
    // The search does not wrap round: the skipped match at 2 is still there, yet nothing is found
    // after the last replacement.
    EXPECT_EQ(dialog->ResultLabel->text(), "Cannot find \"a-b\"");
    // No match further on: the selection and the text stay.
    dialog->FindNextButton->click();
    EXPECT_EQ(Form->RichEdit1->Text(), "x a-b x");
}

TEST_F(ReplaceTest, CtrlHOpensOneModelessDialogWithTheSelectedText) {
    Show();
    SetText(QStringLiteral("find me here"));
    Form->RichEdit1->SetSelection(5, 2);
    EXPECT_EQ(Form->Replace1->shortcut(), QKeySequence("Ctrl+H"));
    Form->Replace1->trigger();
    // The second trigger must reuse the open dialog, not add another child to the form.
    Form->Replace1->trigger();
    const auto dialogs = Form->findChildren<TReplaceDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_FALSE(dialogs[0]->isModal());
    EXPECT_TRUE(dialogs[0]->isVisible());
    EXPECT_EQ(dialogs[0]->FindText(), "me");
    // Nothing to look for: the commands wait for a text.
    dialogs[0]->FindEdit->clear();
    EXPECT_FALSE(dialogs[0]->ReplaceAllButton->isEnabled());
}

} // namespace
