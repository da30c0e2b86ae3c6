#pragma once
// The RTF reader's state machine: a stack of group states (character and paragraph format,
// Unicode skip count, current destination) driven by the tokenizer. Control words reach their
// handlers through the table in rtfcontrolwords.cpp; destinations other than the body
// (rtfdestinations.cpp) collect tables, lists, fields, footnotes, pictures and objects; the body
// goes to a TRtfSink. Internal to the codec.

#include "app/formats/rtf/rtfcodepages.h"
#include "app/formats/rtf/rtfsink.h"
#include "app/formats/rtf/rtftokenizer.h"
#include "app/formats/pictures.h"

#include <QString>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

enum class TDest {
    Body,
    Skip,
    FontTable,
    ColorTable,
    Pict,
    Object,
    ObjClass,
    ObjData,
    ObjResult,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    Pn,
    FieldInst,
    Footnote,
    StyleSheet,
    StyleEntry,
    UprAnsi, // the ANSI text of \upr, which its \ud replaces
    ShapeInst,
    ShapeProperty,
    ShapeName,
    ShapeValue,
    DrawingObject,
    PictSvg, // {\*\wrensvg} in a picture: the SVG drawing that its PNG shows
};

struct TGroupState {
    TDest Dest = TDest::Body;
    // character
    bool Bold = false;
    bool Italic = false;
    TRtfUnderline Underline = TRtfUnderline::None;
    bool StrikeOut = false;
    bool SmallCaps = false;
    bool AllCaps = false;
    TRtfVertical Vertical = TRtfVertical::Normal;
    int HalfPoints = 24;
    int Font = -1; // -1: the default font
    int Color = 0;
    int Highlight = 0;
    int UcSkip = 1;
    QString LinkTarget;
    QString FieldInstruction;
    int FieldLevel = 0; // \field groups open around this one
    bool InUpr = false; // directly in an \upr group
    // paragraph
    TRtfParFormat::TAlign Align = TRtfParFormat::Left;
    int LeftIndent = 0;
    int FirstIndent = 0;
    int RightIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int LineSpacing = 0;
    bool LineMultiple = false;
    int Shading = 0;
    bool PageBreakBefore = false;
    std::vector<TRtfTab> Tabs;
    TRtfTabKind NextTabKind = TRtfTabKind::Left;
    bool InTable = false;
    int Itap = 0;           // \itap: the depth of table the paragraph is in
    bool NestProps = false; // in {\*\nesttableprops}: row words are a nested table's
    int Ls = 0; // \ls: 0 none
    bool NoList = false; // \ls0 or \pnlvlcont: a paragraph of a list without its number
    int Ilvl = 0;
    TRtfListStyle PnStyle = TRtfListStyle::None;
    int PnLevel = 0;
    bool InObject = false; // inside an \object group (its pictures belong to the object)
    bool InHeaderFooter = false; // inside a \header or \footer group
    bool InShape = false;        // inside a \shp group
    bool InTextBox = false;      // inside the text of a text box
};

struct TFontEntry {
    QString Name;
    int CodePage = 0;
};

struct TListLevel {
    TRtfListStyle Style = TRtfListStyle::Bullet;
    QString Prefix, Suffix;
    QString Text;    // the label, \'00..\'08 standing for the numbers of the levels
    int StartAt = 1; // \levelstartat
};

struct TPicture {
    TPictureFormat Format = TPictureFormat::Unknown;
    int TypeParam = 0; // the mapping mode of \wmetafileN
    bool Supported = true;
    QByteArray Data;
    int HighNibble = -1;
    int PicW = 0, PicH = 0, GoalW = 0, GoalH = 0, ScaleX = 100, ScaleY = 100;
    QByteArray Svg; // the drawing of {\*\wrensvg}
    int SvgHighNibble = -1;
};

struct TPendingObject {
    bool Active = false;
    bool Linked = false;
    QString ClassName;
    QByteArray ObjData;
    int HighNibble = -1;
    int ObjW = 0, ObjH = 0;
    QImage Picture;
    QSizeF PictureSize;
};

// Which document length a \paperw-like word sets (the Arg of its table entry).
enum TDocLength { dlPaperWidth, dlPaperHeight, dlMarginLeft, dlMarginRight, dlMarginTop,
                  dlMarginBottom, dlDefaultTab };

class TRtfReader {
public:
    TRtfReader(const char* begin, const char* end, TRtfSink& sink)
        : FTokens(begin, end), FSink(&sink) {}

    void Read();

    // -- control-word handlers (the table in rtfcontrolwords.cpp names them) -------------------
    // destinations
    void Destination(int, bool, int dest);
    void Container(int, bool, int);
    // document
    void SetCodePage(int param, bool, int);
    void SetDefaultFont(int param, bool, int);
    void SetUcSkip(int param, bool, int);
    void Unicode(int param, bool hasParam, int);
    void Binary(int param, bool hasParam, int);
    void SetDocLength(int param, bool, int which);
    // character
    void Plain(int, bool, int);
    void SetBold(int param, bool, int);
    void SetItalic(int param, bool, int);
    void SetUnderline(int param, bool, int kind);
    void SetStrike(int param, bool, int);
    void SetSmallCaps(int param, bool, int);
    void SetAllCaps(int param, bool, int);
    void SetVertical(int, bool, int vertical);
    void SetVerticalOffset(int param, bool, int direction);
    void SetFontSize(int param, bool, int);
    void SetFont(int param, bool, int);
    void SetColor(int param, bool, int);
    void SetHighlight(int param, bool, int);
    // paragraph
    void Pard(int, bool, int);
    void SetAlign(int, bool, int align);
    void SetLeftIndent(int param, bool, int);
    void SetFirstIndent(int param, bool, int);
    void SetRightIndent(int param, bool, int);
    void SetSpaceBefore(int param, bool, int);
    void SetSpaceAfter(int param, bool, int);
    void SetLineSpacing(int param, bool, int);
    void SetLineMultiple(int param, bool, int);
    void SetShading(int param, bool, int);
    void SetPageBreakBefore(int param, bool, int);
    void SetTabKind(int, bool, int kind);
    void AddTab(int param, bool, int);
    void SetInTable(int, bool, int);
    void SetListOverride(int param, bool, int);
    void SetListLevel(int param, bool, int);
    // special characters and breaks
    void EndParagraph(int, bool, int);
    void PageBreak(int, bool, int);
    void InsertChar(int, bool, int c);
    void EndCell(int, bool, int);
    void EndRow(int, bool, int);
    void RowDefaults(int, bool, int);
    void CellRight(int param, bool, int);
    void RowLeft(int param, bool, int);
    void RowPadding(int param, bool, int);
    void FootnoteMark(int, bool, int);
    void HeaderFooter(int, bool, int which);
    void SectionBreak(int, bool, int);
    void SectionDefaults(int, bool, int);
    void SectionBreakKind(int, bool, int page);
    void SetSectionLandscape(int, bool, int);
    void Endnote(int, bool, int);
    void EndnoteNumbering(int, bool, int arabic);
    void UnicodeAlternative(int, bool, int);
    void UnicodeText(int, bool, int);
    void FieldStart(int, bool, int);
    void ShapeStart(int, bool, int);
    void ShapeResult(int, bool, int);
    void ShapeEdge(int param, bool, int side);
    void TextBoxText(int, bool, int);
    void SetItap(int param, bool, int);
    void NestedCell(int, bool, int);
    void NestedRow(int, bool, int);
    void NestTableProps(int, bool, int);
    void BorderSide(int, bool, int side);
    void BorderStyle(int, bool, int style);
    void BorderWidth(int param, bool, int);
    void BorderColor(int param, bool, int);
    void CellShading(int param, bool, int);
    void CellShadingPercent(int param, bool, int);
    void CellMerge(int, bool, int kind);
    // font and colour tables
    void ColorComponent(int param, bool, int which);
    void FontCharset(int param, bool, int);
    void FontCodePage(int param, bool, int);
    // pictures and objects
    void SetPictureType(int param, bool, int format);
    void SetPictureUnsupported(int, bool, int);
    void PictureDimension(int param, bool, int which);
    void SetObjectLinked(int, bool, int linked);
    void ObjectDimension(int param, bool, int which);
    // lists
    void SetListId(int param, bool, int);
    void SetLevelNfc(int param, bool, int);
    void PnBullet(int, bool, int);
    void PnLevel(int param, bool, int);
    void PnStyle(int, bool, int style);
    void PnContinue(int, bool, int);
    void SetLevelStart(int param, bool, int);
    // styles
    void SetStyle(int param, bool, int kind);

private:
    bool InBody() const { return FState.Dest == TDest::Body || FState.Dest == TDest::ObjResult; }

    // groups and body text (rtfgroups.cpp)
    void PushGroup();
    void PopGroup();
    void HandleWord(const TToken& token);
    void HandleSymbol(char symbol);
    void HandleUnicode(int value);
    void ResolveHighSurrogate();
    void HandleBytes(std::string_view bytes, bool fromHex);
    void AppendChar(QChar c);
    void DecodePending();
    void AppendText(const QString& text);
    void FlushRun();
    void SyncTable();
    void SyncTable(int depth);
    int ParDepth() const;
    int RowDepth() const;
    void EndCellAt(int depth);
    void EndRowAt(int depth);
    void EmitPar();
    int CurrentCodePage() const;
    TRtfCharFormat CharFormat() const;
    TRtfParFormat ParFormat() const;
    // The format of a paragraph being ended: its list item numbered among its list's.
    TRtfParFormat EndedParFormat();

    void FinishHeaderFooter();

    // destinations (rtfdestinations.cpp)
    void SetDest(TDest dest);
    void EndDestination(const TGroupState& inner);
    void DestinationBytes(std::string_view bytes, bool fromHex);
    void DestinationText(const QString& text);
    void FinishFontEntry();
    void FlushFontNameBytes();
    QColor ColorAt(int index) const;
    void FinishListLevel();
    void FinishFieldInstruction();
    void FinishFootnote();
    void FinishField();
    void FinishTextBox();
    void EmitFootnoteMark(const QString& note);
    void FinishPicture(bool inObject);
    void FinishObject();

    TRtfTokenizer FTokens;
    TRtfSink* FSink; // the body's, or a header's or footer's while its group is open
    TCodePages FCodePages;
    std::vector<TGroupState> FStack;
    TGroupState FState;
    int FDepth = 0;
    int FOverflow = 0;         // groups open past the deepest kept one
    int FOverflowSkipFrom = 0; // the first of them that is skipped; 0: none
    bool FStarted = false;
    bool FStarDest = false;
    int FSkipCount = 0;
    char16_t FHighSurrogate = 0;
    int FCodePage = 1252;
    int FDefaultFont = 0;
    TRtfDocFormat FDocFormat;

    // text run
    std::string FPendingBytes;
    int FPendingCodePage = 1252;
    QString FRunText;
    TRtfCharFormat FRunFormat;
    bool FFormatDirty = true;
    bool FPageBreakPending = false;
    bool FParHasContent = false; // the current paragraph has text, a picture or an object

    // The body's reading while a header or footer is read into its own sink.
    struct TBodyReading {
        TRtfSink* Sink = nullptr;
        QString RunText;
        TRtfCharFormat RunFormat;
        bool PageBreakPending = false;
        bool ParHasContent = false;
        int OpenTables = 0;
    };
    TBodyReading FBodyReading;

    // tables, by depth (1: a table in the text, 2: a table inside its cell, ...)
    static constexpr int MaxTableDepth = 8;
    TRtfRowFormat FRows[MaxTableDepth + 1];
    bool FRowOpen[MaxTableDepth + 1] = {};
    int FOpenTables = 0;
    TRtfCellFormat FCell;          // the cell being defined, until its \cellx
    TRtfBorder* FBorder = nullptr; // the cell border \brdr words set; null: another's

    // font table
    std::unordered_map<int, TFontEntry> FFonts;
    int FFontNumber = -1;
    QString FFontName;
    std::string FFontNameBytes;
    int FFontCharset = 0;
    int FFontCodePage = 0;

    // colour table
    std::vector<QColor> FColors;
    int FRgb[3] = {0, 0, 0};
    bool FColorAny = false;

    // lists
    std::map<int, std::vector<TListLevel>> FLists; // \listid -> each level
    std::map<int, int> FOverrides;                 // \ls -> \listid
    int FListId = 0;
    std::vector<TListLevel> FListLevels;
    TListLevel FLevel;
    int FLevelNfc = 23;
    QString FLevelText;
    int FOverrideLs = 0;
    int FOverrideListId = 0;
    bool FPnBullet = false;
    TRtfListStyle FPnNumber = TRtfListStyle::Decimal;
    int FPnLevel = 0;
    TRtfParFormat FFinalPar;
    bool FPnContinue = false;
    std::map<int, std::vector<int>> FListNumbers; // \ls -> the number each level is at

    // styles: \sN and \csN -> the formatting the style sheet gives them
    struct TStyle {
        TGroupState Format;
        bool Character = false;
    };
    std::map<int, TStyle> FStyles;
    int FStyleNumber = 0;
    int FStyleKind = 0; // 0 paragraph, 1 character, 2 another kind (not kept)

    // fields and footnotes
    QString FFieldInst;
    QString FFootnoteText;
    bool FFootnoteMarkPending = false;
    TRtfCharFormat FFootnoteMarkFormat;
    int FFootnoteCount = 0;
    int FEndnoteCount = 0;
    bool FNoteIsEndnote = false;
    bool FEndnotesArabic = false;
    bool FFieldShown = true; // the innermost field's result has shown something

    // sections: the page of the section the next paragraph starts
    bool FSectionPending = false;
    std::vector<int> FSection;

    // the shape being read
    struct TShape {
        int Edge[4] = {0, 0, 0, 0}; // by TRtfSide, twips
        QString PropertyName;
        bool Shown = false; // its picture or text box has been read
        // left, top, right, bottom; empty when the shape does not say where it is
        std::vector<int> Frame() const {
            if (!Edge[rsLeft] && !Edge[rsTop] && !Edge[rsRight] && !Edge[rsBottom]) return {};
            return {Edge[rsLeft], Edge[rsTop], Edge[rsRight], Edge[rsBottom]};
        }
    };
    TShape FShape;
    int FTextBoxDepth = 0; // the depth of table the text box being read is in

    TPicture FPicture;
    TPendingObject FObject;
};
