#pragma once
// The one way documents come from and go to files: bounded reading (documentread), the format
// decided by the content (documentformats), the format's reader, and for saving the format's
// writer and an atomic replacement of the file. The window, the recovery offer and --convert-to
// all load and save through here.

#include "app/formats/documentformats.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

// A file that is no document Wren reads (a picture, a PDF, a zip that holds no document): its
// message names what it is, for the user as it stands.
class EUnreadableDocument : public EReadError {
public:
    explicit EUnreadableDocument(const QString& message) : EReadError(message.toStdString()) {}
};

// The format of `data`, read from a file named `path`; raises EUnreadableDocument when it is none.
TDocumentFormat DocumentFormatOf(const QByteArray& data, const QString& path);

// Replaces the content of `doc` with `data` read as `format` (pictures of a page only from the
// folder of `path`). Raises EReadError when the format has no reader or the data is damaged past
// reading.
void ReadDocument(const QByteArray& data, TDocumentFormat format, const QString& path,
                  QTextDocument& doc);

// The file bytes of `doc` in `format`; EWrenError when the format has no writer.
QByteArray WriteDocument(const QTextDocument& doc, TDocumentFormat format);

// Reads the file at `path` into `doc` and returns its format: EReadError when it cannot be read,
// EUnreadableDocument when it is no document.
TDocumentFormat LoadDocumentFile(const QString& path, QTextDocument& doc);

// Replaces the file at `path` with `doc` in `format`, atomically (the old file stays whole when
// the write fails): ECreateError / EWriteError.
void SaveDocumentFile(const QTextDocument& doc, const QString& path, TDocumentFormat format);
