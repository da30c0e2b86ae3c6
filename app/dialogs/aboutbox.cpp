/*
 * Builds the About window in the constructor and positions it the first time it is shown. The
 * labels and the button sit at pixel coordinates without a layout, and OK hides the dialog instead
 * of destroying it. Since the object lives on between showings, so does the flag that records the
 * first placement.
 */
#include "app/dialogs/aboutbox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About"));
    // A fixed single border with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(317, 306);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    // Child widgets inherit this font; the name label below replaces it with its own larger one.
    setFont(windowFont);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(192, 220, 192)); // 12639424
    setPalette(background);
    setAutoFillBackground(true);

    auto* name = new QLabel(QStringLiteral("WREN"), this);
    name->setObjectName(QStringLiteral("Label1"));
    QFont nameFont(QStringLiteral("MS Sans Serif"));
    nameFont.setPixelSize(19);
    nameFont.setItalic(true);
    name->setFont(nameFont);
    QPalette green = name->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    name->setPalette(green);
    name->move(96, 40);

    auto* version = new QLabel(tr("Version 2.0"), this);
    version->setObjectName(QStringLiteral("Label2"));
    version->move(96, 80);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(121, 248, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Centred on the screen the first time; where the user left it afterwards.
    if (!FPlaced) {
        // Set before the screen is looked up, so centring is tried once even if there is no
        // primary screen.
        FPlaced = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // move() places a window by the corner of its frame, so the frame is what gets
            // centred.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}
