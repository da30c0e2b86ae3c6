// The View switches, Exit, the edit commands, find, About and links; and the commands still to be
// filled in: insert, print and printer set-up, spell check, help and the settings store. Each of
// the latter is its own handler, wired to its menu item or button, and does nothing yet.

#include "app/commands.h"

#include "app/finddialog.h"
#include "app/panels.h"
#include "app/umain.h"

#include <QAction>
#include <QDesktopServices>
#include <QScrollArea>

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
void Tzmainform::Find1Click() {
    auto* dialog =
        findChild<TFindDialog*>(QStringLiteral("FindDialog1"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new TFindDialog(this);
        dialog->OnFind = [this](TFindDialog* sender) {
            Guard([&] { FindNextInEdit(*RichEdit1, sender->FindText()); });
        };
    }
    // Screen position: the window's left edge + 10, and the document control's offset inside
    // its panel as the top.
    dialog->move(x() + 10, RichEdit1->y());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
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
    const QUrl url(text, QUrl::StrictMode);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("news"),
                                     QStringLiteral("mailto")};
    if (!url.isValid() || !schemes.contains(url.scheme().toLower())) return QUrl();
    return url;
}

void Tzmainform::RichEdit1URLClick(const QString& urlText, Qt::MouseButton) {
    // Either mouse button opens the link; a link that cannot be opened gives no message.
    const QUrl url = LinkTargetUrl(urlText);
    if (url.isValid()) QDesktopServices::openUrl(url);
}

// ---- Still to be filled in ----

void Tzmainform::Insertpicture1Click() {}
void Tzmainform::Insertobject1Click() {}
void Tzmainform::Print1Click() {}
void Tzmainform::SpeedButton7Click() {}
void Tzmainform::PrinterSetup1Click() {}
void Tzmainform::SpeedButton6Click() {}
void Tzmainform::Contents1Click() {}
