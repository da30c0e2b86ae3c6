#pragma once
// The XML parts of DOCX and ODT files, read with Qt's stream reader under bounds: elements nest at
// most MaxXmlDepth deep and a document's parts together hold at most MaxXmlElements elements, so
// a part nested or repeated without end is refused early, before it costs memory or time.

#include "platform/errors.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

constexpr int MaxXmlDepth = 256;
// Ten times the elements of the King James Bible as a word processor writes it; more is a file
// made to exhaust memory (each paragraph read costs the document far more than its element).
constexpr qint64 MaxXmlElements = 4'000'000;

// What the parts of one document have used of MaxXmlElements.
struct TXmlBudget {
    qint64 Elements = 0;
};

class TXmlReader {
public:
    // Throws EReadError (naming `part`) on malformed XML or past the bounds.
    TXmlReader(const QByteArray& data, const QString& part, TXmlBudget& budget);

    // The next child element of the current element: true at its start, false at the current
    // element's end (or the document's).
    bool NextChild();
    // Skips the rest of the current element.
    void Skip();
    // The text of the current element and its descendants, to its end.
    QString Text();

    QStringView Name() const { return FXml.name(); }
    QStringView NamespaceUri() const { return FXml.namespaceUri(); }
    // The attribute with local name `name` in any namespace (null when missing).
    QString Attr(QStringView name) const;
    bool HasAttr(QStringView name) const { return !Attr(name).isNull(); }
    // The next token of any kind (for mixed content such as ODT's text); counts like the others.
    QXmlStreamReader::TokenType Next();
    QStringView TokenText() const { return FXml.text(); }
    bool AtEnd() const { return FXml.atEnd(); }
    QXmlStreamAttributes Attributes() const { return FXml.attributes(); }

private:
    [[noreturn]] void Fail(const QString& what) const;

    QXmlStreamReader FXml;
    QString FPart;
    TXmlBudget& FBudget;
    int FDepth = 0;
};
