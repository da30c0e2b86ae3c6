#pragma once
// Plain coloured panels of the main window: the toolbar, the colour panel's background and the
// colour swatches. A panel paints its own Color, so its children keep their own palettes (the
// speed buttons and lists keep their colours when the toolbar's colour changes).

#include "app/richtext/rxrichedit.h"

#include <QWidget>
#include <functional>

class TPanel : public QWidget {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr, TColor color = 0xFFFFFF);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // A lowered one-pixel frame around the panel.
    void SetBevel(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor FColor;
    bool FBevel = false;
};

// A colour swatch of the colour panel: a framed panel filled with its colour that reports clicks.
class TSwatchPanel : public TPanel {
    Q_OBJECT

public:
    explicit TSwatchPanel(QWidget* parent, TColor color);

    std::function<void(TSwatchPanel* sender)> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Reached with Tab; Space and Enter choose it, the arrow keys move in its grid.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool FPressed = false;
};
