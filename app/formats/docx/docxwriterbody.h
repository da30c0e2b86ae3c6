#pragma once
// Writes the content of a QTextDocument as a DOCX part: the body (with its section: page and
// headers and footers) or a header or footer. What the parts share (lists, notes, pictures)
// gathers in TDocxWriteState for the package's other parts.

#include "app/formats/listbuilder.h"
#include "app/formats/xmltext.h"
#include "app/richtext/headerfooter.h"

#include <QHash>
#include <QString>
#include <QTextListFormat>
#include <QXmlStreamWriter>
#include <vector>

class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextList;
class QTextTable;
class QTextImageFormat;
class TZipWriter;

struct TDocxRelationOut {
    QString Id, Type, Target;
    bool External = false;
};

struct TDocxWriteState {
    std::vector<QTextListFormat> Lists; // numId - 1
    QHash<const QTextList*, int> ListIds;
    std::vector<QString> Footnotes;     // id - 1
    QHash<QString, QString> Media;      // picture resource to its part in word/media/
    QHash<QString, QString> MediaTypes; // extension to content type
    int Pictures = 0;
};

class TDocxPartWriter {
public:
    // `body`: the document's body (notes and the section are written); else a header or footer.
    TDocxPartWriter(TDocxWriteState& state, const QTextDocument& doc, TZipWriter& zip, bool body);
    void SetSection(const std::vector<std::pair<THeaderFooter, QString>>& headersFooters) {
        FHeadersFooters = headersFooters;
    }
    // The part's XML with the root element `root` ("w:document", "w:hdr", "w:ftr").
    QByteArray WritePart(const char* root);
    const std::vector<TDocxRelationOut>& Relations() const { return FRelations; }

private:
    void WriteFrame(QTextFrame* frame);
    void WriteTable(QTextTable* table);
    void WriteParagraph(const QTextBlock& block);
    void WriteParagraphProperties(const QTextBlock& block);
    void WriteRunProperties(const QTextCharFormat& format, bool footnoteMark = false);
    void WriteText(const QString& text, const QTextCharFormat& format);
    void WritePicture(const QTextImageFormat& format);
    void WriteSection();
    QString Relation(const QString& type, const QString& target, bool external);
    std::vector<int> ColumnWidths(const QTextTable* table) const;

    TDocxWriteState& FState;
    const QTextDocument& FDoc;
    TZipWriter& FZip;
    bool FBody;
    QByteArray FOut;
    QXmlStreamWriter FXml;
    std::vector<TDocxRelationOut> FRelations;
    QHash<QString, QString> FLinkIds;
    std::vector<std::pair<THeaderFooter, QString>> FHeadersFooters;
};
