#pragma once
// Export as PDF: the document printed into a PDF file on its own page size and margins (those a
// file gave it, else the printer's defaults), its links live in the PDF, without a print dialog.

#include <QByteArray>
#include <QString>
#include <functional>

class QPrinter;
class QTextDocument;

// The PDF file's bytes. `print` paints the document on the printer it is given (the rich text
// control's page painting), which is set up for a PDF of `doc`'s pages named `title`. Throws
// EWrenError when the PDF cannot be made.
QByteArray DocumentPdf(const QTextDocument& doc, const QString& title,
                       const std::function<void(QPrinter&)>& print);
