// The DOCX writer: the package and its parts. The body, headers and footers are written by
// TDocxPartWriter (docxwriterbody.cpp); this file writes styles, numbering, notes, settings,
// relationships and content types around them.

#include "app/formats/docx/docxwriter.h"

#include "app/formats/docx/docxwriterbody.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QTextDocument>
#include <QTextList>
#include <QXmlStreamWriter>

namespace {

const char* const MainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const RelNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Ends in a slash so that RelationsPart can append the short type of a relation: "styles" becomes
// ".../relationships/styles".
const char* const RelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Runs `body` between the XML declaration (standalone="yes") and the end of the document and
// returns the bytes. The body has to write exactly one root element itself. writeEndDocument
// closes whatever is still open, so the result is complete before it is returned.
QByteArray Xml(const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    body(xml);
    xml.writeEndDocument();
    return out;
}

// Opens the root element and leaves it open; the caller writes the content and the closing
// writeEndElement. The prefixes are bound here as plain attributes because the parts write names
// such as "w:p" with the prefix spelled out, and without these declarations such names would not
// resolve.
void Root(QXmlStreamWriter& xml, const char* name) {
    xml.writeStartElement(name);
    xml.writeAttribute("xmlns:w", MainNamespace);
    xml.writeAttribute("xmlns:r", RelNamespace);
}

// The label pattern of a list level. A bullet style gives its bullet character; other styles give
// prefix, placeholder and suffix. Placeholders count from 1 while `level` counts from 0, so level
// 0 with the suffix "." gives "%1." and level 2 gives "%3.". A level shows its own number and not
// those of the levels above it.
QString LevelText(const QTextListFormat& format, int level) {
    const QChar bullet = BulletCharacter(format.style());
    if (!bullet.isNull()) return bullet;
    return format.numberPrefix() + "%" + QString::number(level + 1) + format.numberSuffix();
}

// The w:numFmt name of a list style. The five numbered styles are mapped one by one; every other
// value, the disc, circle and square among them, falls to "bullet".
QString NumberFormat(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("lowerLetter");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("upperLetter");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("lowerRoman");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("upperRoman");
    case QTextListFormat::ListDecimal:
        return QStringLiteral("decimal");
    default:
        return QStringLiteral("bullet");
    }
}

// Writes one w:abstractNum and one w:num for each list gathered in `state`, both numbered index +
// 1. That is the number WriteParagraphProperties puts in w:numId, so the order of state.Lists must
// not change between the two. The body, headers and footers have to be written before this runs,
// or their lists would be missing here.
QByteArray NumberingPart(const TDocxWriteState& state, double indentWidth) {
    return Xml([&](QXmlStreamWriter& xml) {
        Root(xml, "w:numbering");
        for (size_t i = 0; i < state.Lists.size(); ++i) {
            const QTextListFormat& format = state.Lists[i];
            xml.writeStartElement("w:abstractNum");
            xml.writeAttribute("w:abstractNumId", QString::number(i + 1));
            // A Qt list has one format, but its paragraphs may name any level from 0 to 8, so all
            // nine levels are defined with the same format and growing indents.
            for (int level = 0; level < 9; ++level) {
                xml.writeStartElement("w:lvl");
                xml.writeAttribute("w:ilvl", QString::number(level));
                xml.writeEmptyElement("w:start");
                xml.writeAttribute("w:val", "1");
                xml.writeEmptyElement("w:numFmt");
                xml.writeAttribute("w:val", NumberFormat(format.style()));
                xml.writeEmptyElement("w:lvlText");
                xml.writeAttribute("w:val", XmlSafeText(LevelText(format, level)));
                xml.writeEmptyElement("w:lvlJc");
                xml.writeAttribute("w:val", "left");
                xml.writeStartElement("w:pPr");
                xml.writeEmptyElement("w:ind");
                // Pixels to twips, 15 to the pixel. With an indent width of 40, level 0 starts at
                // 600 twips and level 1 at 1200.
                xml.writeAttribute("w:left", QString::number(qRound((level + 1) * indentWidth * 15)));
                xml.writeAttribute("w:hanging", "360");
                xml.writeEndElement();
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        // A second loop, because the schema wants every w:abstractNum ahead of the first w:num.
        for (size_t i = 0; i < state.Lists.size(); ++i) {
            xml.writeStartElement("w:num");
            xml.writeAttribute("w:numId", QString::number(i + 1));
            xml.writeEmptyElement("w:abstractNumId");
            xml.writeAttribute("w:val", QString::number(i + 1));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

// Writes the document's default font as the defaults under all text, then the Normal style and six
// heading styles based on it. Run properties written elsewhere state only what a fragment sets
// itself, so text without a font or size of its own depends on these defaults.
QByteArray StylesPart(const QTextDocument& doc) {
    return Xml([&](QXmlStreamWriter& xml) {
        Root(xml, "w:styles");
        const QFont font = doc.defaultFont();
        xml.writeStartElement("w:docDefaults");
        xml.writeStartElement("w:rPrDefault");
        xml.writeStartElement("w:rPr");
        xml.writeEmptyElement("w:rFonts");
        // The font is named for each of the four script slots; a slot left out would be up to the
        // reading program.
        for (const char* a : {"w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"})
            xml.writeAttribute(a, XmlSafeText(font.family()));
        xml.writeEmptyElement("w:sz");
        // w:sz counts half points: 11 pt gives 22. The floor of 1 keeps the value positive, since
        // pointSizeF is -1 for a font sized in pixels.
        xml.writeAttribute("w:val", QString::number(qRound(std::max(1.0, font.pointSizeF()) * 2)));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement("w:style");
        xml.writeAttribute("w:type", "paragraph");
        xml.writeAttribute("w:default", "1");
        xml.writeAttribute("w:styleId", "Normal");
        xml.writeEmptyElement("w:name");
        xml.writeAttribute("w:val", "Normal");
        xml.writeEndElement();
        // Headings carry their look as direct formatting; the styles say what they are.
        for (int level = 1; level <= 6; ++level) {
            xml.writeStartElement("w:style");
            xml.writeAttribute("w:type", "paragraph");
            // The ids "Heading1" to "Heading6" are the ones WriteParagraphProperties puts in
            // w:pStyle; the two must change together. The lower-case "heading 1" below is the name
            // by which Word knows its built-in heading style.
            xml.writeAttribute("w:styleId", "Heading" + QString::number(level));
            xml.writeEmptyElement("w:name");
            xml.writeAttribute("w:val", "heading " + QString::number(level));
            xml.writeEmptyElement("w:basedOn");
            xml.writeAttribute("w:val", "Normal");
            xml.writeEmptyElement("w:next");
            xml.writeAttribute("w:val", "Normal");
            xml.writeEmptyElement("w:qFormat");
            xml.writeStartElement("w:pPr");
            xml.writeEmptyElement("w:outlineLvl");
            // Outline levels count from 0, so heading 1 has outline level 0 and heading 6 has
            // level 5.
            xml.writeAttribute("w:val", QString::number(level - 1));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

QByteArray SettingsPart(const QTextDocument& doc, bool evenAndOdd) {
    return Xml([&](QXmlStreamWriter& xml) {
        Root(xml, "w:settings");
        // Without this switch Word ignores header and footer references of type "even" and shows
        // the default ones on every page. It comes first because the elements of w:settings have a
        // fixed order.
        if (evenAndOdd) xml.writeEmptyElement("w:evenAndOddHeaders");
        xml.writeEmptyElement("w:defaultTabStop");
        // The tab distance in twips: Qt's default of 80 pixels gives 1200. The limits keep a zero
        // or huge distance within 15 to 31680 twips, that is one pixel to 22 inches.
        xml.writeAttribute("w:val", QString::number(std::clamp(
                                        qRound(doc.defaultTextOption().tabStopDistance() * 15), 15, 31680)));
        xml.writeEmptyElement("w:compat");
        xml.writeEndElement();
    });
}

// Writes the two separator entries and then the notes collected while the body was written. Note i
// gets the id i + 1, the same number WriteParagraph stored in the w:footnoteReference, so this
// part has to follow the body.
QByteArray FootnotesPart(const TDocxWriteState& state) {
    return Xml([&](QXmlStreamWriter& xml) {
        Root(xml, "w:footnotes");
        // The separators take the ids -1 and 0, which leaves 1 and up for the notes.
        const struct {
            const char* Type;
            const char* Id;
            const char* Element;
        } separators[] = {{"separator", "-1", "w:separator"},
                          {"continuationSeparator", "0", "w:continuationSeparator"}};
        for (const auto& s : separators) {
            xml.writeStartElement("w:footnote");
            xml.writeAttribute("w:type", s.Type);
            xml.writeAttribute("w:id", s.Id);
            xml.writeStartElement("w:p");
            xml.writeStartElement("w:r");
            xml.writeEmptyElement(s.Element);
            xml.writeEndElement();
            xml.writeEndElement();
            xml.writeEndElement();
        }
        for (size_t i = 0; i < state.Footnotes.size(); ++i) {
            xml.writeStartElement("w:footnote");
            xml.writeAttribute("w:id", QString::number(i + 1));
            // Each line of a note becomes a paragraph. An empty note still splits into one empty
            // string, so every w:footnote gets the paragraph it needs.
            const QStringList paragraphs = state.Footnotes[i].split(u'\n');
            for (qsizetype p = 0; p < paragraphs.size(); ++p) {
                xml.writeStartElement("w:p");
                // The note's own number stands in front of the first paragraph; further paragraphs
                // carry text alone.
                if (p == 0) {
                    xml.writeStartElement("w:r");
                    xml.writeStartElement("w:rPr");
                    xml.writeEmptyElement("w:vertAlign");
                    xml.writeAttribute("w:val", "superscript");
                    xml.writeEndElement();
                    xml.writeEmptyElement("w:footnoteRef");
                    xml.writeEndElement();
                }
                xml.writeStartElement("w:r");
                xml.writeStartElement("w:t");
                xml.writeAttribute("xml:space", "preserve");
                // The leading space parts the number from the text; xml:space="preserve" keeps it
                // from being trimmed.
                xml.writeCharacters(XmlSafeText((p == 0 ? " " : "") + paragraphs[p]));
                xml.writeEndElement();
                xml.writeEndElement();
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

// Writes a .rels part. Each target is resolved from the folder of the part that owns the
// relations: "styles.xml" for the document means word/styles.xml, while the package's own
// relations name "word/document.xml".
QByteArray RelationsPart(const std::vector<TDocxRelationOut>& relations) {
    return Xml([&](QXmlStreamWriter& xml) {
        xml.writeStartElement("Relationships");
        xml.writeAttribute("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
        for (const TDocxRelationOut& r : relations) {
            xml.writeEmptyElement("Relationship");
            xml.writeAttribute("Id", r.Id);
            xml.writeAttribute("Type", QString(RelTypes) + r.Type);
            xml.writeAttribute("Target", XmlSafeText(r.Target));
            // Marks a target outside the package, such as a web link. Without it the target would
            // be looked up as a part inside the file.
            if (r.External) xml.writeAttribute("TargetMode", "External");
        }
        xml.writeEndElement();
    });
}

} // namespace

// Builds the whole package in memory. The order matters: the part writers fill `state` with lists,
// footnotes and media types as they meet them, so the headers, footers and body are written first,
// the numbering and footnotes parts after them, and the content types last. A part added here also
// needs its relation and its content type override.
QByteArray WriteDocx(const QTextDocument& doc) {
    TDocxWriteState state;
    TZipWriter zip;
    struct TPartOut {
        QString Name, ContentType;
    };
    // The package maps the extension "xml" to plain application/xml, so each WordprocessingML part
    // needs an entry here to be recognised for what it is.
    std::vector<TPartOut> overrides;
    const QString wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

    // Headers and footers first, so the body's section can name them.
    std::vector<std::pair<THeaderFooter, QString>> headersFooters; // kind, relation id
    std::vector<TDocxRelationOut> relations;
    const THeaderFooter kinds[] = {THeaderFooter::Header,      THeaderFooter::Footer,
                                   THeaderFooter::FirstHeader, THeaderFooter::FirstFooter,
                                   THeaderFooter::LeftHeader,  THeaderFooter::LeftFooter};
    // One counter runs through headers and footers alike: a header, a footer and a first-page
    // header become header1, footer2 and header3. Kinds the document lacks use up no number.
    int partNumber = 0;
    for (const THeaderFooter kind : kinds) {
        const QTextDocument* part = DocumentHeaderFooter(doc, kind);
        if (!part) continue;
        const bool header = kind == THeaderFooter::Header || kind == THeaderFooter::FirstHeader ||
                            kind == THeaderFooter::LeftHeader;
        const QString name = QString(header ? "header" : "footer") + QString::number(++partNumber);
        // Each part has its own writer and relations but shares `state`, so list numbers, media
        // files and picture ids stay unique across the package. `false` marks a part other than
        // the body.
        TDocxPartWriter writer(state, *part, zip, false);
        zip.Add("word/" + name + ".xml", writer.WritePart(header ? "w:hdr" : "w:ftr"));
        // Relation ids are valid within one part, so the links and pictures of a header go into
        // its own .rels file. The list is complete once WritePart has run.
        if (!writer.Relations().empty())
            zip.Add("word/_rels/" + name + ".xml.rels", RelationsPart(writer.Relations()));
        overrides.push_back({"/word/" + name + ".xml", wml + (header ? "header" : "footer") + "+xml"});
        // The "rIdHf" prefix keeps these ids apart from the "rId1", "rId2" that the body's writer
        // hands out; both end up in document.xml.rels.
        const QString id = "rIdHf" + QString::number(partNumber);
        relations.push_back({id, header ? "header" : "footer", name + ".xml", false});
        headersFooters.emplace_back(kind, id);
    }

    TDocxPartWriter body(state, doc, zip, true);
    body.SetSection(headersFooters);
    // SetSection has to come before this call, because the section is written at the end of the
    // body. The body's relations, read on the next line, exist only after it.
    zip.Add("word/document.xml", body.WritePart("w:document"));
    relations.insert(relations.end(), body.Relations().begin(), body.Relations().end());
    relations.push_back({"rIdStyles", "styles", "styles.xml", false});
    relations.push_back({"rIdSettings", "settings", "settings.xml", false});
    // The numbering and footnotes parts are written even when there are no lists or notes, so
    // these two relations have a target in every file.
    relations.push_back({"rIdNumbering", "numbering", "numbering.xml", false});
    relations.push_back({"rIdFootnotes", "footnotes", "footnotes.xml", false});
    zip.Add("word/styles.xml", StylesPart(doc));
    // Either a left header or a left footer is enough to turn on separate even pages for the
    // document.
    const bool evenAndOdd = DocumentHeaderFooter(doc, THeaderFooter::LeftHeader) ||
                            DocumentHeaderFooter(doc, THeaderFooter::LeftFooter);
    zip.Add("word/settings.xml", SettingsPart(doc, evenAndOdd));
    zip.Add("word/numbering.xml", NumberingPart(state, doc.indentWidth()));
    zip.Add("word/footnotes.xml", FootnotesPart(state));
    zip.Add("word/_rels/document.xml.rels", RelationsPart(relations));
    // The relation of the package itself, which leads a reading program to the main document.
    zip.Add("_rels/.rels", RelationsPart({{"rId1", "officeDocument", "word/document.xml", false}}));
    overrides.push_back({"/word/document.xml", wml + "document.main+xml"});
    overrides.push_back({"/word/styles.xml", wml + "styles+xml"});
    overrides.push_back({"/word/settings.xml", wml + "settings+xml"});
    overrides.push_back({"/word/numbering.xml", wml + "numbering+xml"});
    overrides.push_back({"/word/footnotes.xml", wml + "footnotes+xml"});
    zip.Add("[Content_Types].xml", Xml([&](QXmlStreamWriter& xml) {
                xml.writeStartElement("Types");
                xml.writeAttribute("xmlns",
                                   "http://schemas.openxmlformats.org/package/2006/content-types");
                xml.writeEmptyElement("Default");
                xml.writeAttribute("Extension", "rels");
                xml.writeAttribute("ContentType",
                                   "application/vnd.openxmlformats-package.relationships+xml");
                xml.writeEmptyElement("Default");
                xml.writeAttribute("Extension", "xml");
                xml.writeAttribute("ContentType", "application/xml");
                // Pictures register their extension as they are packed, so this map is complete by
                // now. Being keyed by extension, it declares each one once, however many pictures
                // share it.
                for (auto it = state.MediaTypes.begin(); it != state.MediaTypes.end(); ++it) {
                    xml.writeEmptyElement("Default");
                    xml.writeAttribute("Extension", it.key());
                    xml.writeAttribute("ContentType", it.value());
                }
                for (const TPartOut& part : overrides) {
                    xml.writeEmptyElement("Override");
                    xml.writeAttribute("PartName", part.Name);
                    xml.writeAttribute("ContentType", part.ContentType);
                }
                xml.writeEndElement();
            }));
    return zip.Finish();
}
