#include "app/formats/rtf/rtfgroups.h"

#include "app/formats/rtf/rtfcontrolwords.h"
#include "app/formats/rtf/rtfnumbers.h"

#include <algorithm>

namespace {

// Groups whose state is kept (a few hundred bytes each; Outlook nests thousands). Deeper groups
// share the deepest one's state, and only whether they are skipped is tracked.
constexpr int MaxGroupDepth = 100000;

} // namespace

void TRtfReader::Read() {
    FStack.reserve(64);
    FState = TGroupState();
    for (;;) {
        const TToken token = FTokens.Next();
        if (token.Kind == TTokenKind::End) break;
        // \\, \{ and \} may be the second byte of a double-byte character.
        if (token.Kind != TTokenKind::Text && token.Kind != TTokenKind::Hex &&
            !(token.Kind == TTokenKind::Symbol &&
              (token.Symbol == '\\' || token.Symbol == '{' || token.Symbol == '}')))
            DecodePending();
        if (FOverflowSkipFrom > 0 && token.Kind != TTokenKind::GroupStart &&
            token.Kind != TTokenKind::GroupEnd) {
            // A skipped destination past the deepest kept group: only its end matters.
            if (token.Kind == TTokenKind::Word && token.Word == "bin")
                FTokens.TakeBytes(token.HasParam ? token.Param : 0);
            continue;
        }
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
        if (FStarted && FDepth == 0) break; // the document's group has ended
    }
    // A truncated document: close its open groups so pending pictures and objects finish.
    DecodePending();
    while (FDepth > 0)
        PopGroup();
    DecodePending();
    FlushRun();
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    SyncTable(0);
    FSink->SetDocumentFormat(FDocFormat);
    TRtfParFormat last = FStarted ? FFinalPar : ParFormat();
    last.InTable = false;
    last.TableDepth = 0;
    FSink->Finish(last);
}

// ---- groups ---------------------------------------------------------------------------------

void TRtfReader::PushGroup() {
    FStarted = true;
    ++FDepth;
    if (FDepth > MaxGroupDepth) {
        ++FOverflow;
        return;
    }
    FStack.push_back(FState);
    FStarDest = false;
    if (FState.InUpr) {
        // The groups of \upr: the ANSI text, unread, and the Unicode text in {\*\ud}.
        FState.InUpr = false;
        if (FState.Dest != TDest::Skip) FState.Dest = TDest::UprAnsi;
    }
    if (FState.Dest == TDest::StyleSheet) {
        // A style of the style sheet: the formatting its words give from the defaults.
        TGroupState style;
        style.UcSkip = FState.UcSkip;
        style.Dest = TDest::StyleEntry;
        FState = std::move(style);
        FStyleNumber = 0;
        FStyleKind = 0;
    }
}

void TRtfReader::PopGroup() {
    if (FDepth == 0) return;
    if (FDepth == 1) {
        // The document's group ends: its last paragraph keeps the format it has now.
        FlushRun();
        FFinalPar = EndedParFormat();
    }
    --FDepth;
    if (FOverflow > 0) {
        if (FOverflow == FOverflowSkipFrom) FOverflowSkipFrom = 0;
        --FOverflow;
        FStarDest = false;
        return;
    }
    if (FStack.empty()) return;
    if (FState.InHeaderFooter && !FStack.back().InHeaderFooter) FinishHeaderFooter();
    if (FState.FieldLevel > FStack.back().FieldLevel) FinishField();
    if (FState.InTextBox && !FStack.back().InTextBox) FinishTextBox();
    const TGroupState inner = std::move(FState);
    FState = std::move(FStack.back());
    FStack.pop_back();
    FStarDest = false;
    if (inner.Dest != FState.Dest || inner.InObject != FState.InObject) EndDestination(inner);
    FFormatDirty = true;
}

void TRtfReader::HandleWord(const TToken& token) {
    const TControlWord* word = FindControlWord(token.Word);
    if (!word) {
        if (FStarDest) SetDest(TDest::Skip); // an unknown \* destination
        FStarDest = false;
        return;
    }
    FStarDest = false;
    (this->*word->Handler)(token.HasParam ? token.Param : word->Default, token.HasParam, word->Arg);
}

void TRtfReader::HandleSymbol(char symbol) {
    switch (symbol) {
    case '*':
        FStarDest = true;
        break;
    case '\\':
    case '{':
    case '}':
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
        EndParagraph(0, false, 0);
        break;
    case '\t':
        AppendChar(u'\t');
        break;
    default:
        break;
    }
}

// ---- headers and footers -------------------------------------------------------------------

// A header or footer is read like the body, into a sink of its own; the body's reading waits.
void TRtfReader::HeaderFooter(int, bool, int which) {
    if (FState.Dest != TDest::Body || FState.InObject || FState.InHeaderFooter || FOverflow > 0) {
        SetDest(TDest::Skip);
        return;
    }
    TRtfSink* part = FSink->BeginHeaderFooter(THeaderFooter(which));
    if (!part) {
        SetDest(TDest::Skip);
        return;
    }
    FBodyReading = TBodyReading{FSink, FRunText, FRunFormat, FPageBreakPending, FParHasContent,
                                FOpenTables};
    FRunText.clear();
    FPageBreakPending = FParHasContent = false;
    FOpenTables = 0;
    FSink = part;
    FState.InHeaderFooter = true;
    FFormatDirty = true;
}

void TRtfReader::FinishHeaderFooter() {
    FlushRun();
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    SyncTable(0);
    TRtfParFormat last = ParFormat();
    last.InTable = false;
    last.TableDepth = 0;
    FSink->Finish(last);
    TRtfSink* part = FSink;
    FSink = FBodyReading.Sink;
    FSink->EndHeaderFooter(part);
    FRunText = FBodyReading.RunText;
    FRunFormat = FBodyReading.RunFormat;
    FPageBreakPending = FBodyReading.PageBreakPending;
    FParHasContent = FBodyReading.ParHasContent;
    FOpenTables = FBodyReading.OpenTables;
    FBodyReading = TBodyReading();
    FFormatDirty = true;
}

// ---- breaks ---------------------------------------------------------------------------------

void TRtfReader::EmitPar() {
    FlushRun();
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    SyncTable();
    FSink->InsertPar(EndedParFormat());
    FPageBreakPending = false;
    FSectionPending = false;
    FParHasContent = false;
}

// ---- sections -------------------------------------------------------------------------------

// \sect ends the paragraph that has text and starts the next on a new page, with the page the
// section's words (\pgwsxn, \lndscpsxn...) give; \sbknone makes the section go on the same page.
void TRtfReader::SectionBreak(int, bool, int) {
    if (!InBody() || FState.InHeaderFooter) return;
    FlushRun();
    if (FParHasContent) EmitPar();
    FPageBreakPending = true;
    FSectionPending = true;
    FSection.assign(7, 0);
}

void TRtfReader::SectionDefaults(int, bool, int) {
    if (FSectionPending) FSection.assign(7, 0);
}

void TRtfReader::SectionBreakKind(int, bool, int page) {
    if (FSectionPending) FPageBreakPending = page != 0;
}

void TRtfReader::SetSectionLandscape(int, bool, int) {
    if (FSectionPending) {
        FSection.resize(7, 0);
        FSection[6] = 1;
    }
}

// ---- \upr ------------------------------------------------------------------------------------

void TRtfReader::UnicodeAlternative(int, bool, int) {
    if (FState.Dest != TDest::Skip) FState.InUpr = true;
}

void TRtfReader::UnicodeText(int, bool, int) {
    if (FState.Dest == TDest::UprAnsi && !FStack.empty())
        FState.Dest = FStack.back().Dest; // that of the \upr group
}

void TRtfReader::EndParagraph(int, bool, int) {
    if (InBody())
        EmitPar();
    else if (FState.Dest == TDest::Footnote && !FFootnoteText.isEmpty())
        DestinationText(QStringLiteral("\n"));
}

void TRtfReader::PageBreak(int, bool, int) {
    if (!InBody()) return;
    // The break ends a paragraph that has text and starts the next one on a new page.
    FlushRun();
    if (FParHasContent) EmitPar();
    FPageBreakPending = true;
}

void TRtfReader::InsertChar(int, bool, int c) {
    AppendChar(QChar(char16_t(c)));
}

void TRtfReader::EndCell(int, bool, int) {
    if (!InBody() || FState.InObject) return;
    FState.InTable = true;
    EndCellAt(1);
}

void TRtfReader::NestedCell(int, bool, int) {
    if (!InBody() || FState.InObject) return;
    FState.InTable = true;
    EndCellAt(std::max(2, ParDepth()));
}

void TRtfReader::EndCellAt(int depth) {
    FlushRun();
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    SyncTable(depth);
    TRtfParFormat format = EndedParFormat();
    format.TableDepth = depth;
    FSink->EndCell(format, depth);
    FPageBreakPending = false;
    FSectionPending = false;
    FParHasContent = false;
}

void TRtfReader::EndRow(int, bool, int) {
    if (!InBody() || FState.InObject) return;
    EndRowAt(1);
}

void TRtfReader::NestedRow(int, bool, int) {
    if (!InBody() || FState.InObject) return;
    EndRowAt(std::max(2, RowDepth()));
}

void TRtfReader::EndRowAt(int depth) {
    FlushRun();
    // Tables inside the row's cells end with it.
    while (FOpenTables > depth) {
        if (FRowOpen[FOpenTables]) FSink->EndRow(FRows[FOpenTables], FOpenTables);
        FSink->EndTable(FOpenTables);
        FRowOpen[FOpenTables] = false;
        --FOpenTables;
    }
    if (depth <= FOpenTables && FRowOpen[depth]) FSink->EndRow(FRows[depth], depth);
    FRowOpen[depth] = false;
}

// The depth of table the current paragraph is in; 0 outside tables.
int TRtfReader::ParDepth() const {
    if (FState.InTextBox) return FTextBoxDepth; // the paragraphs of a text box are its anchor's
    if (FState.InObject || (!FState.InTable && FState.Itap <= 0)) return 0;
    return std::clamp(FState.Itap, 1, MaxTableDepth);
}

// The depth of table whose row the row words (\trowd, \cellx...) describe.
int TRtfReader::RowDepth() const {
    return FState.NestProps ? std::clamp(std::max(2, ParDepth()), 2, MaxTableDepth) : 1;
}

void TRtfReader::SyncTable() {
    SyncTable(ParDepth());
}

// Tells the sink where tables and their rows start and end, before the body content that
// follows: tables deeper than `depth` end, and a row is open at each depth up to it.
void TRtfReader::SyncTable(int depth) {
    while (FOpenTables > depth) {
        if (FRowOpen[FOpenTables]) FSink->EndRow(FRows[FOpenTables], FOpenTables);
        FSink->EndTable(FOpenTables);
        FRowOpen[FOpenTables] = false;
        --FOpenTables;
    }
    for (int d = 1; d <= depth; ++d) {
        if (d > FOpenTables) FOpenTables = d;
        if (!FRowOpen[d]) {
            FSink->BeginRow(FRows[d], d);
            FRowOpen[d] = true;
        }
    }
}

// ---- text -----------------------------------------------------------------------------------

// Files that went through Word's format carry the bullet as Symbol's private-use character; it
// reads as the bullet in text however it came (\u or a code page), so that a saved file, which
// writes it back as \u, reads back with the same text. List level texts keep it.
constexpr char16_t SymbolBullet = 0xF0B7;
constexpr char16_t Bullet = 0x2022;

void TRtfReader::HandleUnicode(int value) {
    if (value < 0) value += 65536;
    FSkipCount = FState.UcSkip;
    if (value == 0) return; // NUL is no text
    if (value < 0 || value > 0x10FFFF) value = 0xFFFD;
    if (value == SymbolBullet && FState.Dest != TDest::LevelText) value = Bullet;
    QString text;
    if (value >= 0xD800 && value <= 0xDBFF) {
        ResolveHighSurrogate();
        FHighSurrogate = char16_t(value);
        return;
    }
    if (value >= 0xDC00 && value <= 0xDFFF) {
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
            const char32_t cp = char32_t(value);
            text = QString::fromUcs4(&cp, 1);
        } else {
            text += QChar(char16_t(value));
        }
    }
    if (InBody())
        AppendText(text);
    else
        DestinationText(text);
}

void TRtfReader::ResolveHighSurrogate() {
    if (FHighSurrogate) {
        FHighSurrogate = 0;
        if (InBody()) AppendText(QStringLiteral("\uFFFD"));
    }
}

void TRtfReader::HandleBytes(std::string_view bytes, bool fromHex) {
    if (InBody() || FState.Dest == TDest::FieldInst || FState.Dest == TDest::Footnote) {
        const int codePage = CurrentCodePage();
        if (codePage != FPendingCodePage) DecodePending();
        FPendingCodePage = codePage;
        FPendingBytes.append(bytes);
        return;
    }
    DestinationBytes(bytes, fromHex);
}

void TRtfReader::AppendChar(QChar c) {
    if (!InBody() && FState.Dest != TDest::Footnote) return;
    DecodePending();
    ResolveHighSurrogate();
    if (InBody())
        AppendText(QString(c));
    else
        DestinationText(QString(c));
}

void TRtfReader::DecodePending() {
    if (FPendingBytes.empty()) return;
    QString text;
    FCodePages.Decode(FPendingCodePage, FPendingBytes, text);
    FPendingBytes.clear();
    if (FState.Dest != TDest::LevelText) text.replace(QChar(SymbolBullet), QChar(Bullet));
    ResolveHighSurrogate();
    if (InBody())
        AppendText(text);
    else
        DestinationText(text);
}

void TRtfReader::AppendText(const QString& text) {
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    FFieldShown = true;
    if (FFormatDirty) {
        FFormatDirty = false;
        TRtfCharFormat format = CharFormat();
        if (!(format == FRunFormat)) {
            FlushRun();
            FRunFormat = std::move(format);
        }
    }
    // Control characters, object marks and paragraph separators are no text of a run.
    const auto isText = [](char16_t u) {
        return !((u < 0x20 && u != u'\t') || u == QChar::ObjectReplacementCharacter ||
                 u == QChar::ParagraphSeparator || u == 0x7F);
    };
    for (const QChar c : text) {
        if (!isText(c.unicode())) {
            for (const QChar k : text)
                if (isText(k.unicode())) FRunText += k;
            return;
        }
    }
    FRunText += text;
}

void TRtfReader::FlushRun() {
    if (FRunText.isEmpty()) return;
    SyncTable();
    FSink->InsertText(FRunText, FRunFormat);
    FRunText.clear();
    FParHasContent = true;
}

int TRtfReader::CurrentCodePage() const {
    const int font = FState.Font < 0 ? FDefaultFont : FState.Font;
    const auto it = FFonts.find(font);
    if (it != FFonts.end() && it->second.CodePage != 0) return it->second.CodePage;
    return FCodePage;
}

TRtfCharFormat TRtfReader::CharFormat() const {
    const TGroupState& s = FState;
    TRtfCharFormat f;
    f.Bold = s.Bold;
    f.Italic = s.Italic;
    f.Underline = s.Underline;
    f.StrikeOut = s.StrikeOut;
    f.SmallCaps = s.SmallCaps;
    f.AllCaps = s.AllCaps;
    f.Vertical = s.Vertical;
    f.HalfPoints = s.HalfPoints;
    const auto it = FFonts.find(s.Font < 0 ? FDefaultFont : s.Font);
    if (it != FFonts.end()) f.FontName = it->second.Name;
    f.Color = ColorAt(s.Color);
    f.Highlight = ColorAt(s.Highlight);
    f.LinkTarget = s.LinkTarget;
    // A symbol field is its character: other programs show the character of the instruction
    // and the result both, so only the character is kept.
    if (!s.FieldInstruction.startsWith(QLatin1String("SYMBOL"), Qt::CaseInsensitive))
        f.FieldInstruction = s.FieldInstruction;
    return f;
}

TRtfParFormat TRtfReader::ParFormat() const {
    const TGroupState& s = FState;
    TRtfParFormat f;
    f.Align = s.Align;
    f.LeftIndent = s.LeftIndent;
    f.FirstIndent = s.FirstIndent;
    f.RightIndent = s.RightIndent;
    f.SpaceBefore = s.SpaceBefore;
    f.SpaceAfter = s.SpaceAfter;
    f.LineSpacing = s.LineSpacing;
    f.LineMultiple = s.LineMultiple;
    f.Shading = ColorAt(s.Shading);
    f.PageBreakBefore = s.PageBreakBefore || FPageBreakPending;
    if (FSectionPending && FPageBreakPending) f.Section = FSection;
    f.Tabs = s.Tabs;
    f.TableDepth = ParDepth();
    f.InTable = f.TableDepth > 0;
    if (s.NoList) {
        // a paragraph of a list that goes on without a number
    } else if (s.Ls > 0) {
        // A paragraph that names a list the file does not define has no bullet.
        const auto over = FOverrides.find(s.Ls);
        if (over != FOverrides.end()) {
            const auto list = FLists.find(over->second);
            if (list != FLists.end() && !list->second.empty()) {
                const TListLevel& level =
                    list->second[std::min<size_t>(size_t(s.Ilvl), list->second.size() - 1)];
                f.ListStyle = level.Style;
                f.ListPrefix = level.Prefix;
                f.ListSuffix = level.Suffix;
            }
        }
        if (f.ListStyle != TRtfListStyle::None) {
            f.ListId = s.Ls;
            f.ListLevel = s.Ilvl;
        }
    } else if (s.PnStyle != TRtfListStyle::None) {
        f.ListStyle = s.PnStyle;
        f.ListId = -1 - int(s.PnStyle);
        f.ListLevel = s.PnLevel;
        if (s.PnStyle != TRtfListStyle::Bullet) f.ListSuffix = QStringLiteral(".");
    }
    return f;
}

namespace {

QString FormatListNumber(int n, TRtfListStyle style) {
    switch (style) {
    case TRtfListStyle::LowerRoman:
        return RomanNumeral(n);
    case TRtfListStyle::UpperRoman:
        return RomanNumeral(n).toUpper();
    case TRtfListStyle::LowerAlpha:
        return AlphaNumeral(n);
    case TRtfListStyle::UpperAlpha:
        return AlphaNumeral(n).toUpper();
    default:
        return QString::number(n);
    }
}

} // namespace

// A multi-level label (1.2.1) shows the numbers of the levels above the item's as they stand
// at the item; they are the text before the item's own number.
TRtfParFormat TRtfReader::EndedParFormat() {
    TRtfParFormat f = ParFormat();
    if (f.ListStyle == TRtfListStyle::None || f.ListId <= 0 || FState.Ls <= 0) return f;
    const auto over = FOverrides.find(FState.Ls);
    if (over == FOverrides.end()) return f;
    const auto list = FLists.find(over->second);
    if (list == FLists.end() || list->second.empty()) return f;
    const std::vector<TListLevel>& levels = list->second;
    const size_t level = std::min<size_t>(size_t(f.ListLevel), levels.size() - 1);
    if (FListNumbers.size() >= 10000 && !FListNumbers.count(FState.Ls)) return f;
    std::vector<int>& numbers = FListNumbers[FState.Ls];
    numbers.resize(levels.size(), 0);
    numbers[level] = numbers[level] == 0 ? levels[level].StartAt : numbers[level] + 1;
    for (size_t deeper = level + 1; deeper < numbers.size(); ++deeper)
        numbers[deeper] = 0;
    const QString& text = levels[level].Text;
    const qsizetype own = text.indexOf(QChar(char16_t(level)));
    if (own < 0 || f.ListStyle < TRtfListStyle::Decimal) return f;
    const auto substitute = [&](QStringView part) {
        QString out;
        for (const QChar c : part) {
            const size_t k = c.unicode();
            if (k < 9 && k < levels.size())
                out += FormatListNumber(numbers[k] > 0 ? numbers[k] : levels[k].StartAt,
                                        levels[k].Style);
            else if (k >= 9)
                out += c;
        }
        return out;
    };
    f.ListPrefix = substitute(QStringView(text).left(own));
    f.ListSuffix = substitute(QStringView(text).mid(own + 1));
    return f;
}
