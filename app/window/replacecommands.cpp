// Edit > Replace...: the modeless Replace dialog and its three commands on the document.

#include "app/dialogs/replacedialog.h"
#include "app/window/umain.h"

#include <QLineEdit>
#include <QStatusBar>

// Builds the dialog on first use and finds it again afterwards by its object name. The lookup
// relies on the dialog carrying exactly this name; otherwise each call would make another one.
void Tzmainform::Replace1Click() {
    auto* dialog =
        findChild<TReplaceDialog*>(QStringLiteral("ReplaceDialog1"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new TReplaceDialog(this);
        auto notFound = [this](TReplaceDialog* sender) {
            const QString text = tr("Cannot find \"%1\"").arg(sender->FindText());
            sender->ShowResult(text);
            StatusBar1->showMessage(text);
        };
        // The handlers outlive this call, so they copy notFound instead of referring to the local.
        // Each gets the dialog as sender and reads its current texts and flags at that moment.
        dialog->OnFindNext = [this, notFound](TReplaceDialog* sender) {
            Guard([&] {
                if (!FindNextMatch(*RichEdit1, sender->FindText(), sender->Flags()))
                    notFound(sender);
            });
        };
        dialog->OnReplace = [this, notFound](TReplaceDialog* sender) {
            Guard([&] {
                if (!ReplaceAndFindNext(*RichEdit1, sender->FindText(), sender->ReplaceText(),
                                        sender->Flags()))
                    notFound(sender);
                // Runs whether or not a further match was found, since the text may have changed
                // either way.
                SyncToolbar();
            });
        };
        dialog->OnReplaceAll = [this](TReplaceDialog* sender) {
            Guard([&] {
                // Zero matches are reported as a count, "0 replacements made", not through
                // notFound.
                const int count = ReplaceAllMatches(*RichEdit1, sender->FindText(),
                                                    sender->ReplaceText(), sender->Flags());
                const QString text =
                    count == 1 ? tr("1 replacement made") : tr("%1 replacements made").arg(count);
                sender->ShowResult(text);
                StatusBar1->showMessage(text);
                SyncToolbar();
            });
        };
    }
    // The selected text (one line of it) is what the user most likely wants to replace.
    const QString selected = RichEdit1->SelText();
    // Qt marks paragraph ends in selected text with U+2029, so both characters are tested. A
    // selection over several lines leaves the earlier search text alone.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) &&
        !selected.contains(QLatin1Char('\n')))
        dialog->FindEdit->setText(selected);
    // For a dialog that is already open show() changes nothing; raise and activateWindow bring it
    // forward. Selecting the text lets typing replace it.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->FindEdit->setFocus();
    dialog->FindEdit->selectAll();
}
