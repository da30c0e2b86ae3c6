// Edit commands, find and link targets of the main window.

#include "app/commands.h"
#include "app/finddialog.h"
#include "umain_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class CommandsTest : public MainWindowTest {
protected:
    void SetText(const QString& text) {
        Form->RichEdit1->SelectAll();
        Form->RichEdit1->SetSelText(text);
    }

    TFindDialog* OpenFind() {
        Form->Find1->trigger();
        QCoreApplication::processEvents();
        return Form->findChild<TFindDialog*>(QStringLiteral("FindDialog1"));
    }

    // Types the text into the dialog and presses Find Next, as the user does.
    void FindNext(TFindDialog* dialog, const QString& text) {
        dialog->FindEdit->setText(text);
        dialog->FindNextButton->click();
    }

    std::pair<int, int> Selection() const {
        return {Form->RichEdit1->SelStart(), Form->RichEdit1->SelLength()};
    }
};

TEST_F(CommandsTest, DeleteRemovesTheSelectionOrTheCharacterAfterTheCaret) {
    Show();
    SetText(QStringLiteral("abcdef"));
    Form->RichEdit1->SetSelStart(2);
    Form->Cut1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("abdef"));
    EXPECT_EQ(Selection(), std::make_pair(2, 0));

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
    EXPECT_EQ(Selection(), std::make_pair(0, 7));
    Form->RichEdit1->SetSelection(0, 4);
    Form->Cut2->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("two"));
    Form->RichEdit1->SetSelStart(3);
    Form->Paste1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("twoone "));
    Form->Undo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("two"));
    Form->Redo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), QStringLiteral("twoone "));
}

TEST_F(CommandsTest, FindStartsAtTheDocumentStartWhenNothingIsSelected) {
    Show();
    SetText(QStringLiteral("cat dog cat"));
    Form->RichEdit1->SetSelStart(6); // caret in the middle, nothing selected
    TFindDialog* dialog = OpenFind();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->pos(), QPoint(Form->x() + 10, Form->RichEdit1->y()));

    FindNext(dialog, QStringLiteral("CAT")); // capitals find lower case
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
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
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = LinkTargetUrl(QString::fromUtf8(c.text));
        if (*c.url)
            EXPECT_EQ(url.toString(), QString::fromUtf8(c.url)) << c.text;
        else
            EXPECT_FALSE(url.isValid()) << c.text;
    }
}

} // namespace
