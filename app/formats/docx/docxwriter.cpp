#include "app/formats/docx/docxwriter.h"

#include <QTextDocument>

QByteArray WriteDocx(const QTextDocument&) {
    return {};
}
