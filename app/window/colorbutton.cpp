/*
 * Paints a push button as a shaded oval and turns mouse and keyboard input into clicks. Press,
 * move and release keep two flags, held and inside, which paintEvent combines with the down state
 * to choose the sunken look. A release inside the button, or an accepted key, ends in Click, which
 * runs the owner's handler first and settles the down state afterwards. The appearance setters
 * store a value and schedule a repaint; drawing itself happens in paintEvent.
 */
#include "app/window/colorbutton.h"

#include <QLinearGradient>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

TdxfColorButton::TdxfColorButton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    // Reached with Tab from the toolbar's other controls (F6 takes the keyboard there).
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, Qt sends move events only while a mouse button is pressed, which is all
    // mouseMoveEvent needs.
    setMouseTracking(false);
}

void TdxfColorButton::SetColor(const QColor& color) {
    if (FColor == color) return;
    FColor = color;
    update();
}

void TdxfColorButton::SetCaption(const QString& caption) {
    FCaption = caption;
    setAccessibleName(caption);
    update();
}

void TdxfColorButton::SetCaptionFont(const QFont& font) {
    FCaptionFont = font;
    update();
}

void TdxfColorButton::SetCaptionColor(const QColor& color) {
    FCaptionColor = color;
    update();
}

void TdxfColorButton::SetGlyph(const QPixmap& glyph) {
    FGlyph = glyph;
    update();
}

void TdxfColorButton::SetDown(bool down) {
    // Comes before the no-change test, so setting a button down again when it is already down
    // still raises a sibling that is down too.
    if (down && FGroupIndex != 0) ReleaseGroupSiblings();
    if (FDown == down) return;
    FDown = down;
    update();
}

void TdxfColorButton::ReleaseGroupSiblings() {
    QWidget* parent = parentWidget();
    if (!parent) return;
    // Direct children only: buttons with the same index inside a nested container form a group of
    // their own. Each sibling's flag is cleared directly, so neither its OnClick nor its
    // AllowAllUp plays a part.
    const auto siblings = parent->findChildren<TdxfColorButton*>(Qt::FindDirectChildrenOnly);
    for (TdxfColorButton* other : siblings) {
        if (other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
            other->FDown = false;
            other->update();
        }
    }
}

void TdxfColorButton::Click() {
    // The handler sees Down as it was before the click. FDown is read again below, so a SetDown
    // made by the handler decides which branch is taken.
    if (OnClick) OnClick(this);
    if (FGroupIndex == 0 || FDownFromOwner) return;
    if (!FDown)
        SetDown(true);
    else if (FAllowAllUp)
        SetDown(false);
}

QSize TdxfColorButton::sizeHint() const {
    return {93, 35};
}

bool TdxfColorButton::HitOval(const QPointF& point) const {
    // The whole rectangle answers, as the button's window does; the oval is only its look.
    return rect().contains(point.toPoint());
}

void TdxfColorButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    FMouseHeld = true;
    FMouseInside = true;
    update();
}

void TdxfColorButton::mouseMoveEvent(QMouseEvent* event) {
    if (!FMouseHeld) return;
    const bool inside = HitOval(event->position());
    // Repaints only when the pointer crosses the edge, not on each move; dragging back in makes
    // the button look pressed again.
    if (inside != FMouseInside) {
        FMouseInside = inside;
        update();
    }
}

void TdxfColorButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FMouseHeld) return;
    // The held state is cleared before Click, so a handler that opens a dialog does not leave the
    // button looking held.
    FMouseHeld = false;
    const bool inside = HitOval(event->position());
    FMouseInside = false;
    update();
    if (inside) Click();
}

void TdxfColorButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && isEnabled()) {
        event->accept();
        Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TdxfColorButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TdxfColorButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TdxfColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const bool sunken = FDown || (FMouseHeld && FMouseInside);
    // The inset keeps the one-pixel outline inside the widget: at the hinted 93 by 35 the oval is
    // 90 by 32.
    const QRectF oval = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);

    // Body: a vertical shading from a light top to a dark bottom, reversed while pressed.
    QColor light = FColor.lighter(160);
    QColor dark = FColor.darker(170);
    if (sunken) std::swap(light, dark);
    QLinearGradient body(oval.topLeft(), oval.bottomLeft());
    body.setColorAt(0.0, light);
    body.setColorAt(0.5, FColor);
    body.setColorAt(1.0, dark);
    painter.setPen(QPen(FColor.darker(250), 1.0));
    painter.setBrush(body);
    painter.drawEllipse(oval);

    // A soft highlight in the upper half gives the rounded look.
    if (!sunken) {
        // For a 90 by 32 oval this cuts 13.5 from each side, 2 from the top and 16 from the
        // bottom, leaving a 63 by 14 highlight.
        QRectF shine =
            oval.adjusted(oval.width() * 0.15, 2, -oval.width() * 0.15, -oval.height() * 0.5);
        QLinearGradient gloss(shine.topLeft(), shine.bottomLeft());
        gloss.setColorAt(0.0, QColor(255, 255, 255, 110));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gloss);
        painter.drawEllipse(shine);
    }

    // Glyph and caption, centred together; pressed content moves one pixel down and right.
    QRectF content = oval;
    if (sunken) content.translate(1, 1);
    painter.setFont(FCaptionFont);
    const QFontMetricsF metrics(FCaptionFont);
    // An empty caption still yields one empty line; its width is 0, so a glyph alone gets no gap
    // and sits in the centre.
    const QStringList lines = FCaption.split(QLatin1Char('\n'));
    qreal textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const qreal textHeight = metrics.height() * lines.size();
    const qreal glyphWidth = FGlyph.isNull() ? 0 : FGlyph.width() / FGlyph.devicePixelRatio();
    const qreal gap = (glyphWidth > 0 && textWidth > 0) ? 4 : 0;
    const qreal total = glyphWidth + gap + textWidth;
    // With a glyph 24 wide and text 40 wide the total is 68; around a centre of 46.5 the glyph
    // starts at 12.5 and the text at 40.5.
    qreal x = content.center().x() - total / 2;
    if (!FGlyph.isNull()) {
        const qreal glyphHeight = FGlyph.height() / FGlyph.devicePixelRatio();
        painter.drawPixmap(QPointF(x, content.center().y() - glyphHeight / 2), FGlyph);
        x += glyphWidth + gap;
    }
    painter.setPen(isEnabled() ? FCaptionColor : FCaptionColor.darker(200));
    // drawText places the baseline, not the top of the line, hence the added ascent.
    qreal y = content.center().y() - textHeight / 2 + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPointF(x + (textWidth - metrics.horizontalAdvance(line)) / 2, y), line);
        y += metrics.height();
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(FCaptionColor, 1, Qt::DotLine));
        painter.drawEllipse(oval.adjusted(4, 4, -4, -4));
    }
}
