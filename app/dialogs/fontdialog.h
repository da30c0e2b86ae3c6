#pragma once
// The Font dialog: font name, style, size and effects from Qt's font chooser, and the text colour
// from the 16 named colours, as a word processor's font dialog offers them.

#include "app/window/windowdialogs.h"

#include <QDialog>

class QComboBox;
class QFontDialog;

class TFontDialogBox : public QDialog {
    Q_OBJECT

public:
    explicit TFontDialogBox(QWidget* parent = nullptr);

    void SetChoice(const TFontChoice& choice);
    TFontChoice Choice() const;

private:
    QFontDialog* FFontChooser;
    QComboBox* FColorList;
};
