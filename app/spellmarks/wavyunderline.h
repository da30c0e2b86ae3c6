#pragma once
// The red wavy line under a misspelt word, painted over a laid-out paragraph.

#include <QPointF>

class QPainter;
class QTextBlock;

// Draws the line under the paragraph's characters [start, start + length), across line breaks;
// origin is where the paragraph's layout starts in the painter's coordinates.
void DrawWavyUnderline(QPainter& painter, const QTextBlock& block, QPointF origin, int start,
                       int length);
