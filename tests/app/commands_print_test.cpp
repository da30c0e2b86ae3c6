// Print, the toolbar's Print and Printer Setup through the main window.

#include "app/window/colorbutton.h"
#include "commands_fixture.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The text of a PDF file as pdftotext reads it, page by page, blanks and line ends collapsed to
// single spaces.
QString PdfText(const QString& path, int* pages = nullptr) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) return {};
    QStringList text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                           .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QStringList result;
    for (const QString& page : text) {
        const QString content = page.simplified();
        if (!content.isEmpty()) result << content;
    }
    if (pages) *pages = int(result.size());
    return result.join(QLatin1Char(' ')).simplified();
}

class PrintTest : public CommandsWindowTest {
protected:
    void SetUp() override {
        CommandsWindowTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }

    // Printer Setup, answered with printing to a PDF file.
    void ChoosePdf(const QString& path) {
        Commands->SetupAnswers.push_back([path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        });
        Form->PrinterSetup1->trigger();
    }
};

TEST_F(PrintTest, PrintsTheWholeDocumentToTheChosenPdfFile) {
    Show();
    QString text;
    for (int i = 1; i <= 120; ++i)
        text += QStringLiteral("Paragraph %1 of the letter to print.\n").arg(i);
    text += QStringLiteral("The last line, after the page breaks.");
    SetText(text);
    Form->RichEdit1->SetSelection(5, 3); // a selection does not limit what is printed

    ChoosePdf(PathOf("first.pdf"));
    Form->Print1->trigger();
    EXPECT_TRUE(Script->Shown.empty());
    EXPECT_EQ(Form->Printer1->docName(), "Wren");
    int pages = 0;
    EXPECT_EQ(PdfText(PathOf("first.pdf"), &pages).toStdString(), text.simplified().toStdString());
    EXPECT_GE(pages, 2);

    // The choice is kept: the toolbar's Print goes to the same file; a cancelled set-up changes
    // nothing.
    QFile::remove(PathOf("first.pdf"));
    Commands->SetupAnswers.push_back(nullptr);
    Click(Form->setupbtn);
    EXPECT_EQ(Commands->SetupShown, 2);
    SetText(QStringLiteral("Second document"));
    Click(Form->printbtn);
    EXPECT_EQ(PdfText(PathOf("first.pdf")).toStdString(), "Second document");

    // A file that cannot be written: the standard error box, and the window goes on.
    ChoosePdf(PathOf("no such folder/out.pdf"));
    Form->Print1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Title, "Wren");
    EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(Script->Messages[0].Text.endsWith(QLatin1Char('.')));
}

TEST_F(PrintTest, PrintPreviewShowsThePagesPrintWouldPrint) {
    Show();
    SetText(QStringLiteral("Previewed words"));
    Form->PrintPreview1->trigger();
    ASSERT_EQ(Commands->Previews.size(), 1u);
    const QString file = PathOf("preview.pdf");
    WriteFile(file, Commands->Previews[0]);
    int pages = 0;
    // The document's text and nothing else: no page number nobody asked for.
    EXPECT_EQ(PdfText(file, &pages).toStdString(), "Previewed words");
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(Script->Shown.empty());
}

TEST_F(PrintTest, WithoutAnyPrinterPrintShowsTheStandardError) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer; the test would print on it";
    Show();
    SetText(QStringLiteral("Nothing to print on"));
    Form->Print1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Title, "Wren");
    EXPECT_EQ(Script->Messages[0].Text, "There is no default printer currently selected.");
    EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbOK);
}

} // namespace
