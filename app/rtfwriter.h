#pragma once
// Writes a QTextDocument as Rich Text Format: text, character formatting (bold, italic, underline,
// strikeout, font, size, colour, highlight), paragraph alignment and indents, bullets and
// numbering (as a list table with \listtext and as \pn, so old and new readers both show them),
// pictures (PNG) and embedded or linked objects (OLE 1 object data with the picture as result).

#include <QByteArray>
#include <QString>

class QTextDocument;

QByteArray WriteRtf(const QTextDocument& doc);

// Writes `doc` to `path` through a temporary file in the same folder that replaces the old file
// only when complete. Throws ECreateError when the file cannot be created, EWriteError when it
// cannot be written.
void SaveRtfFile(const QTextDocument& doc, const QString& path);

// Replaces the file at `path` by `data` the same way; shared by the document formats.
void SaveFileAtomically(const QByteArray& data, const QString& path);
