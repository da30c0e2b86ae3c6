#pragma once
// The Insert Object dialog: choose a file, then embed a copy of it in the document (shown as its
// icon and name) or link to it where it is.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TInsertObjectDialog : public QDialog {
    Q_OBJECT

public:
    explicit TInsertObjectDialog(QWidget* parent = nullptr);

    QString FileName() const;
    bool AsLink() const;

    QLineEdit* FileEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QCheckBox* LinkBox = nullptr;
    QPushButton* OkButton = nullptr;

private:
    void Browse();
    void UpdateOk();
};
