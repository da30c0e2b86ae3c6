// Wren: the program entry. Sets the application title, creates the main window and the hidden
// About box, routes help to the window's help window, and runs the message loop until the main
// window has closed. --help, --version and --convert-to answer without a window or a display.

#include "app/dialogs/aboutbox.h"
#include "app/formats/documentconvert.h"
#include "app/help/helpwindow.h"
#include "app/window/speller.h"
#include "app/window/umain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QTextStream>
#include <memory>

namespace {

void DescribeApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Wren"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WREN_VERSION));
}

struct TOptions {
    QCommandLineOption ConvertTo{
        QStringLiteral("convert-to"),
        QStringLiteral("Convert the files to FORMAT (rtf, docx, odt, html, md or txt) without "
                       "opening a window, and exit: 0 when every file was converted."),
        QStringLiteral("FORMAT")};
    QCommandLineOption OutDir{
        QStringLiteral("outdir"),
        QStringLiteral("With --convert-to: the folder the converted files go to (by default the "
                       "current folder)."),
        QStringLiteral("DIR")};
};

void DefineOptions(QCommandLineParser& parser, const TOptions& options) {
    parser.setApplicationDescription(
        QStringLiteral("Wren, a word processor for rich text. It opens RTF, DOCX, ODT, HTML, "
                       "Markdown and text files."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(options.ConvertTo);
    parser.addOption(options.OutDir);
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QStringLiteral("The document to open at start (the files to "
                                                "convert with --convert-to)."),
                                 QStringLiteral("[document...]"));
}

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Wren without a window: --help and --version (or a wrong command line) print and exit inside
// process(); --convert-to converts. Text needs fonts, so a QGuiApplication on the offscreen
// platform, which needs no display.
int RunHeadless(int argc, char* argv[], bool convert) {
    std::unique_ptr<QCoreApplication> application;
    if (convert) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    DescribeApplication();
    QCommandLineParser parser;
    const TOptions options;
    DefineOptions(parser, options);
    parser.process(*application);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return ConvertDocuments(parser.value(options.ConvertTo), parser.value(options.OutDir),
                            parser.positionalArguments(), out, err);
}

} // namespace

int main(int argc, char* argv[]) {
    {
        // A first look at the command line, before any application exists: what needs no
        // window is answered without a display.
        QCommandLineParser parser;
        const TOptions options;
        DefineOptions(parser, options);
        const bool parsed = parser.parse(Arguments(argc, argv));
        const bool convert = parsed && parser.isSet(options.ConvertTo);
        if (!parsed || convert || parser.isSet(QStringLiteral("help")) ||
            parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version")) ||
            parser.isSet(options.OutDir))
            return RunHeadless(argc, argv, convert);
    }

    QApplication application(argc, argv);
    DescribeApplication();
    // The desktop entry's icon, on every window; the entry's name ties the windows to it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/wren.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wren.Wren"));

    QCommandLineParser parser;
    const TOptions options;
    DefineOptions(parser, options);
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
