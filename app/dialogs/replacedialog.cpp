/*
 * Offers the fields and buttons for finding and replacing and leaves the work to three callbacks;
 * the free functions at the end do the searching and can be called from them. A command button
 * clears the result line, then calls its handler if one is set and the search text is not empty.
 * Replace builds on the search: it changes the selection only when that is itself a match, then
 * selects the next one. Replace All ignores the selection and walks the document from its start.
 */
#include "app/dialogs/replacedialog.h"

#include "app/richtext/rxrichedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(tr("Replace"));
    setModal(false);

    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMinimumWidth(220);
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    auto* findLabel = new QLabel(tr("Fi&nd what:"), this);
    findLabel->setBuddy(FindEdit);
    auto* replaceLabel = new QLabel(tr("Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceEdit);
    MatchCase = new QCheckBox(tr("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    WholeWords = new QCheckBox(tr("&Whole words only"), this);
    WholeWords->setObjectName(QStringLiteral("WholeWords"));
    ResultLabel = new QLabel(this);
    ResultLabel->setObjectName(QStringLiteral("ResultLabel"));

    FindNextButton = new QPushButton(tr("&Find Next"), this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FindNextButton->setDefault(true);
    ReplaceButton = new QPushButton(tr("&Replace"), this);
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton = new QPushButton(tr("Replace &All"), this);
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(FindEdit, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(ReplaceEdit, 1, 1);
    fields->addWidget(MatchCase, 2, 1);
    fields->addWidget(WholeWords, 3, 1);
    fields->addWidget(ResultLabel, 4, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {FindNextButton, ReplaceButton, ReplaceAllButton, closeButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // The three commands need something to look for.
    auto enable = [this](const QString& text) {
        // Close is not in this list, so it works with an empty search field too.
        for (QPushButton* button : {FindNextButton, ReplaceButton, ReplaceAllButton})
            button->setEnabled(!text.isEmpty());
    };
    // The new field has sent no textChanged yet, so the empty state is applied by hand once.
    enable(QString());
    connect(FindEdit, &QLineEdit::textChanged, this, enable);
    auto fire = [this](const std::function<void(TReplaceDialog*)>& handler) {
        // Cleared before the handler runs, so an old message cannot pass for the new result and
        // one set through ShowResult() stays.
        ResultLabel->clear();
        if (handler && !FindText().isEmpty()) handler(this);
    };
    // The callback member is read at each press, not when connecting, so a handler assigned after
    // construction is the one called.
    connect(FindNextButton, &QPushButton::clicked, this, [this, fire] { fire(OnFindNext); });
    connect(ReplaceButton, &QPushButton::clicked, this, [this, fire] { fire(OnReplace); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this, fire] { fire(OnReplaceAll); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

QString TReplaceDialog::FindText() const {
    return FindEdit->text();
}

QString TReplaceDialog::ReplaceText() const {
    return ReplaceEdit->text();
}

QTextDocument::FindFlags TReplaceDialog::Flags() const {
    // With no flag set the search runs forwards, ignores case and also matches inside words.
    QTextDocument::FindFlags flags;
    if (MatchCase->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    if (WholeWords->isChecked()) flags |= QTextDocument::FindWholeWords;
    return flags;
}

void TReplaceDialog::ShowResult(const QString& text) {
    ResultLabel->setText(text);
}

namespace {

QTextCursor NextMatch(const QTextDocument& doc, const QString& text, int from,
                      QTextDocument::FindFlags flags) {
    // A null cursor means no match between `from` and the end; the search does not wrap around.
    return doc.find(text, from, flags);
}

// Whether the selection is exactly one match of `text` (what Replace replaces).
bool SelectionIsMatch(const TRxRichEdit& edit, const QString& text,
                      QTextDocument::FindFlags flags) {
    const QTextCursor sel = edit.textCursor();
    if (!sel.hasSelection()) return false;
    // Searching again from the start of the selection applies the same case and word rules as Find
    // Next. With "cat" selected inside "concat" and whole words on, the search passes over it, the
    // positions differ and nothing is replaced.
    const QTextCursor match = NextMatch(*edit.document(), text, sel.selectionStart(), flags);
    return !match.isNull() && match.selectionStart() == sel.selectionStart() &&
           match.selectionEnd() == sel.selectionEnd();
}

} // namespace

bool FindNextMatch(TRxRichEdit& edit, const QString& text, QTextDocument::FindFlags flags) {
    if (text.isEmpty()) return false;
    // Without a selection selectionEnd() is the caret. With a match selected from 4 to 7 the
    // search starts at 7, so repeated calls move forwards.
    const QTextCursor match =
        NextMatch(*edit.document(), text, edit.textCursor().selectionEnd(), flags);
    if (match.isNull()) return false;
    edit.setTextCursor(match);
    edit.ensureCursorVisible();
    return true;
}

bool ReplaceAndFindNext(TRxRichEdit& edit, const QString& text, const QString& replacement,
                        QTextDocument::FindFlags flags) {
    if (text.isEmpty()) return false;
    if (SelectionIsMatch(edit, text, flags)) {
        QTextCursor sel = edit.textCursor();
        sel.insertText(replacement); // keeps the replaced text's format
        // After insertText() the cursor stands behind the new text with nothing selected, so the
        // search below starts there and does not match inside the replacement.
        edit.setTextCursor(sel);
    }
    return FindNextMatch(edit, text, flags);
}

int ReplaceAllMatches(TRxRichEdit& edit, const QString& text, const QString& replacement,
                      QTextDocument::FindFlags flags) {
    if (text.isEmpty()) return 0;
    QTextDocument& doc = *edit.document();
    // This cursor only opens and closes the edit block. The block belongs to the document, so the
    // changes made through the separate match cursors fall into it.
    QTextCursor editBlock(&doc);
    // One edit block for all of them: a single Undo takes the whole Replace All back.
    editBlock.beginEditBlock();
    int count = 0;
    int from = 0;
    for (;;) {
        // Replacing "a" by "aa" in "aba": the match at 0 is replaced and the search goes on from
        // 2, the one now at 3 is replaced and it goes on from 5, the end. The result is "aabaa"
        // with a count of 2.
        QTextCursor match = NextMatch(doc, text, from, flags);
        if (match.isNull()) break;
        match.insertText(replacement);
        from = match.position(); // behind the replacement: it is never searched again
        ++count;
    }
    // The loop's only exit leads here, and the return for an empty text comes before the block is
    // opened, so begin and end stay paired.
    editBlock.endEditBlock();
    return count;
}
