/*
 * Recognises RTF data and drives a TRtfReader over it, into a given sink or into a QTextDocument.
 * The document overload checks the data, empties the document, resets its page setup, headers,
 * footers and tab width, and then calls the sink overload with a TDocumentSink.
 */
#include "app/formats/rtf/rtfreader.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"
#include "app/formats/rtf/rtfdocumentsink.h"
#include "app/formats/rtf/rtfgroups.h"
#include "platform/errors.h"

#include <QTextDocument>

bool IsRtf(const QByteArray& data) {
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

void ReadRtf(const QByteArray& data, TRtfSink& sink) {
    if (!IsRtf(data)) throw EReadError("The file is not in Rich Text Format.");
    // Skips the byte order mark and blanks that IsRtf let through, so the reader starts at the
    // brace.
    const qsizetype start = data.indexOf('{');
    TRtfReader reader(data.constData() + start, data.constData() + data.size(), sink);
    reader.Read();
}

void ReadRtf(const QByteArray& data, QTextDocument& doc) {
    // Checked before the clearing below, because a throw from the inner call would come after the
    // content is gone.
    if (!IsRtf(data)) throw EReadError("The file is not in Rich Text Format.");
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    // What the last document set for the whole document goes with it.
    SetDocumentPageSetup(doc, TPageSetup());
    RemoveDocumentHeadersFooters(doc);
    QTextOption option = doc.defaultTextOption();
    option.setTabStopDistance(QTextOption().tabStopDistance());
    doc.setDefaultTextOption(option);
    {
        TDocumentSink sink(doc);
        ReadRtf(data, static_cast<TRtfSink&>(sink));
    }
    doc.setUndoRedoEnabled(undo);
}
