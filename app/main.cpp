// Wren: the program entry. Sets the application title, creates the main window and the hidden
// About box, and runs the message loop until the main window has closed.

#include "app/aboutbox.h"
#include "app/umain.h"
#include "app/speller.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wren"));
    InstallSpellCheckerServices("Wren");

    Tzmainform zmainform;
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    zmainform.CommandLine = arguments;

    TAboutBox aboutBox;
    zmainform.AboutBox = &aboutBox;

    zmainform.show();
    return QApplication::exec();
}
