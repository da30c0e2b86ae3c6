/*
 * Turns a QTextDocument into RTF bytes, writing the body first and the header last. While the body
 * is written, FontIndex, ColorIndex and ListIndex hand out numbers and remember what they stand
 * for; the tables are then put out in that same order ahead of the finished body. Headers and
 * footers go through the same WriteFrame with FCurrent pointed at their own document, and so share
 * those tables.
 */
#include "app/formats/rtf/rtfwriter.h"

#include "app/formats/rtf/rtfwriterlists.h"
#include "app/formats/rtf/rtfwriterstate.h"
#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QTextDocument>
#include <QTextList>
#include <algorithm>

namespace rtfwrite {

TRtfWriter::TRtfWriter(const QTextDocument& doc) : FDoc(doc), FCurrent(&doc) {
    const QFont font = doc.defaultFont();
    // Registers the default font first, so that it gets index 0, the number that \deff0 and the
    // fallback in StateOf rely on.
    FontIndex(font.family());
    // Half points, as \fs takes them: 10.5 pt gives 21. A font sized in pixels has no positive
    // point size and falls back to 24, which is 12 pt.
    FDefaultHalfPoints =
        font.pointSizeF() > 0 ? std::clamp(qRound(font.pointSizeF() * 2), 2, 3276) : 24;
}

QByteArray TRtfWriter::Write() {
    FBody.reserve(size_t(FDoc.characterCount()) + 1024);
    WriteHeadersFooters();
    FBody += "\\pard\\plain ";
    WriteFrame(FDoc.rootFrame(), 0);
    std::string out;
    out.reserve(FBody.size() + 4096);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    AppendInt(out, "\\deftab", std::max(1, Twips(FDoc.defaultTextOption().tabStopDistance())));
    out += '\n';
    WriteFontTable(out);
    WriteColorTable(out);
    AppendListTables(out, FLists);
    out += "{\\*\\generator Wren;}\\viewkind4";
    WritePageSetup(out);
    out += '\n';
    out += FBody;
    out += "}\n";
    return QByteArray(out.data(), qsizetype(out.size()));
}

// Each header and footer as a group of its own before the body, in the tables the body uses.
void TRtfWriter::WriteHeadersFooters() {
    struct TPart {
        THeaderFooter Which;
        const char* Word;
    };
    static const TPart parts[] = {
        {THeaderFooter::Header, "{\\header "},         {THeaderFooter::Footer, "{\\footer "},
        {THeaderFooter::FirstHeader, "{\\headerf "},   {THeaderFooter::FirstFooter, "{\\footerf "},
        {THeaderFooter::LeftHeader, "{\\headerl "},    {THeaderFooter::LeftFooter, "{\\footerl "},
    };
    std::string flags;
    for (const TPart& part : parts) {
        const QTextDocument* doc = DocumentHeaderFooter(FDoc, part.Which);
        if (!doc || doc->isEmpty()) continue;
        if (part.Which == THeaderFooter::FirstHeader || part.Which == THeaderFooter::FirstFooter)
            flags = flags.find("\\titlepg") == std::string::npos ? flags + "\\titlepg" : flags;
        if (part.Which == THeaderFooter::LeftHeader || part.Which == THeaderFooter::LeftFooter)
            flags = flags.find("\\facingp") == std::string::npos ? flags + "\\facingp" : flags;
        FBody += part.Word;
        FBody += "\\pard\\plain ";
        // Has to match the \plain just written: SetState writes only differences, so a stale state
        // here would lose control words.
        FState = TCharState(); // what \plain leaves
        FCurrent = doc;
        WriteFrame(doc->rootFrame(), 0);
        FCurrent = &FDoc;
        FBody += "}\n";
        FState = TCharState(); // what \plain leaves
    }
    // Whenever flags is not empty, FBody starts with the opening brace of a part, which ends the
    // last control word. Put in front, the flags land after the page setup and before the first
    // header group.
    FBody.insert(0, flags);
}

int TRtfWriter::FontIndex(const QString& family) {
    const auto it = FFontIndex.find(family);
    if (it != FFontIndex.end()) return it->second;
    const int index = int(FFonts.size());
    FFonts.push_back(family);
    FFontIndex.emplace(family, index);
    return index;
}

int TRtfWriter::SymbolFont() {
    return FontIndex(QStringLiteral("Symbol"));
}

int TRtfWriter::ColorIndex(const QColor& color) {
    // Alpha is dropped, so colours that differ only in transparency share one entry.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    const auto it = FColorIndex.find(rgb);
    if (it != FColorIndex.end()) return it->second;
    FColors.push_back(rgb);
    const int index = int(FColors.size()); // 0 is the automatic colour
    FColorIndex.emplace(rgb, index);
    return index;
}

int TRtfWriter::ListIndex(QTextList* list) {
    // Keyed by the list object and not by its format, so two lists that look alike still get
    // separate numbers.
    const auto it = FListIndex.find(list);
    if (it != FListIndex.end()) return it->second;
    FLists.push_back(list->format());
    const int index = int(FLists.size());
    FListIndex.emplace(list, index);
    return index;
}

void TRtfWriter::WritePageSetup(std::string& out) const {
    const TPageSetup page = DocumentPageSetup(FDoc);
    // The paper size is written only when both sides are known; each margin stands alone, and one
    // of 0 is left out.
    if (page.PaperWidth > 0 && page.PaperHeight > 0) {
        AppendInt(out, "\\paperw", page.PaperWidth);
        AppendInt(out, "\\paperh", page.PaperHeight);
    }
    if (page.MarginLeft > 0) AppendInt(out, "\\margl", page.MarginLeft);
    if (page.MarginRight > 0) AppendInt(out, "\\margr", page.MarginRight);
    if (page.MarginTop > 0) AppendInt(out, "\\margt", page.MarginTop);
    if (page.MarginBottom > 0) AppendInt(out, "\\margb", page.MarginBottom);
}

void TRtfWriter::WriteFontTable(std::string& out) {
    out += "{\\fonttbl";
    for (size_t i = 0; i < FFonts.size(); ++i) {
        AppendInt(out, "{\\f", long(i));
        if (FFonts[i] == QLatin1String("Symbol"))
            out += "\\ftech\\fcharset2 ";
        else
            out += "\\fnil\\fcharset0 ";
        QString name = FFonts[i];
        // A semicolon ends the table entry, so one within the name would cut it short.
        name.remove(';');
        AppendText(out, name);
        out += ";}";
    }
    out += "}\n";
}

void TRtfWriter::WriteColorTable(std::string& out) {
    // The bare semicolon is entry 0, so the first colour in FColors becomes entry 1, as ColorIndex
    // numbers it.
    out += "{\\colortbl;";
    for (const QRgb rgb : FColors) {
        AppendInt(out, "\\red", qRed(rgb));
        AppendInt(out, "\\green", qGreen(rgb));
        AppendInt(out, "\\blue", qBlue(rgb));
        out += ';';
    }
    out += "}\n";
}

} // namespace rtfwrite

QByteArray WriteRtf(const QTextDocument& doc) {
    // Each call needs a new writer, because its body and tables only ever grow.
    rtfwrite::TRtfWriter writer(doc);
    return writer.Write();
}
