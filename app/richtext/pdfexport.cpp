/*
 * Prints a document into a PDF inside a temporary folder and hands back the bytes. The printer is
 * set up first, its page converted from the document's twips to points, then the caller's callback
 * paints. The file is read back only after the printer has been destroyed.
 */
#include "app/richtext/pdfexport.h"

#include "app/richtext/documentformat.h"
#include "platform/errors.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

constexpr double TwipsPerPoint = 20.0;

// The document's page where its file gave one; the printer keeps its own where it did not.
void ApplyPageSetup(QPrinter& printer, const TPageSetup& setup) {
    QPageLayout layout = printer.pageLayout();
    if (setup.PaperWidth > 0 && setup.PaperHeight > 0) {
        const QSizeF points(setup.PaperWidth / TwipsPerPoint, setup.PaperHeight / TwipsPerPoint);
        // Portrait makes the layout take width and height as given: 16838 by 11906 twips becomes
        // 841.9 by 595.3 points, already wider than tall. A layout left at landscape would swap
        // them.
        layout.setOrientation(QPageLayout::Portrait);
        layout.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                           QMarginsF());
    }
    const QMarginsF margins(setup.MarginLeft / TwipsPerPoint, setup.MarginTop / TwipsPerPoint,
                            setup.MarginRight / TwipsPerPoint, setup.MarginBottom / TwipsPerPoint);
    layout.setUnits(QPageLayout::Point);
    // Four zero margins count as none given, so the layout keeps its own. Otherwise the minimum
    // drops to zero first, because setMargins refuses values below it.
    if (!margins.isNull()) {
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(margins);
    }
    printer.setPageLayout(layout);
}

} // namespace

QByteArray DocumentPdf(const QTextDocument& doc, const QString& title,
                       const std::function<void(QPrinter&)>& print) {
    // QPrinter writes only to a named file: a private one, whose bytes the caller then puts in
    // place atomically.
    QTemporaryDir folder;
    if (!folder.isValid()) throw EWrenError("Cannot create a temporary folder for the PDF");
    const QString path = folder.filePath(QStringLiteral("export.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setDocName(title);
        printer.setCreator(QStringLiteral("Wren"));
        ApplyPageSetup(printer, DocumentPageSetup(doc));
        print(printer);
        if (printer.printerState() == QPrinter::Error) throw EWrenError("The PDF could not be made");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EWrenError("The PDF could not be made");
    // The bytes are in memory before the folder's destructor deletes the file.
    return file.readAll();
}
