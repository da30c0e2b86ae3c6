#pragma once
// Finding the paragraphs in a band of a laid-out document's height in logarithmic time.
// QTextEdit's own hit test walks the layout of every paragraph above the point: a tenth of a
// second in a long book, too slow for every paint or every background slice.

#include <QTextBlock>

class QTextDocument;

// Whether Qt has laid the paragraph out. Asking the layout for the place of one that is not makes
// Qt lay out every paragraph up to it at once: tens of milliseconds in a book just opened.
bool IsLaidOut(const QTextBlock& block);

// The first paragraph whose bottom reaches top, or the first not laid out yet (the layout goes on
// in the background in long documents); invalid when every paragraph ends above top.
QTextBlock FirstBlockReaching(const QTextDocument& doc, qreal top);
