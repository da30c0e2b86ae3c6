#include "app/richtext/documentprinting.h"

#include "app/richtext/headerfooterprinting.h"
#include "app/richtext/picturesizes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>

namespace {

constexpr double DefaultMarginMm = 20;
// Margins that leave less than this share of the paper's width or height for the text are
// taken for a mistake: such a body would make thousands of pages of a few letters.
constexpr double LeastBodyShare = 0.2;

// The printer's pages are its whole paper while the job paints, so the margins are the body's
// own and the same for a PDF file and a printer.
class TFullPageScope {
public:
    explicit TFullPageScope(QPrinter& printer) : FPrinter(printer), FWas(printer.fullPage()) {
        FPrinter.setFullPage(true);
    }
    ~TFullPageScope() { FPrinter.setFullPage(FWas); }
    TFullPageScope(const TFullPageScope&) = delete;
    TFullPageScope& operator=(const TFullPageScope&) = delete;

private:
    QPrinter& FPrinter;
    bool FWas;
};

} // namespace

TPrintedPage PrintedPageOf(const QPrinter& printer) {
    TPrintedPage page;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    page.Paper = QRectF(QPointF(0, 0), paper.size());
    const double dotsPerMm = printer.resolution() / 25.4;
    QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter) * dotsPerMm;
    const auto fits = [&](const QMarginsF& m) {
        return paper.width() - m.left() - m.right() >= paper.width() * LeastBodyShare &&
               paper.height() - m.top() - m.bottom() >= paper.height() * LeastBodyShare &&
               m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
    };
    if (margins.isNull() || !fits(margins)) {
        const double m = DefaultMarginMm * dotsPerMm;
        margins = QMarginsF(m, m, m, m);
    }
    page.Body = page.Paper.marginsRemoved(margins);
    return page;
}

std::unique_ptr<QTextDocument> LayOutForPrinting(const QTextDocument& doc, QPrinter& printer,
                                                 const TPrintedPage& page) {
    // A copy laid out in the printer's pages prints as it is, without the page numbers Qt adds
    // to a document that is not laid out in pages yet.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    // The body's edge is the text's: the document's own margin would move it in again.
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(page.Body.size());
    // Every picture fits the body, so none is split across pages or cut at the edge; a little
    // height stays for the line a picture stands on.
    FitPicturesForPrinting(*copy,
                           QSizeF(page.Body.width(), page.Body.height() * 0.95) *
                               (96.0 / printer.resolution()),
                           printer.resolution());
    return copy;
}

void PaintPrintedPage(QPainter& painter, const QTextDocument& laidOut, int index,
                      const TPrintedPage& page) {
    const double top = index * page.Body.height();
    painter.save();
    painter.translate(page.Body.left(), page.Body.top() - top);
    QAbstractTextDocumentLayout::PaintContext context;
    // A line the layout moved to the next page still belongs to a paragraph that starts on
    // this one: Qt leaves out the lines wholly outside the clip, and a line that touches the
    // page's edge is the next page's, so the clip stops just short of both edges.
    context.clip = QRectF(0, top + 0.5, page.Body.width(), page.Body.height() - 1);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(QRectF(0, top, page.Body.width(), page.Body.height()));
    laidOut.documentLayout()->draw(&painter, context);
    painter.restore();
}

void PrintDocument(const QTextDocument& doc, QPrinter& printer) {
    TFullPageScope fullPage(printer);
    const TPrintedPage page = PrintedPageOf(printer);
    const std::unique_ptr<QTextDocument> laidOut = LayOutForPrinting(doc, printer, page);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const int pages = std::max(1, laidOut->pageCount());
    for (int index = 0; index < pages; ++index) {
        if (index > 0 && !printer.newPage()) break;
        PaintPrintedPage(painter, *laidOut, index, page);
        PaintHeaderFooter(painter, doc, printer, index, pages, page);
    }
    painter.end();
}
