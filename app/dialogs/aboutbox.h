#pragma once
// The About box: created hidden at start-up, shown on demand (not modal).

#include <QDialog>

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FPlaced = false;
};
