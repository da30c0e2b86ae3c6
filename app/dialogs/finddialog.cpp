/*
 * Takes a search text from the user and hands each request to the OnFind callback; the dialog
 * itself does not touch a document. The search is the free function at the end, which a callback
 * can run with the dialog's text.
 */
#include "app/dialogs/finddialog.h"

#include "app/richtext/rxrichedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(tr("Find"));
    setModal(false);

    auto* row = new QHBoxLayout(this);
    auto* label = new QLabel(tr("Fi&nd what:"), this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMinimumWidth(200);
    label->setBuddy(FindEdit);
    FindNextButton = new QPushButton(tr("&Find Next"), this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FindNextButton->setDefault(true);
    // The field starts empty; from here on textChanged switches the button.
    FindNextButton->setEnabled(false);
    row->addWidget(label);
    row->addWidget(FindEdit, 1);
    row->addWidget(FindNextButton);

    connect(FindEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindNextButton->setEnabled(!text.isEmpty()); });
    connect(FindNextButton, &QPushButton::clicked, this, [this] {
        if (OnFind && !FindText().isEmpty()) OnFind(this);
    });
}

QString TFindDialog::FindText() const {
    return FindEdit->text();
}

void TFindDialog::SetFindText(const QString& text) {
    FindEdit->setText(text);
}

bool FindNextInEdit(TRxRichEdit& edit, const QString& text) {
    if (text.isEmpty()) return false;
    // With 4 characters selected at position 10 the search starts at 14, so it does not find the
    // same match again; with only a caret at 10 it starts at 0.
    const int start = edit.SelLength() > 0 ? edit.SelStart() + edit.SelLength() : 0;
    const int length = edit.TextLength() - start;
    if (length < 0) return false;
    const int found = edit.FindText(text, start, length);
    if (found < 0) return false;
    edit.setFocus();
    edit.SetSelection(found, int(text.length()));
    return true;
}
