// Document files: New, Open, Save, Save as and the question about unsaved changes.

#include "app/window/umain.h"

#include <exception>

bool Tzmainform::AskSaveChanges() {
    if (!RichEdit1->Modified()) return true;
    // Cancel (also Escape and the close box) keeps the document: the New, Open or close that
    // asked does not go on.
    const TModalResult answer =
        Dialogs().MessageBox(this, ApplicationTitle(), tr("Do you want to save your changes?"),
                             TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNoCancel);
    if (answer == TModalResult::mrCancel) return false;
    if (answer != TModalResult::mrYes) return true;
    // The user wants the changes kept: when they could not be saved (the Save dialog was
    // cancelled, or the write failed), whatever asked must not go on and lose them.
    return SaveDocument();
}

void Tzmainform::newfileClick() {
    if (!AskSaveChanges()) return;
    CurrentFileName = UntitledName;
    RichEdit1->Clear();
    // After the clear: emptying the undo history briefly reports the document as changed, and
    // the caption's unsaved-changes mark would keep that.
    SetDocumentCaption(UntitledName);
}

void Tzmainform::openbtnClick() {
    if (!AskSaveChanges()) return;
    const QString startFolder = StartFolder();
    if (!startFolder.isEmpty()) OpenDialog1.InitialDir = startFolder;
    const std::optional<TFileDialogResult> chosen = Dialogs().OpenFile(this, OpenDialog1);
    if (!chosen) return;
    LoadDocument(chosen->FileName);
}

void Tzmainform::LoadDocument(const QString& path) {
    try {
        RichEdit1->Clear();
        RichEdit1->LoadFromFile(path);
        SetDocumentCaption(path);
        CurrentFileName = path;
        RichEdit1->SetModified(false);
        RememberDocument(path);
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
        RichEdit1->SaveToFile(CurrentFileName); // replaces the file atomically
    } catch (const std::exception& error) {
        // The document stays as it was (named, modified); the user learns it was not saved.
        ShowStandardError(QString::fromUtf8(error.what()));
        return false;
    }
    RichEdit1->SetModified(false);
    return true;
}

bool Tzmainform::SaveDocumentAs() {
    SaveDialog1.InitialDir = StartFolder();
    const std::optional<TFileDialogResult> chosen = Dialogs().SaveFile(this, SaveDialog1);
    if (!chosen) return false;
    const QString path = chosen->FileName;
    const bool wasModified = RichEdit1->Modified();
    // "Plain Text" converts the document in the window for good; the extension still decides
    // the format of the file.
    RichEdit1->SetPlainText(chosen->FilterIndex == 2);
    try {
        RichEdit1->SaveToFile(path);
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
    RememberDocument(path);
    SyncToolbar();
    return true;
}
