#pragma once
// Printing a document: its text laid out in the body of the printer's pages (the paper less the
// page margins) and painted page by page.

#include <QRectF>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

// Where a printed page's parts lie, in the printer's device pixels with the paper's top-left
// corner at 0, 0.
struct TPrintedPage {
    QRectF Paper;
    QRectF Body; // the text's part of every page: the paper less the page margins
};

// The pages of printer: its paper and the margins of its page layout (20 mm on each side when
// it gives none, or margins that leave too little room for text).
TPrintedPage PrintedPageOf(const QPrinter& printer);

// A copy of doc laid out in pages of page.Body's size for printer's resolution: a line never
// straddles two pages.
std::unique_ptr<QTextDocument> LayOutForPrinting(const QTextDocument& doc, QPrinter& printer,
                                                 const TPrintedPage& page);

// Paints page `index` (from 0) of laidOut onto painter's page.
void PaintPrintedPage(QPainter& painter, const QTextDocument& laidOut, int index,
                      const TPrintedPage& page);

// Prints doc on printer, one printed page after another, as one job.
void PrintDocument(const QTextDocument& doc, QPrinter& printer);
