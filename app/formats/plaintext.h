#pragma once
// Plain-text documents: read as UTF-8, or as Windows-1252 when the bytes are not valid UTF-8 (a
// UTF-8 byte-order mark is dropped); CR LF, a lone LF and a lone CR each end a line. Written as
// UTF-8 without a byte-order mark, every line ending CR LF but the last.

#include <QByteArray>
#include <QString>

class QTextDocument;

// The text of `data` with each line end as '\n'.
QString DecodePlainText(const QByteArray& data);

// `text` (lines ended by '\n', U+2028 or U+2029) as file bytes.
QByteArray EncodePlainText(const QString& text);

// The same, under the names the rich text control uses.
QString ReadPlainText(const QByteArray& data);
QByteArray WritePlainText(const QString& text);

// Replaces the content of `doc` by the text of `data`, unformatted.
void ReadPlainText(const QByteArray& data, QTextDocument& doc);

// The text of `doc` as file bytes; pictures and objects are left out.
QByteArray WritePlainText(const QTextDocument& doc);
