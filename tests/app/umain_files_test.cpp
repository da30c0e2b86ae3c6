// Document files: New, Open, Save, Save as, the question about unsaved changes, plain-text rules.

#include "umain_fixture.h"

#include "app/formats/documentformats.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Runs the main window's file commands against scripted dialogs and checks the window, the
// document and the files on disk afterwards. A test queues its answers in Script first, because a
// command asks and goes on within the same trigger or click. Script then holds what was shown:
// Shown the kinds of dialog in order, Messages and FileDialogs their details. The state followed
// throughout is the current file name, the caption and the document's Modified flag, which decides
// whether New, Open and closing ask at all.
const char* const Question = "Do you want to save your changes?";

// The Save As dialog's entry for a format.
int EntryOf(TDocumentFormat format) {
    // Entries count from 1, so the first format gives 0 + 1 = 1. A format that is not offered
    // would give one more than the number of entries.
    const std::vector<TDocumentFormat> formats = SaveFormats();
    return int(std::find(formats.begin(), formats.end(), format) - formats.begin()) + 1;
}

} // namespace

class DocumentFilesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Show();
    }

    // A named document holding `text`, saved and not modified.
    QString NamedDocument(const QString& name, const QString& text) {
        // Goes through the real Save As, so name, format and Modified flag are set as they are for
        // a user. Shown is emptied at the end, so a test sees only the dialogs of its own
        // commands.
        const QString path = PathOf(name);
        Script->SaveAnswers.push_back(Chosen(path));
        Type(text);
        Form->Saveas1->trigger();
        EXPECT_EQ(Form->CurrentFileName, path);
        EXPECT_FALSE(Form->RichEdit1->Modified());
        Script->Shown.clear();
        return path;
    }

    // A plain-text file's content without a final line end.
    static QByteArray PlainFile(const QString& path) {
        // Takes off one CR LF at most: "saved\r\n" gives "saved", while a second line end or a
        // bare LF stays and makes the comparison fail.
        QByteArray data = ReadFile(path);
        if (data.endsWith("\r\n")) data.chop(2);
        return data;
    }

    // Leaves the range selected; the style applies to the selection.
    void MakeBold(int start, int length) {
        Form->RichEdit1->SetSelection(start, length);
        Form->RichEdit1->SetStyle(fsBold);
    }

    // Moves the selection to the character asked about. This does not count as a change, so tests
    // can check Modified afterwards.
    bool IsBoldAt(int position) {
        Form->RichEdit1->SetSelection(position, 1);
        return (Form->RichEdit1->Style() & fsBold) != 0;
    }

    // A path whose folder cannot exist (its parent is a file), so creating it fails.
    QString UnwritablePath(const QString& name) {
        WriteFile(PathOf("plainfile"), "x");
        return PathOf("plainfile/" + name);
    }
};

TEST_F(DocumentFilesTest, NewOnUnmodifiedDocumentAsksNothing) {
    // The form starts with an empty, unmodified document, so no answer is queued.
    Form->New1->trigger();
    EXPECT_TRUE(Script->Shown.empty());
    EXPECT_EQ(Caption(), "Wren - untitled");
}

TEST_F(DocumentFilesTest, NewKeepsWindowSettingsAndClearsTheDocument) {
    const QString path = NamedDocument("a.rtf", "hello");
    // A new background colour must not count as a change to the document, or New would ask about
    // it.
    Form->RichEdit1->SetBackgroundColor(0x0000FF);
    Form->New1->trigger(); // not modified: no question
    EXPECT_TRUE(Script->Shown.empty());
    EXPECT_EQ(Form->CurrentFileName, "untitled");
    EXPECT_EQ(Caption(), "Wren - untitled");
    EXPECT_TRUE(Form->RichEdit1->Text().isEmpty());
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_EQ(Form->RichEdit1->BackgroundColor(), 0x0000FF);
    // New empties the window only; the file saved before keeps its text.
    EXPECT_TRUE(ReadFile(path).contains("hello"));
}

TEST_F(DocumentFilesTest, NewOnModifiedDocumentAnsweredNoLosesTheChanges) {
    const QString path = NamedDocument("a.txt", "saved");
    Type(" more");
    Script->MessageAnswers.push_back(TModalResult::mrNo);
    // The toolbar button asks the same question as the menu item.
    Form->newfile->Click();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Text, Question);
    EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbYesNoCancel);
    EXPECT_EQ(PlainFile(path), "saved");
    EXPECT_TRUE(Form->RichEdit1->Text().isEmpty());
    EXPECT_EQ(Form->CurrentFileName, "untitled");
}

TEST_F(DocumentFilesTest, NewAnsweredYesSavesANamedDocumentSilentlyFirst) {
    const QString path = NamedDocument("a.txt", "saved");
    Type(" more");
    Script->MessageAnswers.push_back(TModalResult::mrYes);
    Form->New1->trigger();
    // Only the question appears: the document has a file name, so Yes writes to it without a Save
    // dialog.
    EXPECT_EQ(Script->Shown, std::vector<std::string>({"message"}));
    EXPECT_EQ(PlainFile(path), "saved more");
    EXPECT_TRUE(Form->RichEdit1->Text().isEmpty());
    EXPECT_EQ(Caption(), "Wren - untitled");
}

TEST_F(DocumentFilesTest, NewAnsweredYesOnUntitledDocumentShowsTheSaveDialog) {
    Type("draft");
    const QString path = PathOf("draft.rtf");
    Script->MessageAnswers.push_back(TModalResult::mrYes);
    Script->SaveAnswers.push_back(Chosen(path));
    Form->New1->trigger();
    // An untitled document has no file to write to, so Yes leads on to the Save dialog. New clears
    // the window only after that save, and the draft is found in the file.
    EXPECT_EQ(Script->Shown, std::vector<std::string>({"message", "save"}));
    EXPECT_TRUE(ReadFile(path).contains("draft"));
    EXPECT_TRUE(Form->RichEdit1->Text().isEmpty());
    EXPECT_EQ(Form->CurrentFileName, "untitled");
}

// Cancel (Escape, the close box) keeps the document as it is: the New, Open or close that
// asked does not go on, and nothing is saved.
TEST_F(DocumentFilesTest, CancelAbandonsNewOpenAndClose) {
    const QString path = NamedDocument("a.txt", "saved");
    Type(" more");
    // Each command leaves the document as it found it, so the next round starts from the same
    // modified text. No file answer is queued, because Cancel stops Open before its dialog.
    for (const char* command : {"new", "open", "close"}) {
        SCOPED_TRACE(command);
        Script->Shown.clear();
        Script->MessageAnswers.push_back(TModalResult::mrCancel);
        if (std::string(command) == "new")
            Form->New1->trigger();
        else if (std::string(command) == "open")
            Form->Open1->trigger();
        else
            EXPECT_FALSE(Form->close());
        EXPECT_EQ(Script->Shown, std::vector<std::string>({"message"}));
        EXPECT_EQ(Form->RichEdit1->Text(), "saved more");
        EXPECT_TRUE(Form->RichEdit1->Modified());
        EXPECT_EQ(Form->CurrentFileName, path);
        EXPECT_EQ(PlainFile(path), "saved");
    }
}

// The real question: Escape and the close box answer Cancel; Yes and No answer as before.
TEST_F(DocumentFilesTest, TheQuestionsEscapeAndCloseBoxAreCancel) {
    // These are the real Qt dialogs, not the scripted ones, so a message box does open here.
    TQtWindowDialogs dialogs;
    auto answerWith = [&](std::function<void(QMessageBox*)> user) {
        // MessageBox blocks in its own event loop. The timer is therefore set beforehand and fires
        // inside that loop, when the box is the active modal widget.
        QTimer::singleShot(0, [user] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            user(box);
        });
        return dialogs.MessageBox(Form.get(), "Wren", Question, TMsgDlgType::mtConfirmation,
                                  TMsgDlgButtons::mbYesNoCancel);
    };
    EXPECT_EQ(answerWith([](QMessageBox* box) {
                  // The key is sent straight to the box, so the test does not depend on which
                  // window has the focus.
                  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  QApplication::sendEvent(box, &escape);
              }),
              TModalResult::mrCancel);
    EXPECT_EQ(answerWith([](QMessageBox* box) { box->close(); }), TModalResult::mrCancel);
    EXPECT_EQ(answerWith([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }),
              TModalResult::mrYes);
    EXPECT_EQ(answerWith([](QMessageBox* box) { box->button(QMessageBox::No)->click(); }),
              TModalResult::mrNo);
}

TEST_F(DocumentFilesTest, AnsweredYesButNotSavedAbandonsNewOpenAndClose) {
    // The user asked for the changes to be kept: a cancelled Save dialog or a failed write must
    // not let New, Open or closing throw them away.
    Type("precious");
    // The document is still untitled, so Yes opens the Save dialog in each round, and the empty
    // answer cancels it. The text stays modified, which makes the next command ask again.
    for (const char* command : {"new", "open", "close"}) {
        SCOPED_TRACE(command);
        Script->Shown.clear();
        Script->MessageAnswers.push_back(TModalResult::mrYes);
        Script->SaveAnswers.push_back(std::nullopt); // cancel
        if (std::string(command) == "new") {
            Form->New1->trigger();
        } else if (std::string(command) == "open") {
            Form->Open1->trigger();
        } else {
            EXPECT_FALSE(Form->close());
        }
        EXPECT_EQ(Script->Shown, std::vector<std::string>({"message", "save"}));
        EXPECT_EQ(Form->RichEdit1->Text(), "precious");
        EXPECT_TRUE(Form->RichEdit1->Modified());
        EXPECT_EQ(Caption(), "Wren - untitled");
    }

    // A named document whose file cannot be written: the error is shown, New does not go on.
    const QString path = UnwritablePath("doc.rtf");
    Script->SaveAnswers.push_back(Chosen(path));
    Form->Saveas1->trigger(); // fails: error box, still untitled
    // Drops the error of the Save As, so that the two messages counted below are the question and
    // the write error of New.
    Script->Messages.clear();
    // A failed Save As leaves the document untitled, so the name is set by hand to make New write
    // without a Save dialog.
    Form->CurrentFileName = path; // as if named on the command line
    Script->MessageAnswers.push_back(TModalResult::mrYes);
    Form->New1->trigger();
    ASSERT_EQ(Script->Messages.size(), 2u);
    EXPECT_EQ(Script->Messages[1].Text, "Cannot create file " + path + ".");
    EXPECT_EQ(Form->RichEdit1->Text(), "precious");
    EXPECT_EQ(Form->CurrentFileName, path);
}

TEST_F(DocumentFilesTest, OpenLoadsTheChosenFile) {
    const QString path = PathOf("letter.rtf");
    // Only "Dear" is in the bold group. The closing \par ends the paragraph and must not show up
    // as an empty line in the text.
    WriteFile(path, "{\\rtf1\\ansi {\\b Dear} reader\\par}");
    Script->OpenAnswers.push_back(Chosen(path));
    Form->openbtn->Click();
    ASSERT_EQ(Script->FileDialogs.size(), 1u);
    EXPECT_EQ(Script->FileDialogs[0].Filter, OpenDialogFilter());
    EXPECT_TRUE(Script->FileDialogs[0].FileMustExist);
    EXPECT_TRUE(IsUsersDocumentsFolder(Script->FileDialogs[0].InitialDir)); // installed layout
    EXPECT_EQ(Form->RichEdit1->Text(), "Dear reader");
    EXPECT_TRUE(IsBoldAt(0));
    EXPECT_EQ(Caption(), "Wren - " + path);
    EXPECT_EQ(Form->CurrentFileName, path);
    EXPECT_FALSE(Form->RichEdit1->Modified());
}

TEST_F(DocumentFilesTest, OpenCancelledChangesNothing) {
    const QString path = NamedDocument("a.rtf", "kept");
    // The document was just saved, so Open goes straight to its dialog, which is cancelled.
    Script->OpenAnswers.push_back(std::nullopt);
    Form->Open1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), "kept");
    EXPECT_EQ(Form->CurrentFileName, path);
}

TEST_F(DocumentFilesTest, OpenFailureShowsErrorAndLeavesAnUntitledDocument) {
    NamedDocument("a.rtf", "old");
    // A folder can be chosen by name but not read as a file, which makes the load fail whatever
    // rights the test runs with.
    const QString folder = PathOf("folder.rtf");
    ASSERT_TRUE(QDir().mkpath(folder));
    Script->OpenAnswers.push_back(Chosen(folder));
    Form->Open1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Text, "Error loading file.");
    EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
    // The old document is not brought back after a failed load: the window ends up empty and
    // untitled, so a later Save cannot write the empty text over a.rtf.
    EXPECT_EQ(Form->CurrentFileName, "untitled");
    EXPECT_EQ(Caption(), "Wren - untitled");
    EXPECT_TRUE(Form->RichEdit1->Text().isEmpty());
}

TEST_F(DocumentFilesTest, OpenAnsweredYesSavesTheNamedDocumentBeforeTheDialog) {
    const QString path = NamedDocument("a.txt", "one");
    Type(" two");
    const QString other = PathOf("b.txt");
    WriteFile(other, "other");
    Script->MessageAnswers.push_back(TModalResult::mrYes);
    Script->OpenAnswers.push_back(Chosen(other));
    Form->Open1->trigger();
    // The question comes first and the Open dialog second. There is no "save" between them,
    // because a.txt is written under its own name.
    EXPECT_EQ(Script->Shown, std::vector<std::string>({"message", "open"}));
    EXPECT_EQ(PlainFile(path), "one two");
    EXPECT_EQ(Form->RichEdit1->Text(), "other");
}

TEST_F(DocumentFilesTest, SaveOfANamedDocumentWritesItsFile) {
    const QString path = NamedDocument("a.rtf", "text");
    Type(" added");
    Form->speedbutton2->Click();
    EXPECT_TRUE(Script->Shown.empty());
    EXPECT_TRUE(ReadFile(path).contains("text added"));
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_FALSE(Form->RichEdit1->Modified());
    // Nothing is left behind beside the file.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.rtf"}));
}

TEST_F(DocumentFilesTest, SaveThatCannotWriteShowsTheErrorAndKeepsTheState) {
    const QString path = UnwritablePath("gone.rtf");
    // Name and caption are set by hand, since no Save As can succeed for this path. Both must be
    // unchanged after the failure, and the text must still count as modified so that closing asks
    // about it.
    Form->CurrentFileName = path;
    Form->SetDocumentCaption(path);
    Type("unsaved");
    Form->Save1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Text, "Cannot create file " + path + ".");
    EXPECT_EQ(Script->Messages[0].Title, "Wren");
    EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Form->CurrentFileName, path);
    EXPECT_EQ(Caption(), "Wren - " + path);
    EXPECT_TRUE(Form->RichEdit1->Modified());
}

TEST_F(DocumentFilesTest, SaveReplacesTheFileAtomically) {
    const QString path = NamedDocument("a.txt", "first");
    // A second name for the old file: an in-place rewrite would change it too, a new file renamed
    // over the old name does not.
    const QString twin = PathOf("twin.txt");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(twin).constData()), 0);
    // Both names still stand for one file here, so the mode applies to both. After the save the
    // twin keeps 0640 and the new file is compared with it. Under the common umask of 022 a new
    // file would get 0644 instead.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    Type(" second");
    Form->Save1->trigger();
    EXPECT_EQ(PlainFile(path), "first second");
    EXPECT_EQ(PlainFile(twin), "first");
    EXPECT_EQ(QFile::permissions(path), QFile::permissions(twin)); // permissions kept

    // A write that fails leaves what was there whole: here the target became a folder's name.
    const QString folder = PathOf("target.txt");
    // The inner folder makes the target a folder that is not empty, which a file cannot be renamed
    // over.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    Form->CurrentFileName = folder;
    Type("!");
    Form->Save1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Text, "Cannot create file " + folder + ".");
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
    // The filter leaves folders out, so target.txt is not listed, while a temporary file left by
    // the failed save would be.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"a.txt", "twin.txt"}));
}

TEST_F(DocumentFilesTest, SaveAsWithRichTextEntry) {
    Type("Bold start");
    MakeBold(0, 4);
    const QString path = PathOf("doc.rtf");
    Script->SaveAnswers.push_back(Chosen(path, 1));
    Form->Saveas1->trigger();
    ASSERT_EQ(Script->FileDialogs.size(), 1u);
    EXPECT_EQ(Script->FileDialogs[0].Filter, SaveDialogFilter());
    EXPECT_EQ(Script->FileDialogs[0].DefaultExt, "rtf");
    EXPECT_TRUE(Script->FileDialogs[0].OverwritePrompt);
    // An untitled document suggests no folder.
    EXPECT_TRUE(Script->FileDialogs[0].InitialDir.isEmpty());
    const QByteArray written = ReadFile(path);
    EXPECT_TRUE(written.startsWith("{\\rtf"));
    EXPECT_TRUE(written.contains("\\b"));
    EXPECT_EQ(Caption(), "Wren - " + path);
    EXPECT_EQ(Form->CurrentFileName, path);
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_FALSE(Form->RichEdit1->PlainText());
    EXPECT_TRUE(IsBoldAt(0));
}

// A known extension says the format, else the chosen entry does. Only plain text converts the
// document in the window, and only after the user has accepted losing its formatting.
TEST_F(DocumentFilesTest, SaveAsFormatFollowsTheExtensionAndTheEntry) {
    const int plainEntry = EntryOf(TDocumentFormat::PlainText);
    const int rtfEntry = EntryOf(TDocumentFormat::Rtf);
    // One save: the file name typed, the dialog entry chosen, whether RTF is expected in the file
    // and whether the window's text should still be bold.
    struct Case {
        const char* name;
        int entry;
        bool rtfWritten;
        bool formattingKept;
    };
    // For "r.txt" the RTF entry is chosen, but the extension makes it plain text. "p.TXT" shows
    // that the case of the extension does not matter. The two .doc names differ only in the entry,
    // and so does the outcome.
    const Case cases[] = {
        {"p.rtf", plainEntry, true, true}, // the extension wins over the entry
        {"r.txt", rtfEntry, false, false},
        {"p.TXT", plainEntry, false, false},
        {"p.doc", plainEntry, false, false}, // unknown extension: the entry decides
        {"r.doc", rtfEntry, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended unmodified, so New asks nothing and takes no queued answer.
        Form->New1->trigger();
        Type("Bold words");
        MakeBold(0, 4);
        const QString path = PathOf(c.name);
        Script->SaveAnswers.push_back(Chosen(path, c.entry));
        // Queued only where plain text is expected. With RTF nothing is asked, and an unused
        // answer would be left over for a later question.
        if (!c.rtfWritten) Script->MessageAnswers.push_back(TModalResult::mrOk);
        Script->Messages.clear();
        Form->Saveas1->trigger();
        const QByteArray written = ReadFile(path);
        EXPECT_EQ(written.startsWith("{\\rtf"), c.rtfWritten);
        if (!c.rtfWritten) {
            EXPECT_EQ(PlainFile(path), "Bold words");
            ASSERT_EQ(Script->Messages.size(), 1u); // what plain text loses, asked first
            EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbOKCancel);
        }
        EXPECT_EQ(IsBoldAt(0), c.formattingKept);
        // Even after a save as plain text the control stays in rich-text mode; only the formatting
        // is gone.
        EXPECT_FALSE(Form->RichEdit1->PlainText());
        EXPECT_FALSE(Form->RichEdit1->Modified());
        EXPECT_EQ(Form->CurrentFileName, path);
    }
}

// The conversion of a save as plain text is one step of the undo history: Undo gives the
// formatted document back (changed against the file), Redo takes the formatting away again.
TEST_F(DocumentFilesTest, UndoBringsTheFormattingBackAfterASaveAsPlainText) {
    Type("Bold words\nnext line");
    MakeBold(0, 4);
    const QString path = PathOf("p.txt");
    Script->SaveAnswers.push_back(Chosen(path, EntryOf(TDocumentFormat::PlainText)));
    Script->MessageAnswers.push_back(TModalResult::mrOk); // bold is lost: yes
    Form->Saveas1->trigger();
    // The document's single line feed is written as CR LF.
    EXPECT_EQ(PlainFile(path), "Bold words\r\nnext line");
    EXPECT_FALSE(IsBoldAt(0));
    EXPECT_FALSE(Form->RichEdit1->Modified());
    ASSERT_TRUE(Form->RichEdit1->CanUndo());
    Form->Undo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), "Bold words\nnext line");
    EXPECT_TRUE(IsBoldAt(0));
    // Position 5 is the "w" of "words", just past the four bold characters and the space, so Undo
    // must not spread the bold.
    EXPECT_FALSE(IsBoldAt(5));
    EXPECT_TRUE(Form->RichEdit1->Modified());
    Form->Redo1->trigger();
    EXPECT_EQ(Form->RichEdit1->Text(), "Bold words\nnext line");
    EXPECT_FALSE(IsBoldAt(0));
    // Redo arrives at the state that was saved, so the document matches its file again and is
    // unmodified.
    EXPECT_FALSE(Form->RichEdit1->Modified());
}

TEST_F(DocumentFilesTest, SaveAsCancelledChangesNothing) {
    Type("x");
    Script->SaveAnswers.push_back(std::nullopt);
    Form->Saveas1->trigger();
    EXPECT_EQ(Form->CurrentFileName, "untitled");
    EXPECT_TRUE(Form->RichEdit1->Modified());
    // Cancelling is no failure, so no error box appears.
    EXPECT_TRUE(Script->Messages.empty());
}

TEST_F(DocumentFilesTest, SaveAsFailureShowsTheErrorAndThenSaveAsksAgain) {
    Type("Bold text");
    MakeBold(0, 4);
    const QString path = UnwritablePath("x.txt");
    Script->SaveAnswers.push_back(Chosen(path, EntryOf(TDocumentFormat::PlainText)));
    Script->MessageAnswers.push_back(TModalResult::mrOk); // bold is lost: yes
    Form->Saveas1->trigger();
    // The first message asks about losing the bold, the second reports the failed write. The name,
    // the caption and the Modified flag change only when a write succeeds.
    ASSERT_EQ(Script->Messages.size(), 2u);
    EXPECT_EQ(Script->Messages[1].Text, "Cannot create file " + path + ".");
    EXPECT_EQ(Form->CurrentFileName, "untitled");
    EXPECT_EQ(Caption(), "Wren - untitled");
    EXPECT_TRUE(Form->RichEdit1->Modified());
    EXPECT_FALSE(Form->RichEdit1->PlainText());

    // Save of the still untitled document opens the dialog again, in rich-text mode.
    const QString good = PathOf("good.rtf");
    Script->SaveAnswers.push_back(Chosen(good, EntryOf(TDocumentFormat::Rtf)));
    Form->Save1->trigger();
    // Shown still holds the dialogs of the failed attempt, so only its last entry belongs to this
    // Save.
    EXPECT_EQ(Script->Shown.back(), "save");
    EXPECT_TRUE(ReadFile(good).startsWith("{\\rtf"));
    EXPECT_EQ(Form->CurrentFileName, good);
}

TEST_F(DocumentFilesTest, PlainTextReadingRules) {
    // A file's name and bytes, and the text the window should show for them.
    struct Case {
        const char* name;
        QByteArray content;
        const char* shown;
    };
    // Line ends are made uniform on reading: in "one\r\ntwo\rthree" the CR LF pair and the lone CR
    // each count as one break, which gives three lines.
    const Case cases[] = {
        {"rtf.txt", "{\\rtf1 {\\b x}}", "x"},             // the content says RTF
        {"plain.doc", "just words", "just words"},           // other extension, plain content
        {"lf.txt", "one\ntwo\nthree", "one\ntwo\nthree"},
        {"crlf.txt", "one\r\ntwo\rthree", "one\ntwo\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(c.name);
        WriteFile(path, c.content);
        Script->OpenAnswers.push_back(Chosen(path));
        // A freshly opened document is unmodified, so the next round's Open asks nothing.
        Form->Open1->trigger();
        EXPECT_EQ(Form->RichEdit1->Text(), c.shown);
        EXPECT_EQ(Form->CurrentFileName, path);
    }
}

TEST_F(DocumentFilesTest, ClosingAsksAboutUnsavedChanges) {
    // Not modified: closes without a question.
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Script->Shown.empty());

    // Closing only hides the window; the same form and its document are shown again for the next
    // case.
    Show();
    const QString path = NamedDocument("a.txt", "one");
    Type(" two");
    Script->MessageAnswers.push_back(TModalResult::mrNo);
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(PlainFile(path), "one");

    Show();
    // After No the text is still "one two" and still modified, so this close asks again, and Yes
    // now writes it.
    Script->MessageAnswers.push_back(TModalResult::mrYes);
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(PlainFile(path), "one two");

    Show();
    Type("!");
    Script->MessageAnswers.push_back(TModalResult::mrYes);
    Form->Exit1->trigger();
    // Exit returns nothing to check, unlike close(), so the window's visibility tells that it went
    // through.
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(PlainFile(path), "one two!");
}
