#pragma once
// What of a document a format cannot hold: the question before saving a document as plain text
// or Markdown lists only what this document really has and would lose.

#include "app/formats/documentformats.h"

#include <QStringList>

class QTextDocument;

// What `doc` holds that a file of `format` cannot keep, in words ("colours", "pictures and
// objects", ...), in a fixed order; empty when saving loses nothing.
QStringList DocumentLosses(const QTextDocument& doc, TDocumentFormat format);
