// The ODT writer: the package with its manifest, the content, and the styles part that holds the
// document's defaults, the heading styles, the page and the headers and footers.

#include "app/formats/odt/odtwriter.h"

#include "app/formats/odt/odtwriterbody.h"
#include "app/formats/xmltext.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QTextDocument>

namespace {

// The same string becomes the content of the mimetype entry and the media type of the package root
// "/" in the manifest, and the two have to agree.
const char* const MimeType = "application/vnd.oasis.opendocument.text";

// Put on the root element of both content.xml and styles.xml. The part writers and the automatic
// styles emit names such as text:p without declaring a prefix, so each prefix they use must be
// bound here or a namespace-aware parser rejects the part.
const char* const Namespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.3\"";

// A pixel at 96 per inch is 15 twips, so 1440 twips become 96 pixels and are written as
// "1.0000in".
QString Inches(int twips) {
    return OdtInches(twips / 15.0);
}

QString PageLayout(const QTextDocument& doc, bool headers, bool footers) {
    TPageSetup page = DocumentPageSetup(doc);
    // One unusable dimension replaces both, so the paper never mixes a given side with a default
    // one. The defaults are written as 8.2681in by 11.6931in.
    if (page.PaperWidth <= 0 || page.PaperHeight <= 0) { // A4
        page.PaperWidth = 11906;
        page.PaperHeight = 16838;
    }
    QString out = "<style:page-layout style:name=\"pm1\"><style:page-layout-properties"
                  " fo:page-width=\"" + Inches(page.PaperWidth) +
                  "\" fo:page-height=\"" + Inches(page.PaperHeight) +
                  "\" style:print-orientation=\"" +
                  (page.PaperWidth > page.PaperHeight ? "landscape" : "portrait") +
                  "\" fo:margin-left=\"" + Inches(page.MarginLeft) +
                  "\" fo:margin-right=\"" + Inches(page.MarginRight) +
                  "\" fo:margin-top=\"" + Inches(page.MarginTop) +
                  "\" fo:margin-bottom=\"" + Inches(page.MarginBottom) + "\"/>";
    // The name pm1 above is what the master page in WriteOdt refers to. The header and footer
    // areas are described only when at least one such part was written.
    if (headers)
        out += "<style:header-style><style:header-footer-properties fo:min-height=\"0in\""
               " fo:margin-bottom=\"0.1965in\"/></style:header-style>";
    if (footers)
        out += "<style:footer-style><style:header-footer-properties fo:min-height=\"0in\""
               " fo:margin-top=\"0.1965in\"/></style:footer-style>";
    return out + "</style:page-layout>";
}

// Builds the named styles that the automatic paragraph styles take as parents. They carry no look
// of their own, since ParagraphStyle writes the properties of each paragraph in full.
QString CommonStyles(const QTextDocument& doc) {
    // A font sized in pixels reports a point size of -1, in which case 12pt is written. Quotes are
    // removed from the family because the name is itself put between single quotes.
    const QFont font = doc.defaultFont();
    QString out = "<style:default-style style:family=\"paragraph\"><style:paragraph-properties"
                  " style:tab-stop-distance=\"" +
                  OdtInches(doc.defaultTextOption().tabStopDistance()) +
                  "\"/><style:text-properties fo:font-family=\"'" +
                  XmlSafeText(font.family()).remove(u'\'').toHtmlEscaped() + "'\" fo:font-size=\"" +
                  QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : 12) +
                  "pt\"/></style:default-style>"
                  "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>";
    // The _20_ stands for the space in the display name. ParagraphStyle builds the same names for
    // heading levels 1 to 6, so the range and the spelling must change in both places. The single
    // arg call fills all three places of %1.
    for (int level = 1; level <= 6; ++level)
        out += QStringLiteral("<style:style style:name=\"Heading_20_%1\" style:display-name=\"Heading %1\""
                              " style:family=\"paragraph\" style:parent-style-name=\"Standard\""
                              " style:default-outline-level=\"%1\"/>")
                   .arg(level);
    return out;
}

// Wraps `inner`, which must already be escaped XML, in the root element and encodes it as the
// UTF-8 that the declaration promises.
QByteArray Document(const char* root, const QString& inner) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root + Namespaces +
            ">" + inner + "</" + root + ">")
        .toUtf8();
}

} // namespace

QByteArray WriteOdt(const QTextDocument& doc) {
    TZipWriter zip;
    zip.Add("mimetype", MimeType, false); // first and stored, as the format asks
    // One state serves the headers, footers and body, so pictures are shared between them and the
    // numbers of frames, tables and notes run on from part to part.
    TOdtWriteState state{zip, {}, {}, 0, 0, 0};

    // Headers and footers live in the styles part, with automatic styles of their own.
    TOdtAutoStyles masterStyles;
    // The order here is the order of the elements in the master page, headers before footers, as
    // the ODF schema has them.
    const std::pair<THeaderFooter, const char*> kinds[] = {
        {THeaderFooter::Header, "style:header"},           {THeaderFooter::LeftHeader, "style:header-left"},
        {THeaderFooter::FirstHeader, "style:header-first"}, {THeaderFooter::Footer, "style:footer"},
        {THeaderFooter::LeftFooter, "style:footer-left"},   {THeaderFooter::FirstFooter, "style:footer-first"}};
    QString master;
    bool headers = false, footers = false;
    for (const auto& [kind, element] : kinds) {
        const QTextDocument* part = DocumentHeaderFooter(doc, kind);
        if (!part) continue;
        (QByteArray(element).contains("header") ? headers : footers) = true;
        master += QStringLiteral("<") + element + ">" +
                  TOdtPartWriter(*part, masterStyles, state).Write() + "</" + element + ">";
    }

    TOdtAutoStyles contentStyles;
    // Writing the body is what fills contentStyles, so it has to be finished before Xml() is
    // called below. Built the other way round, content.xml would refer to styles it does not
    // define.
    const QString body = TOdtPartWriter(doc, contentStyles, state).Write();
    zip.Add("content.xml",
            Document("office:document-content",
                     "<office:automatic-styles>" + contentStyles.Xml() +
                         "</office:automatic-styles><office:body><office:text>" + body +
                         "</office:text></office:body>"));
    // This comes after the loop over the kinds, which sets the two flags and fills masterStyles.
    // Both style collections number from 1, so a P1 may exist here and in content.xml with
    // different properties; that works because automatic styles are private to their part.
    zip.Add("styles.xml",
            Document("office:document-styles",
                     "<office:styles>" + CommonStyles(doc) + "</office:styles>" +
                         "<office:automatic-styles>" + PageLayout(doc, headers, footers) +
                         masterStyles.Xml() + "</office:automatic-styles>" +
                         "<office:master-styles><style:master-page style:name=\"Standard\""
                         " style:page-layout-name=\"pm1\">" +
                         master + "</style:master-page></office:master-styles>"));
    QString manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest"
        " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\"" +
        QString(MimeType) +
        "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>";
    // The part writers record each picture they add, so the manifest can only be completed once
    // all of them have run.
    for (const auto& [file, type] : state.Files)
        manifest += "<manifest:file-entry manifest:full-path=\"" + file + "\" manifest:media-type=\"" +
                    type + "\"/>";
    manifest += "</manifest:manifest>";
    zip.Add("META-INF/manifest.xml", manifest.toUtf8());
    return zip.Finish();
}
