#pragma once
// Writes a QTextDocument as an ODT file (OpenDocument text), by the conventions of
// app/richtext/documentformat.h.

#include <QByteArray>

class QTextDocument;

QByteArray WriteOdt(const QTextDocument& doc);
