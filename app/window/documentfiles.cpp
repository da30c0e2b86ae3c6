// Document files: New, Open, Save, Save as, the question about unsaved changes and the offer of
// recovery copies at start-up.

#include "app/window/umain.h"

#include "app/formats/documentread.h"
#include "app/recovery/recoveryfolder.h"
#include "app/recovery/recoverykeeper.h"

#include <algorithm>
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
    Recovery->Discard(); // the document is saved or given up
    CurrentFileName = UntitledName;
    FSaveAsksName = false;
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
    Recovery->Discard(); // the document is saved or given up
    try {
        RichEdit1->Clear();
        RichEdit1->LoadFromFile(path);
        SetDocumentCaption(path);
        CurrentFileName = path;
        FSaveAsksName = false;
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
    if (CurrentFileName == UntitledName || FSaveAsksName) return SaveDocumentAs();
    try {
        RichEdit1->SaveToFile(CurrentFileName); // replaces the file atomically
    } catch (const std::exception& error) {
        // The document stays as it was (named, modified); the user learns it was not saved.
        ShowStandardError(QString::fromUtf8(error.what()));
        return false;
    }
    RichEdit1->SetModified(false);
    Recovery->Discard();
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
    FSaveAsksName = false;
    RichEdit1->SetPlainText(false);
    RichEdit1->SetModified(false);
    Recovery->Discard();
    RememberDocument(path);
    SyncToolbar();
    return true;
}

void Tzmainform::OfferRecoveryCopies() {
    std::vector<std::unique_ptr<TRecoveryCopy>> copies = FindOrphanCopies(RecoveryFolder());
    while (!copies.empty()) {
        std::vector<TRecoveryHeader> headers;
        for (const auto& copy : copies)
            headers.push_back(copy->Header);
        const TRecoveryAnswer answer = AskRecoveryCopies(this, headers);
        if (answer.Action == TRecoveryAction::Later) return; // the locks go with `copies`
        const size_t index = std::min(size_t(std::max(answer.Index, 0)), copies.size() - 1);
        std::unique_ptr<TRecoveryCopy> chosen = std::move(copies[index]);
        copies.erase(copies.begin() + qsizetype(index));
        if (answer.Action == TRecoveryAction::Discard) {
            chosen->Remove();
            continue;
        }
        QByteArray rtf;
        try {
            rtf = chosen->ReadDocument();
            RichEdit1->SetRtfText(rtf);
        } catch (const std::exception&) {
            // The copy stays for a later start; the window starts with an empty document.
            Dialogs().MessageBox(this, ApplicationTitle(), tr("Error loading file."),
                                 TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
            if (!rtf.isEmpty()) {
                RichEdit1->Clear();
                RichEdit1->SetModified(false);
                CurrentFileName = UntitledName;
                SetDocumentCaption(UntitledName);
            }
            return;
        }
        // Under its own name, so Save writes it where it belonged; modified, so nothing lets it
        // go without the question. When that file has changed since the copy was made (or the
        // copy cannot tell), Save asks for the name first instead of overwriting it.
        CurrentFileName = chosen->Header.Name;
        FSaveAsksName = CurrentFileName != UntitledName && !NamedFileUnchanged(chosen->Header);
        RichEdit1->SetModified(true);
        SetDocumentCaption(CurrentFileName);
        SyncToolbar();
        Recovery->Adopt(std::move(chosen));
        return;
    }
}
