// The reader's destinations other than the body: font and colour tables, list tables, fields,
// footnotes, pictures and objects. Each collects its content while its group is open and hands
// the result on when the group ends.

#include "app/formats/rtf/rtfgroups.h"
#include "app/formats/rtf/rtfnumbers.h"
#include "app/formats/rtf/rtfole.h"

#include <algorithm>

namespace {

// Twips are bounded so that sizes and indents stay sane (22 inches).
constexpr int MaxTwips = 31680;
// Longest field instruction and footnote kept; more is no link target or note anyone reads.
constexpr qsizetype MaxFieldInstruction = 4096;
// Both limits are tested before a chunk is appended, not after, so the kept text can run past them
// by the length of the last chunk.
constexpr qsizetype MaxFootnote = 65536;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns hex digits into bytes. The digits of one byte may arrive in separate calls, so the caller
// keeps the waiting digit in highNibble, with -1 for none: "4" and then "1F" appends 0x41 and
// leaves 15 waiting.
void AppendHex(std::string_view text, QByteArray& out, int& highNibble) {
    for (char c : text) {
        const int v = HexDigit(c);
        // Spaces and line breaks among the digits are passed over without losing the waiting
        // digit.
        if (v < 0) continue;
        if (highNibble < 0) {
            highNibble = v;
        } else {
            out.append(char(highNibble * 16 + v));
            highNibble = -1;
        }
    }
}

// FinishListLevel handles 23 before it calls this, so from there the Bullet case is not reached.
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
    case 23:
        return TRtfListStyle::Bullet;
    case 255:
        return TRtfListStyle::None;
    default:
        return TRtfListStyle::Decimal; // 22 (01, 02...) and the numbering styles of other scripts
    }
}

// The bullet a level's text shows: hollow circles and squares as such, anything else a disc.
TRtfListStyle BulletOfText(const QString& text) {
    // Only the first character of the label decides; a level without text gets the disc.
    if (text.isEmpty()) return TRtfListStyle::Bullet;
    switch (text.front().unicode()) {
    case 0x25E6: // ◦
    case 0x25CB: // ○
    case u'o':
    case 0xF06F: // Wingdings' circle
        return TRtfListStyle::Circle;
    case 0x25AA: // ▪
    case 0x25A0: // ■
    case 0xF0A7: // Wingdings' square
    case 0xF06E:
        return TRtfListStyle::Square;
    default:
        return TRtfListStyle::Bullet;
    }
}

// The words of a field instruction, quotes taken off.
QStringList FieldArguments(const QString& instruction) {
    // Splits at spaces outside quotes and leaves backslashes in place: HYPERLINK "a b" \l "c"
    // gives the four words HYPERLINK, a b, \l and c. `any` records that a word has begun even if
    // it has no characters, so "" still counts as an argument and keeps the later ones in
    // position.
    QStringList args;
    QString current;
    bool quoted = false, any = false;
    for (const QChar c : instruction) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any) args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last word has no space after it to end it; a quote left open ends here too.
    if (any) args << current;
    return args;
}

// What an EQ field's equation reads as in a line of text: \f(a,b) as a/b, \r(,x) as √x, the
// other switches' arguments as they are.
QString EquationText(const QString& equation) {
    // One pass over the equation, with a stack for nested parentheses. For \f(1,2) the switch
    // pushes a slash, 1 is copied, the comma writes the slash, 2 is copied and the closing
    // parenthesis pops the stack, which leaves 1/2.
    QString out;
    QList<QChar> closers; // what ends each open switch's arguments
    for (qsizetype i = 0; i < equation.size() && out.size() < 1024; ++i) {
        const QChar c = equation[i];
        if (c == u'\\') {
            qsizetype j = i + 1;
            while (j < equation.size() && equation[j].isLetter())
                ++j;
            const QString name = equation.mid(i + 1, j - i - 1).toLower();
            // switch options such as \s\up8 or \a\ac go with their switch
            while (j < equation.size() && equation[j] != u'(' && equation[j] != u'\\' &&
                   !equation[j].isSpace())
                ++j;
            if (j < equation.size() && equation[j] == u'(') {
                // The stack entry is what the next comma at this depth turns into. A fraction
                // starts with a slash and changes to a space after its first comma; the other
                // switches use spaces from the start.
                closers << (name == QLatin1String("f") ? QChar(u'/') : QChar(u' '));
                if (name == QLatin1String("r")) out += QChar(0x221A);
                i = j;
            } else if (j == i + 1 && j < equation.size()) {
                out += equation[j]; // an escaped character such as \( or \,
                i = j;
            } else {
                i = j - 1;
            }
        } else if (c == u'(') {
            // A plain parenthesis is not written either, but it needs its own entry so that its
            // closing one does not pop the switch around it.
            closers << QChar(u' ');
        } else if (c == u',' && !closers.isEmpty()) {
            if (closers.back() == u'/') {
                out += u'/';
                closers.back() = QChar(u' ');
            } else if (!out.isEmpty() && !out.endsWith(u' ') && !out.endsWith(QChar(0x221A))) {
                // No space is added at the start, after another space or after the root sign,
                // which is how \r(,x) becomes √x with nothing between.
                out += u' ';
            }
        } else if (c == u')' && !closers.isEmpty()) {
            closers.removeLast();
        } else {
            // Commas and closing parentheses outside any open argument list also land here and are
            // kept as text.
            out += c;
        }
    }
    return out.simplified();
}

// The link target of a HYPERLINK field instruction (HYPERLINK "url" \l "anchor"), or empty.
QString HyperlinkTarget(const QString& instruction) {
    const QStringList args = FieldArguments(instruction);
    // compare() returns nonzero when the words differ, so any other kind of field gives an empty
    // target.
    if (args.isEmpty() || args.front().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString url, anchor;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("\\l") && i + 1 < args.size())
            anchor = args[++i];
        else if (args[i].startsWith(u'\\'))
            ++i; // a switch with its argument (\o "tip", \t "frame")
        else if (url.isEmpty())
            url = args[i];
    }
    // With HYPERLINK "a.htm" \l "b" the target is a.htm#b; with only the \l part it is #b, a place
    // in the same document.
    if (!anchor.isEmpty()) url += u'#' + anchor;
    return url.trimmed();
}

} // namespace

// ---- opening and closing --------------------------------------------------------------------

void TRtfReader::Destination(int, bool, int dest) {
    // Checks that a destination word stands where it has a meaning. A level text outside a list
    // level, for instance, turns its group into Skip, so its content can neither show up in the
    // text nor overwrite what another destination is collecting.
    const TDest d = TDest(dest);
    const TDest here = FState.Dest;
    switch (d) {
    case TDest::Pict:
        // In the text, or a shape's picture (its "pib" property).
        SetDest(InBody() || (here == TDest::ShapeValue && FShape.PropertyName == QLatin1String("pib"))
                    ? TDest::Pict
                    : TDest::Skip);
        break;
    case TDest::ShapeInst:
        // InShape is set by ShapeStart, which also clears FShape, so the properties read here
        // never mix with those of an earlier shape.
        SetDest(InBody() && FState.InShape ? d : TDest::Skip);
        break;
    case TDest::ShapeProperty:
        SetDest(here == TDest::ShapeInst ? d : TDest::Skip);
        break;
    case TDest::ShapeName:
    case TDest::ShapeValue:
        SetDest(here == TDest::ShapeProperty ? d : TDest::Skip);
        break;
    case TDest::DrawingObject:
        SetDest(InBody() && !FState.InObject ? d : TDest::Skip);
        break;
    case TDest::PictSvg:
        SetDest(here == TDest::Pict ? d : TDest::Skip);
        break;
    case TDest::Object:
        // There is one FObject for the whole reader, so an object inside an object is skipped
        // rather than allowed to overwrite the outer one.
        SetDest(InBody() && !FState.InObject ? TDest::Object : TDest::Skip);
        break;
    case TDest::ObjClass:
    case TDest::ObjData:
        SetDest(here == TDest::Object ? d : TDest::Skip);
        break;
    case TDest::ObjResult:
        // Outside an object the word changes nothing instead of skipping the group, so the content
        // is read as part of whatever surrounds it.
        if (here == TDest::Object) SetDest(d);
        break;
    case TDest::List:
        SetDest(here == TDest::ListTable ? d : TDest::Skip);
        break;
    case TDest::ListLevel:
        SetDest(here == TDest::List ? d : TDest::Skip);
        break;
    case TDest::LevelText:
        SetDest(here == TDest::ListLevel ? d : TDest::Skip);
        break;
    case TDest::ListOverride:
        SetDest(here == TDest::ListOverrideTable ? d : TDest::Skip);
        break;
    case TDest::Pn:
    case TDest::FieldInst:
        SetDest(InBody() ? d : TDest::Skip);
        break;
    case TDest::Footnote:
        // The test is for Body itself, so a note inside a note is skipped; FFootnoteText can hold
        // only one at a time.
        SetDest(here == TDest::Body && !FState.InObject ? d : TDest::Skip);
        break;
    default:
        SetDest(d);
        break;
    }
}

// Does nothing on purpose: the group keeps the destination around it and its content is read
// there.
void TRtfReader::Container(int, bool, int) {}

// Switches the current group to `dest` and clears the fields that destination collects into, so
// nothing left from an earlier group of the same kind leaks into this one.
void TRtfReader::SetDest(TDest dest) {
    // A destination inside skipped groups stays skipped.
    if (FState.Dest == TDest::Skip) return;
    // Past the deepest group kept, groups share one state that must not change; a skipped one
    // is noted so that its content stays unread.
    if (FOverflow > 0) {
        // Only the first depth that asks for another destination is kept; deeper groups lie inside
        // it and are unread anyway.
        if (dest != FState.Dest && FOverflowSkipFrom == 0) FOverflowSkipFrom = FOverflow;
        return;
    }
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
        FRgb[0] = FRgb[1] = FRgb[2] = 0;
        FColorAny = false;
        break;
    case TDest::Pict:
        FPicture = TPicture();
        break;
    case TDest::Object:
        // Text read before the object is sent out first so that it stays ahead of it.
        FlushRun();
        FObject = TPendingObject();
        FObject.Active = true;
        // The flag is part of the group state and FObject is not. Groups inside the object inherit
        // the flag, and EndDestination sees the object's end when the inner state has it and the
        // outer one does not.
        FState.InObject = true;
        break;
    case TDest::List:
        FListId = 0;
        FListLevels.clear();
        break;
    case TDest::ListLevel:
        FLevel = TListLevel();
        // A level that names no numbering style therefore ends up as a bullet in FinishListLevel.
        FLevelNfc = 23;
        FLevelText.clear();
        break;
    case TDest::ListOverride:
        FOverrideLs = 0;
        FOverrideListId = 0;
        break;
    case TDest::Pn:
        FPnContinue = false;
        FPnBullet = false;
        FPnNumber = TRtfListStyle::Decimal;
        FPnLevel = 0;
        break;
    case TDest::FieldInst:
        FFieldInst.clear();
        break;
    case TDest::Footnote:
        FFootnoteText.clear();
        FNoteIsEndnote = false;
        break;
    case TDest::ShapeName:
        FShape.PropertyName.clear();
        break;
    default:
        break;
    }
}

// `inner` is the state of the group that has just ended, while FState is already that of the group
// around it. Results written to FState here therefore apply to what follows in the outer group.
void TRtfReader::EndDestination(const TGroupState& inner) {
    switch (inner.Dest) {
    case TDest::FontTable:
        FinishFontEntry();
        break;
    case TDest::Pict:
        FinishPicture(inner.InObject);
        break;
    case TDest::ListLevel:
        FinishListLevel();
        break;
    case TDest::List:
        // An id of 0 means the list never gave one, and nothing could refer to it. Under the size
        // limit, a repeated id takes the later list.
        if (FListId != 0 && FLists.size() < 10000) FLists[FListId] = FListLevels;
        break;
    case TDest::ListOverride:
        if (FOverrideLs != 0 && FOverrides.size() < 10000) FOverrides[FOverrideLs] = FOverrideListId;
        break;
    case TDest::Pn:
        // A bullet word wins over a number style, whichever came first in the group, because the
        // choice is made only here.
        if (InBody()) FState.PnStyle = FPnBullet ? TRtfListStyle::Bullet : FPnNumber;
        FState.PnLevel = FPnLevel;
        if (FPnContinue) FState.NoList = true;
        break;
    case TDest::StyleEntry:
        // The style is the formatting state its group ended with, kept whole. Only entries
        // directly in the style sheet count.
        if (FState.Dest == TDest::StyleSheet && FStyleKind != 2 && FStyles.size() < 10000)
            FStyles[FStyleNumber] = TStyle{inner, FStyleKind == 1};
        break;
    case TDest::FieldInst:
        FinishFieldInstruction();
        break;
    case TDest::Footnote:
        FinishFootnote();
        break;
    default:
        break;
    }
    if (inner.InObject && !FState.InObject) FinishObject();
}

// ---- content --------------------------------------------------------------------------------

void TRtfReader::DestinationBytes(std::string_view bytes, bool fromHex) {
    // Bytes with fromHex are values already decoded from an escape; the others are characters as
    // they stand in the file. For pictures and object data the first go in unchanged, and the
    // second are hex digits that still have to be paired.
    switch (FState.Dest) {
    case TDest::FontTable:
        for (char c : bytes) {
            // A semicolon ends an entry, so several fonts can share one group; one written as a
            // hex escape belongs to the name. Name bytes are held back rather than decoded one by
            // one, since a double-byte character may be split between calls.
            if (c == ';' && !fromHex)
                FinishFontEntry();
            else if (FFontNameBytes.size() < 1024)
                FFontNameBytes.push_back(c);
        }
        break;
    case TDest::ColorTable:
        for (char c : bytes) {
            // An entry without components is stored as an invalid QColor rather than left out, so
            // later indexes stay right. In ";\red255\green0\blue0;" entry 0 is the automatic
            // colour and entry 1 is red.
            if (c == ';' && !fromHex && FColors.size() < 100000) {
                FColors.push_back(FColorAny ? QColor(FRgb[0], FRgb[1], FRgb[2]) : QColor());
                FRgb[0] = FRgb[1] = FRgb[2] = 0;
                FColorAny = false;
            }
        }
        break;
    case TDest::Pict:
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
    case TDest::PictSvg:
        if (fromHex)
            FPicture.Svg.append(bytes.data(), qsizetype(bytes.size()));
        else
            AppendHex(bytes, FPicture.Svg, FPicture.SvgHighNibble);
        break;
    case TDest::ObjClass:
        if (FObject.ClassName.size() < 256)
            FObject.ClassName += QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
        break;
    case TDest::ShapeName:
        if (FShape.PropertyName.size() < 64)
            FShape.PropertyName += QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
        break;
    case TDest::LevelText:
        if (FLevelText.size() > 64) break;
        for (char c : bytes) {
            // Low bytes must stay as they are, since FinishListLevel reads them by value. 0xB7 is
            // the bullet in the Symbol font and 0x95 the one in Windows-1252, so both become
            // U+2022 whatever code page is in force.
            const unsigned char b = static_cast<unsigned char>(c);
            if (fromHex && b < 0x20)
                FLevelText += QChar(b); // the length, and the placeholders of level numbers
            else if (b == 0xB7 || b == 0x95)
                FLevelText += QChar(0x2022);
            else
                FCodePages.Decode(FCodePage, std::string_view(&c, 1), FLevelText);
        }
        break;
    default:
        break;
    }
}

void TRtfReader::DestinationText(const QString& text) {
    switch (FState.Dest) {
    case TDest::FontTable:
        // Bytes still waiting come before this text in the name, so they are decoded first to keep
        // the order.
        FlushFontNameBytes();
        FFontName += text;
        break;
    case TDest::LevelText:
        if (FLevelText.size() <= 64) FLevelText += text;
        break;
    case TDest::ObjClass:
        if (FObject.ClassName.size() < 256) FObject.ClassName += text;
        break;
    case TDest::FieldInst:
        if (FFieldInst.size() < MaxFieldInstruction) FFieldInst += text;
        break;
    case TDest::Footnote:
        if (FFootnoteText.size() < MaxFootnote) FFootnoteText += text;
        break;
    default:
        break;
    }
}

void TRtfReader::Binary(int param, bool hasParam, int) {
    // The bytes are taken from the token stream in every destination, even where they are then
    // dropped. Otherwise the raw data would be read as RTF, and a brace value in it would open or
    // close a group.
    const std::string_view bytes = FTokens.TakeBytes(hasParam ? param : 0);
    if (FState.Dest == TDest::Pict)
        FPicture.Data.append(bytes.data(), qsizetype(bytes.size()));
    else if (FState.Dest == TDest::ObjData)
        FObject.ObjData.append(bytes.data(), qsizetype(bytes.size()));
}

// ---- font and colour tables -----------------------------------------------------------------

// A font's name is in its own code page (a Japanese font's in Shift-JIS).
void TRtfReader::FlushFontNameBytes() {
    if (FFontNameBytes.empty()) return;
    // The font's explicit code page wins over the one its charset implies. When neither gives a
    // usable one, or it is the symbol page, the name is read in the document's code page.
    const int codePage = FFontCodePage > 0 ? FFontCodePage : CodePageOfCharset(FFontCharset);
    FCodePages.Decode(codePage > 0 && codePage != SymbolCodePage ? codePage : FCodePage,
                      FFontNameBytes, FFontName);
    FFontNameBytes.clear();
}

void TRtfReader::FinishFontEntry() {
    const int codePage = FFontCodePage > 0 ? FFontCodePage : CodePageOfCharset(FFontCharset);
    FlushFontNameBytes();
    // The first definition of a font number stays. A number of -1 means none was read, so the call
    // at the group's end stores nothing when a semicolon has already finished the entry.
    if (FFontNumber >= 0 && !FFonts.count(FFontNumber) && FFonts.size() < 100000) {
        TFontEntry entry;
        entry.Name = FFontName.trimmed().left(255);
        entry.CodePage = codePage;
        FFonts.emplace(FFontNumber, std::move(entry));
    }
    FFontNumber = -1;
    FFontName.clear();
    FFontCharset = 0;
    FFontCodePage = 0;
}

void TRtfReader::FontCharset(int param, bool, int) {
    if (FState.Dest == TDest::FontTable) FFontCharset = param;
}

void TRtfReader::FontCodePage(int param, bool, int) {
    if (FState.Dest == TDest::FontTable) FFontCodePage = param;
}

void TRtfReader::ColorComponent(int param, bool, int which) {
    // `which` is 0, 1 or 2 for red, green and blue. FColorAny is needed beside the values because
    // \red0\green0\blue0 is black, while an entry with no components has no colour.
    FRgb[std::clamp(which, 0, 2)] = std::clamp(param, 0, 255);
    FColorAny = true;
}

QColor TRtfReader::ColorAt(int index) const {
    // Index 0, negative indexes and those past the table's end all give an invalid QColor, meaning
    // no colour of its own.
    if (index <= 0 || size_t(index) >= FColors.size()) return {};
    return FColors[size_t(index)];
}

// ---- lists ----------------------------------------------------------------------------------

void TRtfReader::SetListId(int param, bool, int) {
    // The same word names the list in a list and refers to it in an override, so the destination
    // decides which id it sets.
    if (FState.Dest == TDest::List)
        FListId = param;
    else if (FState.Dest == TDest::ListOverride)
        FOverrideListId = param;
}

void TRtfReader::SetLevelNfc(int param, bool, int) {
    if (FState.Dest == TDest::ListLevel) FLevelNfc = param;
}

void TRtfReader::FinishListLevel() {
    // \leveltext: its length, then the label with \'00..\'08 standing for the level numbers.
    QString text = FLevelText;
    // The label "(1)" arrives as the characters 3, (, 0 and ). The 3 is taken as the length and
    // the next three are kept; the placeholder 0 then gives the prefix ( and the suffix ).
    // Anything beyond the length, such as the closing semicolon, falls away.
    if (!text.isEmpty() && text.front().unicode() < 0x20) {
        const int length = text.front().unicode();
        text = text.mid(1, length);
    }
    const qsizetype semicolon = text.indexOf(u';');
    if (semicolon >= 0) text.truncate(semicolon);
    // Starts from FLevel so that the start number set by SetLevelStart is carried over.
    TListLevel level = FLevel;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A label may hold several level numbers. For 1.1. the placeholders are at 0 and 2, so the
        // prefix is empty, the suffix is a full stop and the part between them is found only in
        // level.Text.
        if (text[i].unicode() < 9) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (FLevelNfc == 23 || (first < 0 && !text.isEmpty())) {
        // A label without a number is a bullet, whatever its numbering style says.
        level.Style = BulletOfText(text);
    } else {
        level.Style = StyleOfNfc(FLevelNfc);
        level.Text = text;
        if (first >= 0) {
            level.Prefix = text.left(first);
            level.Suffix = text.mid(last + 1);
        } else {
            // Reached only when the level has no text at all; the number then gets a full stop.
            level.Suffix = QStringLiteral(".");
        }
    }
    // Levels are stored in file order and their position is their level, so those after the ninth
    // are dropped.
    if (FListLevels.size() < 9) FListLevels.push_back(level);
}

void TRtfReader::PnBullet(int, bool, int) {
    FPnBullet = true;
}

void TRtfReader::PnContinue(int, bool, int) {
    // Within a Pn group the wish is held until the group ends; in the text it applies to the
    // current state at once.
    if (FState.Dest == TDest::Pn)
        FPnContinue = true;
    else if (InBody())
        FState.NoList = true;
}

void TRtfReader::SetLevelStart(int param, bool, int) {
    if (FState.Dest == TDest::ListLevel) FLevel.StartAt = std::clamp(param, 0, 32767);
}

void TRtfReader::PnLevel(int param, bool, int) {
    // The file counts levels from 1 and the reader from 0: 1 becomes 0, 9 becomes 8, and values
    // outside that range go to the nearest end.
    FPnLevel = std::clamp(param - 1, 0, 8);
}

void TRtfReader::PnStyle(int, bool, int style) {
    if (FState.Dest == TDest::Pn) FPnNumber = TRtfListStyle(style);
}

// ---- fields and footnotes -------------------------------------------------------------------

void TRtfReader::FieldStart(int, bool, int) {
    // The count is part of the group state, so it falls back by itself when the field's group
    // ends.
    if (FState.Dest != TDest::Skip) ++FState.FieldLevel;
}

void TRtfReader::FinishFieldInstruction() {
    // The field's result (a sibling group) inherits the target, or the instruction of a field
    // other than a link, from the field's group.
    const QString target = HyperlinkTarget(FFieldInst);
    if (!target.isEmpty()) {
        FState.LinkTarget = target;
        FFormatDirty = true;
    } else if (FState.FieldLevel > 0 && !FFieldInst.trimmed().isEmpty()) {
        FState.FieldInstruction = FFieldInst.trimmed();
        FFormatDirty = true;
        // FinishField writes its substitute only while this is false, so each new instruction has
        // to clear it.
        FFieldShown = false;
    }
    FFieldInst.clear();
}

// A field ends. A symbol or equation the file gives no result for shows what it stands for.
void TRtfReader::FinishField() {
    if (FFieldShown || !InBody()) return;
    FFieldShown = true;
    const QStringList args = FieldArguments(FState.FieldInstruction);
    if (args.isEmpty()) return;
    const QString kind = args.front().toUpper();
    QString shown;
    if (kind == QLatin1String("SYMBOL") && args.size() > 1) {
        // SYMBOL 183 \f "Symbol": the character, in the font it names when the file has it.
        bool ok = false;
        const QString& code = args[1];
        const int value = code.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                              ? code.mid(2).toInt(&ok, 16)
                              : code.toInt(&ok);
        // The value has to fit in one QChar, so anything above 0xFFFF is given up along with zero
        // and unreadable codes.
        if (!ok || value <= 0 || value > 0xFFFF) return;
        QString font;
        bool unicode = false;
        for (qsizetype i = 2; i < args.size(); ++i) {
            if (args[i] == QLatin1String("\\f") && i + 1 < args.size()) font = args[++i];
            if (args[i] == QLatin1String("\\u")) unicode = true;
        }
        // The font changes only when the file's own table has one of that name; otherwise the
        // character appears in the current font.
        for (const auto& [number, entry] : FFonts) {
            if (!font.isEmpty() && entry.Name.compare(font, Qt::CaseInsensitive) == 0) {
                FState.Font = number;
                FFormatDirty = true;
                break;
            }
        }
        if (unicode || value > 0xFF) {
            shown = QChar(char16_t(value));
        } else {
            const char byte = char(value);
            const bool symbol = font.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
            FCodePages.Decode(symbol ? SymbolCodePage : CurrentCodePage(),
                              std::string_view(&byte, 1), shown);
            // SYMBOL 183 in the Symbol font can decode to the private code U+F0B7, which other
            // fonts cannot show, so it is replaced by the ordinary bullet.
            if (shown == QChar(0xF0B7)) shown = QChar(0x2022);
        }
    } else if (kind == QLatin1String("EQ")) {
        // The instruction was trimmed when stored, so its first two characters are the word EQ.
        shown = EquationText(FState.FieldInstruction.mid(2));
    }
    if (!shown.isEmpty()) AppendText(shown);
}

void TRtfReader::FootnoteMark(int, bool, int) {
    if (FState.Dest != TDest::Body || FState.InObject) return;
    FlushRun();
    // An earlier mark still waiting never got a note. It goes out with an empty one, so it keeps
    // its place and its number.
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    FFootnoteMarkPending = true;
    // The format is taken now, at the mark, because the note's own group comes before the mark is
    // sent out.
    FFootnoteMarkFormat = CharFormat();
}

void TRtfReader::Endnote(int, bool, int) {
    if (FState.Dest == TDest::Footnote) FNoteIsEndnote = true;
}

void TRtfReader::EndnoteNumbering(int, bool, int arabic) {
    FEndnotesArabic = arabic != 0;
}

void TRtfReader::FinishFootnote() {
    const QString note = FFootnoteText.trimmed();
    FFootnoteText.clear();
    if (FFootnoteMarkPending) {
        EmitFootnoteMark(note);
    } else if (!FRunText.isEmpty() && FRunFormat.Vertical == TRtfVertical::Super) {
        // A mark the file writes as text ({\super 1} or {\super *}) before its note, without
        // \chftn: the raised text is the mark, and keeps its number.
        qsizetype start = FRunText.size();
        // Goes back from the run's end to a space, but at most 8 characters. With the raised run
        // "1" and the note "1 See", the mark is 1 and the note's text becomes See.
        while (start > 0 && FRunText.size() - start < 8 && !FRunText[start - 1].isSpace())
            --start;
        const QString mark = FRunText.mid(start);
        // The note repeats its mark before its text.
        QString text = note;
        if (text.startsWith(mark)) text = text.mid(mark.size()).trimmed();
        if (!mark.isEmpty()) {
            // The mark is cut from the run because the sink gets it with the footnote and it would
            // otherwise appear twice. What is left of the run is flushed first, since it stands
            // before the mark.
            FRunText.truncate(start);
            const TRtfCharFormat format = FRunFormat;
            FlushRun();
            SyncTable();
            // Marks written as text are counted too, so an automatic mark after one written note
            // is numbered 2.
            if (FNoteIsEndnote)
                ++FEndnoteCount;
            else
                ++FFootnoteCount;
            FSink->InsertFootnote(mark, format, text, FNoteIsEndnote);
            FParHasContent = true;
        }
    }
    // Cleared so that a later mark sent out without a note is not counted as an endnote.
    FNoteIsEndnote = false;
}

void TRtfReader::EmitFootnoteMark(const QString& note) {
    FFootnoteMarkPending = false;
    FlushRun();
    SyncTable();
    // Endnotes are numbered apart from footnotes, i, ii, iii unless the file says 1, 2, 3.
    const bool endnote = FNoteIsEndnote;
    const QString mark = endnote ? (FEndnotesArabic ? QString::number(++FEndnoteCount)
                                                    : RomanNumeral(++FEndnoteCount))
                                 : QString::number(++FFootnoteCount);
    FSink->InsertFootnote(mark, FFootnoteMarkFormat, note, endnote);
    FParHasContent = true;
}

// ---- pictures and objects -------------------------------------------------------------------

void TRtfReader::SetPictureType(int param, bool, int format) {
    FPicture.Format = TPictureFormat(format);
    // The parameter is kept because FinishPicture puts it back into the type word, as in
    // wmetafile8.
    FPicture.TypeParam = std::clamp(param, 0, 100);
}

void TRtfReader::SetPictureUnsupported(int, bool, int) {
    FPicture.Supported = false;
}

void TRtfReader::PictureDimension(int param, bool, int which) {
    TPicture& p = FPicture;
    // 0 and 1 are the picture's own width and height, 2 and 3 the size to show in twips, 4 and up
    // the scale in percent. The scale is at least 1, so it cannot turn a given size into zero.
    switch (which) {
    case 0:
        p.PicW = std::clamp(param, 0, 1 << 20);
        break;
    case 1:
        p.PicH = std::clamp(param, 0, 1 << 20);
        break;
    case 2:
        p.GoalW = std::clamp(param, 0, MaxTwips);
        break;
    case 3:
        p.GoalH = std::clamp(param, 0, MaxTwips);
        break;
    case 4:
        p.ScaleX = std::clamp(param, 1, 1000);
        break;
    default:
        p.ScaleY = std::clamp(param, 1, 1000);
        break;
    }
}

void TRtfReader::SetObjectLinked(int, bool, int linked) {
    FObject.Linked = linked != 0;
}

void TRtfReader::ObjectDimension(int param, bool, int which) {
    (which == 0 ? FObject.ObjW : FObject.ObjH) = std::clamp(param, 0, MaxTwips);
}

void TRtfReader::FinishPicture(bool inObject) {
    TPicture& p = FPicture;
    QSizeF size;
    // Sizes are in pixels at 96 to the inch, which makes 15 twips to a pixel: a goal of 1440 at 50
    // percent is 48 pixels.
    if (p.GoalW > 0 && p.GoalH > 0)
        size = QSizeF(p.GoalW * p.ScaleX / 100.0 / 15.0, p.GoalH * p.ScaleY / 100.0 / 15.0);
    QImage image;
    // A drawing of our own is drawn from itself at its shown size; its PNG is for other readers.
    bool drawing = false;
    if (!p.Svg.isEmpty() && !size.isEmpty()) {
        image = DecodePicture(p.Svg, TPictureFormat::Svg, BoundPictureSize(size.toSize()));
        drawing = !image.isNull();
    }
    if (image.isNull() && p.Supported && !p.Data.isEmpty()) {
        QSize renderSize = size.toSize();
        // A metafile has no pixels of its own, so without a goal its size comes from its frame:
        // 2540 units are one inch, or 96 pixels.
        if (renderSize.isEmpty() &&
            (p.Format == TPictureFormat::Emf || p.Format == TPictureFormat::Wmf))
            renderSize = QSize(p.PicW * 96 / 2540, p.PicH * 96 / 2540); // 0.01 mm
        image = DecodePicture(p.Data, p.Format, BoundPictureSize(renderSize));
    }
    if (size.isEmpty() && !image.isNull()) size = QSizeF(image.size());
    // Still no size means that nothing was decoded and no goal was given; the file's own
    // dimensions then serve for the placeholder.
    if (size.isEmpty() && p.PicW > 0 && p.PicH > 0)
        size = QSizeF(std::min(p.PicW, MaxPictureSide), std::min(p.PicH, MaxPictureSide));
    // The bytes as they came, so an unchanged picture is written back as it was.
    TRtfPictureSource source;
    if (drawing) {
        source.Blip = QString::fromLatin1(SvgPictureBlip);
        source.Data = p.Svg;
        source.PicW = p.PicW;
        source.PicH = p.PicH;
    } else if (!image.isNull()) {
        switch (p.Format) {
        case TPictureFormat::Png:
            source.Blip = QStringLiteral("pngblip");
            break;
        case TPictureFormat::Jpeg:
            source.Blip = QStringLiteral("jpegblip");
            break;
        case TPictureFormat::Emf:
            source.Blip = QStringLiteral("emfblip");
            break;
        case TPictureFormat::Wmf:
            source.Blip = QStringLiteral("wmetafile%1").arg(p.TypeParam);
            break;
        case TPictureFormat::Dib:
            source.Blip = QStringLiteral("dibitmap%1").arg(p.TypeParam);
            break;
        default:
            break;
        }
        // A format without a type word here leaves the source empty, so the picture carries no
        // original bytes.
        if (!source.Blip.isEmpty()) {
            source.Data = p.Data;
            source.PicW = p.PicW;
            source.PicH = p.PicH;
        }
    }
    // The source shares the byte arrays, so clearing these gives up only the reader's hold on
    // them.
    p.Data.clear();
    p.Svg.clear();
    if (image.isNull()) {
        if (size.isEmpty()) return; // nothing to show
        image = PlaceholderPicture(size.toSize());
    }
    // The limit is 2112 pixels a side, and the proportions are kept: 4224 by 2112 becomes 2112 by
    // 1056.
    const double maxSide = MaxTwips / 15.0;
    if (size.width() > maxSide || size.height() > maxSide)
        size.scale(maxSide, maxSide, Qt::KeepAspectRatio);
    // A picture inside an object is what the object looks like, not a picture of the text. The
    // first one is kept for FinishObject, and later ones are dropped.
    if (inObject && FObject.Active) {
        if (FObject.Picture.isNull()) {
            FObject.Picture = image;
            FObject.PictureSize = size;
        }
        return;
    }
    if (FShape.PropertyName == QLatin1String("pib") && FState.Dest == TDest::ShapeValue) {
        // A floating picture: shown at its anchor, its frame kept for writing it back.
        source.Floating = FShape.Frame();
        // Tells ShapeResult to skip the fallback, which would show the same picture a second time.
        FShape.Shown = true;
    }
    FlushRun();
    SyncTable();
    FSink->InsertImage(image, size, CharFormat(), source);
    FParHasContent = true;
}

void TRtfReader::FinishObject() {
    if (!FObject.Active) return;
    FObject.Active = false;
    TRtfObject object;
    const bool ole = ParseOleObject(FObject.ObjData, object);
    // Data that cannot be parsed is kept as it came, so the object still has its content.
    if (!ole) object.Data = FObject.ObjData;
    // The class name found in the data comes before the one the file gives in words.
    if (object.ClassName.isEmpty()) object.ClassName = FObject.ClassName.trimmed();
    if (FObject.Linked && object.LinkPath.isEmpty()) object.LinkPath = object.FileName;
    object.Size = FObject.PictureSize;
    // The size comes from the object's picture if it has one, then from its own dimensions, and
    // last from the pixels of the picture or placeholder.
    if (object.Size.isEmpty() && FObject.ObjW > 0 && FObject.ObjH > 0)
        object.Size = QSizeF(FObject.ObjW / 15.0, FObject.ObjH / 15.0);
    object.Picture = FObject.Picture;
    if (object.Picture.isNull()) {
        if (object.ClassName.isEmpty() && object.Data.isEmpty())
            return; // nothing of the object survives
        object.Picture = PlaceholderPicture(object.Size.toSize());
    }
    if (object.Size.isEmpty()) object.Size = QSizeF(object.Picture.size());
    FlushRun();
    SyncTable();
    FParHasContent = true;
    // Without a class name there is no object to speak of, so only its picture goes into the text.
    if (object.ClassName.isEmpty()) {
        FSink->InsertImage(object.Picture, object.Size, CharFormat(), TRtfPictureSource());
        return;
    }
    FSink->InsertObject(object, CharFormat());
    FObject = TPendingObject();
}

// ---- shapes ---------------------------------------------------------------------------------

void TRtfReader::ShapeStart(int, bool, int) {
    if (!InBody() || FState.InObject) return;
    FState.InShape = true;
    // A new shape starts with no properties and with Shown false, which ShapeResult relies on.
    FShape = TShape();
}

void TRtfReader::ShapeEdge(int param, bool, int side) {
    if (FState.Dest == TDest::ShapeInst) FShape.Edge[side] = std::clamp(param, -MaxTwips, MaxTwips);
}

// The result of a shape is for readers without shapes: skipped when the shape showed itself.
void TRtfReader::ShapeResult(int, bool, int) {
    // This works because the shape's own content comes before its result in the file, so Shown is
    // already settled.
    if (FState.InShape && FShape.Shown) SetDest(TDest::Skip);
}

// The text of a text box is read like the body, into a frame of its own at its anchor.
void TRtfReader::TextBoxText(int, bool, int) {
    // A text box is accepted only in a shape or drawing object and not inside another box, as
    // FTextBoxDepth holds a single depth. Past the deepest group kept, the shared state must not
    // be changed, so the text is skipped there as well.
    if ((FState.Dest != TDest::ShapeInst && FState.Dest != TDest::DrawingObject) ||
        FState.InTextBox || FOverflow > 0) {
        SetDest(TDest::Skip);
        return;
    }
    std::vector<int> floating;
    // A drawing object has no shape frame, so its box gets an empty one.
    if (FState.Dest == TDest::ShapeInst) floating = FShape.Frame();
    FShape.Shown = true;
    FState.Dest = TDest::Body;
    FlushRun();
    // The depth around the box is saved so that FinishTextBox can bring the tables back to it.
    // Pending text and tables are settled before BeginTextBox, so they stay outside the box.
    FTextBoxDepth = ParDepth();
    SyncTable();
    FSink->BeginTextBox(floating);
    FState.InTextBox = true;
    FParHasContent = false;
    FFormatDirty = true;
}

void TRtfReader::FinishTextBox() {
    FlushRun();
    // A mark still waiting belongs to the box's text, so it has to go out before the box is
    // closed.
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    SyncTable(FTextBoxDepth);
    TRtfParFormat last = EndedParFormat();
    FSink->EndTextBox(last);
    // The box itself counts as content of the paragraph it is anchored in, even if that has no
    // text.
    FParHasContent = true;
}
