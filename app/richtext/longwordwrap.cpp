#include "app/richtext/longwordwrap.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

bool BreaksLine(QChar c) {
    return c.isSpace() || c == QChar(u'-') || c == QChar::Nbsp;
}

} // namespace

TLongWordWrap::TLongWordWrap(QTextEdit& edit) : QObject(&edit), FEdit(edit) {
    // The edit keeps its document for life: Wren clears it rather than replacing it.
    connect(edit.document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                ContentsChanged(position, removed, added);
            });
}

bool TLongWordWrap::WrapsAnywhere() const {
    return FEdit.wordWrapMode() == QTextOption::WrapAnywhere;
}

void TLongWordWrap::ContentsChanged(int position, int, int added) {
    QTextDocument* doc = FEdit.document();
    if (doc->characterCount() <= 1) {
        if (WrapsAnywhere()) FEdit.setWordWrapMode(QTextOption::WordWrap);
        return;
    }
    if (WrapsAnywhere() || added <= 0) return;
    // Only the text added can have made a long word, with the runs it joins on either side
    // (counted character by character: a run of ordinary text ends within a few).
    const int end = std::max(doc->characterCount() - 1, 0);
    int before = 0;
    for (int i = position - 1; i >= 0 && before < LongWordLength; --i, ++before)
        if (BreaksLine(doc->characterAt(i))) break;
    int after = 0;
    for (int i = position + added; i < end && after < LongWordLength; ++i, ++after)
        if (BreaksLine(doc->characterAt(i))) break;
    QTextCursor addedText(doc);
    addedText.setPosition(std::min(position, end));
    addedText.setPosition(std::min(position + added, end), QTextCursor::KeepAnchor);
    // Paragraph ends arrive as U+2029, a break like any space.
    int run = before;
    for (const QChar c : addedText.selectedText()) {
        run = BreaksLine(c) ? 0 : run + 1;
        if (run >= LongWordLength) break;
    }
    if (run + after >= LongWordLength) FEdit.setWordWrapMode(QTextOption::WrapAnywhere);
}
