/*
 * Turns Rich Text Format bytes into a QTextDocument, or into calls on another TRtfSink. A
 * tokenizer cuts the bytes into braces, control words and text; a reader keeps a stack of group
 * states and gathers tables, pictures and objects on the side; a sink builds blocks, lists and
 * images from what the reader passes on. Raw text bytes are first collected, then decoded with the
 * code page of the current font, then held as a run until the format changes. Fonts, colours and
 * lists are looked up while text and paragraphs are passed on, so their tables have to come before
 * the text that uses them. Pictures and objects reach the sink when their group closes.
 */
#include "app/rtfreader.h"

#include "app/documentformat.h"
#include "app/pictures.h"
#include "platform/errors.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

// Deeper groups are read as if they were part of the deepest allowed one.
constexpr int MaxGroupDepth = 1000;
// Longest control word kept (the format allows 32 letters); longer ones are unknown words.
constexpr int MaxWordLength = 32;
// Twips are bounded so that sizes and indents stay sane (22 inches).
constexpr int MaxTwips = 31680;

// ---------------------------------------------------------------------------------------------
// Tokenizer

enum class TTokenKind { End, GroupStart, GroupEnd, Word, Symbol, Hex, Text };

// Word is a view into the input and owns nothing, so the input must outlive the token. A default
// token has the kind End, which is what Next returns when no bytes are left.
struct TToken {
    TTokenKind Kind = TTokenKind::End;
    std::string_view Word; // Word: the letters; Text: the bytes
    bool HasParam = false;
    int Param = 0;
    char Symbol = 0;        // Symbol: the character after the backslash
    unsigned char Byte = 0; // Hex: the byte value
};

// Walks the input once from front to back. It does not check that braces match; nesting is the
// reader's business.
class TRtfTokenizer {
public:
    TRtfTokenizer(const char* begin, const char* end) : FPos(begin), FEnd(end) {}

    TToken Next() {
        TToken token;
        // Bare line breaks are not text in RTF. After a backslash they are a symbol instead, and
        // then for a CR LF pair the CR becomes the symbol and the LF is dropped here, so the pair
        // makes one paragraph and not two.
        while (FPos < FEnd && (*FPos == '\r' || *FPos == '\n'))
            ++FPos;
        if (FPos >= FEnd) return token;
        const char c = *FPos;
        if (c == '{') {
            ++FPos;
            token.Kind = TTokenKind::GroupStart;
        } else if (c == '}') {
            ++FPos;
            token.Kind = TTokenKind::GroupEnd;
        } else if (c == '\\') {
            ++FPos;
            ReadControl(token);
        } else {
            const char* start = FPos;
            // Text also stops at a line break, so a wrapped line arrives as several Text tokens.
            // The reader joins their bytes again before decoding.
            while (FPos < FEnd && *FPos != '{' && *FPos != '}' && *FPos != '\\' && *FPos != '\r' &&
                   *FPos != '\n')
                ++FPos;
            token.Kind = TTokenKind::Text;
            token.Word = std::string_view(start, size_t(FPos - start));
        }
        return token;
    }

    // The binary data after \binN: at most what is left of the input.
    std::string_view TakeBytes(long long count) {
        const long long left = FEnd - FPos;
        // A negative count becomes 0 and one past the end is cut, so FPos cannot leave the input.
        // The call has to follow the word's own token directly, while FPos stands on the first
        // data byte; ReadControl has already taken the space between the word and the data.
        count = std::clamp(count, 0LL, left);
        std::string_view bytes(FPos, size_t(count));
        FPos += count;
        return bytes;
    }

private:
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Entered with FPos just after the backslash. Letters make a control word with an optional
    // number, and another character makes a one-character symbol.
    void ReadControl(TToken& token) {
        if (FPos >= FEnd) return; // a lone backslash at the end: the input ends
        if (!IsLetter(*FPos)) {
            const char symbol = *FPos++;
            if (symbol == '\'') {
                int value = 0;
                int digits = 0;
                // At most two digits are taken: e9 gives 14 * 16 + 9 = 233, while a single e
                // followed by some other character gives 14 and leaves that character for the next
                // token.
                while (digits < 2 && FPos < FEnd && HexValue(*FPos) >= 0) {
                    value = value * 16 + HexValue(*FPos++);
                    ++digits;
                }
                token.Kind = TTokenKind::Hex;
                token.Byte = static_cast<unsigned char>(value);
                if (digits == 0) token.Kind = TTokenKind::Symbol; // \' without digits: ignored
                return;
            }
            token.Kind = TTokenKind::Symbol;
            token.Symbol = symbol;
            return;
        }
        const char* start = FPos;
        while (FPos < FEnd && IsLetter(*FPos))
            ++FPos;
        token.Kind = TTokenKind::Word;
        // One letter more than the limit is kept on purpose. Cut to exactly 32 letters, an
        // overlong word could match a known one; with 33 it matches nothing in the table.
        token.Word =
            std::string_view(start, size_t(std::min<long>(FPos - start, MaxWordLength + 1)));
        if (FPos < FEnd && (*FPos == '-' || IsDigit(*FPos))) {
            bool negative = false;
            if (*FPos == '-') {
                negative = true;
                ++FPos;
            }
            long long value = 0;
            bool any = false;
            while (FPos < FEnd && IsDigit(*FPos)) {
                // Further digits are still consumed but no longer added, so value stays below
                // 100000000000 and cannot overflow. The clamp below then brings it into int range:
                // 99999999999 ends as INT32_MAX.
                if (value < 10000000000LL) value = value * 10 + (*FPos - '0');
                ++FPos;
                any = true;
            }
            if (any) {
                if (negative) value = -value;
                token.HasParam = true;
                token.Param = int(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
            }
        }
        // One space after a control word belongs to the word and is not text. A second space is
        // kept, so \b followed by two spaces and x yields a space and x.
        if (FPos < FEnd && *FPos == ' ') ++FPos;
    }

    const char* FPos;
    const char* FEnd;
};

// ---------------------------------------------------------------------------------------------
// Code pages

const char16_t Cp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

constexpr int SymbolCodePage = 42; // fonts with the symbol character set

// Maps the number of \fcharset to a code page. The 0 for other charsets is stored in the font
// entry and makes CurrentCodePage fall back to the page of the document.
int CodePageOfCharset(int charset) {
    switch (charset) {
    case 2:
        return SymbolCodePage;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0; // the document's code page
    }
}

// Decodes bytes by code page number and keeps each decoder it has made, since a document may
// switch between the same few pages very often.
class TCodePages {
public:
    void Decode(int codePage, std::string_view bytes, QString& out) {
        if (codePage == SymbolCodePage) {
            for (char c : bytes) {
                const unsigned char b = static_cast<unsigned char>(c);
                // Letters and digits keep their ASCII value. Other high bytes go to the private
                // use area where symbol fonts have their glyphs: 0xA8 becomes U+F0A8. The bullet
                // is made a real U+2022, so it shows in other fonts too.
                out += b == 0xB7 ? QChar(0x2022) : b < 0x80 ? QChar(b) : QChar(0xF000 + b);
            }
            return;
        }
        if (codePage != 1252 && codePage != 0) {
            if (QStringDecoder* decoder = Decoder(codePage)) {
                out += decoder->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
                return;
            }
        }
        // Used for page 1252, for page 0, and for a page that no decoder was found for, so text is
        // not lost. Outside 0x80 to 0x9F the byte equals its Unicode value: 0xE9 becomes U+00E9.
        for (char c : bytes) {
            const unsigned char b = static_cast<unsigned char>(c);
            if (b >= 0x80 && b < 0xA0)
                out += QChar(Cp1252High[b - 0x80]);
            else
                out += QChar(b);
        }
    }

private:
    // May return null, in which case Decode falls back to its own table.
    QStringDecoder* Decoder(int codePage) {
        auto it = FDecoders.find(codePage);
        if (it == FDecoders.end()) {
            std::unique_ptr<QStringDecoder> decoder;
            // Names are tried in this order and empty ones are passed over. Page 1251 starts with
            // windows-1251, while page 932 tries Shift_JIS before windows-932, then cp932 and
            // ibm932.
            const QByteArray names[] = {
                codePage == 10000 ? QByteArray("macintosh") : QByteArray(),
                codePage == 932 ? QByteArray("Shift_JIS") : QByteArray(),
                codePage == 936 ? QByteArray("GBK") : QByteArray(),
                codePage == 949 ? QByteArray("EUC-KR") : QByteArray(),
                codePage == 950 ? QByteArray("Big5") : QByteArray(),
                "windows-" + QByteArray::number(codePage),
                "cp" + QByteArray::number(codePage),
                "ibm" + QByteArray::number(codePage),
            };
            if (codePage > 0 && codePage < 100000) {
                for (const QByteArray& name : names) {
                    if (name.isEmpty()) continue;
                    // One decoder serves runs that have nothing to do with each other. Stateless
                    // keeps half a character at the end of one run from being joined to the start
                    // of the next.
                    auto candidate = std::make_unique<QStringDecoder>(
                        name.constData(), QStringConverter::Flag::Stateless);
                    if (candidate->isValid()) {
                        decoder = std::move(candidate);
                        break;
                    }
                }
            }
            // A null decoder is stored as well, so the names of an unsupported page are tried once
            // and not for each run.
            it = FDecoders.emplace(codePage, std::move(decoder)).first;
        }
        return it->second.get();
    }

    std::map<int, std::unique_ptr<QStringDecoder>> FDecoders;
};

// ---------------------------------------------------------------------------------------------
// Keywords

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
};

// What a control word does. Several words may share a key when they are handled alike, such as the
// underline variants, which are all shown as a plain underline.
enum class TKey {
    // destinations
    DestFontTable,
    DestColorTable,
    DestSkip,
    DestPict,
    DestObject,
    DestObjClass,
    DestObjData,
    DestResult,
    DestListTable,
    DestList,
    DestListLevel,
    DestLevelText,
    DestListOverrideTable,
    DestListOverride,
    DestPn,
    DestFieldInst,
    DestNonShpPict,
    DestContainer,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    // character
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Font,
    Color,
    Highlight,
    // paragraph
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    FirstIndent,
    RightIndent,
    Ls,
    Ilvl,
    // special characters
    Par,
    Line,
    Tab,
    Char,
    // tables
    Red,
    Green,
    Blue,
    FontCharset,
    FontCodePage,
    // pictures
    PngBlip,
    JpegBlip,
    EmfBlip,
    WMetafile,
    DiBitmap,
    WBitmap,
    OtherPict,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    // objects
    ObjEmb,
    ObjLink,
    ObjW,
    ObjH,
    // lists
    ListId,
    LevelNfc,
    PnLvlBlt,
    PnLvlBody,
    PnLvl,
    PnDec,
    PnUcLtr,
    PnLcLtr,
    PnUcRm,
    PnLcRm,
};

// Value is used when the word has no number: \b counts as 1 and turns bold on, while \b0 turns it
// off.
struct TKeyword {
    TKey Key;
    int Value = 0; // default parameter, or the character of Char
};

// Built on the first call and shared by later readers. The keys are views of string literals,
// which live as long as the program. Lookup is case-sensitive.
const std::unordered_map<std::string_view, TKeyword>& Keywords() {
    static const std::unordered_map<std::string_view, TKeyword> table = {
        {"fonttbl", {TKey::DestFontTable}},
        {"colortbl", {TKey::DestColorTable}},
        {"pict", {TKey::DestPict}},
        {"object", {TKey::DestObject}},
        {"objclass", {TKey::DestObjClass}},
        {"objdata", {TKey::DestObjData}},
        {"result", {TKey::DestResult}},
        {"listtable", {TKey::DestListTable}},
        {"list", {TKey::DestList}},
        {"listlevel", {TKey::DestListLevel}},
        {"leveltext", {TKey::DestLevelText}},
        {"listoverridetable", {TKey::DestListOverrideTable}},
        {"listoverride", {TKey::DestListOverride}},
        {"pn", {TKey::DestPn}},
        {"fldinst", {TKey::DestFieldInst}},
        {"nonshppict", {TKey::DestNonShpPict}},
        // groups whose content is read as it stands (known, so \* does not skip them)
        {"shppict", {TKey::DestContainer}},
        {"field", {TKey::DestContainer}},
        {"fldrslt", {TKey::DestContainer}},
        {"shp", {TKey::DestContainer}},
        {"shprslt", {TKey::DestContainer}},
        // destinations whose content is never body text
        {"stylesheet", {TKey::DestSkip}},
        {"info", {TKey::DestSkip}},
        {"header", {TKey::DestSkip}},
        {"headerl", {TKey::DestSkip}},
        {"headerr", {TKey::DestSkip}},
        {"headerf", {TKey::DestSkip}},
        {"footer", {TKey::DestSkip}},
        {"footerl", {TKey::DestSkip}},
        {"footerr", {TKey::DestSkip}},
        {"footerf", {TKey::DestSkip}},
        {"footnote", {TKey::DestSkip}},
        {"annotation", {TKey::DestSkip}},
        {"pntext", {TKey::DestSkip}},
        {"listtext", {TKey::DestSkip}},
        {"pntxta", {TKey::DestSkip}},
        {"pntxtb", {TKey::DestSkip}},
        {"levelnumbers", {TKey::DestSkip}},
        {"listname", {TKey::DestSkip}},
        {"lfolevel", {TKey::DestSkip}},
        {"revtbl", {TKey::DestSkip}},
        {"rsidtbl", {TKey::DestSkip}},
        {"xmlnstbl", {TKey::DestSkip}},
        {"template", {TKey::DestSkip}},
        {"txe", {TKey::DestSkip}},
        {"xe", {TKey::DestSkip}},
        {"tc", {TKey::DestSkip}},
        {"ftnsep", {TKey::DestSkip}},
        {"ftnsepc", {TKey::DestSkip}},
        {"ftncn", {TKey::DestSkip}},
        {"aftnsep", {TKey::DestSkip}},
        {"aftnsepc", {TKey::DestSkip}},
        {"aftncn", {TKey::DestSkip}},
        {"objname", {TKey::DestSkip}},
        {"objalias", {TKey::DestSkip}},
        {"objsect", {TKey::DestSkip}},
        {"objtime", {TKey::DestSkip}},
        {"do", {TKey::DestSkip}},
        {"shpinst", {TKey::DestSkip}},
        {"background", {TKey::DestSkip}},
        {"bkmkstart", {TKey::DestSkip}},
        {"bkmkend", {TKey::DestSkip}},
        {"generator", {TKey::DestSkip}},
        {"themedata", {TKey::DestSkip}},
        {"colorschememapping", {TKey::DestSkip}},
        {"latentstyles", {TKey::DestSkip}},
        {"datastore", {TKey::DestSkip}},
        {"pgdsctbl", {TKey::DestSkip}},
        {"filetbl", {TKey::DestSkip}},
        {"fldtype", {TKey::DestSkip}},
        {"mmathPr", {TKey::DestSkip}},
        {"panose", {TKey::DestSkip}},
        {"falt", {TKey::DestSkip}},
        // document
        {"ansi", {TKey::Ansi}},
        {"mac", {TKey::Mac}},
        {"pc", {TKey::Pc}},
        {"pca", {TKey::Pca}},
        {"ansicpg", {TKey::AnsiCpg, 1252}},
        {"deff", {TKey::Deff}},
        {"uc", {TKey::Uc, 1}},
        {"u", {TKey::U}},
        {"bin", {TKey::Bin}},
        // character
        {"plain", {TKey::Plain}},
        {"b", {TKey::Bold, 1}},
        {"i", {TKey::Italic, 1}},
        {"ul", {TKey::Underline, 1}},
        {"uld", {TKey::Underline, 1}},
        {"uldash", {TKey::Underline, 1}},
        {"uldashd", {TKey::Underline, 1}},
        {"uldashdd", {TKey::Underline, 1}},
        {"uldb", {TKey::Underline, 1}},
        {"ulth", {TKey::Underline, 1}},
        {"ulw", {TKey::Underline, 1}},
        {"ulwave", {TKey::Underline, 1}},
        {"ulnone", {TKey::UnderlineNone}},
        {"strike", {TKey::Strike, 1}},
        {"striked", {TKey::Strike, 1}},
        {"fs", {TKey::FontSize, 24}},
        {"f", {TKey::Font}},
        {"cf", {TKey::Color}},
        {"highlight", {TKey::Highlight}},
        {"chcbpat", {TKey::Highlight}},
        {"cb", {TKey::Highlight}},
        // paragraph
        {"pard", {TKey::Pard}},
        {"ql", {TKey::AlignLeft}},
        {"qr", {TKey::AlignRight}},
        {"qc", {TKey::AlignCenter}},
        {"qj", {TKey::AlignJustify}},
        {"qd", {TKey::AlignJustify}},
        {"li", {TKey::LeftIndent}},
        {"lin", {TKey::LeftIndent}},
        {"fi", {TKey::FirstIndent}},
        {"ri", {TKey::RightIndent}},
        {"rin", {TKey::RightIndent}},
        {"ls", {TKey::Ls}},
        {"ilvl", {TKey::Ilvl}},
        // special characters
        {"par", {TKey::Par}},
        {"sect", {TKey::Par}},
        {"line", {TKey::Line}},
        {"tab", {TKey::Tab}},
        {"emdash", {TKey::Char, 0x2014}},
        {"endash", {TKey::Char, 0x2013}},
        {"emspace", {TKey::Char, 0x2003}},
        {"enspace", {TKey::Char, 0x2002}},
        {"qmspace", {TKey::Char, 0x2005}},
        {"bullet", {TKey::Char, 0x2022}},
        {"lquote", {TKey::Char, 0x2018}},
        {"rquote", {TKey::Char, 0x2019}},
        {"ldblquote", {TKey::Char, 0x201C}},
        {"rdblquote", {TKey::Char, 0x201D}},
        {"zwj", {TKey::Char, 0x200D}},
        {"zwnj", {TKey::Char, 0x200C}},
        // tables
        {"red", {TKey::Red}},
        {"green", {TKey::Green}},
        {"blue", {TKey::Blue}},
        {"fcharset", {TKey::FontCharset}},
        {"cpg", {TKey::FontCodePage}},
        // pictures
        {"pngblip", {TKey::PngBlip}},
        {"jpegblip", {TKey::JpegBlip}},
        {"emfblip", {TKey::EmfBlip}},
        {"wmetafile", {TKey::WMetafile}},
        {"dibitmap", {TKey::DiBitmap}},
        {"wbitmap", {TKey::WBitmap}},
        {"macpict", {TKey::OtherPict}},
        {"pmmetafile", {TKey::OtherPict}},
        {"picw", {TKey::PicW}},
        {"pich", {TKey::PicH}},
        {"picwgoal", {TKey::PicWGoal}},
        {"pichgoal", {TKey::PicHGoal}},
        {"picscalex", {TKey::PicScaleX, 100}},
        {"picscaley", {TKey::PicScaleY, 100}},
        // objects
        {"objemb", {TKey::ObjEmb}},
        {"objlink", {TKey::ObjLink}},
        {"objautlink", {TKey::ObjLink}},
        {"objw", {TKey::ObjW}},
        {"objh", {TKey::ObjH}},
        // lists
        {"listid", {TKey::ListId}},
        {"levelnfc", {TKey::LevelNfc}},
        {"levelnfcn", {TKey::LevelNfc}},
        {"pnlvlblt", {TKey::PnLvlBlt}},
        {"pnlvlbody", {TKey::PnLvlBody}},
        {"pnlvl", {TKey::PnLvl}},
        {"pndec", {TKey::PnDec}},
        {"pnucltr", {TKey::PnUcLtr}},
        {"pnlcltr", {TKey::PnLcLtr}},
        {"pnucrm", {TKey::PnUcRm}},
        {"pnlcrm", {TKey::PnLcRm}},
    };
    return table;
}

// Translates the number format of a list level. A level with 255 shows no mark at all, and
// ParFormat then treats the paragraph as not being in a list.
TRtfListStyle StyleOfNfc(int nfc) {
    switch (nfc) {
    case 0:
        return TRtfListStyle::Decimal;
    case 1:
        return TRtfListStyle::UpperRoman;
    case 2:
        return TRtfListStyle::LowerRoman;
    case 3:
        return TRtfListStyle::UpperAlpha;
    case 4:
        return TRtfListStyle::LowerAlpha;
    case 255:
        return TRtfListStyle::None;
    default:
        return TRtfListStyle::Bullet; // 23 and the many numbering styles we do not show
    }
}

// The range is symmetric because indents may be negative, as for a hanging first line.
int ClampTwips(int twips) {
    return std::clamp(twips, -MaxTwips, MaxTwips);
}

// ---------------------------------------------------------------------------------------------
// Group state

struct TGroupState {
    // Inner groups inherit the destination: a group inside the font table is still FontTable until
    // a control word changes it. The whole structure is copied at each opening brace and put back
    // at the closing one.
    TDest Dest = TDest::Body;
    // character
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // Font sizes are in half points, so 24 is 12 points.
    int HalfPoints = 24;
    int Font = -1; // -1: the default font
    int Color = 0;
    int Highlight = 0;
    int UcSkip = 1;
    // paragraph
    TRtfParFormat::TAlign Align = TRtfParFormat::Left;
    int LeftIndent = 0;
    int FirstIndent = 0;
    int RightIndent = 0;
    int Ls = 0; // \ls: 0 none
    int Ilvl = 0;
    // Set when a \pn group closes, on the state of the group around it, and cleared by \pard.
    TRtfListStyle PnStyle = TRtfListStyle::None;
    int PnLevel = 0;
    bool InObject = false; // inside an \object group (its pictures belong to the object)
};

// CodePage 0 means that the font names no page of its own.
struct TFontEntry {
    QString Name;
    int CodePage = 0;
};

// The picture being read. SetDest resets it at each \pict. The goal sizes are in twips and the
// scales in percent; PicW and PicH are in units that depend on the format, which FinishPicture
// sorts out.
struct TPicture {
    TPictureFormat Format = TPictureFormat::Unknown;
    bool Supported = true;
    QByteArray Data;
    // The first digit of a hex pair whose second digit has not come yet, or -1. The digits may be
    // split over several tokens, so it has to outlive one call of AppendHex.
    int HighNibble = -1;
    int PicW = 0, PicH = 0, GoalW = 0, GoalH = 0, ScaleX = 100, ScaleY = 100;
};

// Collects the parts of one \object group until the group closes. There is one such slot in the
// reader, so objects inside objects are skipped.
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

// ---------------------------------------------------------------------------------------------
// OLE 1 object data: the header that \objdata carries before the object's native data.

class TOleReader {
public:
    // Only a reference is kept, so the array must outlive the reader. A read that runs past the
    // end returns false, and FPos stays within the data.
    explicit TOleReader(const QByteArray& data) : FData(data) {}
    bool U32(quint32& value) {
        if (FPos + 4 > FData.size()) return false;
        value = 0;
        // The lowest byte comes first in the data, so the loop runs from the last byte to the
        // first: 02 00 00 00 gives 2.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(FData.at(FPos + i));
        FPos += 4;
        return true;
    }
    bool U16(quint16& value) {
        if (FPos + 2 > FData.size()) return false;
        value = quint16(static_cast<unsigned char>(FData.at(FPos)) |
                        (static_cast<unsigned char>(FData.at(FPos + 1)) << 8));
        FPos += 2;
        return true;
    }
    bool Bytes(quint32 count, QByteArray& out) {
        // The check compares against what is left and does not add count to FPos, so a huge length
        // from the file cannot wrap around and pass.
        if (count > quint32(FData.size() - FPos)) return false;
        out = FData.mid(FPos, qsizetype(count));
        FPos += count;
        return true;
    }
    // The stored length may count a closing NUL, so the text is cut at the first one. Length 0 is
    // valid and gives an empty string.
    bool LengthString(QString& out) {
        quint32 length = 0;
        QByteArray bytes;
        if (!U32(length) || !Bytes(length, bytes)) return false;
        const qsizetype nul = bytes.indexOf('\0');
        out = QString::fromLocal8Bit(nul >= 0 ? bytes.left(nul) : bytes);
        return true;
    }
    bool CString(QString& out) {
        // The string must be closed by a NUL within the data; without one the read fails and FPos
        // stays where it was.
        const qsizetype nul = FData.indexOf('\0', FPos);
        if (nul < 0) return false;
        out = QString::fromLocal8Bit(FData.mid(FPos, nul - FPos));
        FPos = nul + 1;
        return true;
    }

private:
    const QByteArray& FData;
    qsizetype FPos = 0;
};

// Fills the class, file name, data and link of `object` from OLE 1 object data; false when the
// data is not in that form.
bool ParseOleObject(const QByteArray& objData, TRtfObject& object) {
    TOleReader reader(objData);
    quint32 version = 0, formatId = 0;
    QString className, topic, item;
    // The header is two numbers and three strings, each string led by its length. All failing
    // returns come before the first write to object, so on false the caller still has it
    // unchanged.
    if (!reader.U32(version) || !reader.U32(formatId) || !reader.LengthString(className) ||
        !reader.LengthString(topic) || !reader.LengthString(item))
        return false;
    if (formatId == 1) { // linked
        object.ClassName = className;
        object.LinkPath = topic;
        return true;
    }
    if (formatId != 2) return false;
    quint32 nativeSize = 0;
    QByteArray native;
    // A native size larger than the remaining data makes the whole parse fail, and FinishObject
    // then keeps the raw object data instead.
    if (!reader.U32(nativeSize) || !reader.Bytes(nativeSize, native)) return false;
    object.ClassName = className;
    object.Data = native;
    if (className == DocumentPackageClass) {
        // The packager's native data: a label, the original path, a temporary path and the file.
        TOleReader package(native);
        quint16 signature = 0;
        quint32 unknown = 0, pathLength = 0, dataSize = 0;
        QString label, originalPath, tempPath;
        QByteArray path, file;
        // The fields are taken over only when the whole package could be read. Otherwise Data
        // keeps the full native block from above and FileName stays empty, which still counts as
        // success.
        if (package.U16(signature) && package.CString(label) && package.CString(originalPath) &&
            package.U32(unknown) && package.U32(pathLength) && package.Bytes(pathLength, path) &&
            package.U32(dataSize) && package.Bytes(dataSize, file)) {
            object.FileName = label;
            object.Data = file;
        }
    }
    return true;
}

// A grey box with a frame for an object whose result has no picture.
QImage PlaceholderPicture(QSize size) {
    // An empty size falls back to 32 by 32, because the frame below needs at least one row and one
    // column to draw on.
    size = BoundPictureSize(size.isEmpty() ? QSize(32, 32) : size, 1024);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    for (int x = 0; x < size.width(); ++x) {
        image.setPixel(x, 0, 0xFF808080);
        image.setPixel(x, size.height() - 1, 0xFF808080);
    }
    for (int y = 0; y < size.height(); ++y) {
        image.setPixel(0, y, 0xFF808080);
        image.setPixel(size.width() - 1, y, 0xFF808080);
    }
    return image;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Characters that are not hex digits, such as spaces, are passed over. The text 4 followed by a
// later call with D appends the single byte 0x4D.
void AppendHex(std::string_view text, QByteArray& out, int& highNibble) {
    for (char c : text) {
        const int v = HexDigit(c);
        if (v < 0) continue;
        if (highNibble < 0) {
            highNibble = v;
        } else {
            out.append(char(highNibble * 16 + v));
            highNibble = -1;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The reader

class TRtfReader {
public:
    TRtfReader(const char* begin, const char* end, TRtfSink& sink)
        : FTokens(begin, end), FSink(sink) {}

    // Takes tokens until the document's group closes or the input ends, then finishes what is
    // still open and tells the sink the last paragraph's format.
    void Read() {
        FStack.reserve(64);
        FState = TGroupState();
        for (;;) {
            const TToken token = FTokens.Next();
            if (token.Kind == TTokenKind::End) break;
            // Pending bytes belong to the state they were read in, so they are decoded before a
            // token that may change it. Text and hex tokens are left together because the two
            // bytes of one character may be split between them, as with a hex lead byte followed
            // by a plain trail byte.
            if (token.Kind != TTokenKind::Text && token.Kind != TTokenKind::Hex) DecodePending();
            switch (token.Kind) {
            case TTokenKind::GroupStart:
                FSkipCount = 0;
                PushGroup();
                break;
            case TTokenKind::GroupEnd:
                FSkipCount = 0;
                PopGroup();
                break;
            case TTokenKind::Word:
                if (FSkipCount > 0) {
                    // A control word in the fallback of \u counts as one skipped character.
                    --FSkipCount;
                    // The binary bytes have to be consumed even while skipping, or they would be
                    // read as braces and control words.
                    if (token.Word == "bin") FTokens.TakeBytes(token.HasParam ? token.Param : 0);
                    break;
                }
                HandleWord(token);
                break;
            case TTokenKind::Symbol:
                if (FSkipCount > 0) {
                    --FSkipCount;
                    break;
                }
                HandleSymbol(token.Symbol);
                break;
            case TTokenKind::Hex:
                if (FSkipCount > 0) {
                    --FSkipCount;
                    break;
                }
                HandleBytes(std::string_view(reinterpret_cast<const char*>(&token.Byte), 1), true);
                break;
            case TTokenKind::Text: {
                std::string_view text = token.Word;
                if (FSkipCount > 0) {
                    const size_t n = std::min<size_t>(size_t(FSkipCount), text.size());
                    FSkipCount -= int(n);
                    text.remove_prefix(n);
                }
                if (!text.empty()) HandleBytes(text, false);
                break;
            }
            case TTokenKind::End:
                break;
            }
            // Anything after the closing brace of the document is ignored.
            if (FStarted && FDepth == 0) break; // the document's group has ended
        }
        // A truncated document: close its open groups so pending pictures and objects finish.
        DecodePending();
        // PopGroup runs the same end-of-group work as a real brace, so a picture cut off in the
        // middle is still handed to FinishPicture.
        while (FDepth > 0)
            PopGroup();
        DecodePending();
        FlushRun();
        FSink.Finish(FStarted ? FFinalPar : ParFormat());
    }

private:
    // The result of an object counts as body: its text is read into the document, while its
    // pictures are kept for the object.
    bool InBody() const { return FState.Dest == TDest::Body || FState.Dest == TDest::ObjResult; }

    // -- groups --------------------------------------------------------------------------------

    void PushGroup() {
        FStarted = true;
        ++FDepth;
        // Past the limit no state is saved; only the number of extra groups is counted, so that
        // PopGroup can match their closing braces before it takes from the stack again.
        if (FDepth > MaxGroupDepth) {
            ++FOverflow;
            return;
        }
        FStack.push_back(FState);
        FStarDest = false;
    }

    void PopGroup() {
        if (FDepth == 0) return;
        if (FDepth == 1) {
            // The document's group ends: its last paragraph keeps the format it has now.
            FlushRun();
            // Taken before the state is restored below, since afterwards the paragraph settings of
            // the document's group are gone.
            FFinalPar = ParFormat();
        }
        --FDepth;
        if (FOverflow > 0) {
            --FOverflow;
            return;
        }
        if (FStack.empty()) return;
        // The inner state is copied before it is replaced: EndDestination has to know which
        // destination closed, while FState must already be the outer group.
        const TGroupState inner = FState;
        FState = FStack.back();
        FStack.pop_back();
        FStarDest = false;
        // A destination ends when the group that set it closes, not when an inner group with the
        // same one does. In {\fonttbl{\f0 A;}{\f1 B;}} only the last brace ends the table.
        if (inner.Dest != FState.Dest || inner.InObject != FState.InObject) EndDestination(inner);
        // The outer group may have another font or style, so the next text has to compare formats
        // again.
        FFormatDirty = true;
    }

    // Stores what the closed group has collected. FState is the surrounding group here, so results
    // written to it apply to the text after the brace.
    void EndDestination(const TGroupState& inner) {
        switch (inner.Dest) {
        case TDest::FontTable:
            FinishFontEntry();
            break;
        case TDest::Pict:
            FinishPicture(inner.InObject);
            break;
        case TDest::ListLevel:
            // Levels are added in file order, so their index is the number that \ilvl refers to.
            FListLevels.push_back(FLevelStyle);
            break;
        case TDest::List:
            // The id may come after the levels inside the group, so the list is stored when it
            // closes. An id of 0 means none was given, and the list is dropped.
            if (FListId != 0) FLists[FListId] = FListLevels;
            break;
        case TDest::ListOverride:
            if (FOverrideLs != 0) FOverrides[FOverrideLs] = FOverrideListId;
            break;
        case TDest::Pn:
            // The style goes to the group around \pn, and so to the paragraph that it numbers. A
            // bullet wins over a numbering style in the same group.
            if (InBody()) FState.PnStyle = FPnBullet ? TRtfListStyle::Bullet : FPnNumber;
            FState.PnLevel = FPnLevel;
            break;
        default:
            break;
        }
        if (inner.InObject && !FState.InObject) FinishObject();
    }

    // Changes the current group only; its closing brace brings the outer destination back. The
    // collecting fields of the new destination are reset here, so nothing of an earlier font, list
    // or picture leaks in.
    void SetDest(TDest dest) {
        // A destination inside skipped or table groups stays skipped.
        if (FState.Dest == TDest::Skip) return;
        // Groups past the limit share the state of the deepest saved one, so a change here would
        // outlast its own group.
        if (FDepth > MaxGroupDepth) return;
        FState.Dest = dest;
        switch (dest) {
        case TDest::FontTable:
            FFontNumber = -1;
            FFontName.clear();
            FFontCharset = 0;
            FFontCodePage = 0;
            break;
        case TDest::ColorTable:
            FColors.clear();
            FRed = FGreen = FBlue = 0;
            FColorAny = false;
            break;
        case TDest::Pict:
            FPicture = TPicture();
            break;
        case TDest::Object:
            FObject = TPendingObject();
            FObject.Active = true;
            // Inner groups inherit this flag, and the change from set to not set on leaving is
            // what makes EndDestination call FinishObject.
            FState.InObject = true;
            break;
        case TDest::List:
            FListId = 0;
            FListLevels.clear();
            break;
        case TDest::ListLevel:
            FLevelStyle = TRtfListStyle::Bullet;
            break;
        case TDest::ListOverride:
            FOverrideLs = 0;
            FOverrideListId = 0;
            break;
        case TDest::Pn:
            FPnBullet = false;
            FPnNumber = TRtfListStyle::Decimal;
            FPnLevel = 0;
            break;
        default:
            break;
        }
    }

    // -- control words -------------------------------------------------------------------------

    void HandleWord(const TToken& token) {
        const auto& table = Keywords();
        const auto it = table.find(token.Word);
        if (it == table.end()) {
            // The mark \* says that a reader may ignore the group if it does not know the word. An
            // unknown word without the mark is ignored by itself, and the text after it is read
            // normally.
            if (FStarDest) SetDest(TDest::Skip); // an unknown \* destination
            FStarDest = false;
            return;
        }
        FStarDest = false;
        const TKeyword& kw = it->second;
        const int param = token.HasParam ? token.Param : kw.Value;
        TGroupState& s = FState;
        switch (kw.Key) {
        case TKey::DestFontTable:
            SetDest(TDest::FontTable);
            break;
        case TKey::DestColorTable:
            SetDest(TDest::ColorTable);
            break;
        case TKey::DestSkip:
        case TKey::DestNonShpPict:
            // The group \nonshppict carries a second form of a picture also given in \shppict.
            // Reading both would show it twice.
            SetDest(TDest::Skip);
            break;
        case TKey::DestPict:
            // Pictures inside tables or inside another picture are not part of the text, so their
            // data is skipped.
            if (s.Dest == TDest::Body || s.Dest == TDest::ObjResult)
                SetDest(TDest::Pict);
            else
                SetDest(TDest::Skip);
            break;
        case TKey::DestObject:
            // An object inside another one is skipped, because FObject can hold only one at a
            // time.
            if (InBody() && !s.InObject)
                SetDest(TDest::Object);
            else
                SetDest(TDest::Skip);
            break;
        case TKey::DestObjClass:
            SetDest(s.Dest == TDest::Object ? TDest::ObjClass : TDest::Skip);
            break;
        case TKey::DestObjData:
            SetDest(s.Dest == TDest::Object ? TDest::ObjData : TDest::Skip);
            break;
        case TKey::DestResult:
            if (s.Dest == TDest::Object) SetDest(TDest::ObjResult);
            break;
        case TKey::DestListTable:
            SetDest(TDest::ListTable);
            break;
        case TKey::DestList:
            SetDest(s.Dest == TDest::ListTable ? TDest::List : TDest::Skip);
            break;
        case TKey::DestListLevel:
            SetDest(s.Dest == TDest::List ? TDest::ListLevel : TDest::Skip);
            break;
        case TKey::DestLevelText:
            SetDest(s.Dest == TDest::ListLevel ? TDest::LevelText : TDest::Skip);
            break;
        case TKey::DestListOverrideTable:
            SetDest(TDest::ListOverrideTable);
            break;
        case TKey::DestListOverride:
            SetDest(s.Dest == TDest::ListOverrideTable ? TDest::ListOverride : TDest::Skip);
            break;
        case TKey::DestPn:
            SetDest(InBody() ? TDest::Pn : TDest::Skip);
            break;
        case TKey::DestFieldInst:
            // The instruction of a field is skipped; its visible result comes in \fldrslt, which
            // is read as ordinary text.
            SetDest(TDest::Skip);
            break;
        case TKey::DestContainer:
            break;

        case TKey::Ansi:
            FCodePage = 1252;
            break;
        case TKey::Mac:
            FCodePage = 10000;
            break;
        case TKey::Pc:
            FCodePage = 437;
            break;
        case TKey::Pca:
            FCodePage = 850;
            break;
        case TKey::AnsiCpg:
            FCodePage = param;
            break;
        case TKey::Deff:
            FDefaultFont = param;
            break;
        case TKey::Uc:
            s.UcSkip = std::clamp(param, 0, 16);
            break;
        case TKey::U:
            // Without a number there is no character to insert, and no fallback is skipped either.
            if (token.HasParam) HandleUnicode(param);
            break;
        case TKey::Bin: {
            // The bytes are taken from the input in every destination, so that they are not parsed
            // as RTF, but they are kept just for pictures and object data.
            const std::string_view bytes = FTokens.TakeBytes(token.HasParam ? token.Param : 0);
            if (s.Dest == TDest::Pict)
                FPicture.Data.append(bytes.data(), qsizetype(bytes.size()));
            else if (s.Dest == TDest::ObjData)
                FObject.ObjData.append(bytes.data(), qsizetype(bytes.size()));
            break;
        }

        case TKey::Plain:
            // Resets the character settings but not UcSkip or the paragraph settings; \pard below
            // is the counterpart for paragraphs.
            s.Bold = s.Italic = s.Underline = s.StrikeOut = false;
            s.HalfPoints = 24;
            s.Font = -1;
            s.Color = 0;
            s.Highlight = 0;
            FFormatDirty = true;
            break;
        case TKey::Bold:
            s.Bold = param != 0;
            FFormatDirty = true;
            break;
        case TKey::Italic:
            s.Italic = param != 0;
            FFormatDirty = true;
            break;
        case TKey::Underline:
            s.Underline = param != 0;
            FFormatDirty = true;
            break;
        case TKey::UnderlineNone:
            s.Underline = false;
            FFormatDirty = true;
            break;
        case TKey::Strike:
            s.StrikeOut = param != 0;
            FFormatDirty = true;
            break;
        case TKey::FontSize:
            // Zero and negative sizes count as the default of 24. A size of 1 is raised to 2, so
            // that no font gets smaller than one point.
            s.HalfPoints = std::clamp(param <= 0 ? 24 : param, 2, 3276);
            FFormatDirty = true;
            break;
        case TKey::Font:
            if (s.Dest == TDest::FontTable) {
                // In the font table \f starts a new entry, so the one before it is closed first,
                // which also covers entries without a semicolon. FinishFontEntry clears the
                // number, so the new one must be set after the call.
                FinishFontEntry();
                FFontNumber = param;
            } else {
                s.Font = param;
                FFormatDirty = true;
            }
            break;
        case TKey::Color:
            s.Color = param;
            FFormatDirty = true;
            break;
        case TKey::Highlight:
            s.Highlight = param;
            FFormatDirty = true;
            break;

        case TKey::Pard:
            s.Align = TRtfParFormat::Left;
            s.LeftIndent = s.FirstIndent = s.RightIndent = 0;
            s.Ls = 0;
            s.Ilvl = 0;
            s.PnStyle = TRtfListStyle::None;
            s.PnLevel = 0;
            break;
        case TKey::AlignLeft:
            s.Align = TRtfParFormat::Left;
            break;
        case TKey::AlignRight:
            s.Align = TRtfParFormat::Right;
            break;
        case TKey::AlignCenter:
            s.Align = TRtfParFormat::Center;
            break;
        case TKey::AlignJustify:
            s.Align = TRtfParFormat::Justify;
            break;
        case TKey::LeftIndent:
            s.LeftIndent = ClampTwips(param);
            break;
        case TKey::FirstIndent:
            s.FirstIndent = ClampTwips(param);
            break;
        case TKey::RightIndent:
            s.RightIndent = ClampTwips(param);
            break;
        case TKey::Ls:
            // The same word defines the number of an override in the override table and picks one
            // in a paragraph.
            if (s.Dest == TDest::ListOverride)
                FOverrideLs = param;
            else
                s.Ls = param;
            break;
        case TKey::Ilvl:
            // A list has nine levels, numbered 0 to 8.
            s.Ilvl = std::clamp(param, 0, 8);
            break;

        case TKey::Par:
            if (InBody()) {
                // The run has to reach the sink before the paragraph mark does, or its text would
                // land in the next paragraph. ParFormat uses the settings valid at \par, not those
                // at the paragraph's start.
                FlushRun();
                FSink.InsertPar(ParFormat());
            }
            break;
        case TKey::Line:
            AppendChar(QChar::LineSeparator);
            break;
        case TKey::Tab:
            AppendChar(u'\t');
            break;
        case TKey::Char:
            // Uses the character from the table and not param, so a number after the word cannot
            // change it.
            AppendChar(QChar(char16_t(kw.Value)));
            break;

        case TKey::Red:
            FRed = std::clamp(param, 0, 255);
            // Records that the entry names a colour at all. That keeps an empty entry, which means
            // the automatic colour, apart from black given as 0, 0, 0.
            FColorAny = true;
            break;
        case TKey::Green:
            FGreen = std::clamp(param, 0, 255);
            FColorAny = true;
            break;
        case TKey::Blue:
            FBlue = std::clamp(param, 0, 255);
            FColorAny = true;
            break;
        case TKey::FontCharset:
            if (s.Dest == TDest::FontTable) FFontCharset = param;
            break;
        case TKey::FontCodePage:
            if (s.Dest == TDest::FontTable) FFontCodePage = param;
            break;

        case TKey::PngBlip:
            FPicture.Format = TPictureFormat::Png;
            break;
        case TKey::JpegBlip:
            FPicture.Format = TPictureFormat::Jpeg;
            break;
        case TKey::EmfBlip:
            FPicture.Format = TPictureFormat::Emf;
            break;
        case TKey::WMetafile:
            FPicture.Format = TPictureFormat::Wmf;
            break;
        case TKey::DiBitmap:
            FPicture.Format = TPictureFormat::Dib;
            break;
        case TKey::WBitmap:
        case TKey::OtherPict:
            FPicture.Supported = false;
            break;
        case TKey::PicW:
            // The bound also keeps the later product with 96 within int: 1048576 * 96 is
            // 100663296.
            FPicture.PicW = std::clamp(param, 0, 1 << 20);
            break;
        case TKey::PicH:
            FPicture.PicH = std::clamp(param, 0, 1 << 20);
            break;
        case TKey::PicWGoal:
            FPicture.GoalW = std::clamp(param, 0, MaxTwips);
            break;
        case TKey::PicHGoal:
            FPicture.GoalH = std::clamp(param, 0, MaxTwips);
            break;
        case TKey::PicScaleX:
            FPicture.ScaleX = std::clamp(param, 1, 1000);
            break;
        case TKey::PicScaleY:
            FPicture.ScaleY = std::clamp(param, 1, 1000);
            break;

        case TKey::ObjEmb:
            FObject.Linked = false;
            break;
        case TKey::ObjLink:
            FObject.Linked = true;
            break;
        case TKey::ObjW:
            FObject.ObjW = std::clamp(param, 0, MaxTwips);
            break;
        case TKey::ObjH:
            FObject.ObjH = std::clamp(param, 0, MaxTwips);
            break;

        case TKey::ListId:
            if (s.Dest == TDest::List)
                FListId = param;
            else if (s.Dest == TDest::ListOverride)
                FOverrideListId = param;
            break;
        case TKey::LevelNfc:
            if (s.Dest == TDest::ListLevel) FLevelStyle = StyleOfNfc(param);
            break;
        case TKey::PnLvlBlt:
            FPnBullet = true;
            break;
        case TKey::PnLvlBody:
            break;
        case TKey::PnLvl:
            // The file counts levels from 1 and the reader from 0, so \pnlvl1 becomes 0. Values
            // outside 1 to 9 go to the nearest end.
            FPnLevel = std::clamp(param - 1, 0, 8);
            break;
        case TKey::PnDec:
            SetPnStyle(TRtfListStyle::Decimal);
            break;
        case TKey::PnUcLtr:
            SetPnStyle(TRtfListStyle::UpperAlpha);
            break;
        case TKey::PnLcLtr:
            SetPnStyle(TRtfListStyle::LowerAlpha);
            break;
        case TKey::PnUcRm:
            SetPnStyle(TRtfListStyle::UpperRoman);
            break;
        case TKey::PnLcRm:
            SetPnStyle(TRtfListStyle::LowerRoman);
            break;
        }
    }

    void SetPnStyle(TRtfListStyle style) {
        // The words are ignored outside a \pn group, where they would change a style that belongs
        // to no paragraph.
        if (FState.Dest == TDest::Pn) FPnNumber = style;
    }

    void HandleSymbol(char symbol) {
        switch (symbol) {
        case '*':
            // Only remembered here. The next control word clears the mark, and so does the next
            // group.
            FStarDest = true;
            break;
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes are ordinary characters, so they take the same path
            // as text and also work in font names and class names.
            HandleBytes(std::string_view(&symbol, 1), false);
            break;
        case '~':
            AppendChar(QChar(0x00A0));
            break;
        case '-':
            AppendChar(QChar(0x00AD));
            break;
        case '_':
            AppendChar(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            // A backslash before a line break means the same as \par.
            if (InBody()) {
                FlushRun();
                FSink.InsertPar(ParFormat());
            }
            break;
        case '\t':
            AppendChar(u'\t');
            break;
        default:
            break;
        }
    }

    void HandleUnicode(int value) {
        // The number is a signed 16-bit value in many files. For example -3913 becomes 61623,
        // which is 0xF0B7 and is turned into a bullet below.
        if (value < 0) value += 65536;
        // Set before the returns below, so that the fallback is also dropped for NUL and for half
        // of a surrogate pair.
        FSkipCount = FState.UcSkip;
        if (value == 0) return; // NUL is no text
        if (value < 0 || value > 0x10FFFF) value = 0xFFFD;
        if (value == 0xF0B7) value = 0x2022; // the Symbol font's bullet
        QString text;
        if (value >= 0xD800 && value <= 0xDBFF) {
            // The first half of a pair waits for the second: -10179 is 0xD83D and -8704 is 0xDE00,
            // and together they give U+1F600. An earlier half still waiting has lost its partner
            // and is replaced first.
            ResolveHighSurrogate();
            FHighSurrogate = char16_t(value);
            return;
        }
        if (value >= 0xDC00 && value <= 0xDFFF) {
            // A second half without a first cannot stand alone in a string, so U+FFFD takes its
            // place.
            if (FHighSurrogate) {
                text += QChar(FHighSurrogate);
                text += QChar(char16_t(value));
                FHighSurrogate = 0;
            } else {
                text += QChar(0xFFFD);
            }
        } else {
            ResolveHighSurrogate();
            if (value > 0xFFFF) {
                // Characters above 0xFFFF can also come as one number; the conversion splits them
                // into the two halves that QString needs.
                const char32_t cp = char32_t(value);
                text = QString::fromUcs4(&cp, 1);
            } else {
                text += QChar(char16_t(value));
            }
        }
        switch (FState.Dest) {
        case TDest::Body:
        case TDest::ObjResult:
            AppendText(text);
            break;
        case TDest::FontTable:
            FFontName += text;
            break;
        case TDest::LevelText:
            if (text == QStringLiteral("\u2022") || value == 0xF0B7)
                FLevelStyle = TRtfListStyle::Bullet;
            break;
        case TDest::ObjClass:
            FObject.ClassName += text;
            break;
        default:
            break;
        }
    }

    // Called before other text is added, so that the replacement for a lone first half lands where
    // it stood. Outside the body it is dropped without a trace.
    void ResolveHighSurrogate() {
        if (FHighSurrogate) {
            FHighSurrogate = 0;
            if (InBody()) AppendText(QStringLiteral("\uFFFD"));
        }
    }

    // -- text ----------------------------------------------------------------------------------

    void HandleBytes(std::string_view bytes, bool fromHex) {
        switch (FState.Dest) {
        case TDest::Body:
        case TDest::ObjResult: {
            const int codePage = CurrentCodePage();
            // Bytes of two code pages must not be decoded together, so the old ones go out before
            // the new page is noted.
            if (codePage != FPendingCodePage) DecodePending();
            FPendingCodePage = codePage;
            FPendingBytes.append(bytes);
            break;
        }
        case TDest::FontTable:
            for (char c : bytes) {
                // A plain semicolon ends the entry. One written as a hex escape is part of the
                // name, as it may be the second byte of a two-byte character.
                if (c == ';' && !fromHex)
                    FinishFontEntry();
                else
                    FFontNameBytes.push_back(c);
            }
            break;
        case TDest::ColorTable:
            for (char c : bytes) {
                if (c == ';' && !fromHex) {
                    // Each semicolon adds an entry, also an empty one, so that the index matches
                    // \cf. An invalid QColor stands for the automatic colour.
                    FColors.push_back(FColorAny ? QColor(FRed, FGreen, FBlue) : QColor());
                    FRed = FGreen = FBlue = 0;
                    FColorAny = false;
                }
            }
            break;
        case TDest::Pict:
            // A hex escape already is a whole byte and goes in as it stands, while plain text
            // holds two hex digits for each byte.
            if (fromHex)
                FPicture.Data.append(bytes.data(), qsizetype(bytes.size()));
            else
                AppendHex(bytes, FPicture.Data, FPicture.HighNibble);
            break;
        case TDest::ObjData:
            if (fromHex)
                FObject.ObjData.append(bytes.data(), qsizetype(bytes.size()));
            else
                AppendHex(bytes, FObject.ObjData, FObject.HighNibble);
            break;
        case TDest::ObjClass:
            FObject.ClassName += QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
            break;
        case TDest::LevelText:
            // Either byte in the level's text makes it a bullet level, whatever \levelnfc has said
            // before.
            for (char c : bytes)
                if (static_cast<unsigned char>(c) == 0xB7 || static_cast<unsigned char>(c) == 0x95)
                    FLevelStyle = TRtfListStyle::Bullet;
            break;
        default:
            break;
        }
    }

    void AppendChar(QChar c) {
        if (!InBody()) return;
        DecodePending();
        ResolveHighSurrogate();
        AppendText(QString(c));
    }

    void DecodePending() {
        if (FPendingBytes.empty()) return;
        QString text;
        FCodePages.Decode(FPendingCodePage, FPendingBytes, text);
        // Cleared before AppendText is called. Empty input returns early above, which leaves a
        // waiting surrogate half alone so that its partner can still follow.
        FPendingBytes.clear();
        ResolveHighSurrogate();
        AppendText(text);
    }

    // Adds to the current run, after sending the old run on if the format has really changed.
    void AppendText(const QString& text) {
        if (FFormatDirty) {
            FFormatDirty = false;
            TRtfCharFormat format = CharFormat();
            // The flag says only that some setting was touched. If the format comes out the same,
            // as after \b\b0, the run goes on and the sink gets one longer piece instead of
            // several.
            if (!(format == FRunFormat)) {
                FlushRun();
                FRunFormat = std::move(format);
            }
        }
        // Control characters, object marks and paragraph separators are no text of a run.
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && u != u'\t') || u == QChar::ObjectReplacementCharacter ||
                u == QChar::ParagraphSeparator || u == 0x7F) {
                // Reached at the first unwanted character: the text is copied without any such
                // characters. Text that has none, the usual case, is added in one step at the end.
                for (const QChar k : text) {
                    const char16_t v = k.unicode();
                    if (!((v < 0x20 && v != u'\t') || v == QChar::ObjectReplacementCharacter ||
                          v == QChar::ParagraphSeparator || v == 0x7F))
                        FRunText += k;
                }
                return;
            }
        }
        FRunText += text;
    }

    // Has to be called before a paragraph, picture or object is sent, as the sink places
    // everything in the order of its calls.
    void FlushRun() {
        if (FRunText.isEmpty()) return;
        FSink.InsertText(FRunText, FRunFormat);
        FRunText.clear();
    }

    int CurrentCodePage() const {
        // A font of -1 stands for the one named by \deff. If the font is unknown or has no page of
        // its own, the page of the document is used.
        const int font = FState.Font < 0 ? FDefaultFont : FState.Font;
        const auto it = FFonts.find(font);
        if (it != FFonts.end() && it->second.CodePage != 0) return it->second.CodePage;
        return FCodePage;
    }

    // -- tables --------------------------------------------------------------------------------

    void FinishFontEntry() {
        if (!FFontNameBytes.empty()) {
            // Font names are decoded with the page of the document, not with that of the font they
            // name.
            FCodePages.Decode(FCodePage, FFontNameBytes, FFontName);
            FFontNameBytes.clear();
        }
        // The first definition of a number wins, and -1 means that no entry is open. So the extra
        // call at the end of the table adds nothing if the last entry was already closed.
        if (FFontNumber >= 0 && !FFonts.count(FFontNumber) && FFonts.size() < 100000) {
            TFontEntry entry;
            entry.Name = FFontName.trimmed().left(255);
            // A page given by \cpg goes before the one derived from the charset.
            entry.CodePage = FFontCodePage > 0 ? FFontCodePage : CodePageOfCharset(FFontCharset);
            FFonts.emplace(FFontNumber, std::move(entry));
        }
        FFontNumber = -1;
        FFontName.clear();
        FFontCharset = 0;
        FFontCodePage = 0;
    }

    QColor ColorAt(int index) const {
        // Index 0 and indexes outside the table give an invalid colour, which the sink leaves
        // unset. So entry 0 is not used even if the file gives it a value.
        if (index <= 0 || size_t(index) >= FColors.size()) return {};
        return FColors[size_t(index)];
    }

    TRtfCharFormat CharFormat() const {
        const TGroupState& s = FState;
        TRtfCharFormat f;
        f.Bold = s.Bold;
        f.Italic = s.Italic;
        f.Underline = s.Underline;
        f.StrikeOut = s.StrikeOut;
        f.HalfPoints = s.HalfPoints;
        // A font missing from the table leaves the name empty, and the sink then sets no family.
        const auto it = FFonts.find(s.Font < 0 ? FDefaultFont : s.Font);
        if (it != FFonts.end()) f.FontName = it->second.Name;
        f.Color = ColorAt(s.Color);
        f.Highlight = ColorAt(s.Highlight);
        return f;
    }

    TRtfParFormat ParFormat() const {
        const TGroupState& s = FState;
        TRtfParFormat f;
        f.Align = s.Align;
        f.LeftIndent = s.LeftIndent;
        f.FirstIndent = s.FirstIndent;
        f.RightIndent = s.RightIndent;
        if (s.Ls > 0) {
            // A paragraph with \ls is a bullet unless the tables say otherwise, so it stays a list
            // item even when its list is not defined.
            f.ListStyle = TRtfListStyle::Bullet;
            f.ListId = s.Ls;
            f.ListLevel = s.Ilvl;
            const auto over = FOverrides.find(s.Ls);
            // The lookup goes from \ls to the list id and from there to the level styles. If the
            // list has fewer levels than \ilvl asks for, the last one is used: level 3 of a
            // one-level list takes level 0.
            if (over != FOverrides.end()) {
                const auto list = FLists.find(over->second);
                if (list != FLists.end() && !list->second.empty())
                    f.ListStyle =
                        list->second[std::min<size_t>(size_t(s.Ilvl), list->second.size() - 1)];
            }
            // A level without a mark is shown as a normal paragraph, so its list id and level are
            // cleared too.
            if (f.ListStyle == TRtfListStyle::None) {
                f.ListId = 0;
                f.ListLevel = 0;
            }
        } else if (s.PnStyle != TRtfListStyle::None) {
            f.ListStyle = s.PnStyle;
            // Old-style lists have no id in the file, so one is made from the style. It is
            // negative to keep it apart from the positive \ls numbers, and the document sink tells
            // the two kinds apart by that sign.
            f.ListId = -1 - int(s.PnStyle);
            f.ListLevel = s.PnLevel;
        }
        return f;
    }

    // -- pictures and objects ------------------------------------------------------------------

    void FinishPicture(bool inObject) {
        TPicture& p = FPicture;
        QSizeF size;
        // A pixel is 15 twips at 96 dots per inch. A goal of 1440 twips at 50 percent gives 1440 *
        // 50 / 100 / 15 = 48 pixels.
        if (p.GoalW > 0 && p.GoalH > 0)
            size = QSizeF(p.GoalW * p.ScaleX / 100.0 / 15.0, p.GoalH * p.ScaleY / 100.0 / 15.0);
        QImage image;
        if (p.Supported && !p.Data.isEmpty()) {
            QSize renderSize = size.toSize();
            // Metafiles need a size to be drawn at. Without a goal it comes from their own measure
            // in hundredths of a millimetre: 2540 is one inch, or 96 pixels.
            if (renderSize.isEmpty() &&
                (p.Format == TPictureFormat::Emf || p.Format == TPictureFormat::Wmf))
                renderSize = QSize(p.PicW * 96 / 2540, p.PicH * 96 / 2540); // 0.01 mm
            image = DecodePicture(p.Data, p.Format, BoundPictureSize(renderSize));
        }
        // The size is settled in this order: the goal in the file, the decoded image, and last
        // PicW and PicH taken as pixels and bounded.
        if (size.isEmpty() && !image.isNull()) size = QSizeF(image.size());
        if (size.isEmpty() && p.PicW > 0 && p.PicH > 0)
            size = QSizeF(std::min(p.PicW, MaxPictureSide), std::min(p.PicH, MaxPictureSide));
        // Frees the raw data now; otherwise a large picture would stay in memory until the next
        // one starts.
        FPicture.Data.clear();
        if (image.isNull()) {
            // A picture that cannot be decoded but has a known size becomes a grey box of that
            // size, so the layout around it is kept.
            if (size.isEmpty()) return; // nothing to show
            image = PlaceholderPicture(size.toSize());
        }
        // 31680 / 15 is 2112 pixels. A picture of 4224 by 1000 is scaled to 2112 by 500.
        const double maxSide = MaxTwips / 15.0;
        if (size.width() > maxSide || size.height() > maxSide)
            size.scale(maxSide, maxSide, Qt::KeepAspectRatio);
        if (inObject && FObject.Active) {
            // The first picture of an object stands for it; further ones are ignored. Nothing goes
            // to the sink yet, because the object is still open.
            if (FObject.Picture.isNull()) {
                FObject.Picture = image;
                FObject.PictureSize = size;
            }
            return;
        }
        FlushRun();
        FSink.InsertImage(image, size, CharFormat());
    }

    void FinishObject() {
        if (!FObject.Active) return;
        // Cleared at once, so that the early returns below also leave the object closed.
        FObject.Active = false;
        TRtfObject object;
        const bool ole = ParseOleObject(FObject.ObjData, object);
        // Data in some other form is kept as raw bytes, so it is not lost.
        if (!ole) object.Data = FObject.ObjData;
        // A class name in the object data wins over the one from \objclass.
        if (object.ClassName.isEmpty()) object.ClassName = FObject.ClassName.trimmed();
        if (FObject.Linked && object.LinkPath.isEmpty()) object.LinkPath = object.FileName;
        object.Size = FObject.PictureSize;
        // The size of the result picture goes first, then \objw and \objh in twips, and last the
        // picture's own size further down.
        if (object.Size.isEmpty() && FObject.ObjW > 0 && FObject.ObjH > 0)
            object.Size = QSizeF(FObject.ObjW / 15.0, FObject.ObjH / 15.0);
        object.Picture = FObject.Picture;
        if (object.Picture.isNull()) {
            if (object.ClassName.isEmpty() && object.Data.isEmpty())
                return; // nothing of the object survives
            object.Picture = PlaceholderPicture(object.Size.toSize());
        }
        if (object.Size.isEmpty()) object.Size = QSizeF(object.Picture.size());
        // Without a class the object's data cannot be assigned to anything, so only its picture is
        // put into the text.
        if (object.ClassName.isEmpty()) {
            FlushRun();
            FSink.InsertImage(object.Picture, object.Size, CharFormat());
            return;
        }
        FlushRun();
        // FState already is the group around the object, so the format passed on is that of the
        // surrounding text.
        FSink.InsertObject(object, CharFormat());
        FObject = TPendingObject();
    }

    TRtfTokenizer FTokens;
    TRtfSink& FSink;
    TCodePages FCodePages;
    std::vector<TGroupState> FStack;
    TGroupState FState;
    int FDepth = 0;
    // The number of open groups past MaxGroupDepth, which have no entry in FStack.
    int FOverflow = 0;
    bool FStarted = false;
    bool FStarDest = false;
    int FSkipCount = 0;
    char16_t FHighSurrogate = 0;
    int FCodePage = 1252;
    int FDefaultFont = 0;

    // text run
    std::string FPendingBytes;
    // The page that the bytes in FPendingBytes were read with; the current font may have changed
    // by the time they are decoded.
    int FPendingCodePage = 1252;
    QString FRunText;
    TRtfCharFormat FRunFormat;
    // Starts as true, so that the first text takes its format from the state.
    bool FFormatDirty = true;

    // font table
    std::unordered_map<int, TFontEntry> FFonts;
    int FFontNumber = -1;
    QString FFontName;
    std::string FFontNameBytes;
    int FFontCharset = 0;
    int FFontCodePage = 0;

    // colour table
    std::vector<QColor> FColors;
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorAny = false;

    // lists
    std::map<int, std::vector<TRtfListStyle>> FLists; // \listid -> style of each level
    std::map<int, int> FOverrides;                    // \ls -> \listid
    int FListId = 0;
    std::vector<TRtfListStyle> FListLevels;
    TRtfListStyle FLevelStyle = TRtfListStyle::Bullet;
    int FOverrideLs = 0;
    int FOverrideListId = 0;
    bool FPnBullet = false;
    TRtfListStyle FPnNumber = TRtfListStyle::Decimal;
    int FPnLevel = 0;
    TRtfParFormat FFinalPar;

    TPicture FPicture;
    TPendingObject FObject;
};

// ---------------------------------------------------------------------------------------------
// The QTextDocument sink

QTextListFormat::Style QtListStyle(TRtfListStyle style) {
    switch (style) {
    case TRtfListStyle::Decimal:
        return QTextListFormat::ListDecimal;
    case TRtfListStyle::LowerAlpha:
        return QTextListFormat::ListLowerAlpha;
    case TRtfListStyle::UpperAlpha:
        return QTextListFormat::ListUpperAlpha;
    case TRtfListStyle::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case TRtfListStyle::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    // Also covers None, which ApplyPar does not pass on, as such paragraphs get no list.
    default:
        return QTextListFormat::ListDisc;
    }
}

// Builds the document at one cursor that moves forward. Paragraph settings come after the text in
// RTF, so they are applied to the block the cursor is still in, and the next block is opened
// later.
class TDocumentSink : public TRtfSink {
public:
    // One edit block for the whole load, so the layout runs once at the end.
    explicit TDocumentSink(QTextDocument& doc) : FDoc(doc), FCursor(&doc) {
        FCursor.beginEditBlock();
    }
    // Closes the edit block even when reading ends with an exception.
    ~TDocumentSink() override { FCursor.endEditBlock(); }

    void InsertText(const QString& text, const TRtfCharFormat& format) override {
        BeginContent();
        FCursor.insertText(text, QtFormat(format));
    }

    void InsertPar(const TRtfParFormat& format) override {
        BeginContent();
        ApplyPar(format);
        // The new block waits for the next content. So the text a\par b\par makes two blocks, not
        // a third empty one at the end.
        FParPending = true;
    }

    void InsertImage(const QImage& image, QSizeF size, const TRtfCharFormat& /*format*/) override {
        BeginContent();
        QTextImageFormat f = MakeDocumentImageFormat(FDoc, image, size);
        FCursor.insertImage(f);
    }

    void InsertObject(const TRtfObject& object, const TRtfCharFormat& /*format*/) override {
        BeginContent();
        QTextImageFormat f = MakeDocumentImageFormat(FDoc, object.Picture, object.Size);
        f.setProperty(ObjectClassProperty, object.ClassName);
        // Optional properties are set only when they hold something, so whether one is present
        // tells what the object carries.
        if (!object.FileName.isEmpty()) f.setProperty(ObjectFileNameProperty, object.FileName);
        if (!object.Data.isEmpty()) f.setProperty(ObjectDataProperty, object.Data);
        if (!object.LinkPath.isEmpty()) f.setProperty(ObjectLinkProperty, object.LinkPath);
        FCursor.insertImage(f);
    }

    void Finish(const TRtfParFormat& format) override {
        // After a final \par the last block already has its format. Applying this one would
        // overwrite it.
        if (!FParPending) ApplyPar(format);
    }

private:
    void BeginContent() {
        if (FParPending) {
            // The block starts with a plain format, so alignment and margins of the paragraph
            // before do not carry over.
            FCursor.insertBlock(QTextBlockFormat(), FLastQt);
            FParPending = false;
        }
    }

    static void ApplyCharProperties(QTextCharFormat& f, const TRtfCharFormat& format) {
        if (!format.FontName.isEmpty()) f.setFontFamilies({format.FontName});
        f.setFontPointSize(format.HalfPoints / 2.0);
    }

    const QTextCharFormat& QtFormat(const TRtfCharFormat& format) {
        // Remembers the last format only, which is enough for neighbouring runs. The reference
        // stays valid, but its contents change with the next new format.
        if (FHaveLast && format == FLast) return FLastQt;
        QTextCharFormat f;
        f.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(format.Italic);
        f.setFontUnderline(format.Underline);
        f.setFontStrikeOut(format.StrikeOut);
        ApplyCharProperties(f, format);
        if (format.Color.isValid()) f.setForeground(format.Color);
        if (format.Highlight.isValid()) f.setBackground(format.Highlight);
        FLast = format;
        FLastQt = f;
        FHaveLast = true;
        return FLastQt;
    }

    void ApplyPar(const TRtfParFormat& format) {
        QTextBlockFormat bf;
        switch (format.Align) {
        case TRtfParFormat::Left:
            bf.setAlignment(Qt::AlignLeft);
            break;
        case TRtfParFormat::Right:
            bf.setAlignment(Qt::AlignRight);
            break;
        case TRtfParFormat::Center:
            bf.setAlignment(Qt::AlignHCenter);
            break;
        case TRtfParFormat::Justify:
            bf.setAlignment(Qt::AlignJustify);
            break;
        }
        double left = format.LeftIndent / 15.0;
        double first = format.FirstIndent / 15.0;
        const bool isList = format.ListStyle != TRtfListStyle::None;
        if (isList) {
            // The bullet hangs in the list's own indent, so the margin holds only the rest.
            left = std::max(0.0, left - (format.ListLevel + 1) * FDoc.indentWidth());
            // In a list a negative first-line indent is what made room for the mark, which Qt
            // places by itself. With LeftIndent 720, FirstIndent -360 and an indent width of 40,
            // level 0 gets a margin of 48 - 40 = 8 and a text indent of 0.
            first = std::max(0.0, first);
        }
        bf.setLeftMargin(left);
        bf.setTextIndent(first);
        bf.setRightMargin(std::max(0.0, format.RightIndent / 15.0));
        FCursor.setBlockFormat(bf);
        // The length counts the block's end mark, so 1 means empty. Such a paragraph has no text
        // to give it a font, and without this its height would not match the lines around it.
        if (FCursor.block().length() <= 1) FCursor.setBlockCharFormat(FLastQt);
        if (!isList) {
            // Old-style numbering restarts after any paragraph that is not numbered.
            for (auto it = FLists.begin(); it != FLists.end();)
                it = std::get<0>(it->first) < 0 ? FLists.erase(it) : std::next(it);
            return;
        }
        // Paragraphs with the same id, level and style join one QTextList, so numbering goes on
        // across text in between. A change of style at the same level starts another list.
        const auto key = std::make_tuple(format.ListId, format.ListLevel, format.ListStyle);
        const auto it = FLists.find(key);
        if (it != FLists.end()) {
            it->second->add(FCursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(QtListStyle(format.ListStyle));
            // Qt counts list indents from 1. The same level + 1 is taken off the left margin
            // above, so the two have to be changed together.
            lf.setIndent(format.ListLevel + 1);
            FLists[key] = FCursor.createList(lf);
        }
    }

    QTextDocument& FDoc;
    QTextCursor FCursor;
    bool FParPending = false;
    TRtfCharFormat FLast;
    QTextCharFormat FLastQt;
    bool FHaveLast = false;
    // The document owns the lists; erasing an entry here only means that later paragraphs start a
    // new one.
    std::map<std::tuple<int, int, TRtfListStyle>, QTextList*> FLists;
};

} // namespace

// Accepts a UTF-8 byte order mark and white space before the opening brace. Data that is empty or
// too short simply does not match.
bool IsRtf(const QByteArray& data) {
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

void ReadRtf(const QByteArray& data, TRtfSink& sink) {
    if (!IsRtf(data)) throw EReadError("The file is not in Rich Text Format.");
    // IsRtf has made sure that a brace exists and that only the mark or white space comes before
    // it. The reader works on pointers into data, which stays alive for the whole call.
    const qsizetype start = data.indexOf('{');
    TRtfReader reader(data.constData() + start, data.constData() + data.size(), sink);
    reader.Read();
}

void ReadRtf(const QByteArray& data, QTextDocument& doc) {
    // Checked here as well as in the other overload, so that data of another kind throws before
    // the document is cleared.
    if (!IsRtf(data)) throw EReadError("The file is not in Rich Text Format.");
    const bool undo = doc.isUndoRedoEnabled();
    // The load is not recorded as an undo step, and the caller's setting is put back at the end.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    {
        // The sink lives in its own block, so its edit block is closed before undo is turned on
        // again.
        TDocumentSink sink(doc);
        ReadRtf(data, static_cast<TRtfSink&>(sink));
    }
    doc.setUndoRedoEnabled(undo);
}

void LoadRtfFile(const QString& path, QTextDocument& doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EReadError("Cannot open file " + path.toStdString());
    const QByteArray data = file.readAll();
    // readAll returns what it got and reports no failure itself, so the error state is asked for.
    // Without this a partly read file would replace the document.
    if (file.error() != QFileDevice::NoError)
        throw EReadError("Cannot read file " + path.toStdString());
    ReadRtf(data, doc);
}
