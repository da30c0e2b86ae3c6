#pragma once
// The find dialog: modeless, only the text to find and a Find Next button. The search always runs
// forwards, ignoring case and not limited to whole words, so the dialog offers no options.

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class TRxRichEdit;

class TFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString& text);

    QLineEdit* FindEdit = nullptr;
    QPushButton* FindNextButton = nullptr;

    // Each press of Find Next (or Enter in the text field).
    std::function<void(TFindDialog* sender)> OnFind;
};

// One find-next in `edit`: from behind a non-empty selection, or from the start of the document
// when the selection is empty, forwards to the end (no wrap-around). A match gets the focus and
// is selected; no match leaves everything as it was. True when found.
bool FindNextInEdit(TRxRichEdit& edit, const QString& text);
