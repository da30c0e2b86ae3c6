/*
 * Fills a QTextDocument from the bytes of an ODT package. ReadOdt checks the package, empties the
 * document, then reads styles.xml and content.xml in that order into one TOdtStyles, so the common
 * styles are known when the text needs them. The styles part also gives the page setup, headers
 * and footers, the content part the body; both leave block content to TOdtBodyReader. A failure
 * while the parts are read leaves the document empty and is passed on to the caller.
 */
#include "app/formats/odt/odtreader.h"

#include "app/formats/odt/odtbody.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Layout lengths are pixels at 96 to the inch and an inch has 1440 twips, hence 15: an A4 width of
// 793.7 pixels gives 11906. Negative margins become 0.
int Twips(double pixels) {
    return std::clamp(qRound(pixels * 15), 0, 31680 * 2);
}

// The page of master page `element` and its headers and footers.
void ReadMasterPage(TXmlReader& xml, TOdtStyles& styles, TZipReader& zip, QTextDocument& doc) {
    if (const TOdtPageLayout* layout = styles.PageLayout(xml.Attr(u"page-layout-name"))) {
        TPageSetup page;
        // Paper size is taken only when both sides are known, otherwise the default of TPageSetup
        // stays. Margins have no such test: one the layout lacks is 0.
        if (layout->Width > 0 && layout->Height > 0) {
            page.PaperWidth = Twips(layout->Width);
            page.PaperHeight = Twips(layout->Height);
        }
        page.MarginLeft = Twips(layout->Left);
        page.MarginRight = Twips(layout->Right);
        page.MarginTop = Twips(layout->Top);
        page.MarginBottom = Twips(layout->Bottom);
        SetDocumentPageSetup(doc, page);
    }
    const std::pair<const char16_t*, THeaderFooter> kinds[] = {
        {u"header", THeaderFooter::Header},           {u"footer", THeaderFooter::Footer},
        {u"header-first", THeaderFooter::FirstHeader}, {u"footer-first", THeaderFooter::FirstFooter},
        {u"header-left", THeaderFooter::LeftHeader},   {u"footer-left", THeaderFooter::LeftFooter}};
    while (xml.NextChild()) {
        bool read = false;
        // The first shown element of a kind wins, as a repeated one finds its document already
        // there. The text is read at once, so the styles it names must have been read before
        // master-styles.
        for (const auto& [name, kind] : kinds)
            if (xml.Name() == name && xml.Attr(u"display") != u"false" &&
                !DocumentHeaderFooter(doc, kind)) {
                TOdtBodyReader body(styles, zip, MakeDocumentHeaderFooter(doc, kind));
                body.ReadBlocks(xml);
                read = true;
                break;
            }
        if (!read) xml.Skip();
    }
}

void ReadStylesPart(TXmlReader& xml, TOdtStyles& styles, TZipReader& zip, QTextDocument& doc) {
    bool masterRead = false;
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        // Going on without Skip enters the root, so the next turn yields its children.
        if (n == u"document-styles" || n == u"document") continue; // the root
        if (n == u"font-face-decls" || n == u"styles" || n == u"automatic-styles") {
            styles.Read(xml, n == u"automatic-styles");
        } else if (n == u"master-styles") {
            while (xml.NextChild()) {
                if (xml.Name() == u"master-page" && !masterRead) {
                    masterRead = true; // the first is the one the text starts with
                    ReadMasterPage(xml, styles, zip, doc);
                } else {
                    xml.Skip();
                }
            }
        } else {
            xml.Skip();
        }
    }
}

void ReadContentPart(TXmlReader& xml, TOdtStyles& styles, TZipReader& zip, QTextDocument& doc) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"document-content" || n == u"body") continue;
        if (n == u"font-face-decls" || n == u"automatic-styles") {
            styles.Read(xml, n == u"automatic-styles");
        } else if (n == u"text") {
            TOdtBodyReader body(styles, zip, doc);
            body.ReadBlocks(xml);
        } else {
            xml.Skip();
        }
    }
}

} // namespace

void ReadOdt(const QByteArray& data, QTextDocument& doc) {
    TZipReader zip(data);
    if (!zip.Has(QStringLiteral("content.xml")))
        throw EReadError("The file is no OpenDocument text: it has no content.");
    if (zip.Has(QStringLiteral("mimetype"))) {
        const QByteArray type = zip.Read(QStringLiteral("mimetype")).trimmed();
        // A prefix test, so a text template passes as well.
        if (!type.startsWith("application/vnd.oasis.opendocument.text"))
            throw EReadError("The file is an OpenDocument file of another kind than text (" +
                             type.left(80).toStdString() + ").");
    }
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    RemoveDocumentHeadersFooters(doc);
    SetDocumentPageSetup(doc, TPageSetup());
    doc.setDefaultTextOption(QTextOption());
    // One budget serves both parts, so they draw on it together.
    TXmlBudget budget;
    try {
        QTextCursor block(&doc);
        block.beginEditBlock(); // laid out once, at the end
        TOdtStyles styles;
        if (zip.Has(QStringLiteral("styles.xml"))) {
            TXmlReader xml(zip.Read(QStringLiteral("styles.xml")), QStringLiteral("styles.xml"), budget);
            ReadStylesPart(xml, styles, zip, doc);
        }
        // Automatic style names are local to a part: the P1 that styles.xml has for its headers
        // must not answer for a P1 in content.xml.
        styles.ClearAutomatic();
        TXmlReader xml(zip.Read(QStringLiteral("content.xml")), QStringLiteral("content.xml"), budget);
        ReadContentPart(xml, styles, zip, doc);
        // Set after both parts, since a paragraph style in either can give the distance.
        if (styles.DefaultTab() > 0) {
            QTextOption option = doc.defaultTextOption();
            option.setTabStopDistance(styles.DefaultTab());
            doc.setDefaultTextOption(option);
        }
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
