/*
 * Provides the application services on top of Qt, translating between the program's byte strings
 * and button sets and Qt's own types. Message texts pass through the Windows-1252 conversion,
 * while help file names and topics are taken as UTF-8. ShowHelp first resolves the name to an
 * existing file, then hands it to the installed viewer or, without one, to the desktop.
 * InstallQtApplication registers the single instance through which the rest is reached.
 */
#include "platform/qt/qtapplication.h"

#include "platform/qt/ansiconv.h"
#include "platform/programfolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <memory>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton StandardButtonOf(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return QMessageBox::Yes;
    case mbNo:
        return QMessageBox::No;
    case mbOK:
        return QMessageBox::Ok;
    case mbCancel:
        return QMessageBox::Cancel;
    case mbAbort:
        return QMessageBox::Abort;
    case mbRetry:
        return QMessageBox::Retry;
    case mbIgnore:
        return QMessageBox::Ignore;
    case mbAll:
        return QMessageBox::YesToAll;
    case mbHelp:
        return QMessageBox::Help;
    }
    return QMessageBox::NoButton;
}

} // namespace

void TQtApplication::HandleMessage() {
    // Sleeps until something happens instead of spinning a core while a dialog waits.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void TQtApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TModalResult TQtApplication::MessageDlg(const std::string& text, const std::string& caption,
                                        TMsgDlgType type, TMsgDlgButtons buttons) {
    // An open modal dialog is preferred as the parent, so the box belongs to the dialog the user
    // is working in and not to a window behind it.
    QMessageBox box(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                      : QApplication::activeWindow());
    box.setIcon(IconOf(type));
    box.setWindowTitle(AnsiToQString(caption.empty() ? FTitle : caption));
    // Without this, Qt may take a text containing tags for rich text and hide them.
    box.setTextFormat(Qt::PlainText);
    box.setText(AnsiToQString(text));
    // Remembers which button stands for which answer, since the clicked widget is all that the box
    // reports.
    std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> made;
    // Walks the enumeration from mbYes to mbHelp, so its order decides which button is made first
    // and becomes the default. A value placed outside these two ends would get no button.
    for (int b = mbYes; b <= mbHelp; ++b) {
        auto button = static_cast<TMsgDlgBtn>(b);
        if (!HasButton(buttons, button)) continue;
        // Qt's standard set has "Yes to All" but no plain "All", so this button is made by hand
        // and does not go through StandardButtonOf.
        QAbstractButton* made1 = button == mbAll ? box.addButton("&All", QMessageBox::YesRole)
                                                 : box.addButton(StandardButtonOf(button));
        made.emplace_back(made1, button);
    }
    // An empty button set still gets an OK button, so made.front() below always exists.
    if (made.empty()) made.emplace_back(box.addButton(QMessageBox::Ok), mbOK);
    // The first button is the default one, as on the platform's message boxes.
    if (auto* first = qobject_cast<QPushButton*>(made.front().first)) box.setDefaultButton(first);
    box.exec();
    for (const auto& [widget, button] : made)
        if (box.clickedButton() == widget)
            return button == mbHelp ? mrNone : ResultOfButton(button);
    // Reached when the box reports none of the buttons made above as clicked.
    return mrCancel;
}

std::string TQtApplication::ResolveHelpFile(const std::string& helpFile) {
    if (helpFile.empty()) return {};
    QString name = QString::fromStdString(helpFile);
    QFileInfo info(name);
    if (info.isRelative())
        info = QFileInfo(QDir(QString::fromStdString(ProgramFolders().Data)), name);
    QStringList candidates{info.absoluteFilePath()};
    // "spell.hlp" in /usr/share/wren/ is tried as spell.html, spell.htm and then spell.hlp itself.
    // completeBaseName cuts only the last suffix, so "a.b.hlp" looks for "a.b.html".
    if (info.suffix().compare("hlp", Qt::CaseInsensitive) == 0) {
        QString base = info.absolutePath() + '/' + info.completeBaseName();
        candidates = {base + ".html", base + ".htm", info.absoluteFilePath()};
    }
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return candidate.toStdString();
    return {};
}

bool TQtApplication::ShowHelp(const std::string& helpFile, const std::string& topic) {
    std::string file = ResolveHelpFile(helpFile);
    if (file.empty()) {
        // The viewer gets the name as it was given, because there is no resolved path. Its answer
        // is ignored: the call returns false even if the viewer showed a message.
        if (FHelpViewer && FViewerShowsMissingFiles && !helpFile.empty())
            FHelpViewer(helpFile, topic);
        return false;
    }
    if (FHelpViewer) return FHelpViewer(file, topic);
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
    // The topic is set as the fragment separately from the path, so a "#" in the file name remains
    // part of the name.
    if (!topic.empty()) url.setFragment(QString::fromStdString(topic));
    return QDesktopServices::openUrl(url);
}

int TQtApplication::ScreenWidth() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the size reads as 0, which callers must allow for when they place windows.
    return screen ? screen->geometry().width() : 0;
}

int TQtApplication::ScreenHeight() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

TQtApplication& InstallQtApplication() {
    // Built on the first call and kept until the program exits, so the pointer registered below
    // stays valid. Each later call registers the same object again, replacing another application
    // set in between.
    static TQtApplication app;
    SetApplication(&app);
    return app;
}
