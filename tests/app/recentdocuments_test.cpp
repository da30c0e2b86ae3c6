// The File menu's recent documents, documents dropped on the window, and the folder the Open and
// Save as dialogs start in.

#include "app/window/recentfiles.h"
#include "platform/inifile.h"
#include "umain_fixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Drives the main window through its menu actions and dropped files, then checks the recent list
// in two places: the visible menu items and the "Recent" section of the settings file. Dialog
// answers are queued in Script before an action is triggered, and the requests the window made are
// read back from Script afterwards. Form, Script and Folder come from the fixture, so documents
// opened earlier in a test decide the order that later checks rely on.
class RecentDocumentsTest : public MainWindowTest {
protected:
    QString MakeDocument(const QString& name, const QByteArray& text = "text") {
        const QString path = PathOf(name);
        WriteFile(path, text);
        return path;
    }

    void Open(const QString& path) {
        Script->OpenAnswers.push_back(Chosen(path));
        Form->Open1->trigger();
    }

    // Hidden items are skipped, so the size of the result is the number of documents listed. The
    // texts keep their "&1 " prefixes, which lets callers check numbering as well as order.
    QStringList RecentMenu() const {
        QStringList shown;
        for (QAction* item : Form->RecentItems)
            if (item->isVisible()) shown << item->text();
        return shown;
    }

    static std::string StoredEntry(const char* key) {
        // The file is opened anew on each call, so a check sees what has been written by then, not
        // an earlier reading.
        const TIniFile ini(SettingsFilePath("wren26.ini"));
        return ini.ReadString("Recent", key, "");
    }
};

TEST_F(RecentDocumentsTest, OpenedAndSavedDocumentsComeFirstAndStayEight) {
    Show();
    EXPECT_TRUE(RecentMenu().isEmpty());
    EXPECT_FALSE(Form->RecentSeparator->isVisible());
    // Nine documents for eight places: doc1 drops out, leaving doc9 down to doc2. Reopening doc5
    // only reorders them, and saved.rtf then pushes out doc2, so doc3 ends up eighth.
    for (int i = 1; i <= 9; ++i)
        Open(MakeDocument(QStringLiteral("doc%1.txt").arg(i)));
    Open(PathOf("doc5.txt")); // again: moves to the top, not listed twice
    Script->SaveAnswers.push_back(Chosen(PathOf("saved.rtf")));
    Form->Saveas1->trigger();

    const QStringList shown = RecentMenu();
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown[0], "&1 " + PathOf("saved.rtf"));
    EXPECT_EQ(shown[1], "&2 " + PathOf("doc5.txt"));
    EXPECT_EQ(shown[2], "&3 " + PathOf("doc9.txt"));
    EXPECT_EQ(shown[7], "&8 " + PathOf("doc3.txt"));
    EXPECT_TRUE(Form->RecentSeparator->isVisible());
    // Kept in the settings file in a section of its own, at once.
    EXPECT_EQ(StoredEntry("File1"), PathOf("saved.rtf").toStdString());
    EXPECT_EQ(StoredEntry("File8"), PathOf("doc3.txt").toStdString());
    EXPECT_EQ(StoredEntry("File9"), "");

    // The next window lists them too, and reopens one from the menu.
    Form.reset();
    auto dialogs = std::make_unique<TScriptedDialogs>();
    // The pointer must be taken before the move below, which hands the dialogs to the new window
    // and leaves the local pointer null.
    Script = dialogs.get();
    Form = std::make_unique<Tzmainform>(std::move(dialogs));
    Show();
    ASSERT_EQ(RecentMenu().size(), 8);
    // Index 2 is the third entry, doc9.txt, still in the order the previous window left.
    Form->RecentItems[2]->trigger();
    EXPECT_EQ(Form->CurrentFileName, PathOf("doc9.txt"));
    EXPECT_EQ(Form->RichEdit1->Text(), "text");
    EXPECT_EQ(RecentMenu()[0], "&1 " + PathOf("doc9.txt"));
    EXPECT_TRUE(Script->Shown.empty());
}

TEST_F(RecentDocumentsTest, AMissingDocumentIsRemovedWithAMessage) {
    Show();
    Open(MakeDocument("kept.txt"));
    Open(MakeDocument("gone.txt"));
    QFile::remove(PathOf("gone.txt"));
    // The document opened last is first in the list, so item 0 is the deleted gone.txt.
    Form->RecentItems[0]->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_TRUE(Script->Messages[0].Text.contains(PathOf("gone.txt")));
    EXPECT_TRUE(Script->Messages[0].Text.contains("removed from the list"));
    // The remaining entry moves up and is renumbered from 2 to 1.
    EXPECT_EQ(RecentMenu(), QStringList{"&1 " + PathOf("kept.txt")});
    EXPECT_EQ(StoredEntry("File2"), "");
    EXPECT_EQ(Form->CurrentFileName, PathOf("gone.txt")); // the open document stays
}

TEST_F(RecentDocumentsTest, ReopeningAsksAboutUnsavedChangesFirst) {
    Show();
    Open(MakeDocument("first.txt", "first"));
    Form->RichEdit1->SetSelText(QStringLiteral("changed "));
    Script->MessageAnswers.push_back(TModalResult::mrCancel);
    // Item 0 is first.txt itself; had the cancel been ignored, the text would be "first" again and
    // the change lost.
    Form->RecentItems[0]->trigger();
    EXPECT_TRUE(Form->RichEdit1->Modified());
    EXPECT_EQ(Form->RichEdit1->Text(), "changed first");
}

TEST_F(RecentDocumentsTest, OpenAndSaveAsStartInTheDocumentsFolderElseTheLastOneUsed) {
    Show();
    QDir(Folder.path()).mkdir(QStringLiteral("sub"));
    const QString inSub = MakeDocument(QStringLiteral("sub/inner.txt"));
    Open(inSub);
    // The document's folder.
    Script->OpenAnswers.push_back(std::nullopt);
    Form->Open1->trigger();
    // The cancelled dialog is still recorded, so back() is this request and not the earlier one
    // that opened inner.txt.
    EXPECT_EQ(Script->FileDialogs.back().InitialDir, PathOf("sub"));
    // A new document has no folder: the last one used.
    Form->New1->trigger();
    Script->SaveAnswers.push_back(std::nullopt);
    Form->Saveas1->trigger();
    EXPECT_EQ(Script->FileDialogs.back().InitialDir, PathOf("sub"));
}

TEST_F(RecentDocumentsTest, ADroppedFileOpensAsTheDocument) {
    Show();
    const QString path = MakeDocument("dropped.txt", "dropped text");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    for (QWidget* target :
         {static_cast<QWidget*>(Form->RichEdit1->viewport()), static_cast<QWidget*>(Form.get())}) {
        // Clears the previous round's document, so the second target cannot pass on what the first
        // one opened.
        Form->New1->trigger();
        const QPointF at(5, 5);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(Form->CurrentFileName, path);
        // Opened, not written into the text as its name.
        EXPECT_EQ(Form->RichEdit1->Text(), "dropped text");
        EXPECT_FALSE(Form->RichEdit1->Modified());
    }
}

} // namespace
