// A whole check run with the Qt spell dialog over a QTextEdit, driven by clicks and keys.
#include "platform/qt/qtapplication.h"
#include "platform/qt/qteditcontrols.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/engine/spellchecker.h"
#include "spell/widgets/spelldialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A configuration of its own in a temporary folder: one main dictionary, one user dictionary.
class SpellDialogRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        std::string dir = FDir.path().toStdString() + "/";
        std::vector<std::string> words = {"this",
                                          "is",
                                          "a",
                                          "test",
                                          "of",
                                          "the",
                                          "spell",
                                          "word",
                                          "text",
                                          "one",
                                          "two",
                                          "abcdefghijklmnopqrstuvwxyz",
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
        std::ofstream(dir + "english.dct", std::ios::binary) << BuildDctFile(words, "Test");
        std::ofstream(dir + "SPELL.CFG") << "[spell]\nID=1\n"
                                         << "U_MU_DCT_ListCount=1\nU_MU_DCT_0=T" << dir
                                         << "english.dct\nM_DCT_ListCount=1\nM_DCT_0=Test\n"
                                         << "U_DCT_ListCount=1\nU_DCT_0=T" << dir
                                         << "default.udt\nsoAutoSuggest=1\nsoRecheck=1\n"
                                         << "soRepeated=1\nsoPrimaryOnly=1\nUserIndex=0\n";
        FPrevious = SetApplication(&FApp);
        RegisterQtSpellDialogs();
        FChecker = std::make_unique<TSpellChecker>();
        FChecker->BeginLoading(); // settings as a form's design gives them, then one load
        FChecker->SetConfigInAppDir(false);
        FChecker->SetConfigFileName(dir + "SPELL.CFG");
        FChecker->BackgroundSuggestions = false;
        FChecker->Loaded();
        FEdit.resize(400, 200);
        FEdit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FEdit));
    }
    void TearDown() override {
        FChecker.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegisterSpellDialogFactory(nullptr);
        SetApplication(FPrevious);
    }

    TSpellCheckDialog* Dialog() { return dynamic_cast<TSpellCheckDialog*>(FChecker->Dialog()); }

    QTemporaryDir FDir;
    TQtApplication FApp;
    TApplication* FPrevious = nullptr;
    std::unique_ptr<TSpellChecker> FChecker;
    QTextEdit FEdit;
    TQtTextEditMemo FMemo{&FEdit};
};

// Presses a button of the next message box and remembers its text.
void AnswerNextMessageBox(QString* text) {
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *text = box->text();
        box->buttons().front()->click();
    });
}

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

TEST_F(SpellDialogRun, ClicksThroughARun) {
    FChecker->WaitForCompletion = false; // each start and click returns at the next stop
    FEdit.setPlainText("Ths is a tset of the the spell text.");
    FChecker->CheckRunControl(&FMemo);

    // First stop: "Ths", with its suggestions.
    TSpellCheckDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Spell Check");
    EXPECT_EQ(d->font().pointSize(), 8);
    EXPECT_EQ(d->NotFound->text(), "Ths");
    EXPECT_EQ(d->ErrorLabel->text(), "Not Found:");
    EXPECT_EQ(d->ActionLabel->text(), "Replace With:");
    EXPECT_EQ(FEdit.textCursor().selectedText(), "Ths");
    EXPECT_TRUE(d->Ignore->isEnabled());
    EXPECT_TRUE(d->IgnoreAll->isEnabled());
    EXPECT_FALSE(d->Change->isEnabled()) << "usable once the word field changes";
    EXPECT_FALSE(d->Suggest->isEnabled()) << "suggestions came at once";
    EXPECT_FALSE(d->UndoLast->isEnabled());
    ASSERT_GT(d->SuggestBox->count(), 0);
    QList<QListWidgetItem*> found = d->SuggestBox->findItems("This", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);

    // A click on a suggestion fills the word field; Change puts it into the text.
    QTest::mouseClick(d->SuggestBox->viewport(), Qt::LeftButton, {},
                      d->SuggestBox->visualItemRect(found[0]).center());
    EXPECT_EQ(d->WordEdit->text(), "This");
    EXPECT_TRUE(d->Change->isEnabled());
    Click(d->Change);
    EXPECT_EQ(FEdit.toPlainText(), "This is a tset of the the spell text.");

    // Second stop: "tset". Typing a replacement enables Change; Undo Last is possible now.
    EXPECT_EQ(d->NotFound->text(), "tset");
    EXPECT_TRUE(d->UndoLast->isEnabled());
    d->WordEdit->clear();
    QTest::keyClicks(d->WordEdit, "test");
    EXPECT_TRUE(d->Change->isEnabled());
    Click(d->Change);
    EXPECT_EQ(FEdit.toPlainText(), "This is a test of the the spell text.");

    // Third stop: the repeated "the", with its Delete button.
    EXPECT_EQ(d->NotFound->text(), "the");
    EXPECT_EQ(d->ErrorLabel->text(), "Repeated Word:");
    EXPECT_EQ(d->Change->text(), "&Delete");
    EXPECT_TRUE(d->Change->isEnabled());
    QString message;
    AnswerNextMessageBox(&message);
    Click(d->Change);
    EXPECT_EQ(FEdit.toPlainText(), "This is a test of the spell text.");
    EXPECT_EQ(d->Change->text(), "C&hange");

    // Nothing is left: the closing message, then the dialog goes.
    // Nine words, and the two replacements read again (the configuration rechecks them).
    EXPECT_EQ(message.toStdString(), "Spell Check Complete\r\n\r\nWords Checked: 11");
    EXPECT_FALSE(FChecker->Running());
    QPointer<TSpellCheckDialog> gone = d;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(SpellDialogRun, UndoLastAndEscapeAsCancel) {
    FChecker->WaitForCompletion = false;
    FEdit.setPlainText("one tset two tsst");
    FChecker->CheckRunControl(&FMemo);
    TSpellCheckDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->NotFound->text(), "tset");
    Click(d->Ignore);
    EXPECT_EQ(d->NotFound->text(), "tsst");
    Click(d->UndoLast);
    EXPECT_EQ(d->NotFound->text(), "tset");

    // Escape in the dialog is Cancel: the run ends without a message, the text as it was.
    bool canceled = false;
    FChecker->OnCheckCanceled = [&](TComponent*) { canceled = true; };
    d->WordEdit->setFocus();
    QTest::keyClick(d->WordEdit, Qt::Key_Escape);
    EXPECT_TRUE(canceled);
    EXPECT_FALSE(FChecker->Running());
    EXPECT_EQ(FEdit.toPlainText(), "one tset two tsst");
}

TEST_F(SpellDialogRun, CloseBoxCancelsAndAWaitingRunBlocksItsCaller) {
    // As the program runs it: CheckRunControl returns only once the run has ended.
    FEdit.setPlainText("one tset two");
    bool closed = false;
    QTimer::singleShot(0, [&] {
        TSpellCheckDialog* d = Dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->NotFound->text(), "tset");
        d->close(); // the title-bar close box
        closed = true;
    });
    FChecker->CheckRunControl(&FMemo);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(FChecker->Running());
    EXPECT_TRUE(FChecker->Canceled());
}

TEST_F(SpellDialogRun, ClosingMessageAfterAWaitingRun) {
    FEdit.setPlainText("one tset two");
    QString message;
    QTimer::singleShot(0, [&] {
        TSpellCheckDialog* d = Dialog();
        ASSERT_NE(d, nullptr);
        AnswerNextMessageBox(&message);
        Click(d->IgnoreAll);
    });
    FChecker->CheckRunControl(&FMemo);
    EXPECT_FALSE(FChecker->Running());
    EXPECT_EQ(message.toStdString(), "Spell Check Complete\r\n\r\nWords Checked: 3");
}
