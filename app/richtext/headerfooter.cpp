/*
 * Stores each header or footer as a direct child document whose object name encodes its kind,
 * FirstHeader being "wrenHeaderFooter2". Lookup, creation and removal all rely on that name.
 */
#include "app/richtext/headerfooter.h"

#include <QString>

namespace {

QString ObjectName(THeaderFooter which) {
    return QStringLiteral("wrenHeaderFooter%1").arg(static_cast<int>(which));
}

} // namespace

QTextDocument* DocumentHeaderFooter(const QTextDocument& doc, THeaderFooter which) {
    return doc.findChild<QTextDocument*>(ObjectName(which), Qt::FindDirectChildrenOnly);
}

QTextDocument& MakeDocumentHeaderFooter(QTextDocument& doc, THeaderFooter which) {
    if (QTextDocument* existing = DocumentHeaderFooter(doc, which)) return *existing;
    auto* part = new QTextDocument(&doc);
    part->setObjectName(ObjectName(which));
    part->setDefaultFont(doc.defaultFont());
    return *part;
}

void RemoveDocumentHeadersFooters(QTextDocument& doc) {
    // This list is a separate copy, so deleting a part, which also detaches it from doc, leaves
    // the loop intact.
    const auto parts = doc.findChildren<QTextDocument*>(Qt::FindDirectChildrenOnly);
    for (QTextDocument* part : parts)
        if (part->objectName().startsWith(QLatin1String("wrenHeaderFooter"))) delete part;
}
