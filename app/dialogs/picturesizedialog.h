#pragma once
// Format > Picture Size: the selected picture's width and height in centimetres, its proportions
// kept unless the user unticks the box, and its natural size (its file's own) a click away.

#include <QDialog>
#include <QSizeF>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

class TPictureSizeDialog : public QDialog {
    Q_OBJECT

public:
    // Sizes in pixels at 96 per inch.
    TPictureSizeDialog(QWidget* parent, QSizeF current, QSizeF natural);

    QSizeF ChosenSize() const;

    QDoubleSpinBox* WidthBox = nullptr;
    QDoubleSpinBox* HeightBox = nullptr;
    QCheckBox* KeepProportions = nullptr;
    QPushButton* NaturalButton = nullptr;

private:
    void WidthChanged(double value);
    void HeightChanged(double value);
    void Show(QSizeF size);

    QSizeF FNatural;
    double FAspect = 1; // width / height
    bool FUpdating = false;
};
