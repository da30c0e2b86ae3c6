// The File menu's and toolbar's document commands: the document session does the work of New,
// Open, Save and Save As; Export as PDF prints the pages into a PDF file.

#include "app/richtext/pdfexport.h"
#include "app/window/documentsession.h"
#include "app/window/umain.h"
#include "platform/qt/qtfiles.h"

#include <QFileInfo>
#include <exception>

void Tzmainform::newfileClick() {
    Documents().New();
}

void Tzmainform::openbtnClick() {
    Documents().Open();
}

void Tzmainform::SpeedButton2Click() {
    Documents().Save();
}

void Tzmainform::Saveas1Click() {
    Documents().SaveAs();
}

bool Tzmainform::AskSaveChanges() {
    return Documents().AskSaveChanges();
}

bool Tzmainform::SaveDocument() {
    return Documents().Save();
}

bool Tzmainform::SaveDocumentAs() {
    return Documents().SaveAs();
}

void Tzmainform::OfferRecoveryCopies() {
    Documents().OfferRecoveryCopies();
}

void Tzmainform::ExportPdf1Click() {
    ExportPdfDialog1.InitialDir = StartFolder();
    const std::optional<TFileDialogResult> chosen = Dialogs().SaveFile(this, ExportPdfDialog1);
    if (!chosen) return;
    const QString title = CurrentFileName == UntitledName
                              ? UntitledName
                              : QFileInfo(CurrentFileName).completeBaseName();
    try {
        const QByteArray pdf = DocumentPdf(*RichEdit1->document(), title,
                                           [this](QPrinter& printer) { RichEdit1->PrintOn(printer); });
        WriteFileAtomic(chosen->FileName, pdf);
    } catch (const std::exception& error) {
        ShowStandardError(QString::fromUtf8(error.what()));
    }
}
