// File > Export as PDF: a PDF of the document's pages on its own paper, links live, the document
// itself unchanged, the file replaced whole.

#include "umain_fixture.h"

#include "app/richtext/documentformat.h"

#include <QRegularExpression>
#include <QTextCursor>

class PdfExportTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Show();
    }

    // The first page's size in points, from its MediaBox.
    static QSizeF FirstMediaBox(const QByteArray& pdf) {
        const QRegularExpression box(
            R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
        if (!m.hasMatch()) return {};
        return {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
};

TEST_F(PdfExportTest, ThePagesGoToAPdfOnTheDocumentsPaperWithLiveLinks) {
    Type("Read the manual at ");
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/manual"));
    QTextCursor cursor = Form->RichEdit1->textCursor();
    cursor.insertText(QStringLiteral("the site"), link);
    // A5 from the document's file: 148 x 210 mm, margins of one inch.
    SetDocumentPageSetup(*Form->RichEdit1->document(),
                         {8391, 11906, 1440, 1440, 1440, 1440});
    Form->RichEdit1->SetModified(false);

    const QString path = PathOf("manual.pdf");
    WriteFile(path, "old contents");
    Script->SaveAnswers.push_back(Chosen(path));
    Form->ExportPdf1->trigger();
    ASSERT_EQ(Script->FileDialogs.size(), 1u);
    EXPECT_EQ(Script->FileDialogs[0].Filter, "PDF|*.pdf");
    EXPECT_TRUE(Script->Messages.empty());

    const QByteArray pdf = ReadFile(path);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QSizeF page = FirstMediaBox(pdf);
    EXPECT_NEAR(page.width(), 8391 / 20.0, 1.0);
    EXPECT_NEAR(page.height(), 11906 / 20.0, 1.0);
    EXPECT_TRUE(pdf.contains("https://example.org/manual")) << "the link is not live";
    EXPECT_TRUE(pdf.contains("/URI"));

    // The document is as it was: same name, not modified; nothing left beside the PDF.
    EXPECT_EQ(Form->CurrentFileName, "untitled");
    EXPECT_FALSE(Form->RichEdit1->Modified());
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"manual.pdf"}));
}

TEST_F(PdfExportTest, ExportIsReachedByItsShortcutAndItsFailureIsShown) {
    EXPECT_EQ(Form->ExportPdf1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    Type("words");
    WriteFile(PathOf("plainfile"), "x");
    const QString path = PathOf("plainfile/out.pdf"); // its folder is a file
    Script->SaveAnswers.push_back(Chosen(path));
    Form->ExportPdf1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Script->Messages[0].Text, "Cannot create file " + path + ".");
}
