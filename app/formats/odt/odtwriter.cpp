#include "app/formats/odt/odtwriter.h"

#include <QTextDocument>

QByteArray WriteOdt(const QTextDocument&) {
    return {};
}
