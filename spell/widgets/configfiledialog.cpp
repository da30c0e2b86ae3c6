// The configuration pages' file dialogs: Qt's, with the checks the Windows dialogs make, unless a
// test has put its own in their place.
#include "spell/widgets/configsheets.h"

#include "platform/qt/ansiconv.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// "Description|*.a;*.b" -> "Description (*.a *.b)".
QString QtFilter(const std::string& filter) {
    // Only the first bar splits the text, so a filter should hold one description with its
    // patterns; a second pair would land inside the parentheses. Text without a bar is passed on
    // whole.
    std::size_t bar = filter.find('|');
    if (bar == std::string::npos) return AnsiToQString(filter);
    QString patterns = AnsiToQString(filter.substr(bar + 1));
    patterns.replace(';', ' ');
    return AnsiToQString(filter.substr(0, bar)) + " (" + patterns + ")";
}

// The Qt file dialogs, with the checks the Windows dialogs make for us.
bool QtFileDialog(QWidget* parent, const TFileDialogRequest& request, std::string& fileName) {
    QFileDialog dialog(parent, AnsiToQString(request.Title), AnsiToQString(request.InitialDir),
                       QtFilter(request.Filter));
    dialog.setDefaultSuffix(AnsiToQString(request.DefaultExt));
    if (request.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile); // asks before overwriting
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A refused choice runs the same dialog again rather than ending the request. The loop ends
    // with false when the user cancels or nothing is selected, and fileName is then left
    // untouched.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        QString chosen = dialog.selectedFiles().front();
        QFileInfo info(chosen);
        if (!request.Save) {
            if (!info.isFile()) continue;
        } else {
            if (!info.dir().exists()) {
                QMessageBox::warning(&dialog, dialog.windowTitle(),
                                     chosen + "\nThe folder does not exist.");
                continue;
            }
            if (info.exists() && !info.isWritable()) {
                QMessageBox::warning(&dialog, dialog.windowTitle(),
                                     chosen + "\nThis file is read-only.");
                continue;
            }
            // Only a new name is asked about here, since Qt has already asked before overwriting
            // an existing file. Answering No returns to the dialog.
            if (!info.exists() &&
                QMessageBox::question(&dialog, dialog.windowTitle(),
                                      chosen + "\nThis file does not exist.\nCreate the file?",
                                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                continue;
        }
        fileName = QStringToAnsi(chosen);
        return true;
    }
}

// A static inside a function is made on first use, so a provider can be set even during static
// initialisation.
TFileDialogProvider& ProviderSlot() {
    static TFileDialogProvider provider;
    return provider;
}

} // namespace

void SetConfigFileDialogProvider(TFileDialogProvider provider) {
    ProviderSlot() = std::move(provider);
}

const TFileDialogProvider& ConfigFileDialogProvider() {
    static const TFileDialogProvider qtDialogs = QtFileDialog;
    // An empty slot means Qt's dialogs, so setting an empty provider brings them back. The
    // reference may be to the slot itself, whose content the next SetConfigFileDialogProvider
    // replaces; fetch it anew for each use.
    return ProviderSlot() ? ProviderSlot() : qtDialogs;
}
