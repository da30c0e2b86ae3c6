#pragma once
// Reads Rich Text Format into a QTextDocument.
//
// The reader is built in layers, each in its own file: the tokenizer (rtftokenizer), the one
// table of control words with their handlers and defaults (rtfcontrolwords), the group states
// and text of the reader (rtfgroups), the destinations that take what is not body text: font and
// colour tables, lists, fields, footnotes, pictures, objects (rtfdestinations), and the sink that
// takes the body (rtfsink; rtfdocumentsink builds a QTextDocument).
//
// Documents are untrusted: nesting, binary runs, picture data, table sizes and lengths are
// bounded, and damaged input loads what it can. Only data that is not RTF at all is refused.

#include "app/formats/rtf/rtfsink.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

// True when `data` starts like an RTF file.
bool IsRtf(const QByteArray& data);

// Reads `data` into `sink`. Throws EReadError when `data` is not RTF.
void ReadRtf(const QByteArray& data, TRtfSink& sink);

// Replaces the content of `doc` by the document in `data`. Throws EReadError when `data` is not
// RTF (the document is then left as it was).
void ReadRtf(const QByteArray& data, QTextDocument& doc);
