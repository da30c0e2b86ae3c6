#include "app/formats/rtf/rtfgroups.h"

#include "app/formats/rtf/rtfcontrolwords.h"

#include <algorithm>

namespace {

// Deeper groups are read as if they were part of the deepest allowed one.
constexpr int MaxGroupDepth = 1000;

} // namespace

void TRtfReader::Read() {
    FStack.reserve(64);
    FState = TGroupState();
    for (;;) {
        const TToken token = FTokens.Next();
        if (token.Kind == TTokenKind::End) break;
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
    if (FRowOpen) FSink.EndRow(FRow);
    if (FTableOpen) FSink.EndTable();
    FRowOpen = FTableOpen = false;
    FSink.SetDocumentFormat(FDocFormat);
    TRtfParFormat last = FStarted ? FFinalPar : ParFormat();
    last.InTable = false;
    FSink.Finish(last);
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
}

void TRtfReader::PopGroup() {
    if (FDepth == 0) return;
    if (FDepth == 1) {
        // The document's group ends: its last paragraph keeps the format it has now.
        FlushRun();
        FFinalPar = ParFormat();
    }
    --FDepth;
    if (FOverflow > 0) {
        --FOverflow;
        return;
    }
    if (FStack.empty()) return;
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

// ---- breaks ---------------------------------------------------------------------------------

void TRtfReader::EmitPar() {
    FlushRun();
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    SyncTable();
    FSink.InsertPar(ParFormat());
    FPageBreakPending = false;
    FParHasContent = false;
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
    FlushRun();
    if (FFootnoteMarkPending) EmitFootnoteMark(QString());
    SyncTable();
    FSink.EndCell(ParFormat());
    FPageBreakPending = false;
    FParHasContent = false;
}

void TRtfReader::EndRow(int, bool, int) {
    if (!InBody() || FState.InObject) return;
    FlushRun();
    if (FRowOpen) FSink.EndRow(FRow);
    FRowOpen = false;
}

// Tells the sink where a table starts and ends, before the body content that follows.
void TRtfReader::SyncTable() {
    if (FState.InTable && !FState.InObject) {
        if (!FRowOpen) {
            FSink.BeginRow(FRow);
            FRowOpen = FTableOpen = true;
        }
    } else if (FTableOpen) {
        if (FRowOpen) FSink.EndRow(FRow);
        FSink.EndTable();
        FRowOpen = FTableOpen = false;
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
    FSink.InsertText(FRunText, FRunFormat);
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
    f.Tabs = s.Tabs;
    f.InTable = s.InTable;
    if (s.Ls > 0) {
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
