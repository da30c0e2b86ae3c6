// The window's document and its file: a document is saved back in the format its file is in,
// what Wren cannot read is refused without touching the file or the window's document, and
// saving into a format that cannot hold everything asks once, with Cancel.

#include "umain_fixture.h"

#include "app/formats/documentformats.h"
#include "app/window/documentsession.h"

class DocumentSessionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Show();
    }

    void Open(const QString& path) {
        Script->OpenAnswers.push_back(Chosen(path));
        Form->Open1->trigger();
    }

    TDocumentFormat FormatOnDisk(const QString& path) {
        const TDetectedFormat detected = DetectDocumentFormat(ReadFile(path), path);
        EXPECT_TRUE(detected.Format.has_value()) << detected.What.toStdString();
        return detected.Format.value_or(TDocumentFormat::Rtf);
    }

    void MakeRed(int start, int length) {
        Form->RichEdit1->SetSelection(start, length);
        Form->RichEdit1->SetColor(0x0000FF);
        Form->RichEdit1->SetSelStart(Form->RichEdit1->TextLength());
    }
};

TEST_F(DocumentSessionTest, EditedAndSavedAFileStaysInItsFormat) {
    struct Case {
        const char* name;
        QByteArray content;
        TDocumentFormat format;
        const char* holds; // once saved, the file holds this text as it stands
    };
    const Case cases[] = {
        {"notes.md", "# Notes\n\nFirst line.\n", TDocumentFormat::Markdown, "# Notes"},
        {"README", "Read me first.\n", TDocumentFormat::PlainText, "Read me first."},
        {"page.html", "<html><body><p>Hello <b>page</b></p></body></html>", TDocumentFormat::Html,
         "font-weight"},
        {"old.txt", "{\\rtf1\\ansi Really RTF\\par}", TDocumentFormat::Rtf, "{\\rtf"},
        {"letter.rtf", "plain words in an .rtf", TDocumentFormat::PlainText, "plain words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(c.name);
        WriteFile(path, c.content);
        Open(path);
        ASSERT_EQ(Form->CurrentFileName, path);
        EXPECT_EQ(Form->Documents().Format(), c.format);
        Form->RichEdit1->SetSelStart(Form->RichEdit1->TextLength());
        Type(" typed");
        Form->Save1->trigger();
        EXPECT_TRUE(Script->Messages.empty()) << "typing loses nothing: no question";
        EXPECT_FALSE(Form->RichEdit1->Modified());
        EXPECT_EQ(FormatOnDisk(path), c.format);
        const QByteArray saved = ReadFile(path);
        EXPECT_TRUE(saved.contains(c.holds)) << saved.toStdString();
        EXPECT_TRUE(saved.contains("typed")) << saved.toStdString();
        Script->Shown.clear();
    }
}

TEST_F(DocumentSessionTest, WhatWrenCannotReadIsRefusedAndLeftAlone) {
    const QString mine = PathOf("mine.md");
    WriteFile(mine, "My own words\n");
    Open(mine);
    Type("more ");
    const struct {
        const char* name;
        QByteArray content;
        const char* message;
    } cases[] = {
        {"archive.docx", QByteArray("PK\x03\x04", 4) + QByteArray(40, 'x'),
         "archive.docx is a ZIP archive; Wren opens "},
        {"notes.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n\x01\x02", "notes.pdf is a PDF document; Wren opens "},
        {"tool", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + QByteArray(64, '\0'),
         "tool is an executable; Wren opens "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(c.name);
        WriteFile(path, c.content);
        Script->Messages.clear();
        Script->MessageAnswers.push_back(TModalResult::mrNo); // the unsaved changes: keep them
        Open(path);
        ASSERT_EQ(Script->Messages.size(), 2u);
        EXPECT_TRUE(Script->Messages[1].Text.startsWith(c.message)) << Script->Messages[1].Text.toStdString();
        EXPECT_TRUE(Script->Messages[1].Text.endsWith("Markdown and text files."));
        EXPECT_EQ(Script->Messages[1].Type, TMsgDlgType::mtError);
        // The window keeps its document, name and format; the file is as it was.
        EXPECT_EQ(Form->CurrentFileName, mine);
        EXPECT_EQ(Form->RichEdit1->Text(), "more My own words");
        EXPECT_TRUE(Form->RichEdit1->Modified());
        EXPECT_EQ(ReadFile(path), c.content);
    }
    Form->Save1->trigger();
    EXPECT_EQ(FormatOnDisk(mine), TDocumentFormat::Markdown);

    // A dropped file goes the same way.
    Script->Messages.clear();
    Form->OpenDocument(PathOf("notes.pdf"));
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_TRUE(Script->Messages[0].Text.startsWith("notes.pdf is a PDF document"));
    EXPECT_EQ(Form->CurrentFileName, mine);
}

TEST_F(DocumentSessionTest, SavingWhatTheFormatCannotHoldAsksOnceWithCancel) {
    const QString path = PathOf("notes.md");
    const QByteArray original = "Plain *notes*\n";
    WriteFile(path, original);
    Open(path);
    MakeRed(0, 5);
    Script->Messages.clear();

    // Cancel: nothing written, still modified; the next save asks again.
    Script->MessageAnswers.push_back(TModalResult::mrCancel);
    Form->Save1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbOKCancel);
    EXPECT_EQ(Script->Messages[0].Text,
              "Markdown cannot hold everything in this document. Saving \"notes.md\" as Markdown "
              "loses: colours.");
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_TRUE(Form->RichEdit1->Modified());

    Script->MessageAnswers.push_back(TModalResult::mrOk);
    Form->Save1->trigger();
    EXPECT_EQ(Script->Messages.size(), 2u);
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_EQ(FormatOnDisk(path), TDocumentFormat::Markdown);

    // Said once: later saves of the document in that format go without the question.
    Type(" more");
    Form->Save1->trigger();
    EXPECT_EQ(Script->Messages.size(), 2u);
    EXPECT_TRUE(ReadFile(path).contains("more"));

    // Saved As RTF, which holds everything: no question, and Save then writes RTF.
    Script->SaveAnswers.push_back(Chosen(PathOf("notes.rtf"), 1));
    Form->Saveas1->trigger();
    EXPECT_EQ(Script->Messages.size(), 2u);
    EXPECT_EQ(Form->Documents().Format(), TDocumentFormat::Rtf);
    EXPECT_EQ(FormatOnDisk(PathOf("notes.rtf")), TDocumentFormat::Rtf);
}

TEST_F(DocumentSessionTest, ACommandLineDocumentKeepsItsFormat) {
    MainWindowTest::TearDown();
    MainWindowTest::SetUp();
    const QString path = PathOf("todo.md");
    WriteFile(path, "- [ ] write\n");
    Show(path);
    EXPECT_EQ(Form->Documents().Format(), TDocumentFormat::Markdown);

    // A new file named there is written in the format its name says.
    MainWindowTest::TearDown();
    MainWindowTest::SetUp();
    const QString fresh = PathOf("fresh.md");
    Show(fresh);
    Type("new words");
    Form->Save1->trigger();
    EXPECT_EQ(FormatOnDisk(fresh), TDocumentFormat::Markdown);
    EXPECT_EQ(ReadFile(fresh).trimmed(), "new words");
}
