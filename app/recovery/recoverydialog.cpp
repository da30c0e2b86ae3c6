/*
 * Builds the list of copies and turns the user's click into an action and a row number. Each
 * button, and activating a row, goes through Finish, which stores the answer and closes the
 * dialog; AskRecovery then reads it. The index refers to the vector passed in, so the caller must
 * keep that order.
 */
#include "app/recovery/recoverydialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

QString RecoveryCopyLabel(const TRecoveryHeader& header) {
    const QString time = header.Time.isValid()
                             ? QLocale().toString(header.Time.toLocalTime(), QLocale::ShortFormat)
                             : QString();
    // A header without a valid time shows the bare name, with no empty brackets.
    return time.isEmpty() ? header.Name : header.Name + QStringLiteral("  (") + time +
                                              QLatin1Char(')');
}

TRecoveryDialog::TRecoveryDialog(QWidget* parent, const std::vector<TRecoveryHeader>& copies)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(tr("Recover Documents"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(
        tr("Wren ended without saving these documents. Recover one to go on with it."), this));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("RecoveryList"));
    for (const TRecoveryHeader& header : copies)
        FList->addItem(RecoveryCopyLabel(header));
    // Copies are expected oldest first: three give row 2, and an empty list gives -1, which
    // selects nothing.
    FList->setCurrentRow(int(copies.size()) - 1); // the newest
    column->addWidget(FList);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* recover = buttons->addButton(tr("Recover"), QDialogButtonBox::AcceptRole);
    QPushButton* discard = buttons->addButton(tr("Discard"), QDialogButtonBox::DestructiveRole);
    QPushButton* later = buttons->addButton(tr("Later"), QDialogButtonBox::RejectRole);
    recover->setDefault(true);
    connect(recover, &QPushButton::clicked, this, [this] { Finish(TRecoveryAction::Recover); });
    connect(discard, &QPushButton::clicked, this, [this] { Finish(TRecoveryAction::Discard); });
    connect(later, &QPushButton::clicked, this, [this] { Finish(TRecoveryAction::Later); });
    connect(FList, &QListWidget::itemActivated, this, [this] { Finish(TRecoveryAction::Recover); });
    column->addWidget(buttons);
}

void TRecoveryDialog::Finish(TRecoveryAction action) {
    // With no row selected currentRow is -1, which is stored as 0.
    FAnswer = {action, std::max(0, FList->currentRow())};
    // Later is accepted too, so exec reports a rejection only when the dialog is dismissed without
    // an answer, for example by Escape.
    accept();
}

TRecoveryAnswer AskRecovery(QWidget* parent, const std::vector<TRecoveryHeader>& copies) {
    TRecoveryDialog dialog(parent, copies);
    if (dialog.exec() != QDialog::Accepted) return {TRecoveryAction::Later, 0};
    return dialog.Answer();
}
