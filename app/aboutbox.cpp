/*
 * Builds a small About window with the program name, a version line and an OK button, all placed
 * at pixel coordinates instead of by a layout. OK only hides the dialog, so the same object can be
 * shown again.
 */
#include "app/aboutbox.h"

#include <QLabel>
#include <QPushButton>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About"));
    // The children do not move with the window, so its size is fixed to match their coordinates.
    setFixedSize(317, 306);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(background);
    setAutoFillBackground(true);

    auto* name = new QLabel(QStringLiteral("WREN"), this);
    QFont nameFont(QStringLiteral("MS Sans Serif"));
    nameFont.setPixelSize(19);
    nameFont.setItalic(true);
    name->setFont(nameFont);
    QPalette green = name->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    name->setPalette(green);
    name->move(96, 40);

    auto* version = new QLabel(tr("Version 2.0"), this);
    version->move(96, 80);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setGeometry(121, 248, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}
