#pragma once
// What the RTF reader hands on: resolved character, paragraph, table-row and document formats,
// and the TRtfSink interface that takes the document body. The document sink builds a
// QTextDocument from it; tests may use their own sink.

#include "app/richtext/headerfooter.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

enum class TRtfUnderline { None, Single, Double, Dotted, Dashed, Wave };
enum class TRtfVertical { Normal, Super, Sub };

// Character format of a run, resolved from the tables.
struct TRtfCharFormat {
    bool Bold = false;
    bool Italic = false;
    TRtfUnderline Underline = TRtfUnderline::None;
    bool StrikeOut = false;
    bool SmallCaps = false;
    bool AllCaps = false;
    TRtfVertical Vertical = TRtfVertical::Normal;
    int HalfPoints = 24; // \fs
    QString FontName;    // empty when the font table does not name the font
    QColor Color;        // invalid: the automatic colour
    QColor Highlight;    // invalid: none
    QString LinkTarget;  // the target of the hyperlink field the run is the result of
    QString FieldInstruction; // the instruction of another field the run is the result of
    bool operator==(const TRtfCharFormat&) const = default;
};

enum class TRtfListStyle {
    None, Bullet, Circle, Square, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman
};

enum class TRtfTabKind { Left, Center, Right, Decimal };

struct TRtfTab {
    int Position = 0; // twips from the left indent's origin
    TRtfTabKind Kind = TRtfTabKind::Left;
    bool operator==(const TRtfTab&) const = default;
};

// Paragraph format, lengths in twips.
struct TRtfParFormat {
    enum TAlign { Left, Right, Center, Justify };
    TAlign Align = Left;
    int LeftIndent = 0;  // \li
    int FirstIndent = 0; // \fi
    int RightIndent = 0; // \ri
    int SpaceBefore = 0; // \sb
    int SpaceAfter = 0;  // \sa
    // \sl: 0 single; with LineMultiple, 240ths of a line; else at least (> 0) or exactly (< 0)
    int LineSpacing = 0;
    bool LineMultiple = false;
    QColor Shading;              // \cbpat; invalid: none
    bool PageBreakBefore = false; // \pagebb, or a \page before the paragraph
    // The paragraph starts a section (\sect before it): paper width, height, margins left,
    // right, top, bottom and landscape (0/1), in twips, 0 where the file does not say.
    std::vector<int> Section;
    std::vector<TRtfTab> Tabs;
    bool InTable = false; // \intbl
    int TableDepth = 0;   // 1 in a table, 2 in a table inside a cell (\itap), ...
    TRtfListStyle ListStyle = TRtfListStyle::None;
    int ListId = 0; // paragraphs with the same id and level belong to one list
    int ListLevel = 0;
    QString ListPrefix; // text before and after a number ("(" and ")" in "(a)")
    QString ListSuffix;
    bool operator==(const TRtfParFormat&) const = default;
};

enum class TRtfBorderStyle { None, Single, Double, Dotted, Dashed };

// One side of a cell's border; Width in twips.
struct TRtfBorder {
    TRtfBorderStyle Style = TRtfBorderStyle::None;
    int Width = 0;
    QColor Color; // invalid: automatic (black)
    bool operator==(const TRtfBorder&) const = default;
};

enum TRtfSide { rsTop, rsLeft, rsBottom, rsRight };

// A cell of a row: its right edge in twips from the row's left edge, borders, shading and how
// it merges with its neighbours (\clmgf/\clmrg across, \clvmgf/\clvmrg down).
struct TRtfCellFormat {
    int Right = 0;
    TRtfBorder Border[4]; // by TRtfSide
    QColor Shading;       // invalid: none
    bool MergeFirst = false, Merged = false;
    bool VMergeFirst = false, VMerged = false;
};

struct TRtfRowFormat {
    std::vector<TRtfCellFormat> Cells;
    int Left = 0;    // \trleft
    int Padding = 0; // \trgaph
};

// Page and tab defaults of the whole document, in twips; 0 where the file does not say.
struct TRtfDocFormat {
    int PaperWidth = 0, PaperHeight = 0;
    int MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
    int DefaultTab = 0;
};

// A picture as the file held it, kept so it can be written back unchanged.
struct TRtfPictureSource {
    QByteArray Data;
    QString Blip; // the control word of its type: "pngblip", "jpegblip", "emfblip", "wmetafile8"
    int PicW = 0, PicH = 0; // \picw, \pich as written
    // A floating picture's frame: left, top, right, bottom in twips from its anchor; empty for
    // a picture in the text.
    std::vector<int> Floating;
};

// An embedded or linked object; Picture is its shown result.
struct TRtfObject {
    QString ClassName;
    QString FileName;
    QByteArray Data;
    QString LinkPath;
    QImage Picture;
    QSizeF Size; // pixels at 96 per inch
};

// Where the document body goes.
class TRtfSink {
public:
    virtual ~TRtfSink() = default;
    virtual void SetDocumentFormat(const TRtfDocFormat& /*format*/) {}
    virtual void InsertText(const QString& text, const TRtfCharFormat& format) = 0;
    // Ends the current paragraph, which has the given format.
    virtual void InsertPar(const TRtfParFormat& format) = 0;
    // `size` in pixels at 96 per inch; `source` the picture's bytes as read (may be empty).
    virtual void InsertImage(const QImage& image, QSizeF size, const TRtfCharFormat& format,
                             const TRtfPictureSource& source) = 0;
    virtual void InsertObject(const TRtfObject& object, const TRtfCharFormat& format) = 0;
    // A footnote's or endnote's mark (`mark`, in the mark's format) and its text.
    virtual void InsertFootnote(const QString& mark, const TRtfCharFormat& format,
                                const QString& note, bool endnote) {
        InsertText(mark, format);
        (void)note;
        (void)endnote;
    }
    // Tables: a row starts before its first cell's content, each cell ends with EndCell (which
    // also ends the cell's last paragraph), EndRow ends the row; EndTable comes before the first
    // content after the table. `depth` is 1 for a table in the text, 2 for a table inside a cell
    // of that table, and so on; a nested table's row format may come only with its EndRow.
    virtual void BeginRow(const TRtfRowFormat& /*row*/, int /*depth*/) {}
    virtual void EndCell(const TRtfParFormat& format, int /*depth*/) { InsertPar(format); }
    virtual void EndRow(const TRtfRowFormat& /*row*/, int /*depth*/) {}
    virtual void EndTable(int /*depth*/) {}
    // A header or footer (\header, \footerf...): its content goes to the sink returned, which
    // EndHeaderFooter hands back at its end; null skips it.
    virtual TRtfSink* BeginHeaderFooter(THeaderFooter /*which*/) { return nullptr; }
    virtual void EndHeaderFooter(TRtfSink* /*part*/) {}
    // A text box (framed text) at this place of the text: its paragraphs come between these.
    // `floating` as for pictures.
    virtual void BeginTextBox(const std::vector<int>& /*floating*/) {}
    virtual void EndTextBox(const TRtfParFormat& format) { InsertPar(format); }
    // End of the document; `format` is that of the last, unended paragraph.
    virtual void Finish(const TRtfParFormat& format) = 0;
};
