/*
 * Turns a document into lines of text, so that two documents can be compared as strings and a
 * difference shows up as a readable line. DumpDocument walks the paragraphs in order, puts cell
 * and text box lines before the paragraph that opens them, and calls itself for headers and
 * footers. Properties that no dump function prints go unnoticed by tests that compare dumps.
 * Changing how a line is printed also changes what the stored .expected files must hold.
 */
#pragma once
// Helpers of the RTF codec tests: a Qt application for fonts and images, and a readable dump of
// a document's text and formatting that corpus files and round trips compare.

#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <string>

// Can be called at the start of every test: once an application exists, further calls do nothing.
inline void EnsureQtApplication() {
    if (!QCoreApplication::instance()) {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // must outlive this call. On the stack they would dangle as soon as it returned.
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives for the whole test run
    }
}

// A file that can't be opened gives empty bytes and no test failure here; the caller sees it only
// through its own checks.
inline QByteArray ReadTestFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// name() gives #rrggbb, so transparency doesn't show in a dump.
inline QString DumpColor(const QBrush& brush) {
    return brush.color().name();
}

// One line per paragraph ("P" + its format), one indented line per run ("text" + its format).
inline QString DumpCharFormat(const QTextCharFormat& f) {
    QStringList parts;
    // Every weight from DemiBold up prints the same "b", so a bold run that comes back with a
    // slightly different heavy weight still matches.
    if (f.fontWeight() >= QFont::DemiBold) parts << "b";
    if (f.fontItalic()) parts << "i";
    if (f.fontUnderline()) parts << "u";
    if (f.fontStrikeOut()) parts << "s";
    // Only the first family is printed; fallback families after it aren't compared.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) parts << "font=" + families.front();
    // Printed only when set, because an unset size would read as 0 and look like a real value.
    if (f.hasProperty(QTextFormat::FontPointSize))
        parts << "size=" + QString::number(f.fontPointSize());
    if (f.hasProperty(QTextFormat::ForegroundBrush)) parts << "color=" + DumpColor(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << "highlight=" + DumpColor(f.background());
    if (f.hasProperty(FieldInstructionProperty))
        parts << "field=[" + f.stringProperty(FieldInstructionProperty) + "]";
    // Footnotes and endnotes keep their text in the same property; the flag only selects the word
    // printed before it.
    if (f.hasProperty(FootnoteProperty))
        parts << QString(f.boolProperty(EndnoteProperty) ? "endnote=[" : "footnote=[") +
                     f.stringProperty(FootnoteProperty) + "]";
    if (f.hasProperty(FloatingPositionProperty)) {
        QStringList edges;
        for (int v : f.property(FloatingPositionProperty).value<QList<int>>())
            edges << QString::number(v);
        parts << "floating=" + edges.join(',');
    }
    return parts.join(' ');
}

// A table cell's place, span, borders (top, left, bottom, right in pixels) and shading, and how
// deep its table is, on the line before its first paragraph.
inline QString DumpCell(const QTextTableCell& cell, int depth) {
    // Row and column count from 0, so the top left cell of an outer table prints "C1 0,0" and that
    // of a table nested in it "C2 0,0".
    QStringList parts{QString("C%1 %2,%3").arg(depth).arg(cell.row()).arg(cell.column())};
    if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
        parts << QString("span=%1x%2").arg(cell.rowSpan()).arg(cell.columnSpan());
    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
    const QTextFormat::Property sides[] = {
        QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
        QTextFormat::TableCellBottomBorder, QTextFormat::TableCellRightBorder};
    QStringList borders;
    bool any = false;
    for (const QTextFormat::Property side : sides) {
        // A side without the property counts as 0. With only top and bottom set to 1 pixel the
        // line ends in "borders=1,0,1,0"; with no side above 0 the part is left out, so unset and
        // zero borders look the same.
        const double width = cf.hasProperty(side) ? cf.doubleProperty(side) : 0;
        any = any || width > 0;
        borders << QString::number(width, 'g', 3);
    }
    if (any) parts << "borders=" + borders.join(',');
    if (cf.hasProperty(QTextFormat::BackgroundBrush)) parts << "shade=" + DumpColor(cf.background());
    return parts.join(' ');
}

inline QString DumpDocument(const QTextDocument& doc) {
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        QTextCursor at(block);
        // In nested tables this is the innermost one, so the cell below belongs to the table
        // nearest to the text.
        if (QTextTable* table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            // Only the first paragraph of a cell prints the cell line; later paragraphs of the
            // same cell follow without one.
            if (cell.firstCursorPosition().block() == block) {
                int depth = 0;
                // Climbs to the root frame and counts only the tables on the way, so a text box
                // around a table doesn't add to its depth.
                for (QTextFrame* f = table; f; f = f->parentFrame())
                    depth += qobject_cast<QTextTable*>(f) ? 1 : 0;
                out += DumpCell(cell, depth) + "\n";
            }
        }
        // Starts at the innermost frame and moves outwards, so a box is found even when another
        // frame lies inside it. Comparing positions limits the line to the first paragraph of the
        // box.
        for (QTextFrame* f = at.currentFrame(); f && f != doc.rootFrame(); f = f->parentFrame())
            if (f->format().hasProperty(TextBoxProperty) && f->firstPosition() == block.position()) {
                out += "TEXTBOX\n";
                break;
            }
        QStringList parts{"P"};
        // The mask removes vertical flags. Left alignment prints nothing, just like a paragraph
        // with no alignment set.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignRight)
            parts << "right";
        else if (a & Qt::AlignHCenter)
            parts << "center";
        else if ((a & Qt::AlignJustify) == Qt::AlignJustify)
            parts << "justify";
        // Five significant digits hide tiny differences from converting between pixels and RTF's
        // twips. Zero is left out, so an explicit 0 equals an unset margin.
        if (bf.leftMargin() != 0) parts << "left=" + QString::number(bf.leftMargin(), 'g', 5);
        if (bf.textIndent() != 0) parts << "first=" + QString::number(bf.textIndent(), 'g', 5);
        if (bf.rightMargin() != 0) parts << "right=" + QString::number(bf.rightMargin(), 'g', 5);
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) parts << "pagebreak";
        if (bf.hasProperty(SectionPageSetupProperty)) {
            QStringList page;
            for (int v : bf.property(SectionPageSetupProperty).value<QList<int>>())
                page << QString::number(v);
            parts << "section=" + page.join(',');
        }
        if (QTextList* list = block.textList()) {
            const int style = int(list->format().style());
            parts << "list=" + QString::number(style) + ":" +
                         QString::number(list->format().indent());
            // Qt's list styles are negative: disc, circle and square are -1 to -3, and the
            // numbered styles lie below. A first decimal item at indent 2 prints "list=-4:2:1.", a
            // disc at indent 1 just "list=-1:1".
            if (style < QTextListFormat::ListSquare) parts.back() += ":" + list->itemText(block);
        }
        out += parts.join(' ') + "\n";
        // Qt joins neighbouring text of equal format into one fragment, so a new line here means
        // the format really changed.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            // A picture is a single placeholder character in the text, so its sizes are printed
            // instead: first the size it is shown at, then the pixels of the stored image.
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                QString line = QString("  [picture %1x%2 image %3x%4")
                                   .arg(image.width())
                                   .arg(image.height())
                                   .arg(DocumentImage(doc, image).width())
                                   .arg(DocumentImage(doc, image).height());
                if (IsDocumentObject(image)) {
                    line += " object=" + image.stringProperty(ObjectClassProperty);
                    if (image.hasProperty(ObjectFileNameProperty))
                        line += " file=" + image.stringProperty(ObjectFileNameProperty);
                    // Only the number of bytes is printed, which keeps the dump readable but can't
                    // reveal changed content of the same length.
                    if (image.hasProperty(ObjectDataProperty))
                        line +=
                            " data=" + QString::number(
                                           image.property(ObjectDataProperty).toByteArray().size());
                    if (image.hasProperty(ObjectLinkProperty))
                        line += " link=" + image.stringProperty(ObjectLinkProperty);
                }
                out += line + "] " + DumpCharFormat(f) + "\n";
                continue;
            }
            QString text = fragment.text();
            // Tabs and soft breaks are spelled out, so that each run stays on one line of the
            // dump.
            text.replace('\t', "\\t").replace(QChar::LineSeparator, "\\n");
            out += "  \"" + text + "\" " + DumpCharFormat(f) + "\n";
        }
    }
    // Headers and footers after the body, each as a document of its own.
    static const char* const names[] = {"HEADER",       "FOOTER",      "FIRST HEADER",
                                        "FIRST FOOTER", "LEFT HEADER", "LEFT FOOTER"};
    // The names stand in the order of the THeaderFooter values 0 to 5, since the index is cast
    // straight to that type. A new value needs its name at the same place.
    for (int which = 0; which < 6; ++which)
        if (const QTextDocument* part = DocumentHeaderFooter(doc, THeaderFooter(which)))
            out += QString(names[which]) + "\n" + DumpDocument(*part);
    return out;
}
