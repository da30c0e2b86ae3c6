#pragma once
// Writes a QTextDocument as a DOCX file (Office Open XML WordprocessingML), by the conventions of
// app/richtext/documentformat.h.

#include <QByteArray>

class QTextDocument;

QByteArray WriteDocx(const QTextDocument& doc);
