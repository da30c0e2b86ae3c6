#pragma once
// TdxfColorButton: the big oval toolbar button. It is painted in its Color with a rounded, shaded
// look, shows a caption of one or more lines and an optional glyph, and looks pressed while Down.
//
// Its click fires when the mouse button is released over it, before the button updates its own
// pressed state; after the click a button with a GroupIndex other than 0 goes down (releasing the
// other buttons of its group that share its parent), or goes up when it was down and AllowAllUp
// is on.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class TdxfColorButton : public QWidget {
    Q_OBJECT

public:
    explicit TdxfColorButton(QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    // Font of the caption (yellow bold Arial 13 pixels in the main window's design).
    QFont CaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(const QFont& font);
    QColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(const QColor& color);

    QPixmap Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& glyph);

    bool Down() const { return FDown; }
    // Pressing a grouped button releases the other buttons of its group under the same parent.
    void SetDown(bool down);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index) { FGroupIndex = index; }

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool allow) { FAllowAllUp = allow; }

    // A button that shows a state its owner keeps (the selection's bold, say): its click leaves
    // Down alone and the owner sets it, so a refresh of the state never reads as a click.
    bool DownFromOwner() const { return FDownFromOwner; }
    void SetDownFromOwner(bool fromOwner) { FDownFromOwner = fromOwner; }

    // The same as a full mouse click: the click event, then the pressed state's update.
    void Click();

    std::function<void(TdxfColorButton* sender)> OnClick;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space and Enter click it, as any button of the desktop.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReleaseGroupSiblings();
    bool HitOval(const QPointF& point) const;

    QColor FColor = Qt::white;
    QString FCaption;
    QFont FCaptionFont;
    QColor FCaptionColor = Qt::black;
    QPixmap FGlyph;
    bool FDown = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FDownFromOwner = false;
    bool FMouseHeld = false; // the left button went down over the button and is still down
    bool FMouseInside = false;
};
