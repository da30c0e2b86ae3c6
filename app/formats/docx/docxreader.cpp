#include "app/formats/docx/docxreader.h"

#include "platform/errors.h"

#include <QTextDocument>

void ReadDocx(const QByteArray&, QTextDocument&) {
    throw EReadError("not yet");
}
