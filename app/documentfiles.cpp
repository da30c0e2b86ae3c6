// Document files: New, Open, Save, Save as and the question about unsaved changes.

#include "app/umain.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <exception>

bool Tzmainform::AskSaveChanges() {
    if (!RichEdit1->Modified()) return true;
    const TModalResult answer =
        Dialogs().MessageBox(this, ApplicationTitle(), tr("Do you want to save your changes?"),
                             TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo);
    if (answer != TModalResult::mrYes) return true;
    // The user wants the changes kept: when they could not be saved (the Save dialog was
    // cancelled, or the write failed), whatever asked must not go on and lose them.
    return SaveDocument();
}

void Tzmainform::newfileClick() {
    if (!AskSaveChanges()) return;
    SetDocumentCaption(UntitledName);
    CurrentFileName = UntitledName;
    RichEdit1->Clear();
}

void Tzmainform::openbtnClick() {
    if (!AskSaveChanges()) return;
    const std::optional<TFileDialogResult> chosen = Dialogs().OpenFile(this, OpenDialog1);
    if (!chosen) return;
    const QString path = chosen->FileName;
    try {
        RichEdit1->Clear();
        RichEdit1->LoadFromFile(path);
        SetDocumentCaption(path);
        CurrentFileName = path;
        RichEdit1->SetModified(false);
    } catch (const std::exception&) {
        Dialogs().MessageBox(this, ApplicationTitle(), tr("Error loading file."),
                             TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        CurrentFileName = UntitledName;
        SetDocumentCaption(UntitledName);
    }
    SyncToolbar();
}

void Tzmainform::SpeedButton2Click() {
    SaveDocument();
}

void Tzmainform::Saveas1Click() {
    SaveDocumentAs();
}

bool Tzmainform::SaveDocument() {
    if (CurrentFileName == UntitledName) return SaveDocumentAs();
    try {
        WriteDocumentFile(CurrentFileName);
    } catch (const std::exception& error) {
        // The document stays as it was (named, modified); the user learns it was not saved.
        ShowStandardError(QString::fromUtf8(error.what()));
        return false;
    }
    RichEdit1->SetModified(false);
    return true;
}

bool Tzmainform::SaveDocumentAs() {
    const std::optional<TFileDialogResult> chosen = Dialogs().SaveFile(this, SaveDialog1);
    if (!chosen) return false;
    const QString path = chosen->FileName;
    const bool wasModified = RichEdit1->Modified();
    // "Plain Text" converts the document in the window for good; the extension still decides
    // the format of the file.
    RichEdit1->SetPlainText(chosen->FilterIndex == 2);
    try {
        WriteDocumentFile(path);
    } catch (const std::exception& error) {
        RichEdit1->SetPlainText(false);
        RichEdit1->SetModified(wasModified);
        ShowStandardError(QString::fromUtf8(error.what()));
        return false;
    }
    SetDocumentCaption(path);
    CurrentFileName = path;
    RichEdit1->SetPlainText(false);
    RichEdit1->SetModified(false);
    SyncToolbar();
    return true;
}

namespace {

// A name for the temporary file beside `path` that keeps the format `path` would be written in:
// the same "txt" or "rtf" extension (letter case kept), or an extension that is neither.
QString TemporaryNameFor(const QString& path) {
    const QFileInfo target(path);
    const QString suffix = target.suffix();
    const bool formatExtension = suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 ||
                                 suffix.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
    const QString folder = target.absolutePath();
    for (;;) {
        const QString unique = QString::number(QRandomGenerator::global()->generate(), 36);
        QString name = folder + QStringLiteral("/.~") + target.fileName() + QLatin1Char('.') +
                       unique + QStringLiteral(".tmp");
        if (formatExtension) name += QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(name)) return name;
    }
}

} // namespace

void Tzmainform::WriteDocumentFile(const QString& path) {
    const QString temporary = TemporaryNameFor(path);
    const std::string targetName = QDir::toNativeSeparators(path).toStdString();
    try {
        RichEdit1->SaveToFile(temporary);
    } catch (const ECreateError&) {
        QFile::remove(temporary);
        throw ECreateError(targetName);
    } catch (const EWriteError&) {
        QFile::remove(temporary);
        throw EWriteError(targetName);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // Keep the permissions of the file being replaced.
    if (QFileInfo::exists(path)) QFile::setPermissions(temporary, QFile::permissions(path));
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    if (std::rename(from.constData(), to.constData()) != 0) {
        QFile::remove(temporary);
        throw EWriteError(targetName);
    }
}
