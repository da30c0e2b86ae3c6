// The real picture, Insert Object and help dialogs, driven as a user would while they are open.

#include "app/dialogs/insertobjectdialog.h"
#include "app/help/helpwindow.h"
#include "commands_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Runs `act` on the modal dialog once it is open.
template <typename Dialog, typename Act> void WhenOpen(Act act) {
    // A zero timer fires on the next turn of an event loop, which is the one the dialog runs while
    // it blocks the test. So this must be called before the dialog is opened, and whatever `act`
    // captures by reference must live until the dialog returns.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog open";
            // Closes whatever opened instead, so that the blocked call returns and the test fails
            // rather than hangs.
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        act(dialog);
    });
}

TEST_F(CommandsWindowTest, PictureDialogListsTheSevenEntriesAndTakesATypedGifName) {
    Show();
    WriteFile(PathOf("dot.gif"), QByteArray::fromHex("47494638396101000100800000ffffff000000"
                                                     "2c00000000010001000002024401003b"));
    QStringList shown;
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        // The combo box is found by the name Qt's own file dialog gives it. If it is missing,
        // `shown` stays empty and the size check below reports it.
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
        dialog->selectFile(PathOf("dot.gif"));
        // QFileDialog makes accept() protected, while it is public in QDialog, so the call goes
        // through the base class.
        static_cast<QDialog*>(dialog)->accept();
    });
    TQtCommandDialogs dialogs;
    const std::optional<QString> chosen = dialogs.OpenPicture(Form.get(), Form->openpic1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QFileInfo(*chosen).fileName(), "dot.gif");
    // Stops the test before the list is indexed: entry 0 and the eight after it make nine.
    ASSERT_GE(shown.size(), 9);
    EXPECT_TRUE(shown[0].startsWith("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.gif;*.png"));
    EXPECT_EQ(shown.mid(1, 8),
              (QStringList{"JPEG Image File (*.jpg)", "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)",
                           "Icons (*.ico)", "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)",
                           "GIF Images (*.gif)", "PNG Images (*.png)"}));

    // A name typed for a file that does not exist is taken as it is (reading it fails later).
    WhenOpen<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(PathOf("not there.jpg"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(dialogs.OpenPicture(Form.get(), Form->openpic1), PathOf("not there.jpg"));
    // A cancelled dialog must yield an empty optional, not an empty name.
    WhenOpen<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(dialogs.OpenPicture(Form.get(), Form->openpic1));
}

TEST_F(CommandsWindowTest, InsertObjectDialogEmbedsOrLinksTheNamedFile) {
    Show();
    const QString file = PathOf("table.csv");
    WriteFile(file, "a,b\n");
    TQtCommandDialogs dialogs;
    for (const bool link : {false, true}) {
        // Starts as true so that the expectation below also fails if the callback never ran.
        bool okWithoutFile = true;
        WhenOpen<TInsertObjectDialog>([&](TInsertObjectDialog* dialog) {
            okWithoutFile = dialog->OkButton->isEnabled();
            // The name has to be entered before the click, because click() does nothing on a
            // disabled button. The enabled state was read before that, with the field still
            // untouched.
            dialog->FileEdit->setText(file);
            dialog->LinkBox->setChecked(link);
            dialog->OkButton->click();
        });
        const std::optional<TInsertObjectChoice> choice = dialogs.InsertObject(Form.get());
        EXPECT_FALSE(okWithoutFile) << "OK needs an existing file";
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->FileName, file);
        EXPECT_EQ(choice->AsLink, link);
    }
}

TEST_F(CommandsWindowTest, HelpWindowStaysUsableBesideAModalDialog) {
    Show();
    const QString help = QStringLiteral(WREN_BIN_DIR "/spellchecker.hlp");
    Form->ShowHelpTopic(help, QStringLiteral("100"));
    THelpWindow* window = Form->HelpWindow();
    ASSERT_NE(window, nullptr);

    QDialog modal(Form.get());
    QWidget* ownerWhileOpen = nullptr;
    // Runs inside modal.exec(). The owner is recorded there because the help window returns to the
    // main window once the dialog has closed.
    QTimer::singleShot(0, [&] {
        Form->ShowHelpTopic(help, QStringLiteral("801"));
        ownerWhileOpen = Form->HelpWindow() ? Form->HelpWindow()->parentWidget() : nullptr;
        // Ends exec(); without it the test would block here.
        modal.accept();
    });
    modal.exec();
    EXPECT_EQ(ownerWhileOpen, &modal);
    // Back with the main window once the dialog has closed, still showing the topic.
    ASSERT_EQ(Form->HelpWindow(), window);
    EXPECT_EQ(window->parentWidget(), Form.get());
    EXPECT_TRUE(window->isVisible());
    // The topic asked for during the modal dialog, not the first one, is still shown.
    EXPECT_EQ(window->Browser->source().fragment(), "801");
}

} // namespace

TEST_F(CommandsWindowTest, PrinterSetupConfirmsWithWhatItDoes) {
    QStringList buttons;
    WhenOpen<QPrintDialog>([&](QPrintDialog* dialog) {
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
        // Rejecting comes after the button texts are collected, and it makes PrinterSetup return
        // false.
        dialog->reject();
    });
    QPrinter printer;
    TQtCommandDialogs dialogs;
    EXPECT_FALSE(dialogs.PrinterSetup(Form.get(), printer));
    EXPECT_TRUE(buttons.contains("&Use Printer")) << buttons.join(',').toStdString();
    // Looks for the dialog's default caption through its own tr(), so the check also holds when
    // Qt's texts are translated.
    EXPECT_FALSE(buttons.contains(QPrintDialog::tr("&Print"))) << buttons.join(',').toStdString();
}
