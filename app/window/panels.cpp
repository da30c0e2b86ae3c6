/*
 * Paints flat coloured widgets and turns one kind of them into swatches that answer to mouse and
 * keyboard. The base class fills its rectangle and may add a frame; the swatch runs that painting
 * first and draws its focus mark on top. Left clicks and the choosing keys end in the same OnClick
 * callback, which may be unset and is tested before it is called.
 */
#include "app/window/panels.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TPanel::TPanel(QWidget* parent, TColor color) : QWidget(parent), FColor(color) {}

void TPanel::SetColor(TColor color) {
    if (FColor == color) return;
    FColor = color;
    update();
}

void TPanel::SetBevel(bool on) {
    FBevel = on;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FColor));
    if (FBevel) {
        const QRect r = rect().adjusted(0, 0, -1, -1);
        // Dark lines above and to the left with light ones below and to the right make the panel
        // look sunken.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

TSwatchPanel::TSwatchPanel(QWidget* parent, TColor color) : TPanel(parent, color) {
    SetBevel(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void TSwatchPanel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (OnClick) OnClick(this);
        return;
    }
    // The arrows go to the swatch beside this one in the grid of its own kind.
    QPoint step;
    if (key == Qt::Key_Left) step = {-width(), 0};
    if (key == Qt::Key_Right) step = {width(), 0};
    if (key == Qt::Key_Up) step = {0, -height()};
    if (key == Qt::Key_Down) step = {0, height()};
    if (!step.isNull() && parentWidget()) {
        // The target lies one swatch size away from this centre. With a 20x20 swatch at (0,0),
        // Right gives (9,9) + (20,0) = (29,9), which a neighbour starting at x = 22 contains. The
        // four extra pixels tolerate small gaps and uneven rows.
        const QPoint target = geometry().center() + step;
        for (QWidget* sibling : parentWidget()->findChildren<TSwatchPanel*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (sibling != this && sibling->geometry().adjusted(-4, -4, 4, 4).contains(target)) {
                sibling->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // An arrow is used up even at the edge of the grid, where no neighbour is found and the
        // focus stays.
        event->accept();
        return;
    }
    TPanel::keyPressEvent(event);
}

void TSwatchPanel::focusInEvent(QFocusEvent* event) {
    TPanel::focusInEvent(event);
    update();
}

void TSwatchPanel::focusOutEvent(QFocusEvent* event) {
    TPanel::focusOutEvent(event);
    update();
}

void TSwatchPanel::paintEvent(QPaintEvent* event) {
    TPanel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    const QColor fill = ColorToQColor(Color());
    // Lightness runs from 0 to 255, so a white fill gets black dots and a dark one white dots.
    painter.setPen(QPen(fill.lightness() > 128 ? Qt::black : Qt::white, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(3, 3, -4, -4));
}

void TSwatchPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) FPressed = true;
}

void TSwatchPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left press that began here counts. Qt sends the release to the pressed widget even
    // when the pointer has left it, so dragging off the swatch clears FPressed without a click.
    if (event->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    if (rect().contains(event->position().toPoint()) && OnClick) OnClick(this);
}
