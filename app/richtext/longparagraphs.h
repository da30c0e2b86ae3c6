#pragma once
// Very long paragraphs held as several blocks. Qt lays out and shapes a paragraph as one piece,
// again after every change to it, in time and memory that grow with its length: a paragraph of
// megabytes (a file that is one long line) would take minutes to open and seconds a keystroke.
// Such a paragraph is held as blocks of at most SplitLength characters; every block after the
// first carries a soft-break mark in its block format. The soft breaks are the control's own:
// files, the clipboard and the plain text of the document are written without them, so the
// paragraph leaves the program exactly as it came in.
//
// A block is soft-broken from the previous one when its mark is set and differs from the
// previous block's: a block Qt splits off a marked block (a paragraph break the user types)
// inherits the mark of the block just before it and so reads as a real paragraph break.

#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <memory>

class QTextCursor;
class QTextDocument;

namespace LongParagraphs {

// Paragraphs longer than this are split; blocks get at most this many characters. A display break
// shows (a new line, the paragraph's spacing and indents), so the bound lies far beyond any
// paragraph people write (some 2,500 words) while a block stays quick to lay out again on a
// keystroke.
constexpr int SplitLength = 16384;

// Splits every paragraph longer than SplitLength, preferring to break after a space or a hyphen
// and never inside a character pair or before a combining mark. Enters the undo history when it
// is enabled: call it while loading, or inside the edit block of the change that made the text.
void Split(QTextDocument& doc);

// True when `block` continues the previous block's paragraph.
bool IsSoftBreak(const QTextBlock& block);
bool HasSoftBreaks(const QTextDocument& doc);

// `format` without the soft-break mark: the format for a block the user starts.
QTextBlockFormat WithoutMark(QTextBlockFormat format);

// The document as plain text ('\n' between paragraphs, as QTextDocument::toPlainText gives it)
// with the soft breaks left out.
QString PlainText(const QTextDocument& doc);
// The text of [from, to) the same way (QTextCursor::selectedText: U+2029 between paragraphs).
QString SelectedText(const QTextCursor& selection);

// Inserts `text` at the cursor as QTextCursor::insertText does ('\n', '\r', "\r\n" and U+2029
// start paragraphs), the paragraphs it starts being real ones.
void InsertText(QTextCursor& cursor, const QString& text);

// Joins the soft-broken paragraphs of `doc`; false when there were none.
bool Join(QTextDocument& doc);
// A copy of the document with its soft-broken paragraphs joined again, for writers that know
// nothing of soft breaks; null when the document has none.
std::unique_ptr<QTextDocument> JoinedCopy(const QTextDocument& doc);

} // namespace LongParagraphs
