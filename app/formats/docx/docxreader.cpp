/*
 * Turns the bytes of a DOCX package into a filled QTextDocument. ReadDocx checks the container,
 * resets the document and calls ReadPackage, which follows relationships from the package root to
 * the main part and from there to styles, numbering, notes and settings. What these yield gathers
 * in one TDocxPackage, shared by reference with the body reader and the header and footer readers.
 * The order matters: the body needs the styles and numbering, and page setup and headers need the
 * section properties found in the body.
 */
#include "app/formats/docx/docxreader.h"

#include "app/formats/docx/docxbody.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The folder of part `part` ("word" for "word/document.xml"), empty at the package's root.
QString PartFolder(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// The relationships part of `part` ("word/_rels/document.xml.rels").
QString RelationsPart(const QString& part) {
    // An empty part stands for the package itself: folder and name are both empty and the result
    // is "_rels/.rels".
    const QString folder = PartFolder(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + "/") + "_rels/" + name + ".rels";
}

// The table has two kinds of key: the relationship's id, and "#" plus the end of its type for
// parts that ReadPackage looks up, such as "#styles". A part without a relationships file gives an
// empty table, which is no error.
TDocxRelations ReadRelations(TZipReader& zip, TXmlBudget& budget, const QString& part) {
    TDocxRelations relations;
    const QString name = RelationsPart(part);
    if (!zip.Has(name)) return relations;
    TXmlReader xml(zip.Read(name), name, budget);
    const QString folder = PartFolder(part);
    while (xml.NextChild()) {
        if (xml.Name() == u"Relationships") continue;
        if (xml.Name() == u"Relationship") {
            TDocxRelation relation;
            relation.External = xml.Attr(u"TargetMode") == u"External";
            const QString target = xml.Attr(u"Target");
            if (relation.External) {
                relation.Target = target;
            } else {
                // A leading slash counts from the package root, anything else from the part's own
                // folder: in "word", "styles.xml" becomes "word/styles.xml" and "../media/a.png"
                // becomes "media/a.png".
                QString path = target.startsWith(u'/') ? target.mid(1)
                                                       : (folder.isEmpty() ? target : folder + "/" + target);
                relation.Target = QDir::cleanPath(path);
                // A "../" that survives cleaning climbs above the package root. The emptied target
                // makes the lookups in ReadPackage treat the part as absent.
                if (relation.Target.startsWith(u"../")) relation.Target.clear();
            }
            relations.insert(xml.Attr(u"Id"), relation);
            // The parts the reader needs are found by their relationship's type.
            if (xml.Attr(u"Type").endsWith(u"/officeDocument"))
                relations.insert(QStringLiteral("#officeDocument"), relation);
            for (const char16_t* kind : {u"/styles", u"/numbering", u"/footnotes", u"/endnotes",
                                         u"/settings"})
                if (xml.Attr(u"Type").endsWith(kind))
                    relations.insert(QStringLiteral("#") + QStringView(kind).mid(1).toString(), relation);
        }
        xml.Skip();
    }
    return relations;
}

// The text of each note of a footnotes or endnotes part: its paragraphs, one a line.
void ReadNotes(TXmlReader& xml, QHash<QString, QString>& notes) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"footnotes" || n == u"endnotes") continue;
        if (n != u"footnote" && n != u"endnote") {
            xml.Skip();
            continue;
        }
        const QString id = xml.Attr(u"id");
        QStringList paragraphs;
        QString text;
        for (int depth = 1; depth > 0 && !xml.AtEnd();) {
            const QXmlStreamReader::TokenType token = xml.Next();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.Name() == u"t") {
                    if (text.size() < 65536) text += xml.Text();
                    continue;
                }
                if (xml.Name() == u"tab") text += u'\t';
                ++depth;
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
                if (xml.Name() == u"p") {
                    paragraphs << text;
                    text.clear();
                }
            }
        }
        // Trimming drops the space that often follows the note's own mark, and empty paragraphs at
        // the ends: " See p. 4" and an empty paragraph become "See p. 4".
        notes.insert(id, paragraphs.join(u'\n').trimmed());
    }
}

// Reads the package into `doc`.
void ReadPackage(TZipReader& zip, TXmlBudget& budget, QTextDocument& doc) {
    const TDocxRelations package = ReadRelations(zip, budget, QString());
    QString main = package.value(QStringLiteral("#officeDocument")).Target;
    if (main.isEmpty() || !zip.Has(main)) main = QStringLiteral("word/document.xml");
    if (!zip.Has(main)) throw EReadError("The file is no Word document: it has no main part.");
    const TDocxRelations relations = ReadRelations(zip, budget, main);
    const QString folder = PartFolder(main);
    // Looks by relationship type first, else for the usual name beside the main part. A
    // relationship to an absent entry gives an empty name without trying the fallback, and loading
    // goes on without that part.
    const auto partOf = [&](const char* kind, const char* fallback) {
        QString name = relations.value(QStringLiteral("#") + kind).Target;
        if (name.isEmpty()) name = (folder.isEmpty() ? QString() : folder + "/") + fallback;
        return zip.Has(name) ? name : QString();
    };

    TDocxPackage parts{zip, budget, {}, {}, {}, 0, {}, {}, false};
    if (const QString name = partOf("styles", "styles.xml"); !name.isEmpty()) {
        TXmlReader xml(zip.Read(name), name, budget);
        parts.Styles.Read(xml);
    }
    if (const QString name = partOf("numbering", "numbering.xml"); !name.isEmpty()) {
        TXmlReader xml(zip.Read(name), name, budget);
        parts.Numbering.Read(xml);
    }
    // Footnotes must come first, as they assign the whole table and endnotes are then added to it.
    // The "e" keeps equal ids apart: footnote 2 is "2", endnote 2 is "e2".
    for (const auto& [kind, fallback] : {std::pair{"footnotes", "footnotes.xml"},
                                         std::pair{"endnotes", "endnotes.xml"}}) {
        if (const QString name = partOf(kind, fallback); !name.isEmpty()) {
            TXmlReader xml(zip.Read(name), name, budget);
            QHash<QString, QString> notes;
            ReadNotes(xml, notes);
            // Endnotes are kept as footnotes; their ids live apart, so they go by the reference.
            if (QByteArray(kind) == "footnotes") parts.Footnotes = notes;
            else
                for (auto it = notes.begin(); it != notes.end(); ++it)
                    parts.Footnotes.insert("e" + it.key(), it.value());
        }
    }
    bool evenAndOdd = false;
    if (const QString name = partOf("settings", "settings.xml"); !name.isEmpty()) {
        TXmlReader xml(zip.Read(name), name, budget);
        while (xml.NextChild()) {
            if (xml.Name() == u"settings") continue;
            if (xml.Name() == u"defaultTabStop") {
                const double twips = xml.Attr(u"val").toDouble();
                // At 1440 twips and 96 pixels to the inch, 15 twips make a pixel, so 720 becomes
                // 48. Values outside one pixel to 22 inches leave the default distance.
                if (twips >= 15 && twips <= 31680) {
                    QTextOption option = doc.defaultTextOption();
                    option.setTabStopDistance(twips / 15.0);
                    doc.setDefaultTextOption(option);
                }
            } else if (xml.Name() == u"evenAndOddHeaders") {
                evenAndOdd = xml.Attr(u"val") != u"0" && xml.Attr(u"val") != u"false";
            }
            xml.Skip();
        }
    }

    {
        TXmlReader xml(zip.Read(main), main, budget);
        TDocxBodyReader body(parts, relations, doc);
        while (xml.NextChild()) {
            if (xml.Name() == u"document") continue;
            if (xml.Name() == u"body")
                body.ReadBlocks(xml);
            else
                xml.Skip();
        }
    }
    SetDocumentPageSetup(doc, parts.Page);

    // A copy, because the readers in the loop get the package by mutable reference; a list that
    // grew meanwhile would invalidate the iteration.
    const auto headersFooters = parts.HeadersFooters;
    for (const auto& [kind, id] : headersFooters) {
        const bool first = kind == THeaderFooter::FirstHeader || kind == THeaderFooter::FirstFooter;
        const bool left = kind == THeaderFooter::LeftHeader || kind == THeaderFooter::LeftFooter;
        if ((first && !parts.TitlePage) || (left && !evenAndOdd)) continue; // never shown
        const QString name = relations.value(id).Target;
        if (name.isEmpty() || relations.value(id).External || !zip.Has(name)) continue;
        // ReadDocx removed the old headers and footers, so one found here came from an earlier
        // entry of the list: the first usable entry of a kind wins.
        if (DocumentHeaderFooter(doc, kind)) continue;
        QTextDocument& part = MakeDocumentHeaderFooter(doc, kind);
        // Relationship ids are local to a part, so a header's pictures and links need its own
        // table, not the body's. The reader keeps a reference to it, so the table must outlive the
        // reader.
        const TDocxRelations partRelations = ReadRelations(zip, budget, name);
        TXmlReader xml(zip.Read(name), name, budget);
        TDocxBodyReader reader(parts, partRelations, part);
        while (xml.NextChild())
            reader.ReadBlocks(xml); // the root, w:hdr or w:ftr
    }
}

} // namespace

void ReadDocx(const QByteArray& data, QTextDocument& doc) {
    TZipReader zip(data);
    // Stands before the first change to the document, so that a throw here leaves the old content
    // in place.
    if (!zip.Has(QStringLiteral("word/document.xml")) && !zip.Has(QStringLiteral("_rels/.rels")))
        throw EReadError("The file is no Word document: it has no main part.");
    // Loading is not recorded as undoable steps; the caller's setting is put back on success and
    // on failure.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    RemoveDocumentHeadersFooters(doc);
    SetDocumentPageSetup(doc, TPageSetup());
    // Tab distance is written only when the settings give one, so without this reset a file could
    // inherit the previous file's distance.
    doc.setDefaultTextOption(QTextOption());
    TXmlBudget budget;
    try {
        QTextCursor block(&doc);
        block.beginEditBlock(); // laid out once, at the end
        ReadPackage(zip, budget, doc);
        block.endEditBlock();
    } catch (...) {
        // What was read of a refused file is not shown as if it were the document.
        doc.clear();
        RemoveDocumentHeadersFooters(doc);
        SetDocumentPageSetup(doc, TPageSetup());
        doc.setUndoRedoEnabled(undo);
        throw;
    }
    doc.setUndoRedoEnabled(undo);
}
