// The wavy line: under each laid-out line a word spans, at the font's underline position, kept
// within the line's descent so it never reaches the next line's letters.

#include "app/spellmarks/wavyunderline.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

QFont FontAt(const QTextBlock& block, int offset) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (offset < fragment.position() - block.position() + fragment.length())
            return fragment.charFormat().font();
    }
    return block.charFormat().font();
}

// A zigzag between x1 and x2 around y, amplitude above and below, its slopes at 45 degrees: drawn
// without antialiasing it stays a crisp red at the usual one-pixel amplitude.
void DrawWave(QPainter& painter, qreal x1, qreal x2, qreal y, qreal amplitude) {
    QPolygonF wave;
    qreal sign = 1;
    for (qreal x = x1; x < x2; x += 2 * amplitude) {
        wave << QPointF(x, y + sign * amplitude);
        sign = -sign;
    }
    wave << QPointF(x2, y + sign * amplitude);
    painter.drawPolyline(wave);
}

} // namespace

void DrawWavyUnderline(QPainter& painter, const QTextBlock& block, QPointF origin, int start,
                       int length) {
    const QTextLayout* layout = block.layout();
    if (!layout || length <= 0) return;
    QPaintDevice* device = block.document()->documentLayout()->paintDevice();
    const QFontMetricsF metrics =
        device ? QFontMetricsF(FontAt(block, start), device) : QFontMetricsF(FontAt(block, start));
    const qreal amplitude = std::max<qreal>(1, std::round(metrics.lineWidth()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::red, amplitude));
    painter.setBrush(Qt::NoBrush);
    const int end = start + length;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to) continue;
        const qreal x1 = line.cursorToX(from);
        const qreal x2 = line.cursorToX(to);
        const qreal baseline = origin.y() + line.y() + line.ascent();
        const qreal y = std::min(baseline + std::max<qreal>(1, metrics.underlinePos()) + amplitude,
                                 baseline + line.descent() - amplitude);
        DrawWave(painter, origin.x() + std::min(x1, x2), origin.x() + std::max(x1, x2),
                 std::max(y, baseline + amplitude), amplitude);
    }
    painter.restore();
}
