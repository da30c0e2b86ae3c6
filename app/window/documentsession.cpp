// The window's document files: New, Open, Save, Save As, the question about unsaved changes and
// the offer of recovery copies at start-up.

#include "app/window/documentsession.h"

#include "app/formats/documentio.h"
#include "app/formats/documentlosses.h"
#include "app/formats/documentread.h"
#include "app/recovery/recoverycopy.h"
#include "app/recovery/recoveryfolder.h"
#include "app/recovery/recoverykeeper.h"
#include "app/window/umain.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>

void TDocumentSession::SetFormat(TDocumentFormat format) {
    FFormat = format;
    FLossesAccepted.reset();
}

TDocumentFormat TDocumentSession::FormatOfFile(const QString& path) {
    if (QFileInfo(path).isFile()) {
        try {
            return DocumentFormatOf(ReadDocumentFile(path), path);
        } catch (const std::exception&) {
            // Unreadable now: the name says what it was meant to be.
        }
    }
    const std::optional<TDocumentFormat> named = FormatOfExtension(path);
    if (named && FormatInfo(*named).Write) return *named;
    return TDocumentFormat::Rtf;
}

bool TDocumentSession::AskSaveChanges() {
    if (!W.RichEdit1->Modified()) return true;
    // Cancel (also Escape and the close box) keeps the document: the New, Open or close that
    // asked does not go on.
    const TModalResult answer = W.Dialogs().MessageBox(
        &W, ApplicationTitle(), Tzmainform::tr("Do you want to save your changes?"),
        TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNoCancel);
    if (answer == TModalResult::mrCancel) return false;
    if (answer != TModalResult::mrYes) return true;
    // The user wants the changes kept: when they could not be saved (the Save dialog was
    // cancelled, or the write failed), whatever asked must not go on and lose them.
    return Save();
}

void TDocumentSession::New() {
    if (!AskSaveChanges()) return;
    W.Recovery->Discard(); // the document is saved or given up
    W.CurrentFileName = UntitledName;
    W.FSaveAsksName = false;
    SetFormat(TDocumentFormat::Rtf);
    W.RichEdit1->Clear();
    // After the clear: emptying the undo history briefly reports the document as changed, and
    // the caption's unsaved-changes mark would keep that.
    W.SetDocumentCaption(UntitledName);
}

void TDocumentSession::Open() {
    if (!AskSaveChanges()) return;
    const QString startFolder = W.StartFolder();
    if (!startFolder.isEmpty()) W.OpenDialog1.InitialDir = startFolder;
    const std::optional<TFileDialogResult> chosen = W.Dialogs().OpenFile(&W, W.OpenDialog1);
    if (!chosen) return;
    Load(chosen->FileName);
}

void TDocumentSession::OpenDocument(const QString& path) {
    if (!AskSaveChanges()) return;
    Load(path);
}

void TDocumentSession::Load(const QString& path) {
    try {
        const TDocumentFormat format = W.RichEdit1->LoadFromFile(path);
        W.Recovery->Discard(); // the document is saved or given up
        SetFormat(format);
        W.SetDocumentCaption(path);
        W.CurrentFileName = path;
        W.FSaveAsksName = false;
        W.RichEdit1->SetModified(false);
        W.RememberDocument(path);
    } catch (const EUnreadableDocument& refused) {
        // Nothing was read: the window keeps its document, and the file is never touched.
        W.Dialogs().MessageBox(&W, ApplicationTitle(), QString::fromStdString(refused.what()),
                               TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    } catch (const std::exception&) {
        // The user has let the old document go already; what the failed read left is not kept
        // under another name.
        W.Recovery->Discard();
        W.RichEdit1->Clear();
        W.Dialogs().MessageBox(&W, ApplicationTitle(), Tzmainform::tr("Error loading file."),
                               TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        W.CurrentFileName = UntitledName;
        W.FSaveAsksName = false;
        SetFormat(TDocumentFormat::Rtf);
        W.SetDocumentCaption(UntitledName);
    }
    W.SyncToolbar();
}

void TDocumentSession::OpenAtStart(const QString& path) {
    W.CurrentFileName = path;
    W.FSaveAsksName = false;
    SetFormat(FormatOfFile(path));
    if (!QFileInfo::exists(path)) return;
    try {
        SetFormat(W.RichEdit1->LoadFromFile(path));
        W.SetDocumentCaption(path);
        W.RichEdit1->SetModified(false);
        W.RememberDocument(path);
    } catch (const EUnreadableDocument& refused) {
        W.Dialogs().MessageBox(&W, ApplicationTitle(), QString::fromStdString(refused.what()),
                               TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        W.CurrentFileName = UntitledName;
        W.FSaveAsksName = false;
        SetFormat(TDocumentFormat::Rtf);
    } catch (const std::exception&) {
        W.Dialogs().MessageBox(&W, ApplicationTitle(), Tzmainform::tr("Error loading file."),
                               TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        W.CurrentFileName = UntitledName;
        W.FSaveAsksName = false;
        SetFormat(TDocumentFormat::Rtf);
    }
}

bool TDocumentSession::AcceptLosses(TDocumentFormat format, const QString& path) {
    if (FLossesAccepted == format) return true;
    const QStringList losses = DocumentLosses(*W.RichEdit1->document(), format);
    if (losses.isEmpty()) return true;
    const QString name = FormatInfo(format).Name;
    const TModalResult answer = W.Dialogs().MessageBox(
        &W, ApplicationTitle(),
        Tzmainform::tr("%1 cannot hold everything in this document. Saving \"%2\" as %1 loses: "
                       "%3.")
            .arg(name, QFileInfo(path).fileName(), losses.join(QStringLiteral("; "))),
        TMsgDlgType::mtWarning, TMsgDlgButtons::mbOKCancel);
    if (answer != TModalResult::mrOk) return false;
    FLossesAccepted = format;
    return true;
}

bool TDocumentSession::Save() {
    if (W.CurrentFileName == UntitledName || W.FSaveAsksName || !FormatInfo(FFormat).Write)
        return SaveAs();
    if (!AcceptLosses(FFormat, W.CurrentFileName)) return false;
    try {
        // Back in the format the file is in, replaced atomically.
        W.RichEdit1->SaveToFile(W.CurrentFileName, FFormat);
    } catch (const std::exception& error) {
        // The document stays as it was (named, modified); the user learns it was not saved.
        W.ShowStandardError(QString::fromUtf8(error.what()));
        return false;
    }
    W.RichEdit1->SetModified(false);
    W.Recovery->Discard();
    return true;
}

bool TDocumentSession::SaveAs() {
    TFileDialogOptions& dialog = W.SaveDialog1;
    dialog.InitialDir = W.StartFolder();
    // The dialog offers the document's own format first.
    const std::vector<TDocumentFormat> formats = SaveFormats();
    const auto own = std::find(formats.begin(), formats.end(), FFormat);
    dialog.FilterIndex = own == formats.end() ? 1 : int(own - formats.begin()) + 1;
    dialog.DefaultExt = FormatInfo(own == formats.end() ? formats.front() : FFormat).Extensions.front();
    const std::optional<TFileDialogResult> chosen = W.Dialogs().SaveFile(&W, dialog);
    if (!chosen) return false;
    const QString path = chosen->FileName;
    // A name with a known extension says the format; otherwise the chosen entry does.
    TDocumentFormat format = formats.at(size_t(std::clamp(chosen->FilterIndex, 1,
                                                          int(formats.size())) - 1));
    if (const std::optional<TDocumentFormat> named = FormatOfExtension(path);
        named && FormatInfo(*named).Write)
        format = *named;
    if (format != FFormat) FLossesAccepted.reset();
    if (!AcceptLosses(format, path)) return false;
    const bool wasModified = W.RichEdit1->Modified();
    // Plain text converts the document in the window (one step of the undo history), so it
    // shows what the file holds.
    W.RichEdit1->SetPlainText(format == TDocumentFormat::PlainText);
    try {
        W.RichEdit1->SaveToFile(path, format);
    } catch (const std::exception& error) {
        W.RichEdit1->SetPlainText(false);
        W.RichEdit1->SetModified(wasModified);
        W.ShowStandardError(QString::fromUtf8(error.what()));
        return false;
    }
    W.SetDocumentCaption(path);
    W.CurrentFileName = path;
    W.FSaveAsksName = false;
    FFormat = format; // the losses accepted for it stay accepted
    W.RichEdit1->SetPlainText(false);
    W.RichEdit1->SetModified(false);
    W.Recovery->Discard();
    W.RememberDocument(path);
    W.SyncToolbar();
    return true;
}

void TDocumentSession::OfferRecoveryCopies() {
    std::vector<std::unique_ptr<TRecoveryCopy>> copies = FindOrphanCopies(RecoveryFolder());
    while (!copies.empty()) {
        std::vector<TRecoveryHeader> headers;
        for (const auto& copy : copies)
            headers.push_back(copy->Header);
        const TRecoveryAnswer answer = W.AskRecoveryCopies(&W, headers);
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
            W.RichEdit1->SetRtfText(rtf);
        } catch (const std::exception&) {
            // The copy stays for a later start; the window starts with an empty document.
            W.Dialogs().MessageBox(&W, ApplicationTitle(), Tzmainform::tr("Error loading file."),
                                   TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
            if (!rtf.isEmpty()) {
                W.RichEdit1->Clear();
                W.RichEdit1->SetModified(false);
                W.CurrentFileName = UntitledName;
                W.FSaveAsksName = false;
                SetFormat(TDocumentFormat::Rtf);
                W.SetDocumentCaption(UntitledName);
            }
            return;
        }
        // Under its own name, so Save writes it where it belonged and in the format its file is
        // in (the copy itself is RTF, which holds everything); modified, so nothing lets it go
        // without the question. When that file has changed since the copy was made (or the copy
        // cannot tell), Save asks for the name first instead of overwriting it.
        W.CurrentFileName = chosen->Header.Name;
        W.FSaveAsksName =
            W.CurrentFileName != UntitledName && !NamedFileUnchanged(chosen->Header);
        SetFormat(W.CurrentFileName == UntitledName ? TDocumentFormat::Rtf
                                                    : FormatOfFile(W.CurrentFileName));
        W.RichEdit1->SetModified(true);
        W.SetDocumentCaption(W.CurrentFileName);
        W.SyncToolbar();
        W.Recovery->Adopt(std::move(chosen));
        return;
    }
}
