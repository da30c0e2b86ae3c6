// Wren: the program entry. Sets the application title, creates the main window and the hidden
// About box, routes help to the window's help window, and runs the message loop until the main
// window has closed.

#include "app/dialogs/aboutbox.h"
#include "app/help/helpwindow.h"
#include "app/window/speller.h"
#include "app/window/umain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wren"));
    QApplication::setApplicationVersion(QStringLiteral(WREN_VERSION));
    // The desktop entry's icon, on every window; the entry's name ties the windows to it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/wren.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wren.Wren"));

    // --help and --version print and exit here, before any window or dictionary is touched.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wren, a word processor for rich text."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QStringLiteral("The document to open at start."),
                                 QStringLiteral("[document]"));
    parser.process(application);

    InstallSpellCheckerServices("Wren");

    Tzmainform zmainform;
    zmainform.CommandLine = parser.positionalArguments();

    TAboutBox aboutBox;
    zmainform.AboutBox = &aboutBox;

    // The spell checker's help opens in the window's help window too.
    RouteApplicationHelp([&zmainform](const QString& file, const QString& topic) {
        return zmainform.ShowHelpTopic(file, topic);
    });

    zmainform.show();
    const int result = QApplication::exec();
    RouteApplicationHelp(nullptr);
    return result;
}
