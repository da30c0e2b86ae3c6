#pragma once
// The styles of an ODT file: paragraph, text, table, column and cell styles with their
// inheritance (style:parent-style-name, the family's default style), list styles with the labels
// of their levels, page layouts, and the lengths and colours their properties are written in.

#include "app/formats/boundedxml.h"
#include "app/formats/listbuilder.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

// A length of ODF ("1.25cm", "12pt", "0.5in") in pixels at 96 per inch; `ok` false when it is
// none.
double OdtLength(QStringView value, bool* ok = nullptr);
// An ODF colour ("#ff0000"); invalid for "transparent" and damage.
QColor OdtColor(const QString& value);

struct TOdtStyle {
    QString Parent, Family, ListStyle;
    QTextCharFormat Text;
    QTextBlockFormat Paragraph;
    QTextTableFormat Table;
    QTextTableCellFormat Cell;
    double ColumnWidth = 0; // pixels; 0 when not given
    int Outline = 0;        // the default outline level of a heading style
};

struct TOdtListLevel {
    TListLabel Label;
    bool None = false; // shows no label
};

struct TOdtPageLayout {
    double Width = 0, Height = 0, Left = 0, Right = 0, Top = 0, Bottom = 0; // pixels
};

class TOdtStyles {
public:
    // Reads the styles in the current element (office:styles or office:automatic-styles), as
    // automatic ones (private to their part) when `automatic`.
    void Read(TXmlReader& xml, bool automatic);
    // Drops the automatic styles of the part read before (styles.xml and content.xml each have
    // their own).
    void ClearAutomatic() { FAutomatic.clear(); FAutomaticLists.clear(); }
    // The style `name` of `family` with what it inherits; the family's default style when the
    // name is unknown.
    TOdtStyle Resolve(const QString& family, const QString& name);
    // Level `level` (1 for the first) of list style `name`; null when not defined.
    const TOdtListLevel* ListLevel(const QString& name, int level) const;
    const TOdtPageLayout* PageLayout(const QString& name) const;
    double DefaultTab() const { return FDefaultTab; }

private:
    void ReadStyle(TXmlReader& xml, TOdtStyle& style);
    void ReadListStyle(TXmlReader& xml, QHash<int, TOdtListLevel>& levels);
    const TOdtStyle* Find(const QString& family, const QString& name) const;

    QHash<QString, TOdtStyle> FCommon, FAutomatic; // by family + '/' + name
    QHash<QString, TOdtStyle> FDefaults;            // by family
    QHash<QString, QHash<int, TOdtListLevel>> FLists, FAutomaticLists;
    QHash<QString, TOdtPageLayout> FPageLayouts;
    QHash<QString, QString> FFontFaces; // style:name to its family
    double FDefaultTab = 0;
};
