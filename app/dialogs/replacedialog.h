#pragma once
// The Replace dialog: modeless, with the text to find, its replacement, match case and whole
// words, and the buttons Find Next, Replace, Replace All and Close. The searching and replacing
// themselves are the free functions below, so they work on any document control.

#include <QDialog>
#include <QString>
#include <QTextDocument>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRxRichEdit;

class TReplaceDialog : public QDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    QString FindText() const;
    QString ReplaceText() const;
    // Match case and whole words as QTextDocument's find flags.
    QTextDocument::FindFlags Flags() const;
    // A line under the fields: what the last command did ("Cannot find ...", the count).
    void ShowResult(const QString& text);

    QLineEdit* FindEdit = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWords = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;
    QLabel* ResultLabel = nullptr;

    std::function<void(TReplaceDialog* sender)> OnFindNext;
    std::function<void(TReplaceDialog* sender)> OnReplace;
    std::function<void(TReplaceDialog* sender)> OnReplaceAll;
};

// Selects the next match of `text` behind the caret or the selection, searching forwards to the
// end of the document; true when found. No match leaves the selection alone.
bool FindNextMatch(TRxRichEdit& edit, const QString& text, QTextDocument::FindFlags flags);

// Replace: when the selection is a match it is replaced; then the next match is selected. True
// when a next match was found.
bool ReplaceAndFindNext(TRxRichEdit& edit, const QString& text, const QString& replacement,
                        QTextDocument::FindFlags flags);

// Replaces every match in the document as one step of the undo history; the number replaced.
int ReplaceAllMatches(TRxRichEdit& edit, const QString& text, const QString& replacement,
                      QTextDocument::FindFlags flags);
