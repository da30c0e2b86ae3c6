#pragma once
// The help window: shows an HTML help file at a topic (a named anchor: "HID_N0001", "100", ...).
// One window serves the program's help and the spell checker's; it is modeless and stays until
// closed. A help file that cannot be found is reported in the window itself.

#include <QString>
#include <QWidget>
#include <functional>

class QTextBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Shows the help file `file` at `topic` (empty: the top) and brings the window to the front.
    // A ".hlp" name also finds the same name with ".html" or ".htm". False when no file is found.
    bool ShowTopic(const QString& file, const QString& topic);

    // The message shown for a help file that cannot be found.
    static QString MissingFileMessage(const QString& file);

    QTextBrowser* Browser = nullptr;

private:
    // The first showing fits the window, frame and title bar included, into the screen of its
    // owner (or the primary one); later ones keep where the user put it.
    void FitIntoScreen();
    bool FPlaced = false;
};

// Sends the application's help requests (the spell checker's help, its dialogs' help buttons) to
// `show`, a missing help file included. An empty `show` gives the requests back to the default.
void RouteApplicationHelp(std::function<bool(const QString& file, const QString& topic)> show);
