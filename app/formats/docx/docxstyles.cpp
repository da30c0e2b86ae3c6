/*
 * Translates WordprocessingML properties, styles and numbering into Qt formats. The property
 * readers set what the XML mentions and leave the rest unset, so that formats can be merged in
 * layers: document defaults, then base styles, then the style itself. TDocxStyles::Read stores the
 * styles as written; Paragraph and Character resolve their inheritance on first use and cache the
 * result. TDocxNumbering keeps abstract lists, the numbers that point to them and overrides, and
 * Level searches these. Both Read methods must run before lookups, as a cached style is not
 * resolved again.
 */
#include "app/formats/docx/docxstyles.h"

#include <QTextOption>
#include <algorithm>

namespace {

// Style inheritance deeper than this is damage (or a loop), and stops there.
constexpr int MaxStyleDepth = 32;
// Largest length taken from the file, in twips (22 inches); more is damage.
constexpr int MaxTwips = 31680;

// At 1440 twips and 96 pixels to the inch, 15 twips make a pixel: "720" gives 48. Unreadable text
// gives 0, and larger lengths are clamped to 2112 pixels either way.
double TwipsToPixels(const QString& value) {
    bool ok = false;
    const double twips = value.toDouble(&ok);
    return ok ? std::clamp(twips, -double(MaxTwips), double(MaxTwips)) / 15.0 : 0;
}

// An element without val means on, so a bare bold element is bold. Values other than the four
// listed also count as on.
bool Toggle(const TXmlReader& xml) {
    const QString v = xml.Attr(u"val");
    return v.isNull() || !(v == u"0" || v == u"false" || v == u"off" || v == u"none");
}

// Names are matched with their exact case. An unknown name, "none" among them, gives an invalid
// colour, and the caller then leaves the background as it is.
QColor HighlightColor(const QString& name) {
    static const QHash<QString, QColor> colors = {
        {"yellow", QColor(255, 255, 0)},     {"green", QColor(0, 255, 0)},
        {"cyan", QColor(0, 255, 255)},       {"magenta", QColor(255, 0, 255)},
        {"blue", QColor(0, 0, 255)},         {"red", QColor(255, 0, 0)},
        {"darkBlue", QColor(0, 0, 128)},     {"darkCyan", QColor(0, 128, 128)},
        {"darkGreen", QColor(0, 128, 0)},    {"darkMagenta", QColor(128, 0, 128)},
        {"darkRed", QColor(128, 0, 0)},      {"darkYellow", QColor(128, 128, 0)},
        {"darkGray", QColor(128, 128, 128)}, {"lightGray", QColor(192, 192, 192)},
        {"black", QColor(0, 0, 0)},          {"white", QColor(255, 255, 255)}};
    return colors.value(name);
}

// Collects the stops into a new list and sets it as one property, so on a merge it replaces an
// inherited list as a whole.
void ReadTabs(TXmlReader& xml, QTextBlockFormat& block) {
    QList<QTextOption::Tab> tabs;
    while (xml.NextChild()) {
        // The limit of 64 bounds what a damaged file can add; further stops are still skipped over
        // properly.
        if (xml.Name() == u"tab" && tabs.size() < 64) {
            const QString kind = xml.Attr(u"val");
            const double position = TwipsToPixels(xml.Attr(u"pos"));
            if (kind == u"right" || kind == u"end")
                tabs << QTextOption::Tab(position, QTextOption::RightTab);
            else if (kind == u"center")
                tabs << QTextOption::Tab(position, QTextOption::CenterTab);
            else if (kind == u"decimal")
                tabs << QTextOption::Tab(position, QTextOption::DelimiterTab, QChar(u'.'));
            else if (kind != u"clear" && kind != u"bar" && position > 0)
                tabs << QTextOption::Tab(position, QTextOption::LeftTab);
        }
        xml.Skip();
    }
    // Stops may stand in the file in any order; sorted, the first one beyond the text's position
    // is the nearest.
    std::sort(tabs.begin(), tabs.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    block.setTabPositions(tabs);
}

} // namespace

// Takes six hex digits, so "FF8000" gives red 255, green 128, blue 0. "auto" fails the length test
// and gives an invalid colour, which callers test with isValid.
QColor DocxColor(const QString& hex) {
    if (hex.size() != 6) return {};
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    return ok ? QColor::fromRgb(QRgb(0xff000000u | rgb)) : QColor();
}

TDocxBorder ReadDocxBorder(TXmlReader& xml) {
    TDocxBorder border;
    // Set even for "nil" and "none", so that a border switched off explicitly can be told from one
    // not mentioned.
    border.Given = true;
    const QString kind = xml.Attr(u"val");
    if (kind != u"nil" && kind != u"none") {
        bool ok = false;
        const double eighths = xml.Attr(u"sz").toDouble(&ok);
        // An eighth of a point is 1/6 pixel at 96 to the inch: 12 eighths are 1.5 points or 2
        // pixels. A missing size gives 1, and the clamp keeps hairlines visible.
        border.Width = std::clamp(ok ? eighths / 6.0 : 1.0, 0.5, 20.0); // eighths of a point
        border.Color = DocxColor(xml.Attr(u"color"));
    }
    xml.Skip();
    return border;
}

// Values in the argument win, and unset ones (an empty Style or NumId, a negative Level) keep what
// is here. A NumId of "0" is not empty, so it does replace an inherited list.
void TDocxParagraph::Merge(const TDocxParagraph& over) {
    Block.merge(over.Block);
    Mark.merge(over.Mark);
    if (!over.Style.isEmpty()) Style = over.Style;
    if (!over.NumId.isEmpty()) NumId = over.NumId;
    if (over.Level >= 0) Level = over.Level;
}

// Adds to the format what the children of the current element say, reading it to its end.
// charStyle may be null when the caller has no use for a character style's id.
void ReadDocxRunProperties(TXmlReader& xml, QTextCharFormat& f, QString* charStyle) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        const QString val = xml.Attr(u"val");
        if (n == u"b") {
            // Off is written as Normal instead of being left unset, so that a merge can undo bold
            // inherited from a style. The other toggles work alike.
            f.setFontWeight(Toggle(xml) ? QFont::Bold : QFont::Normal);
        } else if (n == u"i") {
            f.setFontItalic(Toggle(xml));
        } else if (n == u"strike" || n == u"dstrike") {
            f.setFontStrikeOut(Toggle(xml));
        } else if (n == u"u") {
            // Qt has no double underline style, so this is kept in a property of its own.
            f.setProperty(DoubleUnderlineProperty, val == u"double");
            // Must come before the styles below: it sets a plain single underline, which would
            // overwrite a wave, dots or dashes. Kinds not matched below stay single.
            f.setFontUnderline(!val.isNull() && val != u"none");
            if (val == u"wave" || val == u"wavyHeavy" || val == u"wavyDouble")
                f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            else if (val.startsWith(u"dotted"))
                f.setUnderlineStyle(QTextCharFormat::DotLine);
            else if (val.startsWith(u"dash"))
                f.setUnderlineStyle(QTextCharFormat::DashUnderline);
        } else if (n == u"smallCaps") {
            // Small capitals and capitals share one Qt property, so when both elements occur the
            // later one decides.
            f.setFontCapitalization(Toggle(xml) ? QFont::SmallCaps : QFont::MixedCase);
        } else if (n == u"caps") {
            f.setFontCapitalization(Toggle(xml) ? QFont::AllUppercase : QFont::MixedCase);
        } else if (n == u"rFonts") {
            QString family = xml.Attr(u"ascii");
            if (family.isEmpty()) family = xml.Attr(u"hAnsi");
            if (!family.isEmpty()) f.setFontFamilies(QStringList{family.left(64)});
        } else if (n == u"sz") {
            bool ok = false;
            const double half = val.toDouble(&ok);
            // Sizes are in half points: 24 gives 12 points. Below 2 the size is ignored, and above
            // 3276 it is held at 1638 points.
            if (ok && half >= 2) f.setFontPointSize(std::min(half, 3276.0) / 2);
        } else if (n == u"color") {
            const QColor c = DocxColor(val);
            if (c.isValid())
                f.setForeground(c);
            else
                f.clearForeground();
        } else if (n == u"highlight") {
            const QColor c = HighlightColor(val);
            if (c.isValid()) f.setBackground(c);
        } else if (n == u"shd") {
            const QColor c = DocxColor(xml.Attr(u"fill"));
            if (c.isValid()) f.setBackground(c);
        } else if (n == u"vertAlign") {
            f.setVerticalAlignment(val == u"superscript" ? QTextCharFormat::AlignSuperScript
                                   : val == u"subscript" ? QTextCharFormat::AlignSubScript
                                                         : QTextCharFormat::AlignNormal);
        } else if (n == u"rStyle" && charStyle) {
            *charStyle = val;
        }
        xml.Skip();
    }
}

void ReadDocxParagraphProperties(TXmlReader& xml, TDocxParagraph& para) {
    QTextBlockFormat& b = para.Block;
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        const QString val = xml.Attr(u"val");
        if (n == u"pStyle") {
            para.Style = val;
        } else if (n == u"jc") {
            if (val == u"center")
                b.setAlignment(Qt::AlignHCenter);
            else if (val == u"right" || val == u"end")
                b.setAlignment(Qt::AlignRight);
            else if (val == u"both" || val == u"distribute")
                b.setAlignment(Qt::AlignJustify);
            else
                b.setAlignment(Qt::AlignLeft);
        } else if (n == u"ind") {
            // "start" and "end" are the strict format's names for left and right. Absent
            // attributes set nothing, which leaves the inherited margin in force.
            for (const char16_t* name : {u"left", u"start"})
                if (xml.HasAttr(name)) b.setLeftMargin(TwipsToPixels(xml.Attr(name)));
            for (const char16_t* name : {u"right", u"end"})
                if (xml.HasAttr(name)) b.setRightMargin(TwipsToPixels(xml.Attr(name)));
            if (xml.HasAttr(u"firstLine")) b.setTextIndent(TwipsToPixels(xml.Attr(u"firstLine")));
            // A hanging indent is a negative first line: left 720 with hanging 360 gives a margin
            // of 48 and an indent of -24, so the first line starts at 24. It wins over firstLine
            // when both are given.
            if (xml.HasAttr(u"hanging")) b.setTextIndent(-TwipsToPixels(xml.Attr(u"hanging")));
        } else if (n == u"spacing") {
            if (xml.HasAttr(u"before")) b.setTopMargin(std::max(0.0, TwipsToPixels(xml.Attr(u"before"))));
            if (xml.HasAttr(u"after")) b.setBottomMargin(std::max(0.0, TwipsToPixels(xml.Attr(u"after"))));
            if (xml.HasAttr(u"line")) {
                bool ok = false;
                // The unit depends on the rule: twips for "exact" and "atLeast", otherwise 240ths
                // of a line. So 360 is 24 pixels when exact, but 150 percent when proportional. An
                // unreadable or zero value leaves the inherited height.
                const double line = std::clamp(xml.Attr(u"line").toDouble(&ok), 0.0, double(MaxTwips));
                const QString rule = xml.Attr(u"lineRule");
                if (!ok || line <= 0)
                    ;
                else if (rule == u"exact")
                    b.setLineHeight(line / 15.0, QTextBlockFormat::FixedHeight);
                else if (rule == u"atLeast")
                    b.setLineHeight(line / 15.0, QTextBlockFormat::MinimumHeight);
                else if (qRound(line) == 240)
                    b.setLineHeight(0, QTextBlockFormat::SingleHeight);
                else
                    b.setLineHeight(line * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            }
        } else if (n == u"tabs") {
            ReadTabs(xml, b);
            // ReadTabs has read the element to its end, so the Skip at the bottom must be passed
            // by; the same holds for numPr and rPr.
            continue;
        } else if (n == u"shd") {
            const QColor c = DocxColor(xml.Attr(u"fill"));
            if (c.isValid())
                b.setBackground(c);
            else
                b.clearBackground();
        } else if (n == u"pageBreakBefore") {
            b.setPageBreakPolicy(Toggle(xml) ? QTextFormat::PageBreak_AlwaysBefore
                                             : QTextFormat::PageBreak_Auto);
        } else if (n == u"outlineLvl") {
            bool ok = false;
            const int level = val.toInt(&ok);
            // The file counts from 0 and Qt from 1, so 0 becomes heading 1 and 8 heading 9. Level
            // 9 means body text and sets nothing.
            if (ok && level >= 0 && level < 9) b.setHeadingLevel(level + 1);
        } else if (n == u"numPr") {
            while (xml.NextChild()) {
                const QString v = xml.Attr(u"val");
                if (xml.Name() == u"numId") para.NumId = v;
                // An unreadable level becomes 0, and the clamp keeps it in the nine levels that
                // ReadLevel accepts.
                if (xml.Name() == u"ilvl") para.Level = std::clamp(v.toInt(), 0, 8);
                xml.Skip();
            }
            continue;
        } else if (n == u"rPr") {
            ReadDocxRunProperties(xml, para.Mark);
            continue;
        }
        xml.Skip();
    }
}

// ---- styles -----------------------------------------------------------------------------------

void TDocxStyles::Read(TXmlReader& xml) {
    while (xml.NextChild()) {
        if (xml.Name() == u"styles") continue; // the root: its children follow
        if (xml.Name() == u"docDefaults") {
            // Two loops, because the properties lie two levels down: the outer one steps through
            // the wrappers, the inner one through their contents.
            while (xml.NextChild()) {
                while (xml.NextChild()) { // rPrDefault, pPrDefault
                    if (xml.Name() == u"rPr")
                        ReadDocxRunProperties(xml, FDefaults.Mark);
                    else if (xml.Name() == u"pPr")
                        ReadDocxParagraphProperties(xml, FDefaults);
                    else
                        xml.Skip();
                }
            }
            continue;
        }
        if (xml.Name() != u"style") {
            xml.Skip();
            continue;
        }
        const QString id = xml.Attr(u"styleId");
        const QString type = xml.Attr(u"type");
        const bool isDefault = xml.Attr(u"default") == u"1" || xml.Attr(u"default") == u"true";
        TStyle style;
        while (xml.NextChild()) {
            const QStringView n = xml.Name();
            if (n == u"basedOn") {
                style.BasedOn = xml.Attr(u"val");
            } else if (n == u"name") {
                // Lower case, since HeadingLevel compares with "heading " and files differ in how
                // they write the name.
                style.Name = xml.Attr(u"val").toLower();
            } else if (n == u"pPr") {
                ReadDocxParagraphProperties(xml, style.Para);
                continue;
            } else if (n == u"rPr") {
                ReadDocxRunProperties(xml, style.Run);
                continue;
            }
            xml.Skip();
        }
        // A style's own properties must not name another style, or Merge would carry that id into
        // the resolved paragraph.
        style.Para.Style.clear();
        if (type == u"paragraph" && isDefault) FDefaultParagraph = id;
        // Table and numbering styles are dropped here, so a lookup of their ids finds nothing. Of
        // two styles with one id, the later stays.
        if (type == u"paragraph" || type == u"character") FStyles.insert(id, style);
    }
}

// Resolves the base first and lays the style over it, so the nearest setting wins. An unknown id
// gives the document defaults, and so does passing the depth limit, which ends loops such as A
// based on B based on A.
TDocxParagraph TDocxStyles::Resolve(const QString& id, int depth) {
    const auto it = FStyles.constFind(id);
    if (it == FStyles.constEnd() || depth > MaxStyleDepth) return FDefaults;
    TDocxParagraph para = it->BasedOn.isEmpty() || it->BasedOn == id
                              ? FDefaults
                              : Resolve(it->BasedOn, depth + 1);
    para.Merge(it->Para);
    // The style's run properties go in last and so win over those its paragraph properties gave
    // for the mark.
    para.Mark.merge(it->Run);
    return para;
}

// An unknown id falls back to the default paragraph style. The reference points into the cache,
// and a later lookup that adds an entry may move it, so copy the result to keep it longer.
const TDocxParagraph& TDocxStyles::Paragraph(const QString& id) {
    const QString key = FStyles.contains(id) ? id : FDefaultParagraph;
    auto it = FResolved.find(key);
    if (it == FResolved.end()) {
        TDocxParagraph para = Resolve(key, 0);
        // An outline level from the style or its bases takes precedence; the name counts when
        // there is none.
        if (!para.Block.hasProperty(QTextFormat::HeadingLevel))
            if (const int level = HeadingLevel(key)) para.Block.setHeadingLevel(level);
        para.Style = key;
        it = FResolved.insert(key, para);
    }
    return *it;
}

// Starts from an empty format, not the defaults, so the result holds just what character styles
// set and does not reset a paragraph's font when merged over it.
QTextCharFormat TDocxStyles::ResolveRun(const QString& id, int depth) {
    const auto it = FStyles.constFind(id);
    if (it == FStyles.constEnd() || depth > MaxStyleDepth) return {};
    QTextCharFormat run = it->BasedOn.isEmpty() || it->BasedOn == id
                              ? QTextCharFormat()
                              : ResolveRun(it->BasedOn, depth + 1);
    run.merge(it->Run);
    return run;
}

const QTextCharFormat& TDocxStyles::Character(const QString& id) {
    auto it = FResolvedRuns.find(id);
    if (it == FResolvedRuns.end()) it = FResolvedRuns.insert(id, ResolveRun(id, 0));
    return *it;
}

int TDocxStyles::HeadingLevel(const QString& id) {
    const auto it = FStyles.constFind(id);
    if (it == FStyles.constEnd()) return 0;
    // "heading 1" to "heading 9", as Word and LibreOffice name them ("Title" is no heading).
    if (it->Name.startsWith(u"heading ")) {
        // The number starts after the eight characters of "heading ". Text that is no plain
        // number, as in "heading 1 char", converts to 0 and is no heading.
        const int level = it->Name.mid(8).toInt();
        if (level >= 1 && level <= 9) return level;
    }
    return 0;
}

// ---- numbering --------------------------------------------------------------------------------

namespace {

// Formats without a Qt counterpart fall back to decimal numbers.
QTextListFormat::Style NumberStyle(const QString& format) {
    if (format == u"lowerLetter") return QTextListFormat::ListLowerAlpha;
    if (format == u"upperLetter") return QTextListFormat::ListUpperAlpha;
    if (format == u"lowerRoman") return QTextListFormat::ListLowerRoman;
    if (format == u"upperRoman") return QTextListFormat::ListUpperRoman;
    return QTextListFormat::ListDecimal;
}

// Reads a w:lvl: its number, or -1 when damaged.
int ReadLevel(TXmlReader& xml, TDocxNumbering::TLevel& level) {
    bool ok = false;
    // Read before the loop, because the attribute belongs to the w:lvl element and the reader
    // moves on to its children.
    const int index = xml.Attr(u"ilvl").toInt(&ok);
    QString format = QStringLiteral("decimal"), text = QStringLiteral("%1.");
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"numFmt") {
            format = xml.Attr(u"val");
        } else if (n == u"lvlText") {
            text = xml.Attr(u"val");
        } else if (n == u"pPr") {
            TDocxParagraph para;
            ReadDocxParagraphProperties(xml, para);
            if (para.Block.hasProperty(QTextFormat::BlockLeftMargin))
                level.Left = para.Block.leftMargin();
            // The sign turns back to the file's sense: hanging 360 was stored as an indent of -24
            // and gives 24 here.
            level.Hanging = -para.Block.textIndent();
            continue;
        }
        xml.Skip();
    }
    if (format == u"none") {
        level.None = true;
    } else if (format == u"bullet") {
        level.Label.Style = BulletStyle(text);
    } else {
        // "%1." is suffix "."; "(%1)" prefix "(" and suffix ")"; "%1.%2." shows its own number
        // with what stands after it, as Qt's lists number one level each.
        level.Label.Style = NumberStyle(format);
        const qsizetype first = text.indexOf(u'%');
        const qsizetype last = text.lastIndexOf(u'%');
        level.Label.Prefix = first >= 0 ? text.left(first) : QString();
        // The 2 steps over "%" and its digit. "(%1)" has its mark at 1, leaving "(" before it and
        // ")" from 3; "%1.%2." has its last mark at 3, leaving "." from 5.
        level.Label.Suffix = last >= 0 ? text.mid(last + 2) : QString();
        if (first != last) level.Label.Prefix.clear();
    }
    // Checked at the end, so that a level with a bad number is still read through and the caller
    // can go on with the next.
    return ok && index >= 0 && index < 9 ? index : -1;
}

} // namespace

void TDocxNumbering::Read(TXmlReader& xml) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        if (n == u"numbering") continue;
        if (n == u"abstractNum") {
            QHash<int, TLevel>& levels = FAbstract[xml.Attr(u"abstractNumId")];
            while (xml.NextChild()) {
                if (xml.Name() == u"lvl") {
                    TLevel level;
                    if (const int index = ReadLevel(xml, level); index >= 0) levels[index] = level;
                } else {
                    xml.Skip();
                }
            }
        } else if (n == u"num") {
            const QString id = xml.Attr(u"numId");
            while (xml.NextChild()) {
                if (xml.Name() == u"abstractNumId") {
                    // A number is just a pointer to an abstract list; it is followed at lookup, so
                    // the two may stand in either order.
                    FNumToAbstract[id] = xml.Attr(u"val");
                    xml.Skip();
                } else if (xml.Name() == u"lvlOverride") {
                    while (xml.NextChild()) {
                        if (xml.Name() == u"lvl") {
                            TLevel level;
                            if (const int index = ReadLevel(xml, level); index >= 0)
                                FOverrides[id][index] = level;
                        } else {
                            xml.Skip();
                        }
                    }
                } else {
                    xml.Skip();
                }
            }
        } else {
            xml.Skip();
        }
    }
}

// An override for the number wins over its abstract list, level by level: if it covers level 0
// alone, level 1 still comes from the abstract list. Returns null when neither has the level; the
// pointer leads into this object's tables and must not outlive them.
const TDocxNumbering::TLevel* TDocxNumbering::Level(const QString& numId, int level) const {
    if (const auto o = FOverrides.constFind(numId); o != FOverrides.constEnd())
        if (const auto l = o->constFind(level); l != o->constEnd()) return &*l;
    const auto a = FAbstract.constFind(FNumToAbstract.value(numId));
    if (a == FAbstract.constEnd()) return nullptr;
    const auto l = a->constFind(level);
    return l == a->constEnd() ? nullptr : &*l;
}
