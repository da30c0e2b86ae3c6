/*
 * Serialises a QTextDocument to RTF bytes and hands them to the platform's atomic file write. The
 * body is produced first, paragraph by paragraph, and on the way each font, colour and list it
 * meets is registered and given a number. The font, colour and list tables are then written from
 * those registrations and placed ahead of the body. Character formatting goes out as differences
 * against a remembered state, so the body must be written in document order. Pictures become hex
 * PNG data, and embedded or linked objects also carry OLE 1 data beside their picture.
 */
#include "app/rtfwriter.h"

#include "app/documentformat.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QBuffer>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The size a reader assumes after \plain, 12 points. TCharState starts from it, so a run of this
// size gets no \fs; changing the number alone would give such runs the wrong size.
constexpr int DefaultHalfPoints = 24;

// Windows-1252 byte of a character, or 0 when it has none (used for the \u fallback).
unsigned char Cp1252Byte(char16_t c) {
    // In these two ranges the code point is the byte itself. Character 0 leaves here too, so the
    // zeros that mark gaps in the table below can never match.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // The position in the table gives the byte: the en dash U+2013 stands at index 22, so it
    // yields 0x80 + 22 = 0x96.
    for (int i = 0; i < 32; ++i)
        if (high[i] == c) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

void AppendHexByte(std::string& out, unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    out += digits[b >> 4];
    out += digits[b & 15];
}

// Starts with a line break before the first byte, which also ends the control word the caller has
// just written; otherwise the first hex digits would be read as part of it. The reserved size is
// exact: 130 bytes need 260 digits, three breaks at 0, 64 and 128, and the closing one, 264 in
// all.
void AppendHexData(std::string& out, const QByteArray& data) {
    out.reserve(out.size() + size_t(data.size()) * 2 + size_t(data.size()) / 64 + 2);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i % 64 == 0) out += '\n';
        AppendHexByte(out, static_cast<unsigned char>(data[i]));
    }
    out += '\n';
}

// Leaves the number open: the caller must follow it with a space, a backslash, a brace or a line
// break, or a digit in the next text would join the parameter.
void AppendInt(std::string& out, const char* word, long long value) {
    out += word;
    out += std::to_string(value);
}

// Text with RTF's escapes; characters beyond ASCII as \uN with a Windows-1252 or '?' fallback.
void AppendText(std::string& out, QStringView text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}') out += '\\';
            out += char(c);
            continue;
        }
        switch (c) {
        case '\t':
            out += "\\tab ";
            continue;
        case QChar::LineSeparator:
        case '\n':
        case '\r':
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        // Pictures and paragraph ends are written by WriteBlock as groups and \par, so their
        // placeholder characters must not appear as text as well.
        case QChar::ObjectReplacementCharacter:
        case QChar::ParagraphSeparator:
            continue;
        default:
            break;
        }
        // The remaining control characters are dropped.
        if (c < 0x20) continue;
        out += "\\u";
        out += std::to_string(int(static_cast<int16_t>(c)));
        const unsigned char fallback = Cp1252Byte(c);
        if (fallback >= 0x80) {
            out += "\\'";
            AppendHexByte(out, fallback);
        } else {
            out += '?';
        }
    }
}

// OLE 1 object data as \objdata carries it: header, class, and the object's native data.
void AppendLengthString(QByteArray& out, const QByteArray& text) {
    // The length counts the closing zero byte: "abc" is stored as 4, then the three letters and
    // the zero. An empty text still takes five bytes, a length of 1 and the zero.
    QByteArray bytes = text;
    bytes.append('\0');
    char length[4];
    qToLittleEndian<quint32>(quint32(bytes.size()), length);
    out.append(length, 4);
    out.append(bytes);
}

void AppendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

QByteArray OleObjectData(const QTextFormat& format) {
    const QByteArray className = format.stringProperty(ObjectClassProperty).toLocal8Bit();
    QByteArray out;
    AppendU32(out, 0x00000501);
    // A link stores only the class and the path of its source and ends here, without native data.
    // The 1 marks a link, the 2 below an embedded object.
    if (IsLinkedObject(format)) {
        AppendU32(out, 1);
        AppendLengthString(out, className);
        AppendLengthString(out, format.stringProperty(ObjectLinkProperty).toLocal8Bit());
        AppendLengthString(out, QByteArray());
        AppendLengthString(out, QByteArray()); // network name
        AppendU32(out, 0);                     // reserved
        AppendU32(out, 1);                     // update automatically
        return out;
    }
    AppendU32(out, 2);
    AppendLengthString(out, className);
    AppendLengthString(out, QByteArray());
    AppendLengthString(out, QByteArray());
    const QByteArray data = format.property(ObjectDataProperty).toByteArray();
    QByteArray native;
    // A package wraps the file's bytes together with its name, so that the name survives in the
    // native data; other classes store their data unchanged.
    if (format.stringProperty(ObjectClassProperty) == DocumentPackageClass) {
        const QByteArray name = format.stringProperty(ObjectFileNameProperty).toLocal8Bit();
        native.append('\2');
        native.append('\0');
        native.append(name).append('\0'); // label
        native.append(name).append('\0'); // original path
        AppendU32(native, 0x00030000);
        // The length includes the zero byte appended after the name on the next line.
        AppendU32(native, quint32(name.size() + 1));
        native.append(name).append('\0'); // temporary path
        AppendU32(native, quint32(data.size()));
        native.append(data);
    } else {
        native = data;
    }
    // Measured after the wrapping, so for a package it covers the names and inner lengths as well
    // as the file's bytes.
    AppendU32(out, quint32(native.size()));
    out.append(native);
    return out;
}

// Character format reduced to what the writer can express. The defaults equal what \plain sets,
// which is why the first SetState after the opening \pard\plain can compare against them. Font 0
// is the document's default font and colour 0 the automatic colour.
struct TCharState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Font = 0;
    int HalfPoints = DefaultHalfPoints;
    int Color = 0;
    int Highlight = 0;
};

class TRtfWriter {
public:
    // The default family must be registered before any other, because \deff0 and StateOf both take
    // font 0 to be the default. A default font sized in pixels has no positive point size and
    // falls back to 24 half-points.
    explicit TRtfWriter(const QTextDocument& doc) : FDoc(doc) {
        const QFont font = doc.defaultFont();
        FontIndex(font.family());
        FDefaultHalfPoints =
            font.pointSizeF() > 0 ? std::clamp(qRound(font.pointSizeF() * 2), 2, 3276) : 24;
    }

    // Writes the body before the header because the tables are complete only once each block has
    // been visited. The body is appended to FBody, so an object serves a single call.
    QByteArray Write() {
        FBody.reserve(size_t(FDoc.characterCount()) + 1024);
        FBody += "\\pard\\plain ";
        for (QTextBlock block = FDoc.begin(); block.isValid(); block = block.next())
            WriteBlock(block);
        std::string out;
        out.reserve(FBody.size() + 4096);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        WriteFontTable(out);
        WriteColorTable(out);
        WriteListTables(out);
        out += "{\\*\\generator Wren;}\\viewkind4\n";
        out += FBody;
        out += "}\n";
        return QByteArray(out.data(), qsizetype(out.size()));
    }

private:
    // Numbers are given in order of first use and equal the position in FFonts, which
    // WriteFontTable writes out as \f numbers. Entries must therefore never be reordered or
    // removed.
    int FontIndex(const QString& family) {
        const auto it = FFontIndex.find(family);
        if (it != FFontIndex.end()) return it->second;
        const int index = int(FFonts.size());
        FFonts.push_back(family);
        FFontIndex.emplace(family, index);
        return index;
    }

    int SymbolFont() { return FontIndex(QStringLiteral("Symbol")); }

    // Transparency is masked off, so colours that differ only in alpha share one entry. The number
    // is taken after the push and so starts at 1: an explicit black gets its own entry and stays
    // distinct from the automatic colour 0.
    int ColorIndex(const QColor& color) {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        const auto it = FColorIndex.find(rgb);
        if (it != FColorIndex.end()) return it->second;
        FColors.push_back(rgb);
        const int index = int(FColors.size()); // 0 is the automatic colour
        FColorIndex.emplace(rgb, index);
        return index;
    }

    // Lists are told apart by object, not by style, so two separate decimal lists get separate
    // numbers and do not continue each other. The number, from 1, serves as \ls in the body and as
    // \listid in the tables.
    int ListIndex(QTextList* list) {
        const auto it = FListIndex.find(list);
        if (it != FListIndex.end()) return it->second;
        FLists.push_back(list->format().style());
        const int index = int(FLists.size());
        FListIndex.emplace(list, index);
        return index;
    }

    // Not a pure conversion: it registers the fonts and colours it meets, so it must run before
    // the tables are written. A missing family or size falls back to the document's default, a
    // missing or empty brush to 0.
    TCharState StateOf(const QTextCharFormat& f) {
        TCharState s;
        s.Bold = f.fontWeight() >= QFont::DemiBold;
        s.Italic = f.fontItalic();
        s.Underline = f.fontUnderline();
        s.StrikeOut = f.fontStrikeOut();
        const QStringList families = f.fontFamilies().toStringList();
        s.Font = families.isEmpty() || families.front().isEmpty() ? 0 : FontIndex(families.front());
        s.HalfPoints = f.fontPointSize() > 0 ? std::clamp(qRound(f.fontPointSize() * 2), 2, 3276)
                                             : FDefaultHalfPoints;
        s.Color =
            f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                ? ColorIndex(f.foreground().color())
                : 0;
        s.Highlight =
            f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
                ? ColorIndex(f.background().color())
                : 0;
        return s;
    }

    // Writes the control words that move the current state to `s`.
    void SetState(const TCharState& s) {
        std::string& o = FBody;
        const size_t before = o.size();
        if (s.Bold != FState.Bold) o += s.Bold ? "\\b" : "\\b0";
        if (s.Italic != FState.Italic) o += s.Italic ? "\\i" : "\\i0";
        if (s.Underline != FState.Underline) o += s.Underline ? "\\ul" : "\\ulnone";
        if (s.StrikeOut != FState.StrikeOut) o += s.StrikeOut ? "\\strike" : "\\strike0";
        if (s.Font != FState.Font) AppendInt(o, "\\f", s.Font);
        if (s.HalfPoints != FState.HalfPoints) AppendInt(o, "\\fs", s.HalfPoints);
        if (s.Color != FState.Color) AppendInt(o, "\\cf", s.Color);
        if (s.Highlight != FState.Highlight) {
            AppendInt(o, "\\chcbpat", s.Highlight);
            AppendInt(o, "\\highlight", s.Highlight);
        }
        // The space ends the last control word and is swallowed by the reader, so it does not show
        // in the text.
        if (o.size() != before) o += ' ';
        FState = s;
    }

    void WriteBlock(const QTextBlock& block) {
        std::string& o = FBody;
        const QTextBlockFormat bf = block.blockFormat();
        o += "\\pard";
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        if ((align & Qt::AlignJustify) == Qt::AlignJustify)
            o += "\\qj";
        else if (align & Qt::AlignHCenter)
            o += "\\qc";
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            o += "\\qr";
        else
            o += "\\ql";
        QTextList* list = block.textList();
        double left = bf.leftMargin();
        // Qt indents list text by the list's own level on top of the block's margin, so both are
        // added up.
        if (list) left += std::max(1, list->format().indent()) * FDoc.indentWidth();
        // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips. A list at indent 2 with an indent
        // width of 40 gives 80 pixels, or \li1200.
        const int li = std::clamp(qRound(left * 15), 0, 31680);
        int fi = std::clamp(qRound(bf.textIndent() * 15), -31680, 31680);
        // List paragraphs hang their marker to the left of the text by up to 360 twips, but never
        // past the left margin. A positive first line indent is kept.
        if (list && fi <= 0) fi = -std::min(360, li);
        // Zero indents can be left out because the \pard above has already reset them.
        if (li) AppendInt(o, "\\li", li);
        if (fi) AppendInt(o, "\\fi", fi);
        if (const int ri = std::clamp(qRound(bf.rightMargin() * 15), 0, 31680))
            AppendInt(o, "\\ri", ri);
        // Either way the last control word is ended before text follows: by the list groups, or by
        // the space.
        if (list)
            WriteListItem(block, list);
        else
            o += ' ';

        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            SetState(StateOf(f));
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                // Qt merges neighbouring pictures of equal format into one fragment, so its length
                // is the number of pictures to write.
                for (int i = 0; i < fragment.length(); ++i)
                    WritePicture(image);
            } else {
                AppendText(o, fragment.text());
            }
            any = true;
        }
        if (!any) SetState(StateOf(block.charFormat())); // an empty line keeps its height
        o += "\\par\n";
    }

    void WriteListItem(const QTextBlock& block, QTextList* list) {
        std::string& o = FBody;
        const int ls = ListIndex(list);
        // RTF levels run from 0 to 8 while Qt's indent starts at 1. WriteListTables defines the
        // same nine levels.
        const int level = std::clamp(list->format().indent() - 1, 0, 8);
        AppendInt(o, "\\ls", ls);
        AppendInt(o, "\\ilvl", level);
        const QTextListFormat::Style style = list->format().style();
        // Qt's style values are negative, with disc -1, circle -2, square -3 and decimal -4, so
        // the comparison picks the three bullet styles. All three are written as the same bullet.
        const bool bullet = style >= QTextListFormat::ListSquare; // disc, circle, square
        // What readers without lists show: the bullet or number and a tab.
        o += "{\\listtext\\pard\\plain ";
        if (bullet) {
            AppendInt(o, "\\f", SymbolFont());
            o += " \\'b7";
        } else {
            AppendText(o, list->itemText(block));
        }
        o += "\\tab}";
        // Old readers' numbering.
        if (bullet) {
            o += "{\\*\\pn\\pnlvlblt";
            AppendInt(o, "\\pnf", SymbolFont());
            o += "\\pnindent0{\\pntxtb\\'b7}}";
        } else {
            o += "{\\*\\pn\\pnlvlbody";
            switch (style) {
            case QTextListFormat::ListLowerAlpha:
                o += "\\pnlcltr";
                break;
            case QTextListFormat::ListUpperAlpha:
                o += "\\pnucltr";
                break;
            case QTextListFormat::ListLowerRoman:
                o += "\\pnlcrm";
                break;
            case QTextListFormat::ListUpperRoman:
                o += "\\pnucrm";
                break;
            default:
                o += "\\pndec";
                break;
            }
            o += "\\pnstart1\\pnindent0{\\pntxta.}}";
        }
    }

    // The picture part of a picture or object: PNG data with its shown size in twips.
    void WritePict(const QTextImageFormat& format, const QImage& image) {
        std::string& o = FBody;
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        // A width or height that is not set falls back to the image's own pixels, each on its own.
        // The goal size is in twips: 200 pixels become 3000, and the upper bound is reached at
        // 2112 pixels.
        const double w = format.width() > 0 ? format.width() : image.width();
        const double h = format.height() > 0 ? format.height() : image.height();
        o += "{\\pict\\picscalex100\\picscaley100";
        AppendInt(o, "\\picw", image.width());
        AppendInt(o, "\\pich", image.height());
        AppendInt(o, "\\picwgoal", std::clamp(qRound(w * 15), 1, 31680));
        AppendInt(o, "\\pichgoal", std::clamp(qRound(h * 15), 1, 31680));
        o += "\\pngblip";
        AppendHexData(o, png);
        o += '}';
    }

    void WritePicture(const QTextImageFormat& format) {
        const QImage image = DocumentImage(FDoc, format);
        if (image.isNull()) return;
        if (!IsDocumentObject(format)) {
            WritePict(format, image);
            return;
        }
        std::string& o = FBody;
        // The object group holds the class, the OLE data and, under \result, an ordinary picture
        // for readers that do not open the object.
        o += IsLinkedObject(format) ? "{\\object\\objlink" : "{\\object\\objemb";
        o += "{\\*\\objclass ";
        AppendText(o, format.stringProperty(ObjectClassProperty));
        o += '}';
        const double w = format.width() > 0 ? format.width() : image.width();
        const double h = format.height() > 0 ? format.height() : image.height();
        AppendInt(o, "\\objw", std::clamp(qRound(w * 15), 1, 31680));
        AppendInt(o, "\\objh", std::clamp(qRound(h * 15), 1, 31680));
        o += "{\\*\\objdata";
        AppendHexData(o, OleObjectData(format));
        o += "}{\\result ";
        WritePict(format, image);
        o += "}}";
    }

    void WriteFontTable(std::string& out) {
        out += "{\\fonttbl";
        for (size_t i = 0; i < FFonts.size(); ++i) {
            AppendInt(out, "{\\f", long(i));
            // The symbol character set makes the bullet byte b7 select a glyph of that font
            // instead of a Windows-1252 character.
            if (FFonts[i] == QLatin1String("Symbol"))
                out += "\\ftech\\fcharset2 ";
            else
                out += "\\fnil\\fcharset0 ";
            QString name = FFonts[i];
            // A semicolon ends the entry in the font table, so one inside a name would cut it
            // short.
            name.remove(';');
            AppendText(out, name);
            out += ";}";
        }
        out += "}\n";
    }

    void WriteColorTable(std::string& out) {
        // The lone semicolon is entry 0, the automatic colour. It shifts the colours below to 1
        // and up, matching the numbers ColorIndex handed out.
        out += "{\\colortbl;";
        for (const QRgb rgb : FColors) {
            AppendInt(out, "\\red", qRed(rgb));
            AppendInt(out, "\\green", qGreen(rgb));
            AppendInt(out, "\\blue", qBlue(rgb));
            out += ';';
        }
        out += "}\n";
    }

    void WriteListTables(std::string& out) {
        if (FLists.empty()) return;
        out += "{\\*\\listtable";
        for (size_t i = 0; i < FLists.size(); ++i) {
            const QTextListFormat::Style style = FLists[i];
            // Bullet is the starting value, so the bullet styles and any style not named below end
            // up as bullets.
            int nfc = 23;
            switch (style) {
            case QTextListFormat::ListDecimal:
                nfc = 0;
                break;
            case QTextListFormat::ListUpperRoman:
                nfc = 1;
                break;
            case QTextListFormat::ListLowerRoman:
                nfc = 2;
                break;
            case QTextListFormat::ListUpperAlpha:
                nfc = 3;
                break;
            case QTextListFormat::ListLowerAlpha:
                nfc = 4;
                break;
            default:
                break;
            }
            out += "\n{\\list\\listtemplateid";
            out += std::to_string(i + 1);
            out += "\\listsimple0";
            // A QTextList has one style, so all nine levels get the same number format, and the
            // paragraph's \ilvl picks the indent.
            for (int level = 0; level < 9; ++level) {
                out += "{\\listlevel";
                AppendInt(out, "\\levelnfc", nfc);
                AppendInt(out, "\\levelnfcn", nfc);
                out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
                if (nfc == 23) {
                    out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
                } else {
                    // The first byte is the length of the level text: two characters, a
                    // placeholder holding the level number and a full stop. \levelnumbers then
                    // says that the placeholder is the first character. At level 2 this gives
                    // \'02\'02 and the full stop.
                    out += "{\\leveltext\\'02\\'";
                    AppendHexByte(out, static_cast<unsigned char>(level));
                    out += ".;}{\\levelnumbers\\'01;}";
                }
                AppendInt(out, "\\fi", -360);
                AppendInt(out, "\\li", 720 * (level + 1));
                out += '}';
            }
            AppendInt(out, "\\listid", long(i + 1));
            out += '}';
        }
        out += "}\n{\\*\\listoverridetable";
        // Paragraphs refer to an override, not directly to a list. Each list gets one that changes
        // nothing and has the same number, so \ls3 leads to \listid3.
        for (size_t i = 0; i < FLists.size(); ++i) {
            AppendInt(out, "{\\listoverride\\listid", long(i + 1));
            AppendInt(out, "\\listoverridecount0\\ls", long(i + 1));
            out += '}';
        }
        out += "}\n";
    }

    // Held by reference: the document must outlive the writer and stay unchanged while it runs,
    // since FListIndex also keys on its list objects.
    const QTextDocument& FDoc;
    std::string FBody;
    // The format a reader has reached at the end of FBody. Control words that change character
    // format outside a group must go through SetState, or later differences would be wrong.
    TCharState FState;
    int FDefaultHalfPoints = DefaultHalfPoints;
    std::vector<QString> FFonts;
    std::map<QString, int> FFontIndex;
    std::vector<QRgb> FColors;
    std::map<QRgb, int> FColorIndex;
    std::vector<QTextListFormat::Style> FLists;
    std::map<QTextList*, int> FListIndex;
};

} // namespace

QByteArray WriteRtf(const QTextDocument& doc) {
    TRtfWriter writer(doc);
    return writer.Write();
}

void SaveFileAtomically(const QByteArray& data, const QString& path) {
    // The platform's replacement also clears the temporary files of earlier saves that a kill
    // left behind (QSaveFile's would stay beside the document for ever).
    const QByteArray name = QFile::encodeName(path);
    // Lengths are passed explicitly, so zero bytes in the data would not cut it short.
    WriteFileAtomic(std::string(name.constData(), static_cast<std::size_t>(name.size())),
                    std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                    true);
}

void SaveRtfFile(const QTextDocument& doc, const QString& path) {
    // The whole document is turned into bytes before the file is touched.
    SaveFileAtomically(WriteRtf(doc), path);
}
