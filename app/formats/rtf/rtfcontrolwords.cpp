/*
 * Maps RTF control words to the reader methods that carry them out, and defines many of those
 * methods. A lookup yields a handler with two numbers, and the handler gets the word's number,
 * whether one was written, and the table's own argument, so one method can serve a family of
 * words. Most handlers just change FState, the format of the current group; page, row, cell and
 * style definitions go to members of the reader. Order matters for words that build something up:
 * a tab's kind comes before its position, a border's side before its style, and a cell's
 * properties before its \cellx.
 */
#include "app/formats/rtf/rtfcontrolwords.h"

#include "app/formats/rtf/rtfgroups.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Twips are bounded so that sizes and indents stay sane (22 inches).
constexpr int MaxTwips = 31680;
// Tab stops kept per paragraph.
constexpr size_t MaxTabs = 64;

// Keeps the sign, for values that may be negative: 40000 gives 31680 and -40000 gives -31680.
int ClampTwips(int twips) {
    return std::clamp(twips, -MaxTwips, MaxTwips);
}

using R = TRtfReader;

// The table's last number is a plain int, as its meaning differs by handler: a destination here,
// an underline kind or a border side elsewhere.
constexpr int Dest(TDest d) {
    return int(d);
}

// Built on the first call and constant from then on. The keys are views of string literals, which
// live as long as the program, so no key text is copied.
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
        {"field", {&R::FieldStart}},
        {"fldrslt", {&R::Container}},
        // shapes: a floating picture (its "pib" property) or text box (\shptxt); the result
        // is what readers without shapes show, read only when the shape gave neither
        {"shp", {&R::ShapeStart}},
        {"shpinst", {&R::Destination, 0, Dest(TDest::ShapeInst)}},
        {"sp", {&R::Destination, 0, Dest(TDest::ShapeProperty)}},
        {"sn", {&R::Destination, 0, Dest(TDest::ShapeName)}},
        {"sv", {&R::Destination, 0, Dest(TDest::ShapeValue)}},
        {"shptxt", {&R::TextBoxText}},
        {"shprslt", {&R::ShapeResult}},
        {"shpleft", {&R::ShapeEdge, 0, rsLeft}},
        {"shptop", {&R::ShapeEdge, 0, rsTop}},
        {"shpright", {&R::ShapeEdge, 0, rsRight}},
        {"shpbottom", {&R::ShapeEdge, 0, rsBottom}},
        // Word 95's drawing objects: only a text box's text is kept
        {"do", {&R::Destination, 0, Dest(TDest::DrawingObject)}},
        {"dptxbxtext", {&R::TextBoxText}},
        // Outlook's RTF around HTML: what \htmlrtf marks is the RTF's own text and is read;
        // the HTML tags are in {\*\htmltag} groups, skipped as unknown
        {"fromhtml", {&R::Container}},
        {"htmlrtf", {&R::Container}},
        // destinations whose content is never body text
        {"nonshppict", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"stylesheet", {&R::Destination, 0, Dest(TDest::StyleSheet)}},
        {"info", {&R::Destination, 0, Dest(TDest::Skip)}},
        {"header", {&R::HeaderFooter, 0, int(THeaderFooter::Header)}},
        {"headerl", {&R::HeaderFooter, 0, int(THeaderFooter::LeftHeader)}},
        {"headerr", {&R::HeaderFooter, 0, int(THeaderFooter::Header)}},
        {"headerf", {&R::HeaderFooter, 0, int(THeaderFooter::FirstHeader)}},
        {"footer", {&R::HeaderFooter, 0, int(THeaderFooter::Footer)}},
        {"footerl", {&R::HeaderFooter, 0, int(THeaderFooter::LeftFooter)}},
        {"footerr", {&R::HeaderFooter, 0, int(THeaderFooter::Footer)}},
        {"footerf", {&R::HeaderFooter, 0, int(THeaderFooter::FirstFooter)}},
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
        {"sect", {&R::SectionBreak}},
        {"sectd", {&R::SectionDefaults}},
        {"sbknone", {&R::SectionBreakKind, 0, 0}},
        {"sbkpage", {&R::SectionBreakKind, 0, 1}},
        {"sbkodd", {&R::SectionBreakKind, 0, 1}},
        {"sbkeven", {&R::SectionBreakKind, 0, 1}},
        {"sbkcol", {&R::SectionBreakKind, 0, 0}},
        {"lndscpsxn", {&R::SetSectionLandscape}},
        {"ftnalt", {&R::Endnote}},
        {"aftnnar", {&R::EndnoteNumbering, 0, 1}},
        {"aftnnrlc", {&R::EndnoteNumbering, 0, 0}},
        {"upr", {&R::UnicodeAlternative}},
        {"ud", {&R::UnicodeText}},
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
        {"chftn", {&R::FootnoteMark}},
        // tables
        {"cell", {&R::EndCell}},
        {"row", {&R::EndRow}},
        {"trowd", {&R::RowDefaults}},
        {"cellx", {&R::CellRight}},
        {"trleft", {&R::RowLeft}},
        {"trgaph", {&R::RowPadding}},
        {"itap", {&R::SetItap, 1}},
        {"nestcell", {&R::NestedCell}},
        {"nestrow", {&R::NestedRow}},
        {"nesttableprops", {&R::NestTableProps}},
        // what readers without nested tables show instead of them
        {"nonesttables", {&R::Destination, 0, Dest(TDest::Skip)}},
        // borders: the side of a cell the following \brdr words describe; those of paragraphs
        // and of whole rows (-1) are not kept
        {"clbrdrt", {&R::BorderSide, 0, rsTop}},
        {"clbrdrl", {&R::BorderSide, 0, rsLeft}},
        {"clbrdrb", {&R::BorderSide, 0, rsBottom}},
        {"clbrdrr", {&R::BorderSide, 0, rsRight}},
        {"brdrt", {&R::BorderSide, 0, -1}},
        {"brdrl", {&R::BorderSide, 0, -1}},
        {"brdrb", {&R::BorderSide, 0, -1}},
        {"brdrr", {&R::BorderSide, 0, -1}},
        {"brdrbox", {&R::BorderSide, 0, -1}},
        {"brdrbtw", {&R::BorderSide, 0, -1}},
        {"brdrbar", {&R::BorderSide, 0, -1}},
        {"trbrdrt", {&R::BorderSide, 0, -1}},
        {"trbrdrl", {&R::BorderSide, 0, -1}},
        {"trbrdrb", {&R::BorderSide, 0, -1}},
        {"trbrdrr", {&R::BorderSide, 0, -1}},
        {"trbrdrh", {&R::BorderSide, 0, -1}},
        {"trbrdrv", {&R::BorderSide, 0, -1}},
        {"chbrdr", {&R::BorderSide, 0, -1}},
        {"brdrnone", {&R::BorderStyle, 0, int(TRtfBorderStyle::None)}},
        {"brdrnil", {&R::BorderStyle, 0, int(TRtfBorderStyle::None)}},
        {"brdrtbl", {&R::BorderStyle, 0, int(TRtfBorderStyle::None)}},
        {"brdrs", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrth", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrsh", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrhair", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrthtnsg", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrtnthsg", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrengrave", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdremboss", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrinset", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdroutset", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrwavy", {&R::BorderStyle, 0, int(TRtfBorderStyle::Single)}},
        {"brdrdb", {&R::BorderStyle, 0, int(TRtfBorderStyle::Double)}},
        {"brdrtriple", {&R::BorderStyle, 0, int(TRtfBorderStyle::Double)}},
        {"brdrwavydb", {&R::BorderStyle, 0, int(TRtfBorderStyle::Double)}},
        {"brdrdot", {&R::BorderStyle, 0, int(TRtfBorderStyle::Dotted)}},
        {"brdrdash", {&R::BorderStyle, 0, int(TRtfBorderStyle::Dashed)}},
        {"brdrdashsm", {&R::BorderStyle, 0, int(TRtfBorderStyle::Dashed)}},
        {"brdrdashd", {&R::BorderStyle, 0, int(TRtfBorderStyle::Dashed)}},
        {"brdrdashdd", {&R::BorderStyle, 0, int(TRtfBorderStyle::Dashed)}},
        {"brdrdashdotstr", {&R::BorderStyle, 0, int(TRtfBorderStyle::Dashed)}},
        {"brdrw", {&R::BorderWidth}},
        {"brdrcf", {&R::BorderColor}},
        {"clcbpat", {&R::CellShading}},
        {"clshdng", {&R::CellShadingPercent}},
        {"clmgf", {&R::CellMerge, 0, 0}},
        {"clmrg", {&R::CellMerge, 0, 1}},
        {"clvmgf", {&R::CellMerge, 0, 2}},
        {"clvmrg", {&R::CellMerge, 0, 3}},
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
        {"pnlvlcont", {&R::PnContinue}},
        {"levelstartat", {&R::SetLevelStart, 1}},
        // styles
        {"s", {&R::SetStyle, 0, 0}},
        {"cs", {&R::SetStyle, 0, 1}},
        {"ds", {&R::SetStyle, 0, 2}},
        {"ts", {&R::SetStyle, 0, 2}},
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

// Matching is exact and case counts, as in "mmathPr". The result points into the static table, so
// it stays valid and must not be freed; null means the word is unknown, which the caller has to
// check.
const TControlWord* FindControlWord(std::string_view word) {
    const auto& table = ControlWords();
    const auto it = table.find(word);
    return it == table.end() ? nullptr : &it->second;
}

// ---- document -------------------------------------------------------------------------------

void TRtfReader::SetCodePage(int param, bool, int) {
    // \ansi, \mac, \pc and \pca bring their code page from the table, \ansicpg its own number. The
    // last one read wins, so \ansi\ansicpg1251 leaves 1251. This belongs to the reader, not to the
    // group state.
    FCodePage = param;
}

void TRtfReader::SetDefaultFont(int param, bool, int) {
    // Kept as a number without a lookup, since \deff comes before the font table. \plain sets the
    // font to -1 rather than to this number.
    FDefaultFont = param;
}

void TRtfReader::SetUcSkip(int param, bool, int) {
    FState.UcSkip = std::clamp(param, 0, 16);
}

void TRtfReader::Unicode(int param, bool hasParam, int) {
    if (hasParam) HandleUnicode(param);
}

void TRtfReader::SetDocLength(int param, bool, int which) {
    // Page sizes inside a skipped group must not change the document.
    if (FState.Dest == TDest::Skip) return;
    // A length cannot be negative: -100 becomes 0, and 50000 becomes 31680.
    const int twips = std::clamp(param, 0, MaxTwips);
    // This comparison needs dlDefaultTab to come after the six paper and margin values in its
    // enum. The default tab belongs to the whole document, so it passes on to the switch even
    // while a section is pending.
    if (FSectionPending && which < dlDefaultTab) {
        // A later section's page is its own.
        FSection.resize(7, 0);
        // The enum value is the index. The resize before it adds zeros for slots not there yet and
        // keeps those already set, so the lengths may come in any order.
        FSection[size_t(which)] = twips;
        return;
    }
    // While no later section is pending, \pgwsxn and its kind land here with \paperw and its kind,
    // as they share the same index; the later word wins.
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
    // What remains is dlDefaultTab.
    default:
        FDocFormat.DefaultTab = twips;
        break;
    }
}

// ---- character ------------------------------------------------------------------------------

void TRtfReader::Plain(int, bool, int) {
    // Touches character format alone; alignment, indents and lists are left to \pard. The size is
    // in half-points, so 24 is 12 points, and -1 means that no \f has chosen a font.
    TGroupState& s = FState;
    s.Bold = s.Italic = s.StrikeOut = s.SmallCaps = s.AllCaps = false;
    s.Underline = TRtfUnderline::None;
    s.Vertical = TRtfVertical::Normal;
    s.HalfPoints = 24;
    s.Font = -1;
    s.Color = 0;
    s.Highlight = 0;
    // Marks the character format as changed. Handlers that change a run's format set this flag
    // too, and a new one must do the same; paragraph handlers do not.
    FFormatDirty = true;
}

void TRtfReader::SetBold(int param, bool, int) {
    // \b and \b1 switch bold on, and \b0 switches it off. The other on/off words below work alike.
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
    // \strike and \striked share this field, so a double strike is kept as a plain one, and either
    // word with 0 ends both.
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
    // In half-points. Zero or less counts as the default of 12 points; otherwise \fs1 becomes 2,
    // which is one point, and the upper end is 1638 points.
    FState.HalfPoints = std::clamp(param <= 0 ? 24 : param, 2, 3276);
    FFormatDirty = true;
}

void TRtfReader::SetFont(int param, bool, int) {
    // The same word has two roles: in the font table \f begins a new entry, in text it chooses a
    // font.
    if (FState.Dest == TDest::FontTable) {
        // The entry before this one is finished first, while FFontNumber still holds its number.
        FinishFontEntry();
        FFontNumber = param;
    } else {
        // Just the number is stored; it is not checked here against the font table.
        FState.Font = param;
        FFormatDirty = true;
    }
}

void TRtfReader::SetColor(int param, bool, int) {
    // Stored as an index into the colour table, unlike border and cell colours, which are looked
    // up as soon as they are read.
    FState.Color = param;
    FFormatDirty = true;
}

void TRtfReader::SetHighlight(int param, bool, int) {
    // \highlight, \chcbpat and \cb all end up here, so the last of them wins.
    FState.Highlight = param;
    FFormatDirty = true;
}

// ---- paragraph ------------------------------------------------------------------------------

void TRtfReader::Pard(int, bool, int) {
    // Returns the whole paragraph format to its defaults, table and list membership included, so
    // \intbl, \itap and \ls have to follow \pard to take effect. Bold, font and other character
    // settings stay as they are. A new paragraph field must be reset here, or it leaks into the
    // paragraphs that follow.
    TGroupState& s = FState;
    s.Align = TRtfParFormat::Left;
    s.LeftIndent = s.FirstIndent = s.RightIndent = 0;
    s.SpaceBefore = s.SpaceAfter = s.LineSpacing = 0;
    s.LineMultiple = false;
    s.Shading = 0;
    s.PageBreakBefore = false;
    s.Tabs.clear();
    // Also drops a tab kind still waiting for its \tx.
    s.NextTabKind = TRtfTabKind::Left;
    s.InTable = false;
    s.Itap = 0;
    s.Ls = 0;
    s.NoList = false;
    s.Ilvl = 0;
    s.PnStyle = TRtfListStyle::None;
    s.PnLevel = 0;
}

void TRtfReader::SetAlign(int, bool, int align) {
    // The alignment comes from the table, so a number written after the word has no effect.
    FState.Align = TRtfParFormat::TAlign(align);
}

// \li and \lin write the same field, and the later one wins. A negative indent is allowed, as text
// may reach into the margin.
void TRtfReader::SetLeftIndent(int param, bool, int) {
    FState.LeftIndent = ClampTwips(param);
}

void TRtfReader::SetFirstIndent(int param, bool, int) {
    // Counted from the left indent. Negative values make a hanging indent: \li720\fi-360 starts
    // the first line at 360 and the others at 720.
    FState.FirstIndent = ClampTwips(param);
}

void TRtfReader::SetRightIndent(int param, bool, int) {
    FState.RightIndent = ClampTwips(param);
}

void TRtfReader::SetSpaceBefore(int param, bool, int) {
    // Unlike an indent, space between paragraphs cannot be negative, so the lower bound is 0.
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
    // Says how to read the \sl value: when set, 240 is one line, so \sl360\slmult1 is one and a
    // half lines. Both words are just stored, so either may come first.
    FState.LineMultiple = param != 0;
}

void TRtfReader::SetShading(int param, bool, int) {
    // An index into the colour table, as for text colours; \pard sets it back to 0.
    FState.Shading = param;
}

void TRtfReader::SetPageBreakBefore(int param, bool, int) {
    // \pagebb0 takes back a break that a style has set.
    FState.PageBreakBefore = param != 0;
}

void TRtfReader::SetTabKind(int, bool, int kind) {
    // Waits for the next tab position: \tqr\tx5000 makes a right tab at 5000.
    FState.NextTabKind = TRtfTabKind(kind);
}

void TRtfReader::AddTab(int param, bool, int) {
    // Positions are kept in the order they come, without sorting or removing duplicates. A
    // position of 0 or less is dropped, and so are tabs beyond the limit; positions past MaxTwips
    // are moved back to it.
    TGroupState& s = FState;
    if (s.Tabs.size() < MaxTabs && param > 0)
        s.Tabs.push_back({std::min(param, MaxTwips), s.NextTabKind});
    // A kind is good for one tab, even for one that was dropped: \tqr\tx0\tx2000 leaves a left tab
    // at 2000.
    s.NextTabKind = TRtfTabKind::Left;
}

void TRtfReader::SetInTable(int, bool, int) {
    // Stays set until \pard clears it.
    FState.InTable = true;
}

void TRtfReader::SetListOverride(int param, bool, int) {
    // Inside an override's definition \ls gives the number being defined, and the paragraph format
    // must stay untouched.
    if (FState.Dest == TDest::ListOverride) {
        FOverrideLs = param;
    } else {
        // \ls0 is not the same as no \ls at all: both leave Ls at 0, but NoList records that the
        // paragraph refused a list. A negative number gives 0 without setting NoList.
        FState.Ls = std::max(0, param);
        FState.NoList = param == 0;
    }
}

void TRtfReader::SetListLevel(int param, bool, int) {
    // RTF lists have nine levels, counted from 0, so \ilvl12 becomes 8.
    FState.Ilvl = std::clamp(param, 0, 8);
}

// ---- tables ---------------------------------------------------------------------------------

void TRtfReader::RowDefaults(int, bool, int) {
    // Row definitions outside body text are ignored.
    if (!InBody()) return;
    // Just the row at the current depth starts afresh, so defining a nested row leaves the outer
    // row's cells alone.
    FRows[RowDepth()] = TRtfRowFormat();
    FCell = TRtfCellFormat();
    // A \brdr word that comes before a new side is named must not change the fresh cell.
    FBorder = nullptr;
}

// Completes a cell's definition: what the border, shading and merge words have gathered in FCell
// is stored together with this right edge. Those words therefore come before the \cellx they
// belong to, and FCell starts empty for the next cell.
void TRtfReader::CellRight(int param, bool, int) {
    // A row of more cells than fit across a page is damaged; the rest share the last cell.
    TRtfRowFormat& row = FRows[RowDepth()];
    if (!InBody() || row.Cells.size() >= 64) return;
    // A position across the row, not a width: \cellx2000\cellx5000 gives a second cell 3000 wide.
    // Edges are stored as they come, with no check that they increase.
    FCell.Right = std::clamp(param, 0, MaxTwips);
    row.Cells.push_back(FCell);
    FCell = TRtfCellFormat();
    FBorder = nullptr;
}

void TRtfReader::RowLeft(int param, bool, int) {
    // May be negative, as rows often start a little left of the margin so that their text lines up
    // with it.
    if (InBody()) FRows[RowDepth()].Left = ClampTwips(param);
}

void TRtfReader::RowPadding(int param, bool, int) {
    // Half the space between the texts of neighbouring cells; it cannot be negative and stops at
    // 1440, which is an inch.
    if (InBody()) FRows[RowDepth()].Padding = std::clamp(param, 0, 1440);
}

void TRtfReader::SetItap(int param, bool, int) {
    // Deeper nesting is treated as the deepest level the reader keeps. Zero means outside a table.
    FState.Itap = std::clamp(param, 0, MaxTableDepth);
}

void TRtfReader::NestTableProps(int, bool, int) {
    // A flag and not a destination, so the row and cell words in this group still reach the same
    // handlers as those of an outer row.
    FState.NestProps = true;
}

// Chooses the border that the style, width and colour words after it will change:
// \clbrdrt\brdrs\brdrw15 sets the top of the cell being defined. For a paragraph or row border the
// pointer becomes null, which makes those words do nothing instead of changing the last cell side
// named.
void TRtfReader::BorderSide(int, bool, int side) {
    FBorder = side >= 0 && InBody() ? &FCell.Border[side] : nullptr;
    // Naming a side again starts it over, so nothing of its earlier style, width or colour
    // remains.
    if (FBorder) *FBorder = TRtfBorder();
}

void TRtfReader::BorderStyle(int, bool, int style) {
    // The many RTF styles are folded into few by the table: \brdrtriple is drawn as double,
    // \brdrwavy as single.
    if (FBorder) FBorder->Style = TRtfBorderStyle(style);
}

void TRtfReader::BorderWidth(int param, bool, int) {
    // In twips, so \brdrw15 is three quarters of a point; larger numbers stop at 255.
    if (FBorder) FBorder->Width = std::clamp(param, 0, 255);
}

void TRtfReader::BorderColor(int param, bool, int) {
    // Looked up at once, so the colour table has to be read before the rows, which is its place in
    // an RTF header.
    if (FBorder) FBorder->Color = ColorAt(param);
}

void TRtfReader::CellShading(int param, bool, int) {
    // A colour from \clcbpat wins over a percentage in either order: it replaces a grey set
    // earlier, and a percentage that follows finds the shading valid and leaves it.
    if (InBody()) FCell.Shading = ColorAt(param);
}

void TRtfReader::CellShadingPercent(int param, bool, int) {
    // Hundredths of a percent of black over white, where no pattern colour is given.
    if (!InBody() || FCell.Shading.isValid() || param <= 0) return;
    // Integer arithmetic: \clshdng2500 is 25 percent, 255 * 2500 / 10000 is 63, and the level is
    // 192. 10000 gives black. The clamp also keeps the product well inside an int.
    const int level = 255 - 255 * std::clamp(param, 0, 10000) / 10000;
    // The shading is now valid, so a second percentage for the same cell is ignored.
    FCell.Shading = QColor(level, level, level);
}

// The kinds are those of the table: 0 and 1 begin and continue a merge across columns, 2 and 3
// across rows. The flags are separate, so a cell can take part in both directions. They describe
// the cell whose \cellx is still to come.
void TRtfReader::CellMerge(int, bool, int kind) {
    if (!InBody()) return;
    switch (kind) {
    case 0:
        FCell.MergeFirst = true;
        break;
    case 1:
        FCell.Merged = true;
        break;
    case 2:
        FCell.VMergeFirst = true;
        break;
    default:
        FCell.VMerged = true;
        break;
    }
}

// ---- styles ---------------------------------------------------------------------------------

namespace {

// Overwrites the paragraph format with that of a style, values at their default included, so
// direct formatting has to come after the \s word. Table membership is not part of a style and
// stays. A new paragraph field needs a line here as well as in Pard.
void CopyParagraphFormat(const TGroupState& from, TGroupState& to) {
    to.Align = from.Align;
    to.LeftIndent = from.LeftIndent;
    to.FirstIndent = from.FirstIndent;
    to.RightIndent = from.RightIndent;
    to.SpaceBefore = from.SpaceBefore;
    to.SpaceAfter = from.SpaceAfter;
    to.LineSpacing = from.LineSpacing;
    to.LineMultiple = from.LineMultiple;
    to.Shading = from.Shading;
    to.PageBreakBefore = from.PageBreakBefore;
    // The style's tabs replace those set before; the two lists are not merged.
    to.Tabs = from.Tabs;
    // A style without a list leaves the paragraph's own \ls and \ilvl in place. The level goes
    // along with the list, as it means nothing without one.
    if (from.Ls > 0) {
        to.Ls = from.Ls;
        to.Ilvl = from.Ilvl;
    }
}

// Replaces the whole character format, so \b\cs5 loses its bold unless style 5 is bold, while
// \cs5\b keeps it. The list of fields matches what Plain resets, and the two should stay in step.
void CopyCharacterFormat(const TGroupState& from, TGroupState& to) {
    to.Bold = from.Bold;
    to.Italic = from.Italic;
    to.Underline = from.Underline;
    to.StrikeOut = from.StrikeOut;
    to.SmallCaps = from.SmallCaps;
    to.AllCaps = from.AllCaps;
    to.Vertical = from.Vertical;
    to.HalfPoints = from.HalfPoints;
    to.Font = from.Font;
    to.Color = from.Color;
    to.Highlight = from.Highlight;
}

} // namespace

// In the style sheet, \sN names the style being defined; in the text, the paragraph (\s) or
// the run (\cs) takes the formatting the style sheet gives the style.
void TRtfReader::SetStyle(int param, bool, int kind) {
    // The number and kind are noted for the entry being read; its formatting is not applied to
    // anything yet.
    if (FState.Dest == TDest::StyleEntry) {
        FStyleNumber = param;
        FStyleKind = kind;
        return;
    }
    // Kind 2 stands for \ds and \ts, section and table styles, which have no effect on text here.
    if (!InBody() || kind == 2) return;
    // Styles of all kinds are looked up by number alone. A number the style sheet does not define
    // leaves the format unchanged.
    const auto it = FStyles.find(param);
    if (it == FStyles.end()) return;
    // Paragraph format is copied when both the word and the style are of the paragraph kind. \cs
    // with a paragraph style's number, or \s with a character style's, takes the character format
    // alone.
    if (kind == 0 && !it->second.Character) CopyParagraphFormat(it->second.Format, FState);
    CopyCharacterFormat(it->second.Format, FState);
    FFormatDirty = true;
}
