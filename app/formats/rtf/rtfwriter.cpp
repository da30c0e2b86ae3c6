#include "app/formats/rtf/rtfwriter.h"

#include "app/richtext/documentformat.h"
#include "platform/codepage1252.h"
#include "platform/errors.h"
#include "platform/qt/qtfiles.h"

#include <QBuffer>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int DefaultHalfPoints = 24;

// Windows-1252 byte of a character, or 0 when it has none (used for the \u fallback).
unsigned char Cp1252Byte(char16_t c) {
    unsigned char byte;
    return UnicodeToCp1252(c, byte) && Cp1252IsDefined(byte) ? byte : 0;
}

void AppendHexByte(std::string& out, unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    out += digits[b >> 4];
    out += digits[b & 15];
}

void AppendHexData(std::string& out, const QByteArray& data) {
    out.reserve(out.size() + size_t(data.size()) * 2 + size_t(data.size()) / 64 + 2);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i % 64 == 0) out += '\n';
        AppendHexByte(out, static_cast<unsigned char>(data[i]));
    }
    out += '\n';
}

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
        case QChar::ObjectReplacementCharacter:
        case QChar::ParagraphSeparator:
            continue;
        default:
            break;
        }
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
    if (format.stringProperty(ObjectClassProperty) == DocumentPackageClass) {
        const QByteArray name = format.stringProperty(ObjectFileNameProperty).toLocal8Bit();
        native.append('\2');
        native.append('\0');
        native.append(name).append('\0'); // label
        native.append(name).append('\0'); // original path
        AppendU32(native, 0x00030000);
        AppendU32(native, quint32(name.size() + 1));
        native.append(name).append('\0'); // temporary path
        AppendU32(native, quint32(data.size()));
        native.append(data);
    } else {
        native = data;
    }
    AppendU32(out, quint32(native.size()));
    out.append(native);
    return out;
}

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

const char* UnderlineWord(TUnderline underline) {
    switch (underline) {
    case TUnderline::None:
        return "\\ulnone";
    case TUnderline::Double:
        return "\\uldb";
    case TUnderline::Dotted:
        return "\\uld";
    case TUnderline::Dashed:
        return "\\uldash";
    case TUnderline::Wave:
        return "\\ulwave";
    default:
        return "\\ul";
    }
}

TUnderline UnderlineOf(const QTextCharFormat& f) {
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        return TUnderline::None;
    case QTextCharFormat::DotLine:
        return TUnderline::Dotted;
    case QTextCharFormat::DashUnderline:
    case QTextCharFormat::DashDotLine:
    case QTextCharFormat::DashDotDotLine:
        return TUnderline::Dashed;
    case QTextCharFormat::WaveUnderline:
        return TUnderline::Wave;
    default:
        return f.boolProperty(DoubleUnderlineProperty) ? TUnderline::Double : TUnderline::Single;
    }
}

// The \leveltext of a list: its length, then the label with \'NN for the level's number.
void AppendLevelText(std::string& out, const QTextListFormat& format, int level);

// The label of a bullet list's level as \leveltext writes it.
int BulletCharacter(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListCircle:
        return 0x25E6; // ◦
    case QTextListFormat::ListSquare:
        return 0x25AA; // ▪
    default:
        return 0x2022; // •
    }
}

bool IsBulletStyle(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

int NfcOf(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

// A numbered list's text around the number; Qt's default is a full stop after it.
QString NumberSuffix(const QTextListFormat& format) {
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                             : QStringLiteral(".");
}

int Twips(double pixels) {
    return std::clamp(qRound(pixels * 15), -31680, 31680);
}

class TRtfWriter {
public:
    explicit TRtfWriter(const QTextDocument& doc) : FDoc(doc) {
        const QFont font = doc.defaultFont();
        FontIndex(font.family());
        FDefaultHalfPoints =
            font.pointSizeF() > 0 ? std::clamp(qRound(font.pointSizeF() * 2), 2, 3276) : 24;
    }

    QByteArray Write() {
        FBody.reserve(size_t(FDoc.characterCount()) + 1024);
        FBody += "\\pard\\plain ";
        WriteFrame(FDoc.rootFrame(), false);
        std::string out;
        out.reserve(FBody.size() + 4096);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
        AppendInt(out, "\\deftab", std::max(1, Twips(FDoc.defaultTextOption().tabStopDistance())));
        out += '\n';
        WriteFontTable(out);
        WriteColorTable(out);
        WriteListTables(out);
        out += "{\\*\\generator Wren;}\\viewkind4";
        WritePageSetup(out);
        out += '\n';
        out += FBody;
        out += "}\n";
        return QByteArray(out.data(), qsizetype(out.size()));
    }

private:
    // -- tables of the header ------------------------------------------------------------------

    int FontIndex(const QString& family) {
        const auto it = FFontIndex.find(family);
        if (it != FFontIndex.end()) return it->second;
        const int index = int(FFonts.size());
        FFonts.push_back(family);
        FFontIndex.emplace(family, index);
        return index;
    }

    int SymbolFont() { return FontIndex(QStringLiteral("Symbol")); }

    int ColorIndex(const QColor& color) {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        const auto it = FColorIndex.find(rgb);
        if (it != FColorIndex.end()) return it->second;
        FColors.push_back(rgb);
        const int index = int(FColors.size()); // 0 is the automatic colour
        FColorIndex.emplace(rgb, index);
        return index;
    }

    int ListIndex(QTextList* list) {
        const auto it = FListIndex.find(list);
        if (it != FListIndex.end()) return it->second;
        FLists.push_back(list->format());
        const int index = int(FLists.size());
        FListIndex.emplace(list, index);
        return index;
    }

    void WritePageSetup(std::string& out) const {
        const TPageSetup page = DocumentPageSetup(FDoc);
        if (page.PaperWidth > 0 && page.PaperHeight > 0) {
            AppendInt(out, "\\paperw", page.PaperWidth);
            AppendInt(out, "\\paperh", page.PaperHeight);
        }
        if (page.MarginLeft > 0) AppendInt(out, "\\margl", page.MarginLeft);
        if (page.MarginRight > 0) AppendInt(out, "\\margr", page.MarginRight);
        if (page.MarginTop > 0) AppendInt(out, "\\margt", page.MarginTop);
        if (page.MarginBottom > 0) AppendInt(out, "\\margb", page.MarginBottom);
    }

    // -- character formatting ------------------------------------------------------------------

    TCharState StateOf(const QTextCharFormat& f) {
        TCharState s;
        s.Bold = f.fontWeight() >= QFont::DemiBold;
        s.Italic = f.fontItalic();
        s.Underline = UnderlineOf(f);
        s.StrikeOut = f.fontStrikeOut();
        s.Caps = f.fontCapitalization();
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
        if (s.Underline != FState.Underline) o += UnderlineWord(s.Underline);
        if (s.StrikeOut != FState.StrikeOut) o += s.StrikeOut ? "\\strike" : "\\strike0";
        if (s.Caps != FState.Caps) {
            if (FState.Caps == QFont::SmallCaps) o += "\\scaps0";
            if (FState.Caps == QFont::AllUppercase) o += "\\caps0";
            if (s.Caps == QFont::SmallCaps) o += "\\scaps";
            if (s.Caps == QFont::AllUppercase) o += "\\caps";
        }
        if (s.Font != FState.Font) AppendInt(o, "\\f", s.Font);
        if (s.HalfPoints != FState.HalfPoints) AppendInt(o, "\\fs", s.HalfPoints);
        if (s.Color != FState.Color) AppendInt(o, "\\cf", s.Color);
        if (s.Highlight != FState.Highlight) {
            AppendInt(o, "\\chcbpat", s.Highlight);
            AppendInt(o, "\\highlight", s.Highlight);
        }
        if (o.size() != before) o += ' ';
        FState = s;
    }

    // -- frames and tables ---------------------------------------------------------------------

    void WriteFrame(QTextFrame* frame, bool inTable) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child); table && !inTable)
                    WriteTable(table);
                else
                    WriteFrame(child, inTable); // nested tables are written flat
            } else {
                WriteBlock(it.currentBlock(), inTable, false);
            }
        }
    }

    // Right edges of the table's columns in twips: fixed widths as set, the rest shared out of
    // the page's text width.
    std::vector<int> ColumnEdges(const QTextTable* table) const {
        const int columns = table->columns();
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        const TPageSetup page = DocumentPageSetup(FDoc);
        int textWidth = 9638; // A4 between LibreOffice's default margins
        if (page.PaperWidth > 0)
            textWidth = std::max(1440, page.PaperWidth - page.MarginLeft - page.MarginRight);
        std::vector<int> edges;
        int right = 0;
        for (int c = 0; c < columns; ++c) {
            int width = textWidth / std::max(1, columns);
            if (c < widths.size()) {
                const QTextLength& length = widths[c];
                if (length.type() == QTextLength::FixedLength)
                    width = std::max(15, Twips(length.rawValue()));
                else if (length.type() == QTextLength::PercentageLength)
                    width = std::max(15, int(textWidth * length.rawValue() / 100));
            }
            right += width;
            edges.push_back(std::min(right, 31680));
        }
        return edges;
    }

    void WriteTable(QTextTable* table) {
        std::string& o = FBody;
        const std::vector<int> edges = ColumnEdges(table);
        const int left = std::max(0, Twips(table->format().leftMargin()));
        for (int r = 0; r < table->rows(); ++r) {
            o += "\\trowd\\trgaph";
            o += std::to_string(std::clamp(Twips(table->format().cellPadding()), 0, 1440));
            AppendInt(o, "\\trleft", left);
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell spanning several columns is written as a first cell and merged ones.
                if (cell.columnSpan() > 1)
                    o += cell.column() == c ? "\\clmgf" : "\\clmrg";
                if (table->format().border() > 0)
                    o += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                         "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                AppendInt(o, "\\cellx", left + edges[size_t(c)]);
            }
            o += '\n';
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    o += "\\pard\\intbl\\cell\n"; // covered by a spanning cell
                    continue;
                }
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (it.currentFrame()) {
                        WriteFrame(it.currentFrame(), true);
                        continue;
                    }
                    auto next = it;
                    ++next;
                    WriteBlock(it.currentBlock(), true, next.atEnd());
                }
            }
            o += "\\row\n";
        }
    }

    // -- paragraphs ----------------------------------------------------------------------------

    void WriteParagraphFormat(const QTextBlock& block, bool inTable) {
        std::string& o = FBody;
        const QTextBlockFormat bf = block.blockFormat();
        o += "\\pard";
        if (inTable) o += "\\intbl";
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
        if (list) left += std::max(1, list->format().indent()) * FDoc.indentWidth();
        const int li = std::clamp(Twips(left), 0, 31680);
        int fi = Twips(bf.textIndent());
        if (list && fi <= 0) fi = -std::min(360, li);
        if (li) AppendInt(o, "\\li", li);
        if (fi) AppendInt(o, "\\fi", fi);
        if (const int ri = std::clamp(Twips(bf.rightMargin()), 0, 31680)) AppendInt(o, "\\ri", ri);
        if (const int sb = std::clamp(Twips(bf.topMargin()), 0, 31680)) AppendInt(o, "\\sb", sb);
        if (const int sa = std::clamp(Twips(bf.bottomMargin()), 0, 31680)) AppendInt(o, "\\sa", sa);
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (qRound(bf.lineHeight()) != 100) {
                AppendInt(o, "\\sl", std::clamp(qRound(bf.lineHeight() * 240 / 100), 1, 31680));
                o += "\\slmult1";
            }
            break;
        case QTextBlockFormat::FixedHeight:
            AppendInt(o, "\\sl", -std::clamp(Twips(bf.lineHeight()), 1, 31680));
            o += "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            AppendInt(o, "\\sl", std::clamp(Twips(bf.lineHeight()), 1, 31680));
            o += "\\slmult0";
            break;
        default:
            break;
        }
        if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
            AppendInt(o, "\\cbpat", ColorIndex(bf.background().color()));
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) o += "\\pagebb";
        for (const QTextOption::Tab& tab : bf.tabPositions()) {
            switch (tab.type) {
            case QTextOption::RightTab:
                o += "\\tqr";
                break;
            case QTextOption::CenterTab:
                o += "\\tqc";
                break;
            case QTextOption::DelimiterTab:
                o += "\\tqdec";
                break;
            default:
                break;
            }
            AppendInt(o, "\\tx", std::clamp(Twips(tab.position), 1, 31680));
        }
        if (list)
            WriteListItem(block, list);
        else
            o += ' ';
    }

    // `lastInCell`: the paragraph ends its table cell.
    void WriteBlock(const QTextBlock& block, bool inTable, bool lastInCell) {
        std::string& o = FBody;
        WriteParagraphFormat(block, inTable);
        bool any = false;
        QString openLink;
        TCharState linkOuter;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            const QString link = f.isAnchor() ? f.anchorHref() : QString();
            if (link != openLink) {
                if (!openLink.isEmpty()) CloseLink(linkOuter);
                if (!link.isEmpty()) OpenLink(link, linkOuter);
                openLink = link;
            }
            SetState(StateOf(f));
            // Raised and lowered text goes in a group of its own: LibreOffice loses a \super
            // that is not closed by a group's end.
            const QTextCharFormat::VerticalAlignment vertical = f.verticalAlignment();
            const bool raised = (vertical == QTextCharFormat::AlignSuperScript ||
                                 vertical == QTextCharFormat::AlignSubScript) &&
                                !f.hasProperty(FootnoteProperty);
            const TCharState outer = FState;
            if (raised) o += vertical == QTextCharFormat::AlignSuperScript ? "{\\super " : "{\\sub ";
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                for (int i = 0; i < fragment.length(); ++i)
                    WritePicture(image);
            } else if (f.hasProperty(FootnoteProperty)) {
                WriteFootnote(f);
            } else {
                AppendText(o, fragment.text());
            }
            if (raised) {
                o += '}';
                FState = outer;
            }
            any = true;
        }
        if (!openLink.isEmpty()) CloseLink(linkOuter);
        if (!any) SetState(StateOf(block.charFormat())); // an empty line keeps its height
        o += lastInCell ? "\\cell\n" : "\\par\n";
    }

    // A hyperlink is a field whose result is the link's text; the group restores the state.
    void OpenLink(const QString& target, TCharState& outer) {
        std::string& o = FBody;
        outer = FState;
        o += "{\\field{\\*\\fldinst HYPERLINK \"";
        QString escaped = target;
        escaped.replace(u'"', QLatin1String("%22"));
        AppendText(o, escaped);
        o += "\"}{\\fldrslt ";
    }

    void CloseLink(const TCharState& outer) {
        FBody += "}}";
        FState = outer;
    }

    // The mark numbers itself (\chftn) in the writer's order; its note follows as a footnote.
    void WriteFootnote(const QTextCharFormat& f) {
        std::string& o = FBody;
        const TCharState outer = FState;
        o += "{\\super\\chftn}{\\*\\footnote\\pard\\plain ";
        AppendInt(o, "\\fs", FDefaultHalfPoints * 5 / 6);
        o += "{\\super\\chftn} ";
        AppendText(o, f.stringProperty(FootnoteProperty));
        o += "}";
        FState = outer;
    }

    void WriteListItem(const QTextBlock& block, QTextList* list) {
        std::string& o = FBody;
        const int ls = ListIndex(list);
        const int level = std::clamp(list->format().indent() - 1, 0, 8);
        AppendInt(o, "\\ls", ls);
        AppendInt(o, "\\ilvl", level);
        // What readers without lists show: the bullet or number and a tab.
        o += "{\\listtext\\pard\\plain ";
        const QTextListFormat::Style style = list->format().style();
        if (IsBulletStyle(style)) {
            if (style == QTextListFormat::ListDisc) {
                AppendInt(o, "\\f", SymbolFont());
                o += " \\'b7";
            } else {
                AppendText(o, QString(QChar(char16_t(BulletCharacter(style)))));
            }
        } else {
            AppendText(o, list->itemText(block));
        }
        o += "\\tab}";
    }

    // -- pictures and objects ------------------------------------------------------------------

    // The picture part of a picture or object: its bytes as read when it came from a file,
    // else PNG, with its shown size in twips.
    void WritePict(const QTextImageFormat& format, const QImage& image) {
        std::string& o = FBody;
        const double w = format.width() > 0 ? format.width() : image.width();
        const double h = format.height() > 0 ? format.height() : image.height();
        const QByteArray source = format.property(PictureDataProperty).toByteArray();
        const QString blip = format.stringProperty(PictureBlipProperty);
        const bool original = !source.isEmpty() && !blip.isEmpty() && blip.size() < 20 &&
                              std::all_of(blip.begin(), blip.end(), [](QChar c) {
                                  return c.isLetterOrNumber() && c.unicode() < 0x80;
                              });
        o += "{\\pict\\picscalex100\\picscaley100";
        QSize picSize = image.size();
        if (original) {
            const QSize given = format.property(PictureSourceSizeProperty).toSize();
            if (given.width() > 0 && given.height() > 0) picSize = given;
        }
        AppendInt(o, "\\picw", picSize.width());
        AppendInt(o, "\\pich", picSize.height());
        AppendInt(o, "\\picwgoal", std::clamp(qRound(w * 15), 1, 31680));
        AppendInt(o, "\\pichgoal", std::clamp(qRound(h * 15), 1, 31680));
        if (original) {
            o += '\\';
            o += blip.toStdString();
            AppendHexData(o, source);
        } else {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            o += "\\pngblip";
            AppendHexData(o, png);
        }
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
            if (FFonts[i] == QLatin1String("Symbol"))
                out += "\\ftech\\fcharset2 ";
            else
                out += "\\fnil\\fcharset0 ";
            QString name = FFonts[i];
            name.remove(';');
            AppendText(out, name);
            out += ";}";
        }
        out += "}\n";
    }

    void WriteColorTable(std::string& out) {
        out += "{\\colortbl;";
        for (const QRgb rgb : FColors) {
            AppendInt(out, "\\red", qRed(rgb));
            AppendInt(out, "\\green", qGreen(rgb));
            AppendInt(out, "\\blue", qBlue(rgb));
            out += ';';
        }
        out += "}\n";
    }

    // One list per QTextList, all nine levels alike (a QTextList holds one level), so other
    // readers number each list on its own and show its labels as they are.
    void WriteListTables(std::string& out) {
        if (FLists.empty()) return;
        out += "{\\*\\listtable";
        for (size_t i = 0; i < FLists.size(); ++i) {
            const QTextListFormat& format = FLists[i];
            const int nfc = NfcOf(format.style());
            out += "\n{\\list\\listtemplateid";
            out += std::to_string(i + 1);
            out += "\\listhybrid";
            for (int level = 0; level < 9; ++level) {
                out += "{\\listlevel";
                AppendInt(out, "\\levelnfc", nfc);
                AppendInt(out, "\\levelnfcn", nfc);
                out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
                AppendLevelText(out, format, level);
                AppendInt(out, "\\fi", -360);
                AppendInt(out, "\\li", 720 * (level + 1));
                out += '}';
            }
            AppendInt(out, "\\listid", long(i + 1));
            out += '}';
        }
        out += "}\n{\\*\\listoverridetable";
        for (size_t i = 0; i < FLists.size(); ++i) {
            AppendInt(out, "{\\listoverride\\listid", long(i + 1));
            AppendInt(out, "\\listoverridecount0\\ls", long(i + 1));
            out += '}';
        }
        out += "}\n";
    }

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

void AppendLevelText(std::string& out, const QTextListFormat& format, int level) {
    if (IsBulletStyle(format.style())) {
        out += "{\\leveltext\\'01";
        AppendText(out, QString(QChar(char16_t(BulletCharacter(format.style())))));
        out += ";}{\\levelnumbers;}";
        return;
    }
    const QString prefix = format.numberPrefix().left(16);
    const QString suffix = NumberSuffix(format).left(16);
    out += "{\\leveltext\\'";
    AppendHexByte(out, static_cast<unsigned char>(prefix.size() + 1 + suffix.size()));
    AppendText(out, prefix);
    out += "\\'";
    AppendHexByte(out, static_cast<unsigned char>(level));
    AppendText(out, suffix);
    out += ";}{\\levelnumbers\\'";
    AppendHexByte(out, static_cast<unsigned char>(prefix.size() + 1));
    out += ";}";
}

} // namespace

QByteArray WriteRtf(const QTextDocument& doc) {
    TRtfWriter writer(doc);
    return writer.Write();
}

void SaveRtfFile(const QTextDocument& doc, const QString& path) {
    WriteFileAtomic(path, WriteRtf(doc));
}
