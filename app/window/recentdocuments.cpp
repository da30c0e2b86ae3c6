// The File menu's recent documents, documents dropped on the window, and the folder the file
// dialogs start in.

#include "app/window/documentsession.h"
#include "app/window/formstorage.h"
#include "app/window/recentfiles.h"
#include "app/window/umain.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <exception>

// Returns the first URL that names an existing local file, or an empty string. Web links, folders
// and missing paths are passed over: a folder, a.rtf and b.rtf dropped together give a.rtf alone.
// Drag and drop handlers share this test, so they agree on what is welcome.
QString DroppedDocument(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo file(url.toLocalFile());
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

// Must run before the other recent-document methods and StartFolder, which use FRecentFiles
// without a null check.
void Tzmainform::CreateRecentFiles() {
    FRecentFiles =
        std::make_unique<TRecentFiles>(QString::fromStdString(SettingsFilePath("wren26.ini")));
    try {
        FRecentFiles->Load();
    } catch (const std::exception&) {
        // An unreadable settings file is an empty list; the next write replaces it.
    }
    UpdateRecentMenu();
    setAcceptDrops(true);
    // The viewport is a widget of its own and receives the events over the text first, so the
    // window has to filter them there.
    RichEdit1->viewport()->installEventFilter(this);
}

void Tzmainform::UpdateRecentMenu() {
    const QStringList& items = FRecentFiles->Items();
    // The menu has a fixed set of actions. Each pass shows or hides one, so entries left from a
    // longer list disappear.
    for (size_t i = 0; i < RecentItems.size(); ++i) {
        QAction* item = RecentItems[i];
        const bool used = qsizetype(i) < items.size();
        item->setVisible(used);
        if (!used) continue;
        QString shown = QDir::toNativeSeparators(items[qsizetype(i)]);
        // A single & would mark a menu key; doubled, "R&D.rtf" is shown as it is spelled.
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The number becomes the menu key, "&1" for the first item. The path is inserted last, so
        // a "%1" in a file name is not taken for a placeholder.
        item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        item->setStatusTip(tr("Open this document"));
    }
    RecentSeparator->setVisible(!items.isEmpty());
}

void Tzmainform::RememberDocument(const QString& path) {
    const QFileInfo file(path);
    FRecentFiles->Add(file.absoluteFilePath());
    FRecentFiles->SetLastFolder(file.absolutePath());
    UpdateRecentMenu();
    try {
        FRecentFiles->Save();
    } catch (const std::exception&) {
        // The list stays in the menu; the settings file is written again on closing.
    }
}

void Tzmainform::OpenRecent(int index) {
    const QStringList& items = FRecentFiles->Items();
    if (index < 0 || index >= items.size()) return;
    // A copy, not a reference: Remove changes the very list that items refers to, and path is
    // still in use then.
    const QString path = items[index];
    if (!QFileInfo(path).isFile()) {
        Dialogs().MessageBox(
            this, ApplicationTitle(),
            tr("\"%1\" no longer exists. It has been removed from the list of recent documents.")
                .arg(QDir::toNativeSeparators(path)),
            TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
        FRecentFiles->Remove(path);
        UpdateRecentMenu();
        // If this write fails, the entry is gone from the menu but stays in the file until a later
        // save succeeds.
        try {
            FRecentFiles->Save();
        } catch (const std::exception&) {
        }
        return;
    }
    OpenDocument(path);
}

void Tzmainform::OpenDocument(const QString& path) {
    Documents().OpenDocument(path);
}

// Tries the folder of the current document, then the last folder used, and skips either if it no
// longer exists. An empty result means there is no preference.
QString Tzmainform::StartFolder() const {
    if (CurrentFileName != UntitledName) {
        const QFileInfo current(CurrentFileName);
        if (current.absoluteDir().exists()) return current.absolutePath();
    }
    const QString last = FRecentFiles->LastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return {};
}

// Returns whether the drop was taken, so a caller can pass others on. The drop is accepted before
// the document is opened, whatever the opening then brings.
bool Tzmainform::DropOpensDocument(QDropEvent* event) {
    const QString path = DroppedDocument(event->mimeData());
    if (path.isEmpty()) return false;
    event->acceptProposedAction();
    Guard([&] { OpenDocument(path); });
    return true;
}

void Tzmainform::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only to a widget that accepted the drag, so without this dropEvent would
    // not be reached.
    if (!DroppedDocument(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Tzmainform::dropEvent(QDropEvent* event) {
    DropOpensDocument(event);
}
