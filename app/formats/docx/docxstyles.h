#pragma once
// The formatting of a DOCX file: run and paragraph properties (w:rPr, w:pPr) as Qt formats that
// hold only what the file says, so they merge in the order Word applies them (document defaults,
// paragraph style, character style, direct formatting); the styles part with its inheritance,
// and the numbering part's lists and their labels.

#include "app/formats/boundedxml.h"
#include "app/formats/listbuilder.h"
#include "app/richtext/documentformat.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextTableCellFormat>

// Paragraph properties: the Qt format and what Qt has no place for.
struct TDocxParagraph {
    QTextBlockFormat Block;
    QTextCharFormat Mark; // the paragraph mark's run properties
    QString Style;
    QString NumId; // "0" switches numbering off
    int Level = -1;
    bool HasNumbering() const { return !NumId.isEmpty(); }
    void Merge(const TDocxParagraph& over);
};

// Reads the w:rPr at the reader into `format`.
void ReadDocxRunProperties(TXmlReader& xml, QTextCharFormat& format, QString* charStyle = nullptr);
// Reads the w:pPr at the reader into `para`.
void ReadDocxParagraphProperties(TXmlReader& xml, TDocxParagraph& para);
// Reads a border element (w:top, w:left, ...): its width in pixels (0 for none) and colour.
struct TDocxBorder {
    bool Given = false;
    double Width = 0;
    QColor Color;
};
TDocxBorder ReadDocxBorder(TXmlReader& xml);
// A colour of w:color or w:fill ("FF0000"); invalid for "auto" and damage.
QColor DocxColor(const QString& hex);

class TDocxStyles {
public:
    void Read(TXmlReader& xml);
    // The paragraph style `id` resolved through its bases, with the document defaults under it
    // (the default paragraph style when `id` is empty or unknown).
    const TDocxParagraph& Paragraph(const QString& id);
    // The character formatting of run style `id` resolved through its bases.
    const QTextCharFormat& Character(const QString& id);
    // The heading level (1-9) of paragraph style `id`, 0 when it is no heading.
    int HeadingLevel(const QString& id);

private:
    struct TStyle {
        QString BasedOn, Name;
        TDocxParagraph Para;
        QTextCharFormat Run;
        int Outline = -1;
    };
    TDocxParagraph Resolve(const QString& id, int depth);
    QTextCharFormat ResolveRun(const QString& id, int depth);

    QHash<QString, TStyle> FStyles;
    QString FDefaultParagraph;
    TDocxParagraph FDefaults;
    QHash<QString, TDocxParagraph> FResolved;
    QHash<QString, QTextCharFormat> FResolvedRuns;
};

class TDocxNumbering {
public:
    struct TLevel {
        TListLabel Label;
        bool None = false; // shows no label: not a list item
        double Left = -1, Hanging = 0; // pixels; -1 when the level gives no indent
    };
    void Read(TXmlReader& xml);
    // The level `level` of list `numId`; null when the file does not define it.
    const TLevel* Level(const QString& numId, int level) const;

private:
    QHash<QString, QHash<int, TLevel>> FAbstract;
    QHash<QString, QString> FNumToAbstract;
    QHash<QString, QHash<int, TLevel>> FOverrides;
};
