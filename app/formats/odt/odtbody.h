#pragma once
// Reads ODT text (office:text, a header or footer) into a QTextDocument: paragraphs and
// headings with their styles resolved, spans, links, lists, tables (widths, merged cells,
// borders, shading, nesting), notes and pictures.

#include "app/formats/boundedxml.h"
#include "app/formats/listbuilder.h"
#include "app/formats/odt/odtstyles.h"
#include "app/formats/packagedpictures.h"

#include <QTextCursor>

class TZipReader;

class TOdtBodyReader {
public:
    TOdtBodyReader(TOdtStyles& styles, TZipReader& zip, QTextDocument& doc);
    // Reads the block content of the current element to its end.
    void ReadBlocks(TXmlReader& xml);

private:
    struct TListContext {
        QString Id, Style;
        int Level = 0; // 1 for the first
        bool Labelled = false; // the item's first paragraph gets the label
    };
    void ReadParagraph(TXmlReader& xml, bool heading, TListContext* list);
    void ReadInline(TXmlReader& xml, const QTextCharFormat& format);
    void ReadList(TXmlReader& xml, TListContext list);
    void ReadTable(TXmlReader& xml);
    void ReadFrame(TXmlReader& xml, const QTextCharFormat& format);
    void InsertText(QString text, const QTextCharFormat& format);
    void NewParagraph();

    TOdtStyles& FStyles;
    TZipReader& FZip;
    QTextDocument& FDoc;
    QTextCursor FCursor;
    bool FAtStart = true;
    bool FLastWasSpace = true; // white space collapses, and none opens a paragraph
    TListBuilder FLists;
    TPackagedPictures FPictures;
    QHash<QString, QString> FListIds; // xml:id to the list it names
    QHash<QString, QString> FLastListOfStyle;
    int FListCount = 0;
    int FTableDepth = 0;
    QString FLink;
};
