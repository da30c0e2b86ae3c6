/*
 * Shows an HTML help file in a text browser and connects the application's help requests to a
 * handler. ShowTopic resolves the file name, loads the page or puts a message in its place, and
 * brings the window forward, fitting it to the screen the first time. RouteApplicationHelp
 * installs or removes the handler and converts its strings.
 */
#include "app/help/helpwindow.h"

#include "platform/qt/qtapplication.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

// Qt::Window keeps this a window of its own even with a parent, which still owns and deletes it.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Wren Help"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Topics link to each other inside the file; web addresses go to the desktop's browser.
    Browser->setOpenLinks(true);
    Browser->setOpenExternalLinks(true);
    column->addWidget(Browser);
    resize(640, 720);
}

QString THelpWindow::MissingFileMessage(const QString& file) {
    return tr("Cannot find the help file %1.").arg(QFileInfo(file).fileName());
}

bool THelpWindow::ShowTopic(const QString& file, const QString& topic) {
    const std::string resolved = TQtApplication::ResolveHelpFile(file.toStdString());
    // When nothing was resolved the name as given is kept, so the message below can show the path
    // that was looked at.
    const QFileInfo info(resolved.empty() ? file : QString::fromStdString(resolved));
    const bool found = info.isFile() && info.isReadable();
    if (found) {
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        if (!topic.isEmpty()) url.setFragment(topic);
        // Help files are HTML whatever their extension.
        Browser->setSource(url, QTextDocument::HtmlResource);
        if (!topic.isEmpty()) Browser->scrollToAnchor(topic);
    } else {
        // Clears the address too, so the browser does not go on naming the page shown before.
        Browser->setSource(QUrl());
        Browser->setPlainText(MissingFileMessage(file) + QLatin1Char('\n') +
                              info.absoluteFilePath());
    }
    if (!FPlaced) FitIntoScreen();
    show();
    raise();
    activateWindow();
    return found;
}

void THelpWindow::FitIntoScreen() {
    // Set before the screen is looked up, so the fitting is tried once even when there is no
    // screen.
    FPlaced = true;
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The window manager's frame is not known before the first showing: room for a title bar
    // and borders is kept.
    constexpr int FrameWidth = 16;
    constexpr int FrameHeight = 48;
    // On an available area of 1280 by 700 the 640 by 720 window becomes 640 by 652, and 656 by 700
    // with its frame.
    const QSize fitted(std::min(width(), available.width() - FrameWidth),
                       std::min(height(), available.height() - FrameHeight));
    resize(fitted);
    QRect place(QPoint(0, 0), fitted + QSize(FrameWidth, FrameHeight));
    place.moveCenter(parentWidget() ? parentWidget()->frameGeometry().center()
                                    : available.center());
    // right() is the last column inside, hence the + 1: for columns 0 to 1279 and a width of 656
    // the left edge may reach 624. The fitting above keeps the upper limit from falling below the
    // lower one, which std::clamp requires.
    place.moveLeft(std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
    move(place.topLeft());
}

void RouteApplicationHelp(std::function<bool(const QString& file, const QString& topic)> show) {
    if (!show) {
        InstallQtApplication().SetHelpViewer(nullptr);
        return;
    }
    // The viewer owns `show` from here on, so whatever it captures must live until the routing is
    // taken back, as main does after its message loop.
    InstallQtApplication().SetHelpViewer(
        [show = std::move(show)](const std::string& file, const std::string& topic) {
            return show(QString::fromStdString(file), QString::fromStdString(topic));
        },
        true);
}
