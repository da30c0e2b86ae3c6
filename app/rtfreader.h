#pragma once
// Reads Rich Text Format into a QTextDocument.
//
// The reader is a pull tokenizer (group start and end, control words with an optional signed
// parameter, control symbols, text, binary data) driving a stack of group states (character and
// paragraph format, Unicode skip count, current destination). Destinations take what they read:
// the font and colour tables, the list tables, pictures, objects, or the document body, which goes
// to a TRtfSink. The document sink builds a QTextDocument; tests may use their own sink.
//
// Documents are untrusted: nesting, binary runs, picture data and sizes are bounded, and damaged
// input loads what it can. Only data that is not RTF at all is refused.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

class QTextDocument;

// Character format of a run, resolved from the tables.
struct TRtfCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int HalfPoints = 24; // \fs
    QString FontName;    // empty when the font table does not name the font
    QColor Color;        // invalid: the automatic colour
    QColor Highlight;    // invalid: none
    bool operator==(const TRtfCharFormat&) const = default;
};

enum class TRtfListStyle { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

// Paragraph format, indents in twips.
struct TRtfParFormat {
    enum TAlign { Left, Right, Center, Justify };
    TAlign Align = Left;
    int LeftIndent = 0;  // \li
    int FirstIndent = 0; // \fi
    int RightIndent = 0; // \ri
    TRtfListStyle ListStyle = TRtfListStyle::None;
    int ListId = 0; // paragraphs with the same id and level belong to one list
    int ListLevel = 0;
    bool operator==(const TRtfParFormat&) const = default;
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
    virtual void InsertText(const QString& text, const TRtfCharFormat& format) = 0;
    // Ends the current paragraph, which has the given format.
    virtual void InsertPar(const TRtfParFormat& format) = 0;
    // `size` in pixels at 96 per inch.
    virtual void InsertImage(const QImage& image, QSizeF size, const TRtfCharFormat& format) = 0;
    virtual void InsertObject(const TRtfObject& object, const TRtfCharFormat& format) = 0;
    // End of the document; `format` is that of the last, unended paragraph.
    virtual void Finish(const TRtfParFormat& format) = 0;
};

// True when `data` starts like an RTF file.
bool IsRtf(const QByteArray& data);

// Reads `data` into `sink`. Throws EReadError when `data` is not RTF.
void ReadRtf(const QByteArray& data, TRtfSink& sink);

// Replaces the content of `doc` by the document in `data`. Throws EReadError when `data` is not
// RTF (the document is then left as it was).
void ReadRtf(const QByteArray& data, QTextDocument& doc);

// Reads the file at `path` into `doc`; EReadError when it cannot be read or is not RTF.
void LoadRtfFile(const QString& path, QTextDocument& doc);
