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

    // Character formatting.
    TCharState StateOf(const QTextCharFormat& f);
    // Writes the control words that move the current state to `s`.
    void SetState(const TCharState& s);
    void OpenLink(const QString& target, TCharState& outer);
    void CloseLink(const TCharState& outer);
    void WriteFootnote(const QTextCharFormat& f);

    // Frames, tables and paragraphs.
    void WriteFrame(QTextFrame* frame, bool inTable);
    std::vector<int> ColumnEdges(const QTextTable* table) const;
    void WriteTable(QTextTable* table);
    void WriteParagraphFormat(const QTextBlock& block, bool inTable);
    void WriteBlock(const QTextBlock& block, bool inTable, bool lastInCell);
    void WriteListItem(const QTextBlock& block, QTextList* list);

    // Pictures and objects.
    void WritePict(const QTextImageFormat& format, const QImage& image);
    void WritePicture(const QTextImageFormat& format);

    const QTextDocument& FDoc;
    std::string FBody;
    TCharState FState;
    int FDefaultHalfPoints = DefaultHalfPoints;
    std::vector<QString> FFonts;
    std::map<QString, int> FFontIndex;
    std::vector<QRgb> FColors;
    std::map<QRgb, int> FColorIndex;
    std::vector<QTextListFormat> FLists;
    std::map<QTextList*, int> FListIndex;
};

} // namespace rtfwrite
