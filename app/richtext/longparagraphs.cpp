#include "app/richtext/longparagraphs.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/longwordwrap.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace LongParagraphs {

// A piece of an unbreakable run is then still a long word, which the edit wraps anywhere: word
// wrapping lays out one such piece in time that grows with its square.
static_assert(SplitLength >= TLongWordWrap::LongWordLength);

namespace {

// Marks tell soft breaks from the paragraph breaks Qt copies them onto, so each is new.
qint64 NextMark() {
    static qint64 last = 0;
    return ++last;
}

qint64 MarkOf(const QTextBlock& block) {
    return block.blockFormat().property(SoftBreakProperty).toLongLong();
}

bool BreaksAfter(QChar c) {
    return c.isSpace() || c == QChar(u'-');
}

// Where the next block starts: SplitLength characters on, or just after the last space or hyphen
// in the final quarter, and never between a surrogate pair or before a combining mark.
int SplitPoint(const QString& text, int from) {
    int at = from + SplitLength;
    for (int i = at; i > at - SplitLength / 4; --i) {
        if (BreaksAfter(text[i - 1])) return i;
    }
    while (at > from + 1 && (text[at].isLowSurrogate() || text[at].isMark())) --at;
    return at;
}

// Positions of the separators in front of soft-broken blocks in [from, to), ascending.
std::vector<int> SoftBreakPositions(const QTextDocument& doc, int from, int to) {
    std::vector<int> positions;
    for (QTextBlock b = doc.findBlock(from).next(); b.isValid() && b.position() <= to; b = b.next())
        if (IsSoftBreak(b) && b.position() - 1 >= from && b.position() - 1 < to)
            positions.push_back(b.position() - 1);
    return positions;
}

// `text`, whose first character sits at document position `from`, without those separators.
QString WithoutSeparators(const QString& text, int from, const std::vector<int>& positions) {
    if (positions.empty()) return text;
    QString joined;
    joined.reserve(text.size());
    int start = 0;
    for (const int position : positions) {
        joined.append(QStringView(text).mid(start, position - from - start));
        start = position - from + 1;
    }
    joined.append(QStringView(text).mid(start));
    return joined;
}

} // namespace

void Split(QTextDocument& doc) {
    QTextCursor c(&doc);
    bool editing = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A list item is left whole: its pieces would each show a bullet.
        if (b.length() - 1 <= SplitLength || b.textList()) continue;
        if (!editing) {
            c.beginEditBlock(); // one layout pass and one change signal for the whole split
            editing = true;
        }
        const QString text = b.text();
        const QTextBlockFormat format = b.blockFormat();
        const QTextCharFormat separatorFormat = b.charFormat();
        const int start = b.position();
        int shift = 0; // separators inserted so far in this paragraph
        for (int at = SplitPoint(text, 0); text.size() - at > 0;) {
            QTextBlockFormat piece = format;
            piece.setProperty(SoftBreakProperty, NextMark());
            c.setPosition(start + at + shift);
            c.insertBlock(piece, separatorFormat);
            ++shift;
            if (text.size() - at <= SplitLength) break;
            at = SplitPoint(text, at);
        }
        b = c.block(); // the paragraph's last piece
    }
    if (editing) c.endEditBlock();
}

bool IsSoftBreak(const QTextBlock& block) {
    const qint64 mark = MarkOf(block);
    return mark != 0 && block.previous().isValid() && MarkOf(block.previous()) != mark;
}

bool HasSoftBreaks(const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (IsSoftBreak(b)) return true;
    return false;
}

void InsertText(QTextCursor& cursor, const QString& text) {
    if (!cursor.blockFormat().hasProperty(SoftBreakProperty)) {
        cursor.insertText(text);
        return;
    }
    // Qt would give the new blocks the mark of this one.
    cursor.beginEditBlock();
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar ch = end ? QChar() : text[i];
        if (!end && ch != u'\n' && ch != u'\r' && ch != QChar::ParagraphSeparator) continue;
        if (i > start) cursor.insertText(text.mid(start, i - start));
        if (end) break;
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        cursor.insertBlock(WithoutMark(cursor.blockFormat()), cursor.block().charFormat());
        start = i + 1;
    }
    cursor.endEditBlock();
}

QTextBlockFormat WithoutMark(QTextBlockFormat format) {
    format.clearProperty(SoftBreakProperty);
    return format;
}

QString PlainText(const QTextDocument& doc) {
    const QString text = doc.toPlainText();
    return WithoutSeparators(text, 0, SoftBreakPositions(doc, 0, int(text.size())));
}

QString SelectedText(const QTextCursor& selection) {
    const QString text = selection.selectedText();
    const QTextDocument* doc = selection.document();
    if (!doc || text.isEmpty()) return text;
    const int from = selection.selectionStart();
    return WithoutSeparators(text, from, SoftBreakPositions(*doc, from, selection.selectionEnd()));
}

bool Join(QTextDocument& doc) {
    const std::vector<int> positions = SoftBreakPositions(doc, 0, doc.characterCount());
    if (positions.empty()) return false;
    QTextCursor c(&doc);
    c.beginEditBlock();
    // From the end, so that the positions still to join do not move.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        c.setPosition(*it);
        c.deleteChar();
    }
    c.endEditBlock();
    return true;
}

std::unique_ptr<QTextDocument> JoinedCopy(const QTextDocument& doc) {
    if (!HasSoftBreaks(doc)) return nullptr;
    std::unique_ptr<QTextDocument> copy(doc.clone());
    // Document-wide settings that live in dynamic properties (page setup, picture names).
    for (const QByteArray& name : doc.dynamicPropertyNames())
        copy->setProperty(name.constData(), doc.property(name.constData()));
    copy->setUndoRedoEnabled(false);
    Join(*copy);
    return copy;
}

} // namespace LongParagraphs
