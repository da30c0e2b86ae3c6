#include "app/formats/rtf/rtfcontrolwords.h"

#include "app/formats/rtf/rtfgroups.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Twips are bounded so that sizes and indents stay sane (22 inches).
constexpr int MaxTwips = 31680;
// Tab stops kept per paragraph.
constexpr size_t MaxTabs = 64;

int ClampTwips(int twips) {
    return std::clamp(twips, -MaxTwips, MaxTwips);
}

using R = TRtfReader;

constexpr int Dest(TDest d) {
    return int(d);
}

const std::unordered_map<std::string_view, TControlWord>& ControlWords() {
    static const std::unordered_map<std::string_view, TControlWord> table = {
        // destinations that collect their own content
        {"fonttbl", {&R::Destination, 0, Dest(TDest::FontTable)}},
        {"colortbl", {&R::Destination, 0, Dest(TDest::ColorTable)}},
        {"pict", {&R::Destination, 0, Dest(TDest::Pict)}},
        {"wrensvg", {&R::Destination, 0, Dest(TDest::PictSvg)}}, // a picture's SVG drawing
        {"object", {&R::Destination, 0, Dest(TDest::Object)}},
        {"objclass", {&R::Destination, 0, Dest(TDest::ObjClass)}},
        {"objdata", {&R::Destination, 0, Dest(TDest::ObjData)}},
        {"result", {&R::Destination, 0, Dest(TDest::ObjResult)}},
        {"listtable", {&R::Destination, 0, Dest(TDest::ListTable)}},
        {"list", {&R::Destination, 0, Dest(TDest::List)}},
        {"listlevel", {&R::Destination, 0, Dest(TDest::ListLevel)}},
        {"leveltext", {&R::Destination, 0, Dest(TDest::LevelText)}},
        {"listoverridetable", {&R::Destination, 0, Dest(TDest::ListOverrideTable)}},
        {"listoverride", {&R::Destination, 0, Dest(TDest::ListOverride)}},
        {"pn", {&R::Destination, 0, Dest(TDest::Pn)}},
        {"fldinst", {&R::Destination, 0, Dest(TDest::FieldInst)}},
        {"footnote", {&R::Destination, 0, Dest(TDest::Footnote)}},
        // groups whose content is read as it stands (known, so \* does not skip them)
        {"shppict", {&R::Container}},
        {"field", {&R::Container}},
        {"fldrslt", {&R::Container}},
        {"shp", {&R::Container}},
        {"shprslt", {&R::Container}},
        // destinations whose content is never body text
        {"nonshppict", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"stylesheet", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"info", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"header", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"headerl", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"headerr", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"headerf", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"footer", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"footerl", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"footerr", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"footerf", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"annotation", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"pntext", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"listtext", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"pntxta", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"pntxtb", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"levelnumbers", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"listname", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"lfolevel", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"revtbl", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"rsidtbl", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"xmlnstbl", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"template", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"txe", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"xe", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"tc", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"ftnsep", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"ftnsepc", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"ftncn", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"aftnsep", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"aftnsepc", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"aftncn", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"objname", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"objalias", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"objsect", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"objtime", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"do", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"shpinst", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"background", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"bkmkstart", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"bkmkend", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"generator", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"themedata", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"colorschememapping", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"latentstyles", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"datastore", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"pgdsctbl", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"filetbl", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"fldtype", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"mmathPr", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"panose", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"falt", {&R::Destination, 0, Dest(TDest::Skip)}},
        // document
        {"ansi", {&R::SetCodePage, 1252}},
        {"mac", {&R::SetCodePage, 10000}},
        {"pc", {&R::SetCodePage, 437}},
        {"pca", {&R::SetCodePage, 850}},
        {"ansicpg", {&R::SetCodePage, 1252}},
        {"deff", {&R::SetDefaultFont}},
        {"uc", {&R::SetUcSkip, 1}},
        {"u", {&R::Unicode}},
        {"bin", {&R::Binary}},
        {"paperw", {&R::SetDocLength, 0, dlPaperWidth}},
        {"paperh", {&R::SetDocLength, 0, dlPaperHeight}},
        {"margl", {&R::SetDocLength, 0, dlMarginLeft}},
        {"margr", {&R::SetDocLength, 0, dlMarginRight}},
        {"margt", {&R::SetDocLength, 0, dlMarginTop}},
        {"margb", {&R::SetDocLength, 0, dlMarginBottom}},
        {"pgwsxn", {&R::SetDocLength, 0, dlPaperWidth}},
        {"pghsxn", {&R::SetDocLength, 0, dlPaperHeight}},
        {"marglsxn", {&R::SetDocLength, 0, dlMarginLeft}},
        {"margrsxn", {&R::SetDocLength, 0, dlMarginRight}},
        {"margtsxn", {&R::SetDocLength, 0, dlMarginTop}},
        {"margbsxn", {&R::SetDocLength, 0, dlMarginBottom}},
        {"deftab", {&R::SetDocLength, 720, dlDefaultTab}},
        // character
        {"plain", {&R::Plain}},
        {"b", {&R::SetBold, 1}},
        {"i", {&R::SetItalic, 1}},
        {"ul", {&R::SetUnderline, 1, int(TRtfUnderline::Single)}},
        {"ulw", {&R::SetUnderline, 1, int(TRtfUnderline::Single)}},
        {"ulth", {&R::SetUnderline, 1, int(TRtfUnderline::Single)}},
        {"uldb", {&R::SetUnderline, 1, int(TRtfUnderline::Double)}},
        {"uld", {&R::SetUnderline, 1, int(TRtfUnderline::Dotted)}},
        {"ulthd", {&R::SetUnderline, 1, int(TRtfUnderline::Dotted)}},
        {"uldash", {&R::SetUnderline, 1, int(TRtfUnderline::Dashed)}},
        {"uldashd", {&R::SetUnderline, 1, int(TRtfUnderline::Dashed)}},
        {"uldashdd", {&R::SetUnderline, 1, int(TRtfUnderline::Dashed)}},
        {"ulldash", {&R::SetUnderline, 1, int(TRtfUnderline::Dashed)}},
        {"ulthdash", {&R::SetUnderline, 1, int(TRtfUnderline::Dashed)}},
        {"ulwave", {&R::SetUnderline, 1, int(TRtfUnderline::Wave)}},
        {"ulhwave", {&R::SetUnderline, 1, int(TRtfUnderline::Wave)}},
        {"ululdbwave", {&R::SetUnderline, 1, int(TRtfUnderline::Wave)}},
        {"ulnone", {&R::SetUnderline, 0, int(TRtfUnderline::None)}},
        {"strike", {&R::SetStrike, 1}},
        {"striked", {&R::SetStrike, 1}},
        {"scaps", {&R::SetSmallCaps, 1}},
        {"caps", {&R::SetAllCaps, 1}},
        {"super", {&R::SetVertical, 0, int(TRtfVertical::Super)}},
        {"sub", {&R::SetVertical, 0, int(TRtfVertical::Sub)}},
        {"nosupersub", {&R::SetVertical, 0, int(TRtfVertical::Normal)}},
        {"up", {&R::SetVerticalOffset, 6, 1}},
        {"dn", {&R::SetVerticalOffset, 6, -1}},
        {"fs", {&R::SetFontSize, 24}},
        {"f", {&R::SetFont}},
        {"cf", {&R::SetColor}},
        {"highlight", {&R::SetHighlight}},
        {"chcbpat", {&R::SetHighlight}},
        {"cb", {&R::SetHighlight}},
        // paragraph
        {"pard", {&R::Pard}},
        {"ql", {&R::SetAlign, 0, TRtfParFormat::Left}},
        {"qr", {&R::SetAlign, 0, TRtfParFormat::Right}},
        {"qc", {&R::SetAlign, 0, TRtfParFormat::Center}},
        {"qj", {&R::SetAlign, 0, TRtfParFormat::Justify}},
        {"qd", {&R::SetAlign, 0, TRtfParFormat::Justify}},
        {"li", {&R::SetLeftIndent}},
        {"lin", {&R::SetLeftIndent}},
        {"fi", {&R::SetFirstIndent}},
        {"ri", {&R::SetRightIndent}},
        {"rin", {&R::SetRightIndent}},
        {"sb", {&R::SetSpaceBefore}},
        {"sa", {&R::SetSpaceAfter}},
        {"sl", {&R::SetLineSpacing}},
        {"slmult", {&R::SetLineMultiple}},
        {"cbpat", {&R::SetShading}},
        {"pagebb", {&R::SetPageBreakBefore, 1}},
        {"tqr", {&R::SetTabKind, 0, int(TRtfTabKind::Right)}},
        {"tqc", {&R::SetTabKind, 0, int(TRtfTabKind::Center)}},
        {"tqdec", {&R::SetTabKind, 0, int(TRtfTabKind::Decimal)}},
        {"tx", {&R::AddTab}},
        {"tb", {&R::AddTab}},
        {"intbl", {&R::SetInTable}},
        {"ls", {&R::SetListOverride}},
        {"ilvl", {&R::SetListLevel}},
        // special characters and breaks
        {"par", {&R::EndParagraph}},
        {"sect", {&R::EndParagraph}},
        {"page", {&R::PageBreak}},
        {"line", {&R::InsertChar, 0, QChar::LineSeparator}},
        {"tab", {&R::InsertChar, 0, '\t'}},
        {"emdash", {&R::InsertChar, 0, 0x2014}},
        {"endash", {&R::InsertChar, 0, 0x2013}},
        {"emspace", {&R::InsertChar, 0, 0x2003}},
        {"enspace", {&R::InsertChar, 0, 0x2002}},
        {"qmspace", {&R::InsertChar, 0, 0x2005}},
        {"bullet", {&R::InsertChar, 0, 0x2022}},
        {"lquote", {&R::InsertChar, 0, 0x2018}},
        {"rquote", {&R::InsertChar, 0, 0x2019}},
        {"ldblquote", {&R::InsertChar, 0, 0x201C}},
        {"rdblquote", {&R::InsertChar, 0, 0x201D}},
        {"zwj", {&R::InsertChar, 0, 0x200D}},
        {"zwnj", {&R::InsertChar, 0, 0x200C}},
        // nested tables are read flat into their outer cell
        {"nestcell", {&R::InsertChar, 0, '\t'}},
        {"nestrow", {&R::InsertChar, 0, QChar::LineSeparator}},
        {"chftn", {&R::FootnoteMark}},
        // tables
        {"cell", {&R::EndCell}},
        {"row", {&R::EndRow}},
        {"trowd", {&R::RowDefaults}},
        {"cellx", {&R::CellRight}},
        {"trleft", {&R::RowLeft}},
        {"trgaph", {&R::RowPadding}},
        // font and colour tables
        {"red", {&R::ColorComponent, 0, 0}},
        {"green", {&R::ColorComponent, 0, 1}},
        {"blue", {&R::ColorComponent, 0, 2}},
        {"fcharset", {&R::FontCharset}},
        {"cpg", {&R::FontCodePage}},
        // pictures
        {"pngblip", {&R::SetPictureType, 0, int(TPictureFormat::Png)}},
        {"jpegblip", {&R::SetPictureType, 0, int(TPictureFormat::Jpeg)}},
        {"emfblip", {&R::SetPictureType, 0, int(TPictureFormat::Emf)}},
        {"wmetafile", {&R::SetPictureType, 8, int(TPictureFormat::Wmf)}},
        {"dibitmap", {&R::SetPictureType, 0, int(TPictureFormat::Dib)}},
        {"wbitmap", {&R::SetPictureUnsupported}},
        {"macpict", {&R::SetPictureUnsupported}},
        {"pmmetafile", {&R::SetPictureUnsupported}},
        {"picw", {&R::PictureDimension, 0, 0}},
        {"pich", {&R::PictureDimension, 0, 1}},
        {"picwgoal", {&R::PictureDimension, 0, 2}},
        {"pichgoal", {&R::PictureDimension, 0, 3}},
        {"picscalex", {&R::PictureDimension, 100, 4}},
        {"picscaley", {&R::PictureDimension, 100, 5}},
        // objects
        {"objemb", {&R::SetObjectLinked, 0, 0}},
        {"objlink", {&R::SetObjectLinked, 0, 1}},
        {"objautlink", {&R::SetObjectLinked, 0, 1}},
        {"objw", {&R::ObjectDimension, 0, 0}},
        {"objh", {&R::ObjectDimension, 0, 1}},
        // lists
        {"listid", {&R::SetListId}},
        {"levelnfc", {&R::SetLevelNfc}},
        {"levelnfcn", {&R::SetLevelNfc}},
        {"pnlvlblt", {&R::PnBullet}},
        {"pnlvlbody", {&R::Container}},
        {"pnlvl", {&R::PnLevel}},
        {"pndec", {&R::PnStyle, 0, int(TRtfListStyle::Decimal)}},
        {"pnucltr", {&R::PnStyle, 0, int(TRtfListStyle::UpperAlpha)}},
        {"pnlcltr", {&R::PnStyle, 0, int(TRtfListStyle::LowerAlpha)}},
        {"pnucrm", {&R::PnStyle, 0, int(TRtfListStyle::UpperRoman)}},
        {"pnlcrm", {&R::PnStyle, 0, int(TRtfListStyle::LowerRoman)}},
    };
    return table;
}

} // namespace

const TControlWord* FindControlWord(std::string_view word) {
    const auto& table = ControlWords();
    const auto it = table.find(word);
    return it == table.end() ? nullptr : &it->second;
}

// ---- document -------------------------------------------------------------------------------

void TRtfReader::SetCodePage(int param, bool, int) {
    FCodePage = param;
}

void TRtfReader::SetDefaultFont(int param, bool, int) {
    FDefaultFont = param;
}

void TRtfReader::SetUcSkip(int param, bool, int) {
    FState.UcSkip = std::clamp(param, 0, 16);
}

void TRtfReader::Unicode(int param, bool hasParam, int) {
    if (hasParam) HandleUnicode(param);
}

void TRtfReader::SetDocLength(int param, bool, int which) {
    if (FState.Dest == TDest::Skip) return;
    const int twips = std::clamp(param, 0, MaxTwips);
    switch (which) {
    case dlPaperWidth:
        FDocFormat.PaperWidth = twips;
        break;
    case dlPaperHeight:
        FDocFormat.PaperHeight = twips;
        break;
    case dlMarginLeft:
        FDocFormat.MarginLeft = twips;
        break;
    case dlMarginRight:
        FDocFormat.MarginRight = twips;
        break;
    case dlMarginTop:
        FDocFormat.MarginTop = twips;
        break;
    case dlMarginBottom:
        FDocFormat.MarginBottom = twips;
        break;
    default:
        FDocFormat.DefaultTab = twips;
        break;
    }
}

// ---- character ------------------------------------------------------------------------------

void TRtfReader::Plain(int, bool, int) {
    TGroupState& s = FState;
    s.Bold = s.Italic = s.StrikeOut = s.SmallCaps = s.AllCaps = false;
    s.Underline = TRtfUnderline::None;
    s.Vertical = TRtfVertical::Normal;
    s.HalfPoints = 24;
    s.Font = -1;
    s.Color = 0;
    s.Highlight = 0;
    FFormatDirty = true;
}

void TRtfReader::SetBold(int param, bool, int) {
    FState.Bold = param != 0;
    FFormatDirty = true;
}

void TRtfReader::SetItalic(int param, bool, int) {
    FState.Italic = param != 0;
    FFormatDirty = true;
}

void TRtfReader::SetUnderline(int param, bool, int kind) {
    FState.Underline = param != 0 ? TRtfUnderline(kind) : TRtfUnderline::None;
    FFormatDirty = true;
}

void TRtfReader::SetStrike(int param, bool, int) {
    FState.StrikeOut = param != 0;
    FFormatDirty = true;
}

void TRtfReader::SetSmallCaps(int param, bool, int) {
    FState.SmallCaps = param != 0;
    FFormatDirty = true;
}

void TRtfReader::SetAllCaps(int param, bool, int) {
    FState.AllCaps = param != 0;
    FFormatDirty = true;
}

void TRtfReader::SetVertical(int, bool, int vertical) {
    FState.Vertical = TRtfVertical(vertical);
    FFormatDirty = true;
}

void TRtfReader::SetVerticalOffset(int param, bool, int direction) {
    if (param == 0)
        FState.Vertical = TRtfVertical::Normal;
    else
        FState.Vertical = (param > 0) == (direction > 0) ? TRtfVertical::Super : TRtfVertical::Sub;
    FFormatDirty = true;
}

void TRtfReader::SetFontSize(int param, bool, int) {
    FState.HalfPoints = std::clamp(param <= 0 ? 24 : param, 2, 3276);
    FFormatDirty = true;
}

void TRtfReader::SetFont(int param, bool, int) {
    if (FState.Dest == TDest::FontTable) {
        FinishFontEntry();
        FFontNumber = param;
    } else {
        FState.Font = param;
        FFormatDirty = true;
    }
}

void TRtfReader::SetColor(int param, bool, int) {
    FState.Color = param;
    FFormatDirty = true;
}

void TRtfReader::SetHighlight(int param, bool, int) {
    FState.Highlight = param;
    FFormatDirty = true;
}

// ---- paragraph ------------------------------------------------------------------------------

void TRtfReader::Pard(int, bool, int) {
    TGroupState& s = FState;
    s.Align = TRtfParFormat::Left;
    s.LeftIndent = s.FirstIndent = s.RightIndent = 0;
    s.SpaceBefore = s.SpaceAfter = s.LineSpacing = 0;
    s.LineMultiple = false;
    s.Shading = 0;
    s.PageBreakBefore = false;
    s.Tabs.clear();
    s.NextTabKind = TRtfTabKind::Left;
    s.InTable = false;
    s.Ls = 0;
    s.Ilvl = 0;
    s.PnStyle = TRtfListStyle::None;
    s.PnLevel = 0;
}

void TRtfReader::SetAlign(int, bool, int align) {
    FState.Align = TRtfParFormat::TAlign(align);
}

void TRtfReader::SetLeftIndent(int param, bool, int) {
    FState.LeftIndent = ClampTwips(param);
}

void TRtfReader::SetFirstIndent(int param, bool, int) {
    FState.FirstIndent = ClampTwips(param);
}

void TRtfReader::SetRightIndent(int param, bool, int) {
    FState.RightIndent = ClampTwips(param);
}

void TRtfReader::SetSpaceBefore(int param, bool, int) {
    FState.SpaceBefore = std::clamp(param, 0, MaxTwips);
}

void TRtfReader::SetSpaceAfter(int param, bool, int) {
    FState.SpaceAfter = std::clamp(param, 0, MaxTwips);
}

void TRtfReader::SetLineSpacing(int param, bool, int) {
    // \sl1000 is Word's way of saying "single"
    FState.LineSpacing = param == 1000 ? 0 : ClampTwips(param);
}

void TRtfReader::SetLineMultiple(int param, bool, int) {
    FState.LineMultiple = param != 0;
}

void TRtfReader::SetShading(int param, bool, int) {
    FState.Shading = param;
}

void TRtfReader::SetPageBreakBefore(int param, bool, int) {
    FState.PageBreakBefore = param != 0;
}

void TRtfReader::SetTabKind(int, bool, int kind) {
    FState.NextTabKind = TRtfTabKind(kind);
}

void TRtfReader::AddTab(int param, bool, int) {
    TGroupState& s = FState;
    if (s.Tabs.size() < MaxTabs && param > 0)
        s.Tabs.push_back({std::min(param, MaxTwips), s.NextTabKind});
    s.NextTabKind = TRtfTabKind::Left;
}

void TRtfReader::SetInTable(int, bool, int) {
    FState.InTable = true;
}

void TRtfReader::SetListOverride(int param, bool, int) {
    if (FState.Dest == TDest::ListOverride)
        FOverrideLs = param;
    else
        FState.Ls = param;
}

void TRtfReader::SetListLevel(int param, bool, int) {
    FState.Ilvl = std::clamp(param, 0, 8);
}

// ---- tables ---------------------------------------------------------------------------------

void TRtfReader::RowDefaults(int, bool, int) {
    if (!InBody()) return;
    FRow = TRtfRowFormat();
}

void TRtfReader::CellRight(int param, bool, int) {
    // A row of more cells than fit across a page is damaged; the rest share the last cell.
    if (!InBody() || FRow.CellRight.size() >= 64) return;
    FRow.CellRight.push_back(std::clamp(param, 0, MaxTwips));
}

void TRtfReader::RowLeft(int param, bool, int) {
    if (InBody()) FRow.Left = ClampTwips(param);
}

void TRtfReader::RowPadding(int param, bool, int) {
    if (InBody()) FRow.Padding = std::clamp(param, 0, 1440);
}
