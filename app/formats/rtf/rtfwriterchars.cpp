// The RTF writer's character formatting: the state of a run of text and the control words that
// change it, hyperlinks as fields, and footnotes.

#include "app/formats/rtf/rtfwriterstate.h"
#include "app/richtext/documentformat.h"
#include "app/formats/rtf/rtfnumbers.h"

#include <QTextCharFormat>
#include <algorithm>

namespace rtfwrite {

namespace {

const char* UnderlineWord(TUnderline underline) {
    switch (underline) {
    case TUnderline::None:
        return "\\ulnone";
    case TUnderline::Double:
        return "\\uldb";
    case TUnderline::Dotted:
        return "\\uld";
    case TUnderline::Dashed:
        return "\\uldash";
    case TUnderline::Wave:
        return "\\ulwave";
    default:
        return "\\ul";
    }
}

TUnderline UnderlineOf(const QTextCharFormat& f) {
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        return TUnderline::None;
    case QTextCharFormat::DotLine:
        return TUnderline::Dotted;
    case QTextCharFormat::DashUnderline:
    case QTextCharFormat::DashDotLine:
    case QTextCharFormat::DashDotDotLine:
        return TUnderline::Dashed;
    case QTextCharFormat::WaveUnderline:
        return TUnderline::Wave;
    default:
        return f.boolProperty(DoubleUnderlineProperty) ? TUnderline::Double : TUnderline::Single;
    }
}

} // namespace

TCharState TRtfWriter::StateOf(const QTextCharFormat& f) {
    TCharState s;
    s.Bold = f.fontWeight() >= QFont::DemiBold;
    s.Italic = f.fontItalic();
    s.Underline = UnderlineOf(f);
    s.StrikeOut = f.fontStrikeOut();
    s.Caps = f.fontCapitalization();
    const QStringList families = f.fontFamilies().toStringList();
    s.Font = families.isEmpty() || families.front().isEmpty() ? 0 : FontIndex(families.front());
    // A size relative to the document's font (a heading from HTML) is written as shown: the
    // document's format resolves it, and it wins over any size beside it.
    const double points = f.hasProperty(QTextFormat::FontSizeAdjustment) ? f.font().pointSizeF()
                                                                           : f.fontPointSize();
    s.HalfPoints = points > 0 ? std::clamp(qRound(points * 2), 2, 3276) : FDefaultHalfPoints;
    s.Color = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                  ? ColorIndex(f.foreground().color())
                  : 0;
    s.Highlight =
        f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
            ? ColorIndex(f.background().color())
            : 0;
    return s;
}

// Writes the control words that move the current state to `s`.
void TRtfWriter::SetState(const TCharState& s) {
    std::string& o = FBody;
    const size_t before = o.size();
    if (s.Bold != FState.Bold) o += s.Bold ? "\\b" : "\\b0";
    if (s.Italic != FState.Italic) o += s.Italic ? "\\i" : "\\i0";
    if (s.Underline != FState.Underline) o += UnderlineWord(s.Underline);
    if (s.StrikeOut != FState.StrikeOut) o += s.StrikeOut ? "\\strike" : "\\strike0";
    if (s.Caps != FState.Caps) {
        if (FState.Caps == QFont::SmallCaps) o += "\\scaps0";
        if (FState.Caps == QFont::AllUppercase) o += "\\caps0";
        if (s.Caps == QFont::SmallCaps) o += "\\scaps";
        if (s.Caps == QFont::AllUppercase) o += "\\caps";
    }
    if (s.Font != FState.Font) AppendInt(o, "\\f", s.Font);
    if (s.HalfPoints != FState.HalfPoints) AppendInt(o, "\\fs", s.HalfPoints);
    if (s.Color != FState.Color) AppendInt(o, "\\cf", s.Color);
    if (s.Highlight != FState.Highlight) {
        AppendInt(o, "\\chcbpat", s.Highlight);
        AppendInt(o, "\\highlight", s.Highlight);
    }
    if (o.size() != before) o += ' ';
    FState = s;
}

// A hyperlink is a field whose result is the link's text; the group restores the state.
void TRtfWriter::OpenLink(const QString& target, TCharState& outer) {
    std::string& o = FBody;
    outer = FState;
    o += "{\\field{\\*\\fldinst HYPERLINK \"";
    QString escaped = target;
    escaped.replace(u'"', QLatin1String("%22"));
    AppendText(o, escaped);
    o += "\"}{\\fldrslt ";
}

void TRtfWriter::OpenField(const QString& instruction, TCharState& outer) {
    std::string& o = FBody;
    outer = FState;
    o += "{\\field{\\*\\fldinst ";
    AppendText(o, instruction);
    o += "}{\\fldrslt ";
}

void TRtfWriter::CloseLink(const TCharState& outer) {
    FBody += "}}";
    FState = outer;
}

// A mark that is its note's number in order (1, 2... for footnotes, i, ii... for endnotes)
// numbers itself (\chftn); another mark ("*") is written as it is. The note follows.
void TRtfWriter::WriteFootnote(const QTextCharFormat& f, const QString& mark) {
    std::string& o = FBody;
    const TCharState outer = FState;
    const bool endnote = f.boolProperty(EndnoteProperty);
    const int number = (endnote ? FEndnotes : FFootnotes) + 1;
    const bool automatic =
        mark == QString::number(number) || (endnote && mark == RomanNumeral(number));
    ++(endnote ? FEndnotes : FFootnotes);
    const std::string markText = [&] {
        std::string m;
        AppendText(m, mark);
        return m;
    }();
    o += automatic ? "{\\super\\chftn}" : "{\\super " + markText + "}";
    o += endnote ? "{\\*\\footnote\\ftnalt\\pard\\plain " : "{\\*\\footnote\\pard\\plain ";
    AppendInt(o, "\\fs", FDefaultHalfPoints * 5 / 6);
    o += automatic ? "{\\super\\chftn} " : "{\\super " + markText + "} ";
    AppendText(o, f.stringProperty(FootnoteProperty));
    o += "}";
    FState = outer;
}

} // namespace rtfwrite
