/*
 * Collects a file name and the choice between embedding and linking; nothing is inserted here, and
 * the answers are read through FileName() and AsLink(). A path can be typed or picked with Browse,
 * and both ways end in the text field, whose change signal checks the path again and switches OK.
 * A label below the check box explains the current choice.
 */
#include "app/dialogs/insertobjectdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInsertObjectDialog::TInsertObjectDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InsertObjectDialog"));
    setWindowTitle(tr("Insert Object"));

    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&File:"), this);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    FileEdit = new QLineEdit(this);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    FileEdit->setMinimumWidth(320);
    label->setBuddy(FileEdit);
    BrowseButton = new QPushButton(tr("&Browse..."), this);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    row->addWidget(FileEdit, 1);
    row->addWidget(BrowseButton);
    column->addLayout(row);

    LinkBox = new QCheckBox(tr("&Link to the file instead of embedding a copy"), this);
    LinkBox->setObjectName(QStringLiteral("LinkBox"));
    column->addWidget(LinkBox);
    auto* result = new QLabel(this);
    result->setWordWrap(true);
    column->addWidget(result);
    // Holds the label's pointer by value, because the lambda stays connected after the constructor
    // returns; the label is a child of the dialog.
    auto explain = [this, result] {
        result->setText(LinkBox->isChecked()
                            ? tr("The document shows the file's icon and name and refers to the "
                                 "file; changes to the file are seen next time it is opened.")
                            : tr("A copy of the file is kept inside the document, shown as the "
                                 "file's icon and name."));
    };
    explain();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton = buttons->button(QDialogButtonBox::Ok);
    column->addWidget(buttons);

    connect(BrowseButton, &QPushButton::clicked, this, &TInsertObjectDialog::Browse);
    connect(FileEdit, &QLineEdit::textChanged, this, &TInsertObjectDialog::UpdateOk);
    connect(LinkBox, &QCheckBox::toggled, this, explain);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The empty field has sent no signal yet, so without this call OK would start enabled.
    UpdateOk();
}

QString TInsertObjectDialog::FileName() const {
    // Spaces around a pasted path do not count, and OK is judged by this same trimmed text.
    return FileEdit->text().trimmed();
}

bool TInsertObjectDialog::AsLink() const {
    return LinkBox->isChecked();
}

void TInsertObjectDialog::Browse() {
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Browse"), QFileInfo(FileName()).absolutePath());
    // A cancelled file dialog gives an empty string; the path entered before then stays.
    if (!chosen.isEmpty()) FileEdit->setText(chosen);
}

void TInsertObjectDialog::UpdateOk() {
    // False for an empty field, a missing path or a folder.
    OkButton->setEnabled(QFileInfo(FileName()).isFile());
}
