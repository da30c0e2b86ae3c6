/*
 * Edits a picture's size in centimetres, while the constructor and ChosenSize() deal in pixels. A
 * change in one box recomputes the other from a stored ratio of width to height, and a flag keeps
 * that second change from triggering a recomputation back. The ratio starts from the current size
 * and is taken anew when the original size is restored or the proportions box is ticked again.
 */
#include "app/dialogs/picturesizedialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// About 37.8, so a width of 192 pixels shows as 5.08 cm.
constexpr double PixelsPerCm = 96 / 2.54;
// What RTF can hold: 22 inches.
constexpr double LargestCm = 22 * 2.54;

QDoubleSpinBox* CmBox(QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    // setValue() clamps to this range; the lower bound also keeps the height above zero where it
    // is used as a divisor.
    box->setRange(0.05, LargestCm);
    box->setSingleStep(0.5);
    box->setSuffix(QObject::tr(" cm"));
    return box;
}

} // namespace

TPictureSizeDialog::TPictureSizeDialog(QWidget* parent, QSizeF current, QSizeF natural)
    : QDialog(parent), FNatural(natural) {
    setObjectName(QStringLiteral("PictureSizeDialog"));
    setWindowTitle(tr("Picture Size"));
    // A current size without height leaves the ratio at its default of 1.
    if (current.height() > 0) FAspect = current.width() / current.height();
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    WidthBox = CmBox(this);
    HeightBox = CmBox(this);
    form->addRow(tr("&Width:"), WidthBox);
    form->addRow(tr("&Height:"), HeightBox);
    column->addLayout(form);
    KeepProportions = new QCheckBox(tr("&Keep proportions"), this);
    KeepProportions->setChecked(true);
    column->addWidget(KeepProportions);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    NaturalButton = buttons->addButton(tr("&Original Size"), QDialogButtonBox::ResetRole);
    NaturalButton->setEnabled(!natural.isEmpty());
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(NaturalButton, &QPushButton::clicked, this, [this] {
        // Show() silences the change handlers, so the ratio for later edits has to be set here.
        if (FNatural.height() > 0) FAspect = FNatural.width() / FNatural.height();
        Show(FNatural);
    });
    connect(WidthBox, &QDoubleSpinBox::valueChanged, this, &TPictureSizeDialog::WidthChanged);
    connect(HeightBox, &QDoubleSpinBox::valueChanged, this, &TPictureSizeDialog::HeightChanged);
    connect(KeepProportions, &QCheckBox::toggled, this, [this](bool on) {
        // Proportions changed while the box was unticked become the ones to keep: 6 by 4 cm gives
        // 1.5.
        if (on && HeightBox->value() > 0) FAspect = WidthBox->value() / HeightBox->value();
    });
    Show(current);
}

void TPictureSizeDialog::Show(QSizeF size) {
    FUpdating = true;
    WidthBox->setValue(size.width() / PixelsPerCm);
    HeightBox->setValue(size.height() / PixelsPerCm);
    FUpdating = false;
}

void TPictureSizeDialog::WidthChanged(double value) {
    if (FUpdating || !KeepProportions->isChecked() || FAspect <= 0) return;
    FUpdating = true;
    // At a ratio of 1.5 a width of 6 gives a height of 4. setValue() emits valueChanged at once;
    // without the flag HeightChanged() would write a width computed from the rounded height over
    // the one being typed.
    HeightBox->setValue(value / FAspect);
    FUpdating = false;
}

void TPictureSizeDialog::HeightChanged(double value) {
    if (FUpdating || !KeepProportions->isChecked()) return;
    FUpdating = true;
    WidthBox->setValue(value * FAspect);
    FUpdating = false;
}

QSizeF TPictureSizeDialog::ChosenSize() const {
    // The boxes round to two decimals, so 100 pixels show as 2.65 cm and come back as about
    // 100.16.
    return QSizeF(WidthBox->value(), HeightBox->value()) * PixelsPerCm;
}
