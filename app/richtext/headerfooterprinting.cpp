/*
 * Picks the header and footer for one printed page and paints each into its margin strip. A part
 * is cloned for every page, its number fields are filled in, and the clone is laid out for the
 * printer and drawn, so the stored part never changes. Everything is measured in the printer's
 * device pixels.
 */
#include "app/richtext/headerfooterprinting.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/documentprinting.h"
#include "app/richtext/headerfooter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>
#include <vector>

namespace {

// The header or footer a page shows, or null.
const QTextDocument* PartOfPage(const QTextDocument& doc, int index, bool header) {
    // An empty part counts as missing, so the page falls back to the running one.
    const auto part = [&](THeaderFooter which) -> const QTextDocument* {
        const QTextDocument* found = DocumentHeaderFooter(doc, which);
        return found && !found->isEmpty() ? found : nullptr;
    };
    if (index == 0)
        if (const QTextDocument* first =
                part(header ? THeaderFooter::FirstHeader : THeaderFooter::FirstFooter))
            return first;
    // Indexes start at 0, so index 1 is page 2, a left page.
    if (index % 2 == 1)
        if (const QTextDocument* left =
                part(header ? THeaderFooter::LeftHeader : THeaderFooter::LeftFooter))
            return left;
    return part(header ? THeaderFooter::Header : THeaderFooter::Footer);
}

// The results of page-number fields become this page's number and the page count.
void ShowPageNumbers(QTextDocument& copy, int index, int pages) {
    struct TResult {
        int Position, Length;
        QString Shown;
        QTextCharFormat Format;
    };
    // Collected first and replaced afterwards, because editing the text would upset the block and
    // fragment iterators.
    std::vector<TResult> results;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString field =
                fragment.charFormat().stringProperty(FieldInstructionProperty).trimmed();
            // The first word alone decides, so switches after it are ignored: "page \*
            // MERGEFORMAT" gives PAGE. Text without an instruction gives an empty word and matches
            // nothing.
            const QString kind = field.section(u' ', 0, 0).toUpper();
            if (kind == QLatin1String("PAGE"))
                results.push_back({fragment.position(), fragment.length(),
                                   QString::number(index + 1), fragment.charFormat()});
            else if (kind == QLatin1String("NUMPAGES") || kind == QLatin1String("SECTIONPAGES"))
                results.push_back({fragment.position(), fragment.length(), QString::number(pages),
                                   fragment.charFormat()});
        }
    }
    // From the end, so the positions before each stay as they are.
    for (auto r = results.rbegin(); r != results.rend(); ++r) {
        // Selecting the old result makes insertText replace it. "9" becoming "10" shifts all later
        // text by one, which is why the order matters.
        QTextCursor c(&copy);
        c.setPosition(r->Position);
        c.setPosition(r->Position + r->Length, QTextCursor::KeepAnchor);
        c.insertText(r->Shown, r->Format);
    }
}

void PaintPart(QPainter& painter, const QTextDocument& part, QPrinter& printer, int index,
               int pages, const QRectF& area, bool bottom) {
    std::unique_ptr<QTextDocument> copy(part.clone());
    // Done before the height is measured, since a longer number can wrap onto another line.
    ShowPageNumbers(*copy, index, pages);
    // Makes font sizes follow the printer's resolution, so width and height below are in the same
    // units as area.
    copy->documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setTextWidth(area.width());
    const double height = copy->documentLayout()->documentSize().height();
    // In the middle of its margin. A margin too small for it (a PDF printer's few millimetres)
    // gives it the paper's edge and as much of the body's edge as it needs: cut off at the
    // margin, its line would not print at all.
    double top = area.top() + (area.height() - height) / 2;
    // With an area 100 high, a part 40 high starts 30 down. One 150 high overruns by 50: a header
    // starts at the paper's top and reaches 50 into the body, a footer starts 50 above the body's
    // bottom edge.
    QRectF shown = area;
    if (height > area.height()) {
        top = bottom ? area.bottom() - height : area.top();
        shown = QRectF(area.left(), top, area.width(), height);
    }
    painter.save();
    // Set before translate, because shown is in page coordinates, not the part's own.
    painter.setClipRect(shown);
    painter.translate(area.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

void PaintHeaderFooter(QPainter& painter, const QTextDocument& doc, QPrinter& printer, int index,
                       int pages, const TPrintedPage& page) {
    const QRectF top(page.Body.left(), page.Paper.top(), page.Body.width(),
                     page.Body.top() - page.Paper.top());
    const QRectF bottom(page.Body.left(), page.Body.bottom(), page.Body.width(),
                        page.Paper.bottom() - page.Body.bottom());
    // A margin strip of one device pixel or less gets nothing, even when the document has a part
    // for it.
    if (const QTextDocument* header = PartOfPage(doc, index, true); header && top.height() > 1)
        PaintPart(painter, *header, printer, index, pages, top, false);
    if (const QTextDocument* footer = PartOfPage(doc, index, false); footer && bottom.height() > 1)
        PaintPart(painter, *footer, printer, index, pages, bottom, true);
}
