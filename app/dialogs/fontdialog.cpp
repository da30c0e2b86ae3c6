#include "app/dialogs/fontdialog.h"

#include "app/window/colors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

TFontDialogBox::TFontDialogBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Font"));
    FFontChooser = new QFontDialog(this);
    FFontChooser->setWindowFlags(Qt::Widget);
    FFontChooser->setOptions(QFontDialog::NoButtons);

    FColorList = new QComboBox(this);
    for (const TNamedColor& named : NamedColors()) {
        QPixmap swatch(16, 12);
        swatch.fill(ColorToQColor(named.Value));
        FColorList->addItem(QIcon(swatch), QString::fromLatin1(named.Caption), named.Value);
    }

    auto* colorRow = new QHBoxLayout;
    auto* colorLabel = new QLabel(tr("&Color:"), this);
    colorLabel->setBuddy(FColorList);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(FColorList);
    colorRow->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FFontChooser);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

void TFontDialogBox::SetChoice(const TFontChoice& choice) {
    FFontChooser->setCurrentFont(choice.Font);
    const int value = QColorToColor(choice.Color);
    int index = FColorList->findData(value);
    if (index < 0) {
        // A colour outside the named ones stays choosable as it is.
        QPixmap swatch(16, 12);
        swatch.fill(choice.Color);
        FColorList->addItem(QIcon(swatch), tr("Custom"), value);
        index = FColorList->count() - 1;
    }
    FColorList->setCurrentIndex(index);
}

TFontChoice TFontDialogBox::Choice() const {
    TFontChoice choice;
    choice.Font = FFontChooser->currentFont();
    choice.Color = ColorToQColor(FColorList->currentData().toInt());
    return choice;
}
