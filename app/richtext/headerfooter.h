#pragma once
// Headers and footers of a document. Each is a QTextDocument of its own, owned by the document
// (a child QObject), so every format reader and writer and the printer share one place for them.
// The kinds follow what word processors' files can say: the running header and footer, and those
// of a first page or of left (even) pages where the file gives them apart.

#include <QTextDocument>

enum class THeaderFooter { Header, Footer, FirstHeader, FirstFooter, LeftHeader, LeftFooter };

// The header or footer `which` of `doc`, or null when the document has none.
QTextDocument* DocumentHeaderFooter(const QTextDocument& doc, THeaderFooter which);

// The header or footer `which` of `doc`, made (empty, with `doc`'s default font) when missing.
QTextDocument& MakeDocumentHeaderFooter(QTextDocument& doc, THeaderFooter which);

// Removes every header and footer of `doc` (a new or reloaded document starts without them).
void RemoveDocumentHeadersFooters(QTextDocument& doc);
