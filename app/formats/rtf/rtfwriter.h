#pragma once
// Writes a QTextDocument as Rich Text Format that Wren, LibreOffice and Word read alike: text
// with its character formatting (bold, italic, underline kinds, strikeout, small capitals,
// super- and subscript, font, size, colour, highlight), hyperlinks as HYPERLINK fields,
// footnotes, paragraphs (alignment, indents, spacing, line spacing, shading, page breaks, tab
// stops), tables, bullets and numbering as a list table with \listtext for readers without
// lists, the page setup and default tab width, pictures (as they were read, else PNG) and
// embedded or linked objects (OLE 1 object data with the picture as result).

#include <QByteArray>
#include <QString>

class QTextDocument;

QByteArray WriteRtf(const QTextDocument& doc);
