#pragma once
// The RTF writer's state while it walks a document: the tables it builds for the header (fonts,
// colours, lists), the body it writes, and the character formatting in force. Its work is split
// by job: the document and its header tables (rtfwriter.cpp), paragraphs, lists and tables
// (rtfwriterparagraphs.cpp), character formatting, links and footnotes (rtfwriterchars.cpp),
// pictures and objects (rtfwriterpictures.cpp).

#include "app/formats/rtf/rtfwritertext.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextListFormat>
#include <map>
#include <string>
#include <vector>

class QImage;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;
class QTextTableCellFormat;

namespace rtfwrite {

enum class TUnderline { None, Single, Double, Dotted, Dashed, Wave };

struct TCharState {
    bool Bold = false;
    bool Italic = false;
    TUnderline Underline = TUnderline::None;
    bool StrikeOut = false;
    QFont::Capitalization Caps = QFont::MixedCase;
    int Font = 0;
    int HalfPoints = DefaultHalfPoints;
    int Color = 0;
    int Highlight = 0;
};

class TRtfWriter {
public:
    explicit TRtfWriter(const QTextDocument& doc);
    QByteArray Write();

private:
    // Tables of the header.
    int FontIndex(const QString& family);
    int SymbolFont();
    int ColorIndex(const QColor& color);
    int ListIndex(QTextList* list);
    void WritePageSetup(std::string& out) const;
    void WriteFontTable(std::string& out);
    void WriteColorTable(std::string& out);
    void WriteHeadersFooters();

    // Character formatting.
    TCharState StateOf(const QTextCharFormat& f);
    // Writes the control words that move the current state to `s`.
    void SetState(const TCharState& s);
    void OpenLink(const QString& target, TCharState& outer);
    void CloseLink(const TCharState& outer);
    // Another field: its instruction, then its result; CloseLink ends it.
    void OpenField(const QString& instruction, TCharState& outer);
    void WriteFootnote(const QTextCharFormat& f, const QString& mark);

    // Frames, tables and paragraphs.
    // `depth`: 0 in the text, 1 in a table's cell, 2 in a cell of a table inside a cell...
    void WriteFrame(QTextFrame* frame, int depth);
    std::vector<int> ColumnEdges(const QTextTable* table) const;
    void WriteTable(QTextTable* table, int depth);
    void WriteRowDefinition(QTextTable* table, int row, const std::vector<int>& edges);
    void WriteCellBorders(const QTextTable* table, const QTextTableCellFormat& format);
    void WriteParagraphFormat(const QTextBlock& block, int depth);
    void WriteBlock(const QTextBlock& block, int depth, bool lastInCell);
    void WriteListItem(const QTextBlock& block, QTextList* list);

    // Pictures and objects.
    void WritePict(const QTextImageFormat& format, const QImage& image);
    void WritePicture(const QTextImageFormat& format);
    void WriteShapeFrame(const QList<int>& frame);
    void WriteTextBox(QTextFrame* frame, int depth);

    const QTextDocument& FDoc;
    const QTextDocument* FCurrent; // the document being written: FDoc, or a header or footer
    std::string FBody;
    TCharState FState;
    int FDefaultHalfPoints = DefaultHalfPoints;
    std::vector<QString> FFonts;
    std::map<QString, int> FFontIndex;
    std::vector<QRgb> FColors;
    std::map<QRgb, int> FColorIndex;
    std::vector<QTextListFormat> FLists;
    std::map<QTextList*, int> FListIndex;
    bool FSectionWritten = false; // the paragraph being written starts a section
    int FFootnotes = 0, FEndnotes = 0; // notes written, for their automatic numbers
};

} // namespace rtfwrite
