/*
 * Collects ODF styles from the XML and answers lookups with inheritance worked out. Read files
 * each entry under its name, automatic styles apart from common ones, and ReadStyle stores just
 * the properties an element sets. Resolve merges them over the parents and the family default only
 * when asked, so a parent may be declared after its child. Font faces are different: their names
 * are replaced while a style is read, so they have to come first. Lengths are pixels at 96 to the
 * inch, except font sizes, which are kept in points.
 */
#include "app/formats/odt/odtstyles.h"

#include "app/richtext/documentformat.h"

#include <QTextOption>
#include <algorithm>

namespace {

// Inheritance deeper than this is damage (or a loop), and stops there.
constexpr int MaxStyleDepth = 32;
// Longest length taken from the file (22 inches, in pixels); more is damage.
constexpr double MaxLength = 22 * 96;

// Anything else is decimal, including an empty format, which ReadListStyle marks separately as a
// level without a number.
QTextListFormat::Style NumberStyle(const QString& format) {
    if (format == u"a") return QTextListFormat::ListLowerAlpha;
    if (format == u"A") return QTextListFormat::ListUpperAlpha;
    if (format == u"i") return QTextListFormat::ListLowerRoman;
    if (format == u"I") return QTextListFormat::ListUpperRoman;
    return QTextListFormat::ListDecimal;
}

// A border of fo:border ("0.5pt solid #000000", "none"): width in pixels (0 for none), colour.
std::pair<double, QColor> Border(const QString& value) {
    if (value.isEmpty() || value == u"none" || value == u"hidden") return {0, {}};
    // These hold when the value names no width or colour. Parts are told apart by what they parse
    // as, so their order is free: in "0.5pt solid #000000" the first gives 0.67 pixels, the last
    // the colour, and "solid" matches neither test and is passed over.
    double width = 1;
    QColor color(Qt::black);
    for (const QString& part : value.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double w = OdtLength(part, &ok);
        // A hairline such as 0.06pt, 0.08 pixels, is raised to 0.5 so that it still shows.
        if (ok) width = std::clamp(w, 0.5, 20.0);
        if (part.startsWith(u'#')) color = OdtColor(part);
    }
    return {width, color};
}

// Sides count 0 top, 1 left, 2 bottom, 3 right, the order of the attribute names in ReadStyle. A
// value of "none" is stored as width 0 with no style rather than left out, so it overrides a
// border inherited from a parent style.
void SetCellBorder(QTextTableCellFormat& f, int side, const QString& value) {
    const auto [width, color] = Border(value);
    const QTextFrameFormat::BorderStyle style =
        width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    switch (side) {
    case 0:
        f.setTopBorder(width), f.setTopBorderStyle(style), f.setTopBorderBrush(color);
        break;
    case 1:
        f.setLeftBorder(width), f.setLeftBorderStyle(style), f.setLeftBorderBrush(color);
        break;
    case 2:
        f.setBottomBorder(width), f.setBottomBorderStyle(style), f.setBottomBorderBrush(color);
        break;
    default:
        f.setRightBorder(width), f.setRightBorderStyle(style), f.setRightBorderBrush(color);
        break;
    }
}

} // namespace

// Splits the value into a leading number and a unit and converts to pixels: "2.54cm" gives 96,
// "12pt" gives 16. A missing or unknown unit fails, which covers percentages and a bare "0"; the
// result is then 0 and ok false. Callers for whom 0 is a real length must therefore look at ok,
// which may be null for those that don't care.
double OdtLength(QStringView value, bool* ok) {
    value = value.trimmed();
    qsizetype end = 0;
    while (end < value.size() && (value[end].isDigit() || value[end] == u'.' || value[end] == u'-' ||
                                  value[end] == u'+'))
        ++end;
    bool numberOk = false;
    double v = value.left(end).toDouble(&numberOk);
    const QStringView unit = value.mid(end);
    if (unit == u"cm")
        v *= 96 / 2.54;
    else if (unit == u"mm")
        v *= 96 / 25.4;
    else if (unit == u"in" || unit == u"inch")
        v *= 96;
    else if (unit == u"pt")
        v *= 96 / 72.0;
    else if (unit == u"pc")
        v *= 16;
    else if (unit != u"px")
        numberOk = false;
    if (ok) *ok = numberOk;
    // Clamped on both sides, as indents and side margins may be negative.
    return numberOk ? std::clamp(v, -MaxLength, MaxLength) : 0;
}

// Takes the #rrggbb form alone. Other values, "transparent" among them, give an invalid colour,
// which the background properties of text and paragraphs take as a request to clear.
QColor OdtColor(const QString& value) {
    if (value.size() != 7 || !value.startsWith(u'#')) return {};
    const QColor c = QColor::fromString(value);
    return c.isValid() ? c : QColor();
}

// Fills the style from the property elements inside it. A property is set only when its attribute
// is present and usable, because Resolve merges formats and whatever is set here hides the
// parent's value. Values that turn something off, such as normal weight or no underline, are
// therefore stored too.
void TOdtStyles::ReadStyle(TXmlReader& xml, TOdtStyle& style) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        // A copy, because the paragraph branch reads child elements later and the reader then
        // stands on another element.
        const QXmlStreamAttributes attributes = xml.Attributes();
        if (n == u"text-properties") {
            QTextCharFormat& f = style.Text;
            for (const QXmlStreamAttribute& a : attributes) {
                const QStringView k = a.name();
                const QString v = a.value().toString();
                if (k == u"font-weight") {
                    // Numeric weights fold to two: 600 and up is bold, 500 is normal. A word such
                    // as "normal" converts to 0 and so is not bold.
                    f.setFontWeight(v == u"bold" || v.toInt() >= 600 ? QFont::Bold : QFont::Normal);
                } else if (k == u"font-style" && a.prefix() == u"fo") {
                    f.setFontItalic(v == u"italic" || v == u"oblique");
                } else if (k == u"text-underline-style") {
                    // This sets a single line or none, and has to come before the kinds below,
                    // which replace the single line. Line styles not listed stay single.
                    f.setFontUnderline(v != u"none");
                    if (v == u"wave")
                        f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
                    else if (v == u"dotted")
                        f.setUnderlineStyle(QTextCharFormat::DotLine);
                    else if (v.startsWith(u"dash") || v.startsWith(u"long-dash"))
                        f.setUnderlineStyle(QTextCharFormat::DashUnderline);
                } else if (k == u"text-underline-type") {
                    // Qt has no double underline among its styles, so it travels as a property of
                    // its own.
                    f.setProperty(DoubleUnderlineProperty, v == u"double");
                } else if (k == u"text-line-through-style") {
                    f.setFontStrikeOut(v != u"none");
                } else if (k == u"font-name" && a.prefix() == u"style") {
                    // A style names a font face, not a family. A name that was never declared is
                    // used as the family itself.
                    const QString family = FFontFaces.value(v, v);
                    if (!family.isEmpty()) f.setFontFamilies(QStringList{family.left(64)});
                } else if (k == u"font-family" && a.prefix() == u"fo") {
                    QString family = v;
                    family.remove(u'\'');
                    if (!family.isEmpty()) f.setFontFamilies(QStringList{family.left(64)});
                } else if (k == u"font-size" && a.prefix() == u"fo") {
                    bool ok = false;
                    const double px = OdtLength(v, &ok);
                    // Back from pixels to points: "12pt" is 16 pixels and 12 points again. A
                    // percentage fails in OdtLength and leaves the inherited size.
                    if (ok && px > 0) f.setFontPointSize(std::min(px * 72 / 96, 1638.0));
                } else if (k == u"color") {
                    if (const QColor c = OdtColor(v); c.isValid()) f.setForeground(c);
                } else if (k == u"use-window-font-color" && v == u"true") {
                    f.clearForeground();
                } else if (k == u"background-color" && a.prefix() == u"fo") {
                    if (const QColor c = OdtColor(v); c.isValid())
                        f.setBackground(c);
                    else
                        f.clearBackground();
                } else if (k == u"text-position") {
                    // The first word is a keyword or a percentage of raising, the second a size
                    // that is not used: "super 58%" and "33% 58%" are superscript, "-33% 58%" is
                    // subscript, and "0% 100%" is normal.
                    const QString first = v.section(u' ', 0, 0);
                    f.setVerticalAlignment(first == u"super" || (first.endsWith(u'%') && first.chopped(1).toDouble() > 0)
                                               ? QTextCharFormat::AlignSuperScript
                                           : first == u"sub" || (first.endsWith(u'%') && first.chopped(1).toDouble() < 0)
                                               ? QTextCharFormat::AlignSubScript
                                               : QTextCharFormat::AlignNormal);
                } else if (k == u"font-variant") {
                    f.setFontCapitalization(v == u"small-caps" ? QFont::SmallCaps : QFont::MixedCase);
                } else if (k == u"text-transform" && v == u"uppercase") {
                    f.setFontCapitalization(QFont::AllUppercase);
                }
            }
        } else if (n == u"paragraph-properties") {
            QTextBlockFormat& b = style.Paragraph;
            for (const QXmlStreamAttribute& a : attributes) {
                const QStringView k = a.name();
                const QString v = a.value().toString();
                bool ok = false;
                if (k == u"text-align") {
                    b.setAlignment(v == u"center"                   ? Qt::AlignHCenter
                                   : v == u"end" || v == u"right"   ? Qt::AlignRight
                                   : v == u"justify"                ? Qt::AlignJustify
                                                                    : Qt::AlignLeft);
                } else if (k == u"margin-left") {
                    const double l = OdtLength(v, &ok);
                    if (ok) b.setLeftMargin(l);
                } else if (k == u"margin-right") {
                    const double r = OdtLength(v, &ok);
                    if (ok) b.setRightMargin(r);
                } else if (k == u"text-indent") {
                    const double i = OdtLength(v, &ok);
                    if (ok) b.setTextIndent(i);
                } else if (k == u"margin-top") {
                    const double t = OdtLength(v, &ok);
                    // Space above and below can't go under 0, unlike the side margins and the
                    // indent, where a negative value makes a hanging first line.
                    if (ok) b.setTopMargin(std::max(0.0, t));
                } else if (k == u"margin-bottom") {
                    const double m = OdtLength(v, &ok);
                    if (ok) b.setBottomMargin(std::max(0.0, m));
                } else if (k == u"line-height" && a.prefix() == u"fo") {
                    if (v.endsWith(u'%')) {
                        const double pct = std::clamp(v.chopped(1).toDouble(), 1.0, 1000.0);
                        // 100% becomes single height rather than being ignored, so a style can
                        // undo the spacing of its parent. "115%" is stored as proportional 115,
                        // while a length such as "18pt" fixes the line at 24 pixels. "normal"
                        // matches neither form and changes nothing.
                        if (qRound(pct) == 100)
                            b.setLineHeight(0, QTextBlockFormat::SingleHeight);
                        else
                            b.setLineHeight(pct, QTextBlockFormat::ProportionalHeight);
                    } else if (const double h = OdtLength(v, &ok); ok && h > 0) {
                        b.setLineHeight(h, QTextBlockFormat::FixedHeight);
                    }
                } else if (k == u"line-height-at-least") {
                    if (const double h = OdtLength(v, &ok); ok && h > 0)
                        b.setLineHeight(h, QTextBlockFormat::MinimumHeight);
                } else if (k == u"background-color") {
                    if (const QColor c = OdtColor(v); c.isValid())
                        b.setBackground(c);
                    else
                        b.clearBackground();
                } else if (k == u"break-before") {
                    // A value other than "page" is stored as automatic, which lets a style cancel
                    // the break its parent asks for.
                    b.setPageBreakPolicy(v == u"page" ? QTextFormat::PageBreak_AlwaysBefore
                                                      : QTextFormat::PageBreak_Auto);
                } else if (k == u"break-after" && v == u"page") {
                    b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
                } else if (k == u"tab-stop-distance" && style.Family == u"paragraph") {
                    // One distance serves the whole document, outside the style chain: the last
                    // one read from a paragraph style, default or named, replaces those before it.
                    if (const double d = OdtLength(v, &ok); ok && d > 0) FDefaultTab = d;
                }
            }
            QList<QTextOption::Tab> tabs;
            bool anyTabs = false;
            while (xml.NextChild()) {
                if (xml.Name() == u"tab-stops") {
                    anyTabs = true;
                    while (xml.NextChild()) {
                        // Stops past the 64th are skipped but still consumed, so the loop stays in
                        // step with the XML.
                        if (xml.Name() == u"tab-stop" && tabs.size() < 64) {
                            const double position = OdtLength(xml.Attr(u"position"));
                            const QString type = xml.Attr(u"type");
                            tabs << QTextOption::Tab(position,
                                                     type == u"right"    ? QTextOption::RightTab
                                                     : type == u"center" ? QTextOption::CenterTab
                                                     : type == u"char"   ? QTextOption::DelimiterTab
                                                                         : QTextOption::LeftTab,
                                                     type == u"char" ? QChar(u'.') : QChar());
                        }
                        xml.Skip();
                    }
                } else {
                    xml.Skip();
                }
            }
            // An empty tab-stops element counts: it stores an empty list, which clears the tabs of
            // the parent. Without the element the inherited tabs stay.
            if (anyTabs) b.setTabPositions(tabs);
            // The loop above has already run to the end of this element, so the Skip at the
            // bottom, meant for an element not yet read, must not run.
            continue;
        } else if (n == u"table-properties") {
            bool ok = false;
            const double width = OdtLength(xml.Attr(u"width"), &ok);
            if (ok && width > 0) style.Table.setWidth(QTextLength(QTextLength::FixedLength, width));
            // Read after the fixed width and stored in the same place, so a relative width wins
            // when a table has both.
            if (const QString rel = xml.Attr(u"rel-width"); rel.endsWith(u'%'))
                style.Table.setWidth(QTextLength(QTextLength::PercentageLength,
                                                 std::clamp(rel.chopped(1).toDouble(), 1.0, 100.0)));
            const double left = OdtLength(xml.Attr(u"margin-left"), &ok);
            if (ok && left > 0) style.Table.setLeftMargin(left);
            const QString align = xml.Attr(u"align");
            if (align == u"center") style.Table.setAlignment(Qt::AlignHCenter);
            if (align == u"right") style.Table.setAlignment(Qt::AlignRight);
            if (const QColor c = OdtColor(xml.Attr(u"background-color")); c.isValid())
                style.Table.setBackground(c);
        } else if (n == u"table-column-properties") {
            bool ok = false;
            const double width = OdtLength(xml.Attr(u"column-width"), &ok);
            if (ok && width > 0) style.ColumnWidth = width;
        } else if (n == u"table-cell-properties") {
            QTextTableCellFormat& c = style.Cell;
            if (const QColor color = OdtColor(xml.Attr(u"background-color")); color.isValid())
                c.setBackground(color);
            // The common border goes first and single sides after it, so "none" for all with a
            // border-bottom leaves just the bottom line. The null test separates an absent
            // attribute, which keeps the inherited border, from one that is present.
            if (const QString all = xml.Attr(u"border"); !all.isNull())
                for (int side = 0; side < 4; ++side) SetCellBorder(c, side, all);
            const char16_t* sides[] = {u"border-top", u"border-left", u"border-bottom", u"border-right"};
            for (int side = 0; side < 4; ++side)
                if (const QString v = xml.Attr(sides[side]); !v.isNull()) SetCellBorder(c, side, v);
            bool ok = false;
            const double padding = OdtLength(xml.Attr(u"padding"), &ok);
            if (ok) c.setPadding(std::clamp(padding, 0.0, 96.0));
            const QString v = xml.Attr(u"vertical-align");
            if (v == u"middle") c.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            if (v == u"bottom") c.setVerticalAlignment(QTextCharFormat::AlignBottom);
        }
        xml.Skip();
    }
}

// Levels are keyed from 1 to 10 as in the file; a missing or unreadable level converts to 0 and is
// passed over. Taking the entry creates it, so a level of a kind not handled here still exists,
// with the default label.
void TOdtStyles::ReadListStyle(TXmlReader& xml, QHash<int, TOdtListLevel>& levels) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        const int level = xml.Attr(u"level").toInt();
        if (level >= 1 && level <= 10) {
            TOdtListLevel& l = levels[level];
            if (n == u"list-level-style-number") {
                const QString format = xml.Attr(u"num-format");
                // An empty number format means that the level counts but shows no number.
                l.None = format.isEmpty();
                l.Label.Style = NumberStyle(format);
                l.Label.Prefix = xml.Attr(u"num-prefix");
                l.Label.Suffix = xml.Attr(u"num-suffix");
            } else if (n == u"list-level-style-bullet") {
                l.Label.Style = BulletStyle(xml.Attr(u"bullet-char"));
            }
        }
        xml.Skip();
    }
}

// Reads the children of one container to its end. The flag decides which store styles and list
// styles go to; font faces, family defaults and page layouts have one store each, where a later
// entry replaces an earlier one of the same name.
void TOdtStyles::Read(TXmlReader& xml, bool automatic) {
    while (xml.NextChild()) {
        const QStringView n = xml.Name();
        const QString name = xml.Attr(u"name");
        if (n == u"font-face") {
            QString family = xml.Attr(u"font-family");
            family.remove(u'\'');
            FFontFaces.insert(name, family);
            xml.Skip();
        } else if (n == u"style" || n == u"default-style") {
            TOdtStyle style;
            style.Family = xml.Attr(u"family");
            style.Parent = xml.Attr(u"parent-style-name");
            style.ListStyle = xml.Attr(u"list-style-name");
            style.Outline = std::clamp(xml.Attr(u"default-outline-level").toInt(), 0, 10);
            // Worked out before ReadStyle moves the reader on, after which n can't be relied on to
            // hold this element's name.
            const bool isDefault = n == u"default-style";
            ReadStyle(xml, style);
            if (isDefault)
                FDefaults.insert(style.Family, style);
            else
                (automatic ? FAutomatic : FCommon).insert(style.Family + u'/' + name, style);
        } else if (n == u"list-style") {
            ReadListStyle(xml, (automatic ? FAutomaticLists : FLists)[name]);
        } else if (n == u"page-layout") {
            TOdtPageLayout layout;
            while (xml.NextChild()) {
                if (xml.Name() == u"page-layout-properties") {
                    // A length that is absent or unreadable is 0 here, and ReadMasterPage takes
                    // the paper size only when both sides are above 0.
                    layout.Width = OdtLength(xml.Attr(u"page-width"));
                    layout.Height = OdtLength(xml.Attr(u"page-height"));
                    layout.Left = OdtLength(xml.Attr(u"margin-left"));
                    layout.Right = OdtLength(xml.Attr(u"margin-right"));
                    layout.Top = OdtLength(xml.Attr(u"margin-top"));
                    layout.Bottom = OdtLength(xml.Attr(u"margin-bottom"));
                }
                xml.Skip();
            }
            FPageLayouts.insert(name, layout);
        } else {
            xml.Skip();
        }
    }
}

// An automatic style hides a common one of the same family and name. The pointer leads into the
// hash, so it must not be kept while styles are added or cleared.
const TOdtStyle* TOdtStyles::Find(const QString& family, const QString& name) const {
    const QString key = family + u'/' + name;
    if (const auto it = FAutomatic.constFind(key); it != FAutomatic.constEnd()) return &*it;
    if (const auto it = FCommon.constFind(key); it != FCommon.constEnd()) return &*it;
    return nullptr;
}

// Returns a copy with everything inherited filled in. An unknown name gives the family default, or
// an empty style when there is none, so callers need no test for a missing style.
TOdtStyle TOdtStyles::Resolve(const QString& family, const QString& name) {
    std::vector<const TOdtStyle*> chain;
    // Gathered from the named style up to its furthest ancestor. A parent that isn't found ends
    // the chain. A style that is its own parent fills it with 32 copies of itself, and merging
    // those again changes nothing.
    for (const TOdtStyle* s = Find(family, name); s && int(chain.size()) < MaxStyleDepth;
         s = s->Parent.isEmpty() ? nullptr : Find(family, s->Parent))
        chain.push_back(s);
    TOdtStyle out = FDefaults.value(family);
    // Run backwards, so the nearest style is merged last and wins. If P1 is bold with parent
    // Standard at 12pt, the result starts as the default, takes 12pt, then bold.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TOdtStyle& s = **it;
        out.Text.merge(s.Text);
        out.Paragraph.merge(s.Paragraph);
        out.Table.merge(s.Table);
        out.Cell.merge(s.Cell);
        // These plain members have no unset state as the formats do, so 0 or an empty name stands
        // for it and leaves the ancestor's value.
        if (s.ColumnWidth > 0) out.ColumnWidth = s.ColumnWidth;
        if (!s.ListStyle.isEmpty()) out.ListStyle = s.ListStyle;
        if (s.Outline > 0) out.Outline = s.Outline;
    }
    out.Family = family;
    return out;
}

// The first store that has the list style decides. If an automatic one lacks the level the answer
// is null, even when a common style of that name has it.
const TOdtListLevel* TOdtStyles::ListLevel(const QString& name, int level) const {
    for (const auto* lists : {&FAutomaticLists, &FLists})
        if (const auto it = lists->constFind(name); it != lists->constEnd()) {
            const auto l = it->constFind(level);
            return l == it->constEnd() ? nullptr : &*l;
        }
    return nullptr;
}

// Null for an unknown name, in which case ReadMasterPage leaves the page setup as it is.
const TOdtPageLayout* TOdtStyles::PageLayout(const QString& name) const {
    const auto it = FPageLayouts.constFind(name);
    return it == FPageLayouts.constEnd() ? nullptr : &*it;
}
