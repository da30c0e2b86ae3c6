#pragma once
// Reads a DOCX file (Office Open XML WordprocessingML) into a QTextDocument, by the conventions
// of app/richtext/documentformat.h: the body with its styles resolved, lists, tables, links,
// footnotes, pictures with their original bytes, page setup, headers and footers.
//
// Files are untrusted: the container is read through TZipReader's bounds, XML nesting and the
// number of elements are bounded, and damaged parts load what they can.

#include <QByteArray>

class QTextDocument;

// Replaces the content of `doc` by the DOCX document in `data`. Throws EReadError when `data` is
// no DOCX file (`doc` is then left as it was), or when it is damaged or passes the bounds
// (`doc` is then left empty).
void ReadDocx(const QByteArray& data, QTextDocument& doc);
