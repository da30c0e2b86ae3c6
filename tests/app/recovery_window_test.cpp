// The window and its recovery copies: the offer at start-up (Recover, Discard, Later), and the
// commands after which nothing is left to recover.

#include "app/recovery/recoverycopy.h"
#include "app/recovery/recoveryfolder.h"
#include "app/recovery/recoverykeeper.h"
#include "umain_fixture.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class RecoveryWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        FOldState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(Folder.filePath("state")));
        MainWindowTest::SetUp();
        Form->AskRecoveryCopies = [this](QWidget*, const std::vector<TRecoveryHeader>& copies) {
            Offers.push_back(copies);
            if (Answers.empty()) return TRecoveryAnswer{TRecoveryAction::Later, 0};
            const TRecoveryAnswer answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        qputenv("XDG_STATE_HOME", FOldState);
    }

    // A copy as a killed Wren leaves it: a document with bold text, under `name`.
    void LeaveCopy(const QString& name, const QString& text) {
        QTextDocument doc;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCursor(&doc).insertText(text, bold);
        doc.setModified(true);
        TRecoveryKeeper keeper(&doc, RecoveryFolder(), {});
        keeper.DocumentName = [name] { return name; };
        keeper.WriteNow();
        keeper.WaitForWrite();
        ASSERT_TRUE(keeper.HasCopy());
    }

    std::vector<std::vector<TRecoveryHeader>> Offers;
    std::deque<TRecoveryAnswer> Answers;
    QByteArray FOldState;
};

TEST_F(RecoveryWindowTest, RecoverOpensTheCopyUnderItsNameAndSaveWritesItThere) {
    const QString path = PathOf("letter.rtf");
    LeaveCopy(path, "Dear all");
    Answers.push_back({TRecoveryAction::Recover, 0});
    Show();

    ASSERT_EQ(Offers.size(), 1u);
    ASSERT_EQ(Offers[0].size(), 1u);
    EXPECT_EQ(Offers[0][0].Name, path);
    EXPECT_EQ(Form->RichEdit1->Text(), "Dear all");
    Form->RichEdit1->SetSelection(2, 1);
    EXPECT_TRUE(Form->RichEdit1->Style() & fsBold);
    EXPECT_EQ(Form->CurrentFileName, path);
    EXPECT_EQ(Caption(), "Wren - " + path);
    EXPECT_TRUE(Form->RichEdit1->Modified());
    // The recovered text is never without its copy.
    EXPECT_TRUE(Form->Recovery->HasCopy());

    Form->Save1->trigger();
    EXPECT_TRUE(ReadFile(path).contains("Dear all"));
    EXPECT_TRUE(FilesIn(RecoveryFolder()).isEmpty());
    EXPECT_TRUE(Script->Shown.empty()); // no Save dialog: it had its name
}

// The file the copy names has changed since the copy was made (another program saved it, or the
// copy came from elsewhere): Save asks for a name instead of overwriting it, and once saved under
// a name of the user's, Save goes there without asking.
TEST_F(RecoveryWindowTest, AChangedFileIsNotOverwrittenBySave) {
    const QString path = PathOf("letter.rtf");
    WriteFile(path, "{\\rtf1 first}");
    LeaveCopy(path, "Dear all");
    WriteFile(path, "{\\rtf1 changed by another program}");
    Answers.push_back({TRecoveryAction::Recover, 0});
    Show();
    EXPECT_EQ(Form->CurrentFileName, path);

    Script->SaveAnswers.push_back(std::nullopt); // the user cancels
    Form->Save1->trigger();
    EXPECT_EQ(Script->Shown, std::vector<std::string>{"save"});
    EXPECT_EQ(ReadFile(path), "{\\rtf1 changed by another program}");
    EXPECT_TRUE(Form->RichEdit1->Modified());

    const QString chosen = PathOf("letter2.rtf");
    Script->SaveAnswers.push_back(TFileDialogResult{chosen, 1});
    Form->Save1->trigger();
    EXPECT_TRUE(ReadFile(chosen).contains("Dear all"));
    EXPECT_EQ(Form->CurrentFileName, chosen);
    Form->RichEdit1->SetSelText("More ");
    Form->Save1->trigger();
    EXPECT_EQ(Script->Shown.size(), 2u); // no third dialog
    EXPECT_TRUE(ReadFile(chosen).contains("More "));
}

TEST_F(RecoveryWindowTest, DiscardDeletesOneCopyAndLaterKeepsTheRestForTheNextStart) {
    LeaveCopy(PathOf("a.rtf"), "first");
    LeaveCopy(UntitledName, "second");
    Answers.push_back({TRecoveryAction::Discard, 0});
    Answers.push_back({TRecoveryAction::Later, 0});
    Show();

    ASSERT_EQ(Offers.size(), 2u);
    EXPECT_EQ(Offers[0].size(), 2u);
    ASSERT_EQ(Offers[1].size(), 1u);
    EXPECT_EQ(Offers[1][0].Name, UntitledName);
    EXPECT_EQ(Form->RichEdit1->Text(), "");
    EXPECT_EQ(Form->CurrentFileName, UntitledName);

    const auto left = FindOrphanCopies(RecoveryFolder()); // the next start
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->Header.Name, UntitledName);
}

TEST_F(RecoveryWindowTest, ACopyAnotherWrenKeepsIsNotOffered) {
    QTextDocument other;
    QTextCursor(&other).insertText("still open elsewhere");
    other.setModified(true);
    TRecoveryKeeper running(&other, RecoveryFolder(), {});
    running.WriteNow();
    running.WaitForWrite();
    Show();
    EXPECT_TRUE(Offers.empty());
    EXPECT_TRUE(running.HasCopy());
}

TEST_F(RecoveryWindowTest, NothingIsLeftToRecoverOnceTheDocumentIsSavedOrGivenUp) {
    Show();
    const QString folder = RecoveryFolder();
    auto typeAndKeep = [&] {
        Type("words");
        Form->Recovery->WriteNow();
        Form->Recovery->WaitForWrite();
        ASSERT_FALSE(FilesIn(folder).isEmpty());
    };
    struct Step {
        const char* What;
        std::function<void()> Run;
    };
    const std::vector<Step> steps = {
        {"Save as", [&] {
             Script->SaveAnswers.push_back(Chosen(PathOf("saved.rtf")));
             Form->Saveas1->trigger();
         }},
        {"Save", [&] { Form->Save1->trigger(); }},
        {"New, No", [&] {
             Script->MessageAnswers.push_back(TModalResult::mrNo);
             Form->New1->trigger();
         }},
        {"Open, No", [&] {
             WriteFile(PathOf("other.txt"), "other");
             Script->MessageAnswers.push_back(TModalResult::mrNo);
             Script->OpenAnswers.push_back(Chosen(PathOf("other.txt")));
             Form->Open1->trigger();
         }},
        {"close, No", [&] {
             Script->MessageAnswers.push_back(TModalResult::mrNo);
             QCloseEvent close;
             QApplication::sendEvent(Form.get(), &close);
             EXPECT_TRUE(close.isAccepted());
         }},
    };
    for (const Step& step : steps) {
        typeAndKeep();
        step.Run();
        EXPECT_TRUE(FilesIn(folder).isEmpty()) << step.What;
    }
}

TEST_F(RecoveryWindowTest, TheCopyStaysWhileTheChangesAreKept) {
    Show();
    const QString folder = RecoveryFolder();
    Type("words");
    Form->Recovery->WriteNow();
    Form->Recovery->WaitForWrite();
    // Cancel at the question, and No followed by a cancelled Open, keep the document.
    Script->MessageAnswers.push_back(TModalResult::mrCancel);
    Form->New1->trigger();
    Script->MessageAnswers.push_back(TModalResult::mrNo);
    Script->OpenAnswers.push_back(std::nullopt);
    Form->Open1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), "words");
    EXPECT_FALSE(FilesIn(folder).isEmpty());
}

TEST_F(RecoveryWindowTest, AFailedCopyIsOneStatusBarWarning) {
    // The state folder cannot be made: its place is taken by a file.
    WriteFile(Folder.filePath("state"), "x");
    Show();
    Type("words");
    for (int attempt = 0; attempt < 3; ++attempt)
        Form->Recovery->WriteNow();
    EXPECT_TRUE(Form->StatusBar1->currentMessage().contains("recovery"));
    EXPECT_TRUE(Script->Shown.empty()); // no box
}
