/*
 * Walks one XML part as a stream of tokens while charging it against limits. Every read goes
 * through Next, which tracks this reader's depth and adds to an element count shared through the
 * caller's TXmlBudget, so the budget must outlive the reader. NextChild, Skip and Text build on it
 * and expect the reader to stand just after a start tag.
 */
#include "app/formats/boundedxml.h"

TXmlReader::TXmlReader(const QByteArray& data, const QString& part, TXmlBudget& budget)
    : FXml(data), FPart(part), FBudget(budget) {
    // Entities are never expanded beyond Qt's own small limit; no DTD is fetched.
    FXml.setNamespaceProcessing(true);
}

void TXmlReader::Fail(const QString& what) const {
    throw EReadError(QStringLiteral("%1 in %2 at line %3")
                         .arg(what, FPart)
                         .arg(FXml.lineNumber())
                         .toStdString());
}

QXmlStreamReader::TokenType TXmlReader::Next() {
    const QXmlStreamReader::TokenType token = FXml.readNext();
    switch (token) {
    case QXmlStreamReader::StartElement:
        // Depth belongs to this reader, while the element count runs on across every reader given
        // the same budget.
        if (++FDepth > MaxXmlDepth) Fail(QStringLiteral("Elements nested too deep"));
        if (++FBudget.Elements > MaxXmlElements) Fail(QStringLiteral("Too many elements"));
        break;
    case QXmlStreamReader::EndElement:
        --FDepth;
        break;
    case QXmlStreamReader::Invalid:
        // XML that merely ends too soon does not throw here; the loops below stop through atEnd
        // instead.
        if (FXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            Fail(FXml.errorString());
        break;
    default:
        break;
    }
    return token;
}

// Each child must be consumed by Skip, Text or its own NextChild loop before the next call;
// otherwise the call descends into that child, and its end tag is taken for the parent's.
bool TXmlReader::NextChild() {
    while (!FXml.atEnd()) {
        switch (Next()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        default:
            break;
        }
    }
    return false;
}

void TXmlReader::Skip() {
    // Depth starts at 1 for the element whose start tag was already read, so its own end tag
    // brings it to 0.
    for (int depth = 1; depth > 0 && !FXml.atEnd();) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
}

QString TXmlReader::Text() {
    QString text;
    for (int depth = 1; depth > 0 && !FXml.atEnd();) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
        else if (token == QXmlStreamReader::Characters)
            text += FXml.text();
    }
    return text;
}

QString TXmlReader::Attr(QStringView name) const {
    const QXmlStreamAttributes attributes = FXml.attributes();
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name) return a.value().toString();
    return {};
}
