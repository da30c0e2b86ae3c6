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
    // What the user chose. What they left as the dialog showed it comes back as SetChoice gave
    // it, so OK on an untouched dialog returns the choice it was given, even where the chooser
    // could only show something near it (a font that is not installed, a size between steps).
    TFontChoice Choice() const;

    // The chooser's own font list and styles, for tests.
    QFontDialog* FontChooser() const { return FFontChooser; }

private:
    QFontDialog* FFontChooser;
    QComboBox* FColorList;
    TFontChoice FGiven;
    QFont FShown; // the chooser's font right after SetChoice
    int FShownColorIndex = -1;
};

// The style of family that shows font as it is (weight and slant), for the chooser to select:
// "Book" for regular DejaVu Sans, not the first style it lists ("Oblique"). Empty when the
// family has no styles.
QString StyleNameFor(const QString& family, const QFont& font);
