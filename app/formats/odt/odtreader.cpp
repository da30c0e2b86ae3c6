#include "app/formats/odt/odtreader.h"

#include "platform/errors.h"

#include <QTextDocument>

void ReadOdt(const QByteArray&, QTextDocument&) {
    throw EReadError("not yet");
}
