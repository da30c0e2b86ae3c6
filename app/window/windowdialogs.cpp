/*
 * Turns the options of the main window's dialog requests into Qt dialogs and the users' answers
 * back into plain results. Opening and saving share one routine, which converts the filter text
 * for Qt, runs the dialog modally and maps the chosen entry back to its 1-based index; only saving
 * then completes the file name. A cancelled file, font or colour dialog gives an empty optional,
 * while a message box gives a modal result for every outcome.
 */
#include "app/window/windowdialogs.h"

#include "app/dialogs/fontdialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

// Reads the parts in pairs, so a last name without patterns is dropped and an empty filter gives
// an empty list. Qt separates patterns by spaces: "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

// Any suffix counts as an extension, so "notes.v2" stays as it is, while "notes" with "rtf;txt"
// becomes "notes.rtf".
QString CompleteFileName(const QString& fileName, const QString& defaultExt) {
    if (fileName.isEmpty() || defaultExt.isEmpty()) return fileName;
    if (!QFileInfo(fileName).suffix().isEmpty()) return fileName;
    const QString first = defaultExt.section(QLatin1Char(';'), 0, 0);
    if (first.isEmpty()) return fileName;
    return fileName + QLatin1Char('.') + first;
}

namespace {

// The extension of a filter entry's first pattern ("*.txt" -> "txt"), empty for "*" or "*.*".
QString EntryExtension(const QString& filter, int index) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Names stand at even places and patterns at odd ones: entry 2 has its patterns at (2 - 1) * 2
    // + 1 = 3.
    const qsizetype at = qsizetype(index - 1) * 2 + 1;
    if (index < 1 || at >= parts.size()) return {};
    const QString pattern = parts[at].section(QLatin1Char(';'), 0, 0);
    // The search for a second star starts behind the first, so "*.*" and "*.tx*" give no extension
    // to append.
    if (!pattern.startsWith(QStringLiteral("*.")) || pattern.indexOf(QLatin1Char('*'), 1) >= 0)
        return {};
    return pattern.mid(2);
}

std::optional<TFileDialogResult> RunFileDialog(QWidget* owner, const TFileDialogOptions& options,
                                               bool save) {
    QFileDialog dialog(owner, options.Title);
    const QStringList filters = QtNameFilters(options.Filter);
    dialog.setNameFilters(filters);
    // The filters must be set before one can be selected. An index out of range leaves the
    // dialog's own selection.
    if (options.FilterIndex >= 1 && options.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[options.FilterIndex - 1]);
    if (!options.InitialDir.isEmpty()) dialog.setDirectory(options.InitialDir);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting unless told not to, so the option is only needed to switch
        // the question off.
        if (!options.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(options.FileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    TFileDialogResult result;
    // A filter that is not in the list gives -1 + 1 = 0, which the next line raises to 1, so
    // callers get an index of at least 1. Of two entries with equal text, the first is reported.
    result.FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.FilterIndex < 1) result.FilterIndex = 1;
    result.FileName = dialog.selectedFiles().constFirst();
    if (save) {
        // A name typed without an extension takes the chosen entry's (".txt" after "Plain Text").
        QString ext = EntryExtension(options.Filter, result.FilterIndex);
        // Entries such as "*.*" name no extension, so the general default applies; it may be a
        // list, from which CompleteFileName takes the first.
        if (ext.isEmpty()) ext = options.DefaultExt;
        result.FileName = CompleteFileName(result.FileName, ext);
    }
    return result;
}

} // namespace

std::optional<TFileDialogResult> TQtWindowDialogs::OpenFile(QWidget* owner,
                                                            const TFileDialogOptions& options) {
    return RunFileDialog(owner, options, false);
}

std::optional<TFileDialogResult> TQtWindowDialogs::SaveFile(QWidget* owner,
                                                            const TFileDialogOptions& options) {
    return RunFileDialog(owner, options, true);
}

std::optional<TFontChoice> TQtWindowDialogs::ChooseFont(QWidget* owner,
                                                        const TFontChoice& initial) {
    TFontDialogBox dialog(owner);
    dialog.SetChoice(initial);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.Choice();
}

std::optional<QColor> TQtWindowDialogs::ChooseColor(QWidget* owner, const QColor& initial) {
    // Qt reports a cancelled colour dialog as an invalid colour, which becomes the empty result
    // here.
    const QColor color = QColorDialog::getColor(initial, owner);
    if (!color.isValid()) return {};
    return color;
}

TModalResult TQtWindowDialogs::MessageBox(QWidget* owner, const QString& title, const QString& text,
                                          TMsgDlgType type, TMsgDlgButtons buttons) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type) {
    case TMsgDlgType::mtWarning:
        icon = QMessageBox::Warning;
        break;
    case TMsgDlgType::mtError:
        icon = QMessageBox::Critical;
        break;
    case TMsgDlgType::mtInformation:
        icon = QMessageBox::Information;
        break;
    case TMsgDlgType::mtConfirmation:
        icon = QMessageBox::Question;
        break;
    }
    // OK alone stands for mbOK; the tests below replace it for the other button sets.
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    if (buttons == TMsgDlgButtons::mbOKCancel) shown = QMessageBox::Ok | QMessageBox::Cancel;
    if (buttons == TMsgDlgButtons::mbYesNo) shown = QMessageBox::Yes | QMessageBox::No;
    if (buttons == TMsgDlgButtons::mbYesNoCancel)
        shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(icon, title, text, shown, owner);
    // With a Cancel button, Qt makes it the answer of Escape and of the close box.
    const int answer = box.exec();
    switch (answer) {
    case QMessageBox::Yes:
        return TModalResult::mrYes;
    case QMessageBox::No:
        return TModalResult::mrNo;
    case QMessageBox::Ok:
        return TModalResult::mrOk;
    case QMessageBox::Cancel:
        return TModalResult::mrCancel;
    // For an answer that matches none of the four buttons, OK/Cancel gives Cancel and Yes/No gives
    // No, so it does not pass for consent.
    default:
        if (buttons == TMsgDlgButtons::mbOKCancel) return TModalResult::mrCancel;
        return buttons == TMsgDlgButtons::mbYesNo ? TModalResult::mrNo : TModalResult::mrOk;
    }
}
