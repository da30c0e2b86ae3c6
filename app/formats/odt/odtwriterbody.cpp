/*
 * Turns the blocks, frames and tables of a QTextDocument into ODF content XML, and collects the
 * automatic styles that this XML refers to. A part writer walks the frame tree and streams
 * elements into one string; on the way it asks the style collection for a name for each set of
 * properties, and equal sets share a name. Lists are flat in Qt but nested in ODF, so a stack of
 * open lists is carried from block to block and must be emptied before a table, a frame or the end
 * of a cell. Pictures go straight into the zip while the text is written, with their names and the
 * running numbers kept in a state shared between parts. The XML of the styles can be taken only
 * after the content has been written.
 */
#include "app/formats/odt/odtwriterbody.h"

#include "app/formats/listbuilder.h"
#include "app/formats/packagedpictures.h"
#include "app/formats/xmltext.h"
#include "app/formats/zip/zipcontainer.h"
#include "app/richtext/documentformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace {

// Gives the ODF num-format sample for a numbered style. Xml() calls it only for styles that have
// no bullet character; decimal lists take the default branch.
QString NumFormat(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("a");
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("A");
    case QTextListFormat::ListLowerRoman:
        return QStringLiteral("i");
    case QTextListFormat::ListUpperRoman:
        return QStringLiteral("I");
    default:
        return QStringLiteral("1");
    }
}

// The XML of a properties element with `attributes` (name, value), empty when there are none.
QString Properties(const char* element, const std::vector<std::pair<QString, QString>>& attributes,
                   const QString& children = {}) {
    // Attributes keep the order they were pushed in. This matters because the resulting string is
    // part of the key in TOdtAutoStyles::Style, where equal formats must give equal text to share
    // a style.
    if (attributes.empty() && children.isEmpty()) return {};
    QString out = QStringLiteral("<") + element;
    // Values are escaped here, so callers pass them plain. `children` is inserted as it is and
    // must already be XML.
    for (const auto& [name, value] : attributes)
        out += u' ' + name + QStringLiteral("=\"") + XmlSafeText(value).toHtmlEscaped() + u'"';
    if (children.isEmpty()) return out + QStringLiteral("/>");
    return out + u'>' + children + QStringLiteral("</") + element + u'>';
}

// Writes what the format sets and leaves the rest to inheritance. A format with nothing to say
// gives an empty string.
QString TextProperties(const QTextCharFormat& f) {
    std::vector<std::pair<QString, QString>> a;
    // Tested with hasProperty, so that an explicit normal weight is written and can override an
    // inherited bold one. ODF gets only two values here: DemiBold and heavier become bold.
    if (f.hasProperty(QTextFormat::FontWeight))
        a.push_back({"fo:font-weight", f.fontWeight() >= QFont::DemiBold ? "bold" : "normal"});
    if (f.hasProperty(QTextFormat::FontItalic))
        a.push_back({"fo:font-style", f.fontItalic() ? "italic" : "normal"});
    // Either the underline flag or an underline style is enough. Styles other than wave, dots and
    // dashes are written as a solid line.
    if (f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline) {
        const QTextCharFormat::UnderlineStyle s = f.underlineStyle();
        a.push_back({"style:text-underline-style", s == QTextCharFormat::WaveUnderline ? "wave"
                                                   : s == QTextCharFormat::DotLine     ? "dotted"
                                                   : s == QTextCharFormat::DashUnderline ? "dash"
                                                                                         : "solid"});
        a.push_back({"style:text-underline-width", "auto"});
        a.push_back({"style:text-underline-color", "font-color"});
        if (f.boolProperty(DoubleUnderlineProperty))
            a.push_back({"style:text-underline-type", "double"});
    }
    if (f.fontStrikeOut()) a.push_back({"style:text-line-through-style", "solid"});
    // Only the first family is written. It is put between single quotes, so quotes within the name
    // have to go first.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        a.push_back({"fo:font-family", "'" + QString(families.front()).remove(u'\'') + "'"});
    if (f.fontPointSize() > 0)
        a.push_back({"fo:font-size", QString::number(f.fontPointSize()) + "pt"});
    // The colour of a link is left out, so the text of an anchor carries no fo:color of its own.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush &&
        !f.isAnchor())
        a.push_back({"fo:color", f.foreground().color().name()});
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        a.push_back({"fo:background-color", f.background().color().name()});
    const QTextCharFormat::VerticalAlignment v = f.verticalAlignment();
    if (v == QTextCharFormat::AlignSuperScript) a.push_back({"style:text-position", "super 58%"});
    if (v == QTextCharFormat::AlignSubScript) a.push_back({"style:text-position", "sub 58%"});
    if (f.fontCapitalization() == QFont::SmallCaps) a.push_back({"fo:font-variant", "small-caps"});
    if (f.fontCapitalization() == QFont::AllUppercase)
        a.push_back({"fo:text-transform", "uppercase"});
    return Properties("style:text-properties", a);
}

// A brush that was never set has the style NoBrush, and black stands in for it.
QString Color(const QBrush& brush) {
    return brush.style() != Qt::NoBrush ? brush.color().name() : QStringLiteral("#000000");
}

// Gives the ODF shorthand of width, style and colour: a border of 1 pixel without a brush becomes
// "0.0104in solid #000000". Visible styles are all written as solid.
QString Border(double width, int style, const QBrush& brush) {
    if (width <= 0 || style == QTextFrameFormat::BorderStyle_None) return QStringLiteral("none");
    return OdtInches(width) + " solid " + Color(brush);
}

} // namespace

// The inverse of 96 pixels per inch, with four decimals: 24 pixels give "0.2500in" and -24 give
// "-0.2500in". QString::number ignores the locale, so the decimal separator stays a point.
QString OdtInches(double pixels) {
    return QString::number(pixels / 96.0, 'f', 4) + "in";
}

// ---- automatic styles -------------------------------------------------------------------------

QString TOdtAutoStyles::Style(const QString& family, const QString& prefix,
                              const QString& properties, const QString& parent) {
    // Family, parent and properties together identify a style. `properties` is finished XML and
    // goes into the output unescaped.
    const QString key = family + u'\n' + parent + u'\n' + properties;
    QString& name = FByKey[key];
    // An empty name means that the key was just inserted. The number counts the styles of all
    // families together, so names run like P1, T2, P3 and stay unique even if two families share a
    // prefix. `name` refers into FByKey, so nothing may be inserted there before it is returned.
    if (name.isEmpty()) {
        name = prefix + QString::number(FStyles.size() + 1);
        FStyles.push_back({name, family, parent, properties});
    }
    return name;
}

QString TOdtAutoStyles::NewListStyle() {
    const QString name = "L" + QString::number(++FLists);
    // Creates the entry at once, so that the style is written even if no level of it is ever set.
    FListStyles[name];
    return name;
}

void TOdtAutoStyles::SetListLevel(const QString& name, int level, const QTextListFormat& format,
                                  double indentWidth) {
    // emplace leaves an existing entry alone, so the first format given for a level of a style is
    // the one that stays.
    FListStyles[name].emplace(std::clamp(level, 1, 10), std::make_pair(format, indentWidth));
}

// Writes the styles gathered so far; names handed out after this call would be missing from the
// result.
QString TOdtAutoStyles::Xml() const {
    QString out;
    QXmlStreamWriter xml(&out);
    for (const TStyle& s : FStyles) {
        out += "<style:style style:name=\"" + s.Name + "\" style:family=\"" + s.Family + "\"";
        if (!s.Parent.isEmpty()) out += " style:parent-style-name=\"" + s.Parent + "\"";
        out += ">" + s.Properties + "</style:style>";
    }
    for (const auto& [name, levels] : FListStyles) {
        xml.writeStartElement("text:list-style");
        xml.writeAttribute("style:name", name);
        // All ten levels are written, whichever were used, so any nesting depth WriteBlock can
        // open has a definition.
        for (int level = 1; level <= 10; ++level) {
            // Levels no item used repeat the nearest one above them.
            auto it = levels.upper_bound(level);
            // upper_bound finds the first used level beyond this one, and the step back gives the
            // nearest at or before it. With levels 1 and 3 set, level 2 takes the format of 1.
            // With only level 3 set, levels 1 and 2 have nothing to step back to and take 3.
            if (it != levels.begin()) --it;
            // The iterator is at the end only when no level was set at all; then a default format
            // and an indent of 40 pixels, Qt's default indent width, are used.
            const QTextListFormat format = it != levels.end() ? it->second.first : QTextListFormat();
            const double indent = it != levels.end() ? it->second.second : 40;
            const QChar bullet = BulletCharacter(format.style());
            if (!bullet.isNull()) {
                xml.writeStartElement("text:list-level-style-bullet");
                xml.writeAttribute("text:level", QString::number(level));
                xml.writeAttribute("text:bullet-char", bullet);
            } else {
                xml.writeStartElement("text:list-level-style-number");
                xml.writeAttribute("text:level", QString::number(level));
                xml.writeAttribute("style:num-format", NumFormat(format.style()));
                if (!format.numberPrefix().isEmpty())
                    xml.writeAttribute("style:num-prefix", XmlSafeText(format.numberPrefix()));
                if (!format.numberSuffix().isEmpty())
                    xml.writeAttribute("style:num-suffix", XmlSafeText(format.numberSuffix()));
            }
            xml.writeStartElement("style:list-level-properties");
            xml.writeAttribute("text:list-level-position-and-space-mode", "label-alignment");
            xml.writeEmptyElement("style:list-level-label-alignment");
            xml.writeAttribute("text:label-followed-by", "listtab");
            // With an indent of 40 pixels, level 2 has its text at 80 pixels (0.8333in) and its
            // label 24 pixels before that. The hanging part is never wider than one indent, so a
            // small indent cannot push the label of level 1 beyond the left edge.
            xml.writeAttribute("text:list-tab-stop-position", OdtInches(level * indent));
            xml.writeAttribute("fo:text-indent", OdtInches(-std::min(24.0, indent)));
            xml.writeAttribute("fo:margin-left", OdtInches(level * indent));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    return out;
}

// ---- content ----------------------------------------------------------------------------------

TOdtPartWriter::TOdtPartWriter(const QTextDocument& doc, TOdtAutoStyles& styles,
                               TOdtWriteState& state)
    : FDoc(doc), FStyles(styles), FState(state), FXml(&FOut) {}

// To be called once for each writer, as FOut is not cleared. The last CloseLists ends the lists
// that the final blocks left open, without which the XML would be unbalanced.
QString TOdtPartWriter::Write() {
    WriteFrame(FDoc.rootFrame());
    CloseLists(0);
    return FOut;
}

// Walks the children in document order. A frame that is not a table leaves no element of its own:
// its contents are written in place.
void TOdtPartWriter::WriteFrame(QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            // Tables and frames stand outside lists, so an open list is ended first. If the same
            // list goes on afterwards, WriteBlock opens it again.
            CloseLists(0);
            if (auto* table = qobject_cast<QTextTable*>(child))
                WriteTable(table);
            else
                WriteFrame(child);
        } else {
            WriteBlock(it.currentBlock());
        }
    }
}

// Ends the open lists from the innermost outwards until `depth` are left. The item of the list
// that remains on top stays open, so that another nested list can still go into it.
void TOdtPartWriter::CloseLists(size_t depth) {
    while (FOpenLists.size() > depth) {
        if (FOpenLists.back().ItemOpen) FXml.writeEndElement(); // text:list-item
        FXml.writeEndElement();                                 // text:list
        FOpenLists.pop_back();
    }
}

// Brings the stack of open lists to the nesting of this block, then writes its paragraph in an
// item of its own. Going from level 1 to 2 puts a text:list inside the item still open; coming
// back to level 1 ends the inner list and starts the next item of the outer one.
void TOdtPartWriter::WriteBlock(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list) {
        CloseLists(0);
        WriteParagraph(block);
        return;
    }
    const size_t level = size_t(std::clamp(list->format().indent(), 1, 10));
    // Ends only what is deeper than this block. The lists above it stay open, with their items.
    CloseLists(level);
    // Another list at the same depth starts a list of its own.
    if (FOpenLists.size() == level && FOpenLists.back().List != list) CloseLists(level - 1);
    // Opens one list for each missing depth. A first block at level 3 opens three lists, of which
    // the outer two have no list of the document behind them.
    while (FOpenLists.size() < level) {
        const size_t depth = FOpenLists.size() + 1;
        // ODF allows a list within a list only inside an item. An outer list that has no item yet
        // therefore gets one, which holds no paragraph.
        if (!FOpenLists.empty() && !FOpenLists.back().ItemOpen) {
            FXml.writeStartElement("text:list-item");
            FOpenLists.back().ItemOpen = true;
        }
        FXml.writeStartElement("text:list");
        // Null for the depths that are passed through only to reach `level`; their formats are
        // filled in by TOdtAutoStyles::Xml().
        const QTextList* at = depth == level ? list : nullptr;
        // Only the outermost list names a style. The nested ones inherit it, so the levels of the
        // whole nest are gathered under FTopListStyle.
        if (depth == 1) {
            FTopListStyle = FStyles.NewListStyle();
            FXml.writeAttribute("text:style-name", FTopListStyle);
            const QString id = "list" + QString::number(++FListCount);
            FXml.writeAttribute("xml:id", id);
            if (at) {
                // A list of the document that was interrupted, say by a plain paragraph, is
                // written as a new text:list that continues the earlier one, so its numbers run
                // on. The id is replaced each time: a third piece continues the second, not the
                // first.
                if (const QString previous = FListXmlIds.value(at); !previous.isEmpty())
                    FXml.writeAttribute("text:continue-list", previous);
                FListXmlIds.insert(at, id);
            }
        }
        if (at)
            FStyles.SetListLevel(FTopListStyle, int(depth), at->format(), FDoc.indentWidth());
        FOpenLists.push_back({at, false});
    }
    TOpenList& open = FOpenLists.back();
    if (open.List != list) { // a level opened above an item-less gap
        open.List = list;
        FStyles.SetListLevel(FTopListStyle, int(level), list->format(), FDoc.indentWidth());
    }
    // The item of the previous paragraph is ended only now, because a nested list might still have
    // had to go into it.
    if (open.ItemOpen) FXml.writeEndElement();
    FXml.writeStartElement("text:list-item");
    open.ItemOpen = true;
    WriteParagraph(block);
}

// Registers the look of the block as an automatic style and returns its name. It writes nothing to
// FXml, so it can be called while the start tag of the paragraph is still open.
QString TOdtPartWriter::ParagraphStyle(const QTextBlock& block) {
    const QTextBlockFormat bf = block.blockFormat();
    std::vector<std::pair<QString, QString>> a;
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if ((align & Qt::AlignJustify) == Qt::AlignJustify)
        a.push_back({"fo:text-align", "justify"});
    else if (align & Qt::AlignHCenter)
        a.push_back({"fo:text-align", "center"});
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        a.push_back({"fo:text-align", "end"});
    else if (bf.hasProperty(QTextFormat::BlockAlignment))
        a.push_back({"fo:text-align", "start"});
    double left = bf.leftMargin();
    const QTextList* list = block.textList();
    // Qt keeps the indent of a list apart from the margin of its blocks, whereas ODF takes both in
    // one margin. Level 2 at 40 pixels with a block margin of 16 gives 96 pixels, or "1.0000in".
    if (list) left += std::max(1, list->format().indent()) * FDoc.indentWidth();
    if (left > 0 || list) a.push_back({"fo:margin-left", OdtInches(left)});
    if (bf.rightMargin() > 0) a.push_back({"fo:margin-right", OdtInches(bf.rightMargin())});
    // Without a positive indent of its own, a list paragraph hangs by up to 24 pixels to make room
    // for the label, as the list levels in Xml() do.
    if (list)
        a.push_back({"fo:text-indent", OdtInches(bf.textIndent() > 0 ? bf.textIndent()
                                                                      : -std::min(24.0, left))});
    else if (bf.textIndent() != 0)
        a.push_back({"fo:text-indent", OdtInches(bf.textIndent())});
    // Written even when zero, so that no vertical margin is inherited; negative margins become
    // zero.
    a.push_back({"fo:margin-top", OdtInches(std::max(0.0, bf.topMargin()))});
    a.push_back({"fo:margin-bottom", OdtInches(std::max(0.0, bf.bottomMargin()))});
    // A proportional height is a percentage in Qt too, so 150 becomes "150%". Fixed and minimum
    // heights are in pixels and are converted.
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        a.push_back({"fo:line-height", QString::number(qRound(bf.lineHeight())) + "%"});
        break;
    case QTextBlockFormat::FixedHeight:
        a.push_back({"fo:line-height", OdtInches(bf.lineHeight())});
        break;
    case QTextBlockFormat::MinimumHeight:
        a.push_back({"style:line-height-at-least", OdtInches(bf.lineHeight())});
        break;
    default:
        break;
    }
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
        a.push_back({"fo:background-color", bf.background().color().name()});
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        a.push_back({"fo:break-before", "page"});
    else if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
        a.push_back({"fo:break-after", "page"});
    QString tabs;
    if (const QList<QTextOption::Tab> stops = bf.tabPositions(); !stops.isEmpty()) {
        // The tab stops are built in a string of their own, which Properties then places inside
        // the paragraph properties.
        QXmlStreamWriter xml(&tabs);
        xml.writeStartElement("style:tab-stops");
        for (const QTextOption::Tab& tab : stops) {
            xml.writeEmptyElement("style:tab-stop");
            xml.writeAttribute("style:position", OdtInches(tab.position));
            if (tab.type != QTextOption::LeftTab)
                xml.writeAttribute("style:type", tab.type == QTextOption::RightTab    ? "right"
                                                 : tab.type == QTextOption::CenterTab ? "center"
                                                                                      : "char");
            if (tab.type == QTextOption::DelimiterTab) xml.writeAttribute("style:char", ".");
        }
        xml.writeEndElement();
    }
    QString properties = Properties("style:paragraph-properties", a, tabs);
    // A block without text has length 1, for its separator alone. It gets no span that could carry
    // the font, so the character format goes into the paragraph style; otherwise an empty line
    // would fall back to the default font height.
    if (block.length() <= 1) properties += TextProperties(block.charFormat());
    // Levels 7 to 10 still become text:h in WriteParagraph, but CommonStyles defines no heading
    // style for them, so their parent is Standard.
    const int heading = bf.headingLevel();
    return FStyles.Style("paragraph", "P", properties,
                         heading >= 1 && heading <= 6 ? "Heading_20_" + QString::number(heading)
                                                      : QStringLiteral("Standard"));
}

QString TOdtPartWriter::TextStyle(const QTextCharFormat& format) {
    return FStyles.Style("text", "T", TextProperties(format));
}

// ODF readers collapse runs of spaces and drop those at the start of a paragraph, so any space
// beyond a single one between characters becomes text:s. FLastWasSpace outlives the call, which
// covers runs that cross from one fragment into the next.
void TOdtPartWriter::WriteText(const QString& text) {
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty()) FXml.writeCharacters(XmlSafeText(run));
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ') {
            qsizetype n = 1;
            while (i + n < text.size() && text[i + n] == u' ') ++n;
            // "a" and three spaces give one plain space and a text:s with text:c 2. Three spaces
            // at the start of a paragraph give a text:s with text:c 3 and no plain space.
            qsizetype extra = n;
            if (!FLastWasSpace) {
                run += u' ';
                --extra;
            }
            if (extra > 0) {
                // Characters collected so far must be out before an element is written, or the
                // text would end up behind it.
                flush();
                FXml.writeEmptyElement("text:s");
                if (extra > 1) FXml.writeAttribute("text:c", QString::number(extra));
            }
            // The loop adds one more itself, so this lands on the last space of the run.
            i += n - 1;
            FLastWasSpace = true;
            continue;
        }
        FLastWasSpace = false;
        if (c == u'\t') {
            flush();
            FXml.writeEmptyElement("text:tab");
        } else if (c == QChar::LineSeparator || c == u'\n') {
            flush();
            FXml.writeEmptyElement("text:line-break");
            // A space after a line break is treated like one at the start of a paragraph and
            // written as text:s.
            FLastWasSpace = true;
        } else if (c != QChar::ObjectReplacementCharacter) {
            run += c;
        }
    }
    flush();
}

void TOdtPartWriter::WritePicture(const QTextImageFormat& format) {
    const QImage image = DocumentImage(FDoc, format);
    // A picture that cannot be loaded leaves no trace in the output, neither a frame nor a file.
    if (image.isNull()) return;
    // The state maps this key to a file in the package, so a picture used again, even in another
    // part, is stored once. The suffix keeps a picture with data in its format apart from one that
    // has only the same name.
    const QString key = format.name() + (format.hasProperty(PictureDataProperty) ? "#data" : "");
    QString file = FState.Pictures.value(key);
    if (file.isEmpty()) {
        const TPackagedPicture picture = PackagedPicture(FDoc, format);
        file = QStringLiteral("Pictures/image%1.%2").arg(FState.Pictures.size() + 1).arg(picture.Extension);
        // Stored uncompressed, like the mimetype entry. The entry in Files is what puts the
        // picture into the manifest.
        FState.Zip.Add(file, picture.Bytes, false);
        FState.Pictures.insert(key, file);
        FState.Files.emplace_back(file, picture.MimeType);
    }
    // A side the format does not give is taken from the image itself, its pixels counted at 96 per
    // inch: 192 pixels become 2 inches.
    const double w = format.width() > 0 ? format.width() : image.width();
    const double h = format.height() > 0 ? format.height() : image.height();
    FXml.writeStartElement("draw:frame");
    FXml.writeAttribute("draw:name", "Image" + QString::number(++FState.Frames));
    FXml.writeAttribute("text:anchor-type", "as-char");
    FXml.writeAttribute("svg:width", OdtInches(w));
    FXml.writeAttribute("svg:height", OdtInches(h));
    FXml.writeEmptyElement("draw:image");
    FXml.writeAttribute("xlink:href", file);
    FXml.writeAttribute("xlink:type", "simple");
    FXml.writeAttribute("xlink:show", "embed");
    FXml.writeAttribute("xlink:actuate", "onLoad");
    FXml.writeEndElement();
    FLastWasSpace = false;
}

// Writes one block as text:p or text:h, fragment by fragment. Each fragment becomes pictures, a
// footnote or a styled span.
void TOdtPartWriter::WriteParagraph(const QTextBlock& block) {
    const int heading = block.blockFormat().headingLevel();
    const bool isHeading = heading >= 1 && heading <= 10;
    FXml.writeStartElement(isHeading ? "text:h" : "text:p");
    FXml.writeAttribute("text:style-name", ParagraphStyle(block));
    if (isHeading) FXml.writeAttribute("text:outline-level", QString::number(heading));
    // Set as if a space came before, so that leading spaces are written as text:s and survive.
    FLastWasSpace = true;
    QString openLink;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        const QString link = f.isAnchor() ? f.anchorHref() : QString();
        // A link stays open over neighbouring fragments with the same target, so a link with one
        // bold word is a single text:a with several spans. It is ended only when the target
        // changes or the block ends.
        if (link != openLink) {
            if (!openLink.isEmpty()) FXml.writeEndElement();
            if (!link.isEmpty()) {
                FXml.writeStartElement("text:a");
                FXml.writeAttribute("xlink:type", "simple");
                FXml.writeAttribute("xlink:href", XmlSafeText(link));
            }
            openLink = link;
        }
        if (f.isImageFormat()) {
            // Qt joins adjacent characters of equal format into one fragment, so the same picture
            // placed twice in a row comes as one fragment of length 2.
            for (int i = 0; i < fragment.length(); ++i) WritePicture(f.toImageFormat());
            continue;
        }
        // The fragment's text is the mark shown in the line, while the note itself is in the
        // property, with a line feed between its paragraphs. "a\nb" gives two text:p elements.
        if (f.hasProperty(FootnoteProperty)) {
            FXml.writeStartElement("text:note");
            FXml.writeAttribute("text:id", "ftn" + QString::number(++FState.Notes));
            FXml.writeAttribute("text:note-class", "footnote");
            FXml.writeTextElement("text:note-citation", XmlSafeText(fragment.text()));
            FXml.writeStartElement("text:note-body");
            for (const QString& paragraph : f.stringProperty(FootnoteProperty).split(u'\n'))
                FXml.writeTextElement("text:p", XmlSafeText(paragraph));
            FXml.writeEndElement();
            FXml.writeEndElement();
            FLastWasSpace = false;
            continue;
        }
        const QString style = TextStyle(f);
        FXml.writeStartElement("text:span");
        FXml.writeAttribute("text:style-name", style);
        WriteText(fragment.text());
        FXml.writeEndElement();
    }
    if (!openLink.isEmpty()) FXml.writeEndElement();
    FXml.writeEndElement();
}

// Lists must be closed before this is called, as WriteFrame and the cell loop below do. Cells may
// hold tables again, which come back here.
void TOdtPartWriter::WriteTable(QTextTable* table) {
    const QTextTableFormat tf = table->format();
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    const double pageText = 6.7 * 96; // A4 between LibreOffice's default margins
    std::vector<double> widths;
    double total = 0;
    for (int c = 0; c < table->columns(); ++c) {
        // Without a fixed or percentage width a column gets an equal share of the text width of
        // 643.2 pixels: 214.4 with three columns. A column of 25 percent gets 160.8.
        double w = pageText / table->columns();
        if (c < constraints.size() && constraints[c].type() == QTextLength::FixedLength)
            w = constraints[c].rawValue();
        else if (c < constraints.size() && constraints[c].type() == QTextLength::PercentageLength)
            w = pageText * constraints[c].rawValue() / 100;
        // At least one pixel, so no column disappears. The table's width is the sum of these
        // values and therefore matches its columns.
        widths.push_back(std::max(1.0, w));
        total += widths.back();
    }
    std::vector<std::pair<QString, QString>> ta{{"style:width", OdtInches(total)}};
    const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
    ta.push_back({"table:align", align & Qt::AlignHCenter ? "center"
                                 : align & Qt::AlignRight ? "right"
                                                          : "left"});
    if (tf.leftMargin() > 0) ta.push_back({"fo:margin-left", OdtInches(tf.leftMargin())});
    if (tf.hasProperty(QTextFormat::BackgroundBrush) && tf.background().style() != Qt::NoBrush)
        ta.push_back({"fo:background-color", tf.background().color().name()});
    FXml.writeStartElement("table:table");
    FXml.writeAttribute("table:name", "Table" + QString::number(++FState.Tables));
    FXml.writeAttribute("table:style-name",
                        FStyles.Style("table", "Tab", Properties("style:table-properties", ta)));
    // Columns of equal width produce the same properties and share one style.
    for (const double w : widths) {
        FXml.writeEmptyElement("table:table-column");
        FXml.writeAttribute("table:style-name",
                            FStyles.Style("table-column", "Col",
                                          Properties("style:table-column-properties",
                                                     {{"style:column-width", OdtInches(w)}})));
    }
    const bool tableBorder = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
    // Limited to the rows that exist, since the element opened for them has to be closed at a row
    // the loop reaches or right after it.
    const int headerRows = std::clamp(tf.headerRowCount(), 0, table->rows());
    if (headerRows > 0) FXml.writeStartElement("table:table-header-rows");
    for (int r = 0; r < table->rows(); ++r) {
        // With two header rows out of five, the header element ends before row index 2.
        if (r == headerRows && headerRows > 0) FXml.writeEndElement();
        FXml.writeStartElement("table:table-row");
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // For a position under a span, cellAt returns the spanning cell, whose own row and
            // column differ. With a cell at column 0 spanning two columns, column 1 becomes a
            // covered cell, which ODF needs to keep the grid complete.
            if (cell.row() != r || cell.column() != c) {
                FXml.writeEmptyElement("table:covered-table-cell");
                continue;
            }
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            std::vector<std::pair<QString, QString>> ca;
            // The table's padding applies only where the cell sets none; an explicit zero in the
            // cell counts as set.
            const double padding = cf.hasProperty(QTextFormat::TableCellLeftPadding)
                                       ? cf.leftPadding()
                                       : tf.cellPadding();
            ca.push_back({"fo:padding", OdtInches(std::max(0.0, padding))});
            const struct {
                const char* Name;
                QTextFormat::Property Width, Style, Brush;
            } sides[] = {
                {"fo:border-top", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush},
                {"fo:border-left", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush},
                {"fo:border-bottom", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush},
                {"fo:border-right", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush}};
            for (const auto& s : sides) {
                // A width set on the cell wins over the table's border even when it is zero, so a
                // single side can be switched off. A width without a style gives "none", because a
                // missing property reads as 0, which is BorderStyle_None.
                if (cf.hasProperty(s.Width))
                    ca.push_back({s.Name, Border(cf.doubleProperty(s.Width), cf.intProperty(s.Style),
                                                 cf.brushProperty(s.Brush))});
                else
                    ca.push_back({s.Name, tableBorder ? Border(tf.border(), tf.borderStyle(), tf.borderBrush())
                                                      : QStringLiteral("none")});
            }
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                ca.push_back({"fo:background-color", cf.background().color().name()});
            const QTextCharFormat::VerticalAlignment v = cf.verticalAlignment();
            if (v == QTextCharFormat::AlignMiddle) ca.push_back({"style:vertical-align", "middle"});
            if (v == QTextCharFormat::AlignBottom) ca.push_back({"style:vertical-align", "bottom"});
            FXml.writeStartElement("table:table-cell");
            FXml.writeAttribute("table:style-name",
                                FStyles.Style("table-cell", "Cell", Properties("style:table-cell-properties", ca)));
            FXml.writeAttribute("office:value-type", "string");
            if (cell.columnSpan() > 1)
                FXml.writeAttribute("table:number-columns-spanned", QString::number(cell.columnSpan()));
            if (cell.rowSpan() > 1)
                FXml.writeAttribute("table:number-rows-spanned", QString::number(cell.rowSpan()));
            // Goes through the cell as WriteFrame does through a frame, sharing the same stack of
            // open lists.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (QTextFrame* child = it.currentFrame()) {
                    CloseLists(0);
                    if (auto* nested = qobject_cast<QTextTable*>(child))
                        WriteTable(nested);
                    else
                        WriteFrame(child);
                } else {
                    WriteBlock(it.currentBlock());
                }
            }
            // A list left open here would put its end tags behind those of the cell.
            CloseLists(0);
            FXml.writeEndElement();
        }
        FXml.writeEndElement();
    }
    // When all rows are header rows the loop never gets to the row that would end the header
    // element, so it is ended here.
    if (headerRows > 0 && headerRows == table->rows()) FXml.writeEndElement();
    FXml.writeEndElement();
}
