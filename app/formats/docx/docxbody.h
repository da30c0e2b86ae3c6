#pragma once
// Reads the content of a DOCX part (the body, a header or footer) into a QTextDocument:
// paragraphs with their styles resolved, runs, lists, tables (widths, merged cells, borders,
// shading, nesting), hyperlinks (elements and fields), footnote marks and pictures.

#include "app/formats/boundedxml.h"
#include "app/formats/docx/docxstyles.h"
#include "app/formats/listbuilder.h"
#include "app/formats/packagedpictures.h"
#include "app/richtext/headerfooter.h"
#include "app/richtext/documentformat.h"

#include <QHash>
#include <QTextCursor>
#include <functional>
#include <vector>

class TZipReader;

// A part's relationships: id to target part (resolved in the package) or external URL.
struct TDocxRelation {
    QString Target;
    bool External = false;
};
using TDocxRelations = QHash<QString, TDocxRelation>;

// What every part of one package shares while it is read.
struct TDocxPackage {
    TZipReader& Zip;
    TXmlBudget& Budget;
    TDocxStyles Styles;
    TDocxNumbering Numbering;
    QHash<QString, QString> Footnotes; // id to the note's text
    int FootnoteCount = 0;             // marks numbered so far
    // The last section's properties.
    TPageSetup Page;
    std::vector<std::pair<THeaderFooter, QString>> HeadersFooters; // kind, relation id
    bool TitlePage = false;
};

class TDocxBodyReader {
public:
    TDocxBodyReader(TDocxPackage& package, const TDocxRelations& relations, QTextDocument& doc);
    // Reads the block content (paragraphs, tables) of the current element to its end.
    void ReadBlocks(TXmlReader& xml);

private:
    struct TField {
        QString Instruction;
        bool Separated = false;
        QString Link;
    };
    void ReadParagraph(TXmlReader& xml);
    void ReadInline(TXmlReader& xml, const QTextCharFormat& base);
    void ReadRun(TXmlReader& xml, const QTextCharFormat& base);
    void ReadTable(TXmlReader& xml);
    void ReadSection(TXmlReader& xml);
    void ReadDrawing(TXmlReader& xml, const QTextCharFormat& format);
    void ReadVmlPicture(TXmlReader& xml, const QTextCharFormat& format);
    void InsertPicture(const QString& relation, QSizeF size, const QTextCharFormat& format);
    void InsertText(const QString& text, const QTextCharFormat& format);
    void PageBreak();
    void NewParagraph();
    QString CurrentLink() const;
    bool InFieldInstruction() const;

    TDocxPackage& FPackage;
    const TDocxRelations& FRelations;
    QTextDocument& FDoc;
    QTextCursor FCursor;
    bool FAtStart = true; // the cursor's paragraph is still empty and unused
    TListBuilder FLists;
    TPackagedPictures FPictures;
    int FTableDepth = 0;
    QString FLink; // of the w:hyperlink being read
    std::vector<TField> FFields;
    QString FPendingNote; // a note whose custom mark follows as text
    bool FHavePendingNote = false;
};

// The target of a field instruction HYPERLINK "url" [\l "anchor"], empty when it is none.
QString DocxFieldLink(const QString& instruction);
