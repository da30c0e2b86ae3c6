#pragma once
// What the RTF reader hands on: resolved character, paragraph, table-row and document formats,
// and the TRtfSink interface that takes the document body. The document sink builds a
// QTextDocument from it; tests may use their own sink.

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
    std::vector<TRtfTab> Tabs;
    bool InTable = false; // \intbl
    TRtfListStyle ListStyle = TRtfListStyle::None;
    int ListId = 0; // paragraphs with the same id and level belong to one list
    int ListLevel = 0;
    QString ListPrefix; // text before and after a number ("(" and ")" in "(a)")
    QString ListSuffix;
    bool operator==(const TRtfParFormat&) const = default;
};

// A table row: the right edges of its cells, in twips from the row's left edge.
struct TRtfRowFormat {
    std::vector<int> CellRight;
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
    // A footnote's mark (`mark`, in the mark's format) and its text.
    virtual void InsertFootnote(const QString& mark, const TRtfCharFormat& format,
                                const QString& note) {
        InsertText(mark, format);
        (void)note;
    }
    // Tables: a row starts before its first cell's content, each cell ends with EndCell (which
    // also ends the cell's last paragraph), EndRow ends the row; EndTable comes before the first
    // content after the table.
    virtual void BeginRow(const TRtfRowFormat& /*row*/) {}
    virtual void EndCell(const TRtfParFormat& format) { InsertPar(format); }
    virtual void EndRow(const TRtfRowFormat& /*row*/) {}
    virtual void EndTable() {}
    // End of the document; `format` is that of the last, unended paragraph.
    virtual void Finish(const TRtfParFormat& format) = 0;
};
