// Finding the paragraphs in a band of the document's height: a binary search over the paragraphs
// by number, each found in logarithmic time, so a paint or a background slice costs the same at
// the start of a long book as at its end.

#include "app/richtext/blocksinview.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

bool IsLaidOut(const QTextBlock& block) {
    const QTextLayout* layout = block.layout();
    return layout && layout->lineCount() > 0;
}

QTextBlock FirstBlockReaching(const QTextDocument& doc, qreal top) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const auto above = [&](const QTextBlock& block) {
        if (!IsLaidOut(block)) return false; // not laid out yet: below the laid part
        return layout->blockBoundingRect(block).bottom() < top;
    };
    int low = 0;
    int high = doc.blockCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (above(doc.findBlockByNumber(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return doc.findBlockByNumber(low);
}
