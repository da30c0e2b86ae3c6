#pragma once
// Headers and footers on printed pages: the page's header in the top margin and its footer in
// the bottom one, each across the body's width, with page-number fields showing the page.

class QPainter;
class QPrinter;
class QTextDocument;
struct TPrintedPage;

// Paints the header and footer of page `index` (from 0) of `pages` of doc onto painter's page.
// The first page has the first page's own where the document has them, even pages (left pages)
// the left ones, and every other page the running header and footer.
void PaintHeaderFooter(QPainter& painter, const QTextDocument& doc, QPrinter& printer, int index,
                       int pages, const TPrintedPage& page);
