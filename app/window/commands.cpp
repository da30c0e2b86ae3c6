// The main window's remaining commands: the View switches, Exit, the edit commands, find, insert
// picture and insert object, printing and printer set-up, help, the About box and links. The
// spell-check commands are in spellcommands.cpp, the settings store in windowsettings.cpp.

#include "app/window/commands.h"

#include "app/dialogs/finddialog.h"
#include "app/help/helpwindow.h"
#include "app/richtext/linkfinder.h"
#include "app/richtext/picturesizes.h"
#include "app/window/panels.h"
#include "app/window/umain.h"
#include "platform/errors.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>

void Tzmainform::ToolbarVisible1Click() {
    // The menu item has already inverted its check mark.
    Panel2->setVisible(ToolbarVisible1->isChecked());
}

void Tzmainform::Colorpanelvisible1Click() {
    ScrollBox1->setVisible(ColorPanelVisible1->isChecked());
}

void Tzmainform::Wordwrap1Click() {
    const bool modified = RichEdit1->Modified();
    RichEdit1->SetWordWrap(Wordwrap1->isChecked());
    RichEdit1->SetModified(modified);
}

void Tzmainform::Exit1Click() {
    close();
}

// ---- Edit commands ----

void Tzmainform::Undo1Click() {
    RichEdit1->Undo();
}

void Tzmainform::Redo1Click() {
    RichEdit1->Redo();
}

void Tzmainform::Cut1Click() {
    RichEdit1->CutToClipboard();
}

void Tzmainform::Copy1Click() {
    RichEdit1->CopyToClipboard();
}

void Tzmainform::Paste1Click() {
    RichEdit1->PasteFromClipboard();
}

void Tzmainform::Delete1click() {
    // Nothing selected: the character after the insertion point goes.
    if (RichEdit1->SelLength() <= 0) RichEdit1->SetSelLength(1);
    // Through the undo history, so a delete can be taken back like typing.
    RichEdit1->SetSelText(QString());
}

void Tzmainform::Selectall1Click() {
    RichEdit1->SelectAll();
}

// The find dialog is made on first use and stays, hidden when closed, for the rest of the run.
namespace {

// One find-next; the status bar says when the text is not there, and forgets it when it is.
void FindAndReport(TRxRichEdit& edit, QStatusBar& statusBar, const QString& text) {
    if (FindNextInEdit(edit, text))
        statusBar.clearMessage();
    else
        statusBar.showMessage(QObject::tr("Cannot find \"%1\"").arg(text));
}

} // namespace

void Tzmainform::Find1Click() {
    auto* dialog =
        findChild<TFindDialog*>(QStringLiteral("FindDialog1"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new TFindDialog(this);
        dialog->OnFind = [this](TFindDialog* sender) {
            Guard([&] { FindAndReport(*RichEdit1, *StatusBar1, sender->FindText()); });
        };
    }
    // Screen position: the window's left edge + 10, and the document control's offset inside
    // its panel as the top.
    dialog->move(x() + 10, RichEdit1->y());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void Tzmainform::FindNext1Click() {
    auto* dialog =
        findChild<TFindDialog*>(QStringLiteral("FindDialog1"), Qt::FindDirectChildrenOnly);
    if (!dialog || dialog->FindText().isEmpty()) {
        Find1Click();
        return;
    }
    FindAndReport(*RichEdit1, *StatusBar1, dialog->FindText());
}

// ---- Help and links ----

void Tzmainform::About1Click() {
    if (!AboutBox) return;
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

QUrl LinkTargetUrl(const QString& linkText) {
    const QString text = linkText.trimmed();
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    if (IsMailAddress(text)) return QUrl(QStringLiteral("mailto:") + text, QUrl::StrictMode);
    const QUrl url(text, QUrl::StrictMode);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("news"),
                                     QStringLiteral("mailto")};
    if (!url.isValid() || !schemes.contains(url.scheme().toLower())) return QUrl();
    return url;
}

void Tzmainform::RichEdit1URLClick(const QString& urlText, Qt::MouseButton) {
    // Either mouse button opens the link. When the desktop has no program for it (no browser,
    // no mail program), the click would otherwise do nothing at all.
    const QUrl url = LinkTargetUrl(urlText);
    if (!url.isValid() || QDesktopServices::openUrl(url)) return;
    Dialogs().MessageBox(this, ApplicationTitle(),
                         tr("No program is set up on this computer to open the link %1.")
                             .arg(url.toDisplayString()),
                         TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
}

// ---- Insert ----

TCommandDialogs& Tzmainform::CommandDialogs() {
    if (!FCommandDialogs) FCommandDialogs = std::make_unique<TQtCommandDialogs>();
    return *FCommandDialogs;
}

void Tzmainform::Insertpicture1Click() {
    const std::optional<QString> chosen = CommandDialogs().OpenPicture(this, openpic1);
    if (!chosen || chosen->isEmpty()) return;
    try {
        PicClip1.LoadFromFile(*chosen);
    } catch (const std::exception&) {
        Dialogs().MessageBox(this, ApplicationTitle(), tr("Error loading graphic."),
                             TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return;
    }
    // Through the clipboard, as a paste: the picture replaces the selection. An icon cannot go
    // on the clipboard; that and any other failure of this step insert nothing, silently.
    try {
        PicClip1.CopyToClipboard(PageTextWidth(*RichEdit1->document()));
        RichEdit1->PasteFromClipboard();
    } catch (const std::exception&) {
    }
}

int Tzmainform::SelectedPicture() const {
    const QTextCursor c = RichEdit1->textCursor();
    QTextImageFormat format;
    const int start = c.selectionStart();
    if (c.selectionEnd() - start <= 1 && PictureAt(*RichEdit1->document(), start, format))
        return start;
    // The caret just after a picture clicked on.
    if (!c.hasSelection() && start > 0 && PictureAt(*RichEdit1->document(), start - 1, format))
        return start - 1;
    return -1;
}

void Tzmainform::PictureSize1Click() {
    const int at = SelectedPicture();
    if (at < 0) return;
    QTextImageFormat format;
    PictureAt(*RichEdit1->document(), at, format);
    const QSizeF current(format.width(), format.height());
    const std::optional<QSizeF> chosen = CommandDialogs().PictureSize(
        this, current, NaturalPictureSize(*RichEdit1->document(), format));
    if (!chosen || chosen->isEmpty() || *chosen == current) return;
    ResizePicture(*RichEdit1->document(), at, *chosen);
}

void Tzmainform::Insertobject1Click() {
    const std::optional<TInsertObjectChoice> chosen = CommandDialogs().InsertObject(this);
    if (!chosen || chosen->FileName.isEmpty()) return;
    RichEdit1->setFocus();
    RichEdit1->InsertObject(chosen->FileName, chosen->AsLink);
}

// ---- Printing ----

void Tzmainform::Print1Click() {
    // The printer chosen in Printer Setup, else the system's default one.
    if (Printer1) RichEdit1->SetPrinter(Printer1.get());
    QPrinter* printer = RichEdit1->Printer();
    // Without a print system Qt falls back to PDF output with no file: that is no printer. A
    // file that cannot be created would give an empty job without a word; both are errors, for
    // the standard error box.
    const QString file = printer->outputFileName();
    if (file.isEmpty()) {
        if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName().isEmpty())
            throw EWrenError("There is no default printer currently selected");
    } else {
        QFile probe(file);
        if (!probe.open(QIODevice::WriteOnly)) throw ECreateError(file.toStdString());
    }
    RichEdit1->Print(ApplicationTitle());
}

void Tzmainform::SpeedButton7Click() {
    Print1Click();
}

void Tzmainform::PrinterSetup1Click() {
    // The dialog edits a copy of the kept settings' printer, so a cancel changes nothing.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (Printer1) {
        printer->setPrinterName(Printer1->printerName());
        printer->setOutputFormat(Printer1->outputFormat());
        printer->setOutputFileName(Printer1->outputFileName());
        printer->setPageLayout(Printer1->pageLayout());
        printer->setCopyCount(Printer1->copyCount());
        printer->setColorMode(Printer1->colorMode());
        printer->setDuplex(Printer1->duplex());
    }
    if (!CommandDialogs().PrinterSetup(this, *printer)) return;
    Printer1 = std::move(printer);
    RichEdit1->SetPrinter(Printer1.get());
}

void Tzmainform::SpeedButton6Click() {
    PrinterSetup1Click();
}

// ---- Help ----

bool Tzmainform::ShowHelpTopic(const QString& file, const QString& topic) {
    // A modal dialog (the spell checker's options) would block a help window owned by the main
    // window: the help then moves to the dialog and comes back when the dialog closes.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner || owner == FHelpWindow) owner = this;
    if (!FHelpWindow) {
        FHelpWindow = new THelpWindow(owner);
    } else if (FHelpWindow->parentWidget() != owner) {
        const QRect place = FHelpWindow->geometry();
        FHelpWindow->setParent(owner, Qt::Window);
        FHelpWindow->setGeometry(place);
    }
    if (auto* dialog = qobject_cast<QDialog*>(owner)) {
        connect(dialog, &QDialog::finished, this, &Tzmainform::TakeBackHelpWindow,
                Qt::UniqueConnection);
    }
    return FHelpWindow->ShowTopic(file, topic);
}

THelpWindow* Tzmainform::HelpWindow() const {
    return FHelpWindow;
}

void Tzmainform::TakeBackHelpWindow() {
    if (!FHelpWindow || FHelpWindow->parentWidget() == this) return;
    const bool shown = FHelpWindow->isVisible();
    const QRect place = FHelpWindow->geometry();
    FHelpWindow->setParent(this, Qt::Window);
    FHelpWindow->setGeometry(place);
    if (shown) FHelpWindow->show();
}

void Tzmainform::Contents1Click() {
    ShowHelpTopic(HelpFile, QStringLiteral("HID_N0001"));
}

void Tzmainform::PrintPreview1Click() {
    // The pages as Print would send them to the printer chosen in Printer Setup.
    QPrinter printer(QPrinter::HighResolution);
    if (Printer1) {
        printer.setPrinterName(Printer1->printerName());
        printer.setPageLayout(Printer1->pageLayout());
    }
    printer.setDocName(ApplicationTitle());
    CommandDialogs().PrintPreview(this, printer,
                                  [this](QPrinter& target) { RichEdit1->PrintOn(target); });
}
