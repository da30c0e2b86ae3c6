#include "app/dialogs/fontdialog.h"

#include "app/window/colors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <cstdlib>
#include <limits>

namespace {

// Qt's font chooser inside the dialog: Enter in its lists and Escape answer the whole dialog.
// As a dialog of its own it would hide itself and leave the outer one without it.
class TEmbeddedFontChooser : public QFontDialog {
public:
    explicit TEmbeddedFontChooser(QDialog* outer) : QFontDialog(outer), FOuter(outer) {
        setWindowFlags(Qt::Widget);
        setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    }

    void done(int result) override { FOuter->done(result); }

private:
    QDialog* FOuter;
};

bool SameShape(const QFont& a, const QFont& b) {
    return a.bold() == b.bold() && a.italic() == b.italic();
}

} // namespace

QString StyleNameFor(const QString& family, const QFont& font) {
    QString best;
    long bestScore = std::numeric_limits<long>::max();
    for (const QString& style : QFontDatabase::styles(family)) {
        const bool italic = QFontDatabase::italic(family, style);
        const int weight = QFontDatabase::weight(family, style);
        // Slant first, then the nearest weight; of equals the plainest name ("Book" before
        // "Condensed").
        long score = (italic != font.italic() ? 100000L : 0L) +
                     10L * std::abs(weight - static_cast<int>(font.weight())) +
                     static_cast<long>(style.size());
        if (score < bestScore) {
            bestScore = score;
            best = style;
        }
    }
    return best;
}

TFontDialogBox::TFontDialogBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Font"));
    FFontChooser = new TEmbeddedFontChooser(this);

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
    FGiven = choice;
    QFont font = choice.Font;
    // Without a style name the chooser takes the family's first style, which may be a slanted
    // one: the style that matches the font is named for it.
    if (font.styleName().isEmpty()) {
        const QString style = StyleNameFor(font.family(), font);
        if (!style.isEmpty()) font.setStyleName(style);
    }
    FFontChooser->setCurrentFont(font);
    FShown = FFontChooser->currentFont();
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
    FShownColorIndex = index;
}

TFontChoice TFontDialogBox::Choice() const {
    const QFont chosen = FFontChooser->currentFont();
    TFontChoice choice = FGiven;
    if (chosen.family() != FShown.family()) choice.Font.setFamily(chosen.family());
    if (!SameShape(chosen, FShown)) {
        choice.Font.setBold(chosen.bold());
        choice.Font.setItalic(chosen.italic());
    }
    if (chosen.underline() != FShown.underline()) choice.Font.setUnderline(chosen.underline());
    if (chosen.strikeOut() != FShown.strikeOut()) choice.Font.setStrikeOut(chosen.strikeOut());
    if (chosen.pointSizeF() != FShown.pointSizeF()) choice.Font.setPointSizeF(chosen.pointSizeF());
    if (FColorList->currentIndex() != FShownColorIndex)
        choice.Color = ColorToQColor(FColorList->currentData().toInt());
    return choice;
}
