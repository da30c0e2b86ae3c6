// The marked word's menu and the changes it makes.

#include "app/spellmarks/spellmenu.h"

#include "app/richtext/rxrichedit.h"
#include "app/spellmarks/spellmarker.h"
#include "platform/qt/ansiconv.h"
#include "spell/engine/rankedsuggestions.h"

#include <QMenu>
#include <QTextCursor>

namespace {

constexpr int MaxMenuSuggestions = 5;

// Puts text in place of [position, position + length) as one undo step.
void ReplaceSpan(TRxRichEdit& edit, int position, int length, const QString& text) {
    QTextCursor cursor(edit.document());
    cursor.beginEditBlock();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    cursor.endEditBlock();
    edit.setTextCursor(cursor);
}

// A repeated word goes with the spaces before it, as the dialog's Delete takes it.
void DeleteRepeated(TRxRichEdit& edit, int position, int length) {
    const QTextBlock block = edit.document()->findBlock(position);
    const QString text = block.text();
    int start = position - block.position();
    while (start > 0 && text[start - 1] == QLatin1Char(' '))
        --start;
    ReplaceSpan(edit, block.position() + start, position + length - block.position() - start, {});
}

} // namespace

void FillSpellMenu(QMenu& menu, TRxRichEdit& edit, TSpellMarker& marker, TSpellChecker& speller,
                   int position) {
    const std::optional<TSpellMarker::TMarkedWord> word = marker.WordAt(position);
    if (!word) return;
    const int at = word->Position;
    const int length = word->Length;
    if (word->Kind == TWordStop::TKind::Repeated) {
        menu.addAction(DeleteRepeatedCaption, &edit, [&edit, &marker, at, length] {
            DeleteRepeated(edit, at, length);
            marker.Remark();
        });
        return;
    }
    const std::string ansi = QStringToAnsi(word->Text);
    // Likeliest first, from a wider search than the dialog's immediate list.
    const TStringList suggestions = RankedSuggestions(speller, ansi, MaxMenuSuggestions);
    for (int i = 0; i < suggestions.Count(); ++i) {
        const QString suggestion = AnsiToQString(suggestions[i]);
        menu.addAction(suggestion, &edit, [&edit, &marker, at, length, suggestion] {
            ReplaceSpan(edit, at, length, suggestion);
            marker.Remark();
        });
    }
    if (!menu.isEmpty()) menu.addSeparator();
    menu.addAction(IgnoreAllCaption, &edit, [&speller, &marker, ansi] {
        speller.IgnoreAllWord(ansi);
        marker.Remark();
    });
    QAction* add = menu.addAction(AddCaption, &edit, [&speller, &marker, ansi] {
        if (speller.AddWordToUserDictionary(ansi)) marker.Remark();
    });
    add->setEnabled(speller.CurrentUserDictionary() != nullptr);
}

bool ShowSpellMenu(TRxRichEdit& edit, TSpellMarker& marker, TSpellChecker& speller, int position,
                   const QPoint& globalPos) {
    QMenu menu; // no parent: the edit may change under the open menu
    FillSpellMenu(menu, edit, marker, speller, position);
    if (menu.isEmpty()) return false;
    menu.exec(globalPos);
    return true;
}
