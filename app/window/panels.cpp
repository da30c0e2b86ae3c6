#include "app/window/panels.h"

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
}

void TSwatchPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) FPressed = true;
}

void TSwatchPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !FPressed) return;
    FPressed = false;
    if (rect().contains(event->position().toPoint()) && OnClick) OnClick(this);
}
