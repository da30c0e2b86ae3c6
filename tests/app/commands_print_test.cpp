// Print, the toolbar's Print and Printer Setup through the main window.

#include "app/formats/rtf/rtfreader.h"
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

// The text of each page of a PDF file, blanks collapsed.
QStringList PdfPages(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f');
    for (QString& page : pages)
        page = page.simplified();
    while (!pages.isEmpty() && pages.back().isEmpty())
        pages.removeLast();
    return pages;
}

// Every page of a PDF file, blank ones too, as pdfinfo counts them; -1 when it cannot.
int PdfPageCount(const QString& path) {
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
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

// A document's headers and footers print on every page: the first page's own on the first,
// the running ones after it, with the page's number where the footer has a page field.
TEST_F(PrintTest, HeadersAndFootersPrintOnEveryPage) {
    Show();
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\titlepg"
                     "{\\headerf \\pard\\qc Title page head\\par}"
                     "{\\header \\pard\\qr Running head\\par}"
                     "{\\footer \\pard\\qc Folio {\\field{\\*\\fldinst PAGE }{\\fldrslt 9}}\\par}";
    for (int i = 1; i <= 120; ++i)
        rtf += "\\pard Body line " + QByteArray::number(i) + "\\par";
    rtf += "}";
    ReadRtf(rtf, *Form->RichEdit1->document());
    ChoosePdf(PathOf("headers.pdf"));
    Form->Print1->trigger();
    const QStringList pages = PdfPages(PathOf("headers.pdf"));
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < int(pages.size()); ++i) {
        SCOPED_TRACE(i + 1);
        const QString& page = pages[i];
        EXPECT_EQ(page.contains("Title page head"), i == 0) << page.toStdString();
        EXPECT_EQ(page.contains("Running head"), i > 0) << page.toStdString();
        EXPECT_TRUE(page.contains(QString("Folio %1").arg(i + 1))) << page.toStdString();
        EXPECT_FALSE(page.contains("Folio 9")) << page.toStdString();
    }
    EXPECT_TRUE(pages.back().contains("Body line 120"));
}

// Page margins and orientation from Printer Setup: no blank page, no line lost or printed twice
// at a page's end, whatever the margins.
TEST_F(PrintTest, MarginsAndOrientationNeitherAddBlankPagesNorCutText) {
    struct TCase {
        const char* Name;
        QMarginsF Margins; // millimetres
        QPageLayout::Orientation Orientation;
    };
    const TCase cases[] = {
        {"no margins", {0, 0, 0, 0}, QPageLayout::Portrait},
        {"top 25 mm", {20, 25, 20, 20}, QPageLayout::Portrait},
        {"top 50 mm", {20, 50, 20, 20}, QPageLayout::Portrait},
        {"landscape 50 mm", {50, 50, 50, 50}, QPageLayout::Landscape},
        {"narrow", {5, 5, 5, 5}, QPageLayout::Landscape},
        {"more than the paper", {150, 200, 150, 200}, QPageLayout::Portrait},
    };
    Show();
    QString longText = QStringLiteral("The title\n");
    for (int i = 1; i <= 150; ++i)
        longText += QStringLiteral("Line %1 of the long letter.\n").arg(i);
    longText += QStringLiteral("The end.");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = PathOf(QStringLiteral("margins.pdf"));
        Commands->SetupAnswers.push_back([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageOrientation(c.Orientation);
            printer.setPageMargins(c.Margins, QPageLayout::Millimeter);
        });
        Form->PrinterSetup1->trigger();

        SetText(QStringLiteral("The title\nA short letter."));
        Form->Print1->trigger();
        EXPECT_EQ(PdfPageCount(file), 1);
        EXPECT_EQ(PdfText(file).toStdString(), "The title A short letter.");

        SetText(longText);
        Form->Print1->trigger();
        int pages = 0;
        // Each line once: none cut at a page's foot, none lost.
        EXPECT_EQ(PdfText(file, &pages).toStdString(), longText.simplified().toStdString());
        EXPECT_GE(pages, 2);
        EXPECT_EQ(PdfPageCount(file), pages) << "a blank page";
        // The printer keeps its settings.
        EXPECT_FALSE(Form->Printer1->fullPage());
        EXPECT_EQ(Form->Printer1->pageLayout().orientation(), c.Orientation);
    }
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
