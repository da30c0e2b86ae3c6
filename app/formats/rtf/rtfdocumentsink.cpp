#include "app/formats/rtf/rtfdocumentsink.h"

#include "app/richtext/documentformat.h"

#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace {

// Columns a table may grow to; more is damage, and the rest share the last column.
constexpr int MaxColumns = 64;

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
    case TRtfListStyle::Circle:
        return QTextListFormat::ListCircle;
    case TRtfListStyle::Square:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

bool IsNumbered(TRtfListStyle style) {
    return style >= TRtfListStyle::Decimal;
}

QTextOption::TabType QtTabType(TRtfTabKind kind) {
    switch (kind) {
    case TRtfTabKind::Right:
        return QTextOption::RightTab;
    case TRtfTabKind::Center:
        return QTextOption::CenterTab;
    case TRtfTabKind::Decimal:
        return QTextOption::DelimiterTab;
    default:
        return QTextOption::LeftTab;
    }
}

} // namespace

TDocumentSink::TDocumentSink(QTextDocument& doc) : FDoc(doc), FCursor(&doc) {
    FCursor.beginEditBlock();
}

TDocumentSink::~TDocumentSink() {
    FCursor.endEditBlock();
}

void TDocumentSink::SetDocumentFormat(const TRtfDocFormat& format) {
    TPageSetup page;
    if (format.PaperWidth > 0 && format.PaperHeight > 0) {
        page.PaperWidth = format.PaperWidth;
        page.PaperHeight = format.PaperHeight;
    }
    page.MarginLeft = format.MarginLeft;
    page.MarginRight = format.MarginRight;
    page.MarginTop = format.MarginTop;
    page.MarginBottom = format.MarginBottom;
    SetDocumentPageSetup(FDoc, page);
    if (format.DefaultTab > 0) {
        QTextOption option = FDoc.defaultTextOption();
        option.setTabStopDistance(std::max(1.0, format.DefaultTab / 15.0));
        FDoc.setDefaultTextOption(option);
    }
}

void TDocumentSink::InsertText(const QString& text, const TRtfCharFormat& format) {
    // Blanks between a row's last cell and its end belong to no cell.
    if (FTable && FPastLastCell && text.trimmed().isEmpty()) return;
    BeginContent();
    FCursor.insertText(text, QtFormat(format));
}

void TDocumentSink::InsertPar(const TRtfParFormat& format) {
    BeginContent();
    ApplyPar(format);
    FParPending = true;
}

void TDocumentSink::InsertImage(const QImage& image, QSizeF size, const TRtfCharFormat& /*format*/,
                                const TRtfPictureSource& source) {
    BeginContent();
    QTextImageFormat f = MakeDocumentImageFormat(FDoc, image, size);
    if (!source.Data.isEmpty() && !source.Blip.isEmpty()) {
        f.setProperty(PictureDataProperty, source.Data);
        f.setProperty(PictureBlipProperty, source.Blip);
        f.setProperty(PictureSourceSizeProperty, QSize(source.PicW, source.PicH));
    }
    FCursor.insertImage(f);
}

void TDocumentSink::InsertObject(const TRtfObject& object, const TRtfCharFormat& /*format*/) {
    BeginContent();
    QTextImageFormat f = MakeDocumentImageFormat(FDoc, object.Picture, object.Size);
    f.setProperty(ObjectClassProperty, object.ClassName);
    if (!object.FileName.isEmpty()) f.setProperty(ObjectFileNameProperty, object.FileName);
    if (!object.Data.isEmpty()) f.setProperty(ObjectDataProperty, object.Data);
    if (!object.LinkPath.isEmpty()) f.setProperty(ObjectLinkProperty, object.LinkPath);
    FCursor.insertImage(f);
}

void TDocumentSink::InsertFootnote(const QString& mark, const TRtfCharFormat& format,
                                   const QString& note) {
    BeginContent();
    QTextCharFormat f = QtFormat(format);
    if (format.Vertical == TRtfVertical::Normal)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    f.setProperty(FootnoteProperty, note);
    f.setToolTip(note);
    FCursor.insertText(mark, f);
}

void TDocumentSink::Finish(const TRtfParFormat& format) {
    if (!FParPending) ApplyPar(format);
}

// ---- tables ---------------------------------------------------------------------------------

void TDocumentSink::BeginRow(const TRtfRowFormat& row) {
    const int columns = std::clamp(int(row.CellRight.size()), 1, MaxColumns);
    if (!FTable) {
        // The table goes after the paragraph before it.
        FParPending = false;
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        tf.setCellPadding(std::clamp(row.Padding / 15.0, 2.0, 20.0));
        QList<QTextLength> widths;
        int left = 0;
        for (size_t i = 0; i < size_t(columns) && i < row.CellRight.size(); ++i) {
            const int right = std::max(row.CellRight[i], left + 15);
            widths << QTextLength(QTextLength::FixedLength, (right - left) / 15.0);
            left = right;
        }
        if (widths.size() == columns) tf.setColumnWidthConstraints(widths);
        if (row.Left > 0) tf.setLeftMargin(row.Left / 15.0);
        FTable = FCursor.insertTable(1, columns, tf);
        FRow = 0;
    } else {
        FTable->appendRows(1);
        FRow = FTable->rows() - 1;
        EnsureColumns(columns);
    }
    FColumn = 0;
    FPastLastCell = false;
    FParPending = false;
    FCursor = FTable->cellAt(FRow, 0).firstCursorPosition();
}

void TDocumentSink::EnsureColumns(int columns) {
    columns = std::min(columns, MaxColumns);
    if (FTable->columns() < columns) FTable->appendColumns(columns - FTable->columns());
}

void TDocumentSink::EndCell(const TRtfParFormat& format) {
    BeginContent();
    ApplyPar(format);
    FParPending = false;
    if (!FTable) return;
    if (FColumn + 1 < MaxColumns) ++FColumn;
    if (FColumn < FTable->columns())
        FCursor = FTable->cellAt(FRow, FColumn).firstCursorPosition();
    else
        FPastLastCell = true;
}

void TDocumentSink::EndRow(const TRtfRowFormat& row) {
    if (!FTable) return;
    EnsureColumns(int(row.CellRight.size()));
    FPastLastCell = true;
}

void TDocumentSink::EndTable() {
    if (!FTable) return;
    FCursor.setPosition(FTable->lastPosition() + 1);
    FTable = nullptr;
    FParPending = false;
    FPastLastCell = false;
}

// ---- paragraphs and runs --------------------------------------------------------------------

void TDocumentSink::BeginContent() {
    if (FTable && FPastLastCell) {
        // Content after the row's last cell: the row has one cell more than it said.
        FPastLastCell = false;
        EnsureColumns(FColumn + 1);
        FColumn = std::min(FColumn, FTable->columns() - 1);
        FCursor = FTable->cellAt(FRow, FColumn).firstCursorPosition();
        FParPending = false;
    }
    if (FParPending) {
        FCursor.insertBlock(QTextBlockFormat(), FLastQt);
        FParPending = false;
    }
}

const QTextCharFormat& TDocumentSink::QtFormat(const TRtfCharFormat& format) {
    if (FHaveLast && format == FLast) return FLastQt;
    QTextCharFormat f;
    f.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.Italic);
    switch (format.Underline) {
    case TRtfUnderline::None:
        f.setFontUnderline(false);
        break;
    case TRtfUnderline::Double:
        f.setFontUnderline(true);
        f.setProperty(DoubleUnderlineProperty, true);
        break;
    case TRtfUnderline::Dotted:
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case TRtfUnderline::Dashed:
        f.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case TRtfUnderline::Wave:
        f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    default:
        f.setFontUnderline(true);
        break;
    }
    f.setFontStrikeOut(format.StrikeOut);
    if (format.SmallCaps) f.setFontCapitalization(QFont::SmallCaps);
    if (format.AllCaps) f.setFontCapitalization(QFont::AllUppercase);
    if (format.Vertical == TRtfVertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (format.Vertical == TRtfVertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!format.FontName.isEmpty()) f.setFontFamilies({format.FontName});
    f.setFontPointSize(format.HalfPoints / 2.0);
    if (format.Color.isValid()) f.setForeground(format.Color);
    if (format.Highlight.isValid()) f.setBackground(format.Highlight);
    if (!format.LinkTarget.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(format.LinkTarget);
    }
    FLast = format;
    FLastQt = f;
    FHaveLast = true;
    return FLastQt;
}

void TDocumentSink::ApplyPar(const TRtfParFormat& format) {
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
        first = std::max(0.0, first);
    }
    bf.setLeftMargin(left);
    bf.setTextIndent(first);
    bf.setRightMargin(std::max(0.0, format.RightIndent / 15.0));
    if (format.SpaceBefore > 0) bf.setTopMargin(format.SpaceBefore / 15.0);
    if (format.SpaceAfter > 0) bf.setBottomMargin(format.SpaceAfter / 15.0);
    if (format.LineSpacing > 0 && format.LineMultiple)
        bf.setLineHeight(format.LineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (format.LineSpacing > 0)
        bf.setLineHeight(format.LineSpacing / 15.0, QTextBlockFormat::MinimumHeight);
    else if (format.LineSpacing < 0)
        bf.setLineHeight(-format.LineSpacing / 15.0, QTextBlockFormat::FixedHeight);
    if (format.Shading.isValid()) bf.setBackground(format.Shading);
    if (format.PageBreakBefore) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!format.Tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TRtfTab& tab : format.Tabs)
            tabs << QTextOption::Tab(tab.Position / 15.0, QtTabType(tab.Kind),
                                     tab.Kind == TRtfTabKind::Decimal ? QChar(u'.') : QChar());
        bf.setTabPositions(tabs);
    }
    FCursor.setBlockFormat(bf);
    if (FCursor.block().length() <= 1) FCursor.setBlockCharFormat(FLastQt);
    if (!isList) {
        // Old-style numbering restarts after any paragraph that is not numbered.
        for (auto it = FLists.begin(); it != FLists.end();)
            it = std::get<0>(it->first) < 0 ? FLists.erase(it) : std::next(it);
        return;
    }
    AddList(format);
}

void TDocumentSink::AddList(const TRtfParFormat& format) {
    // An item restarts the numbering of the deeper levels of its list ("a)" again under "2.").
    for (auto it = FLists.begin(); it != FLists.end();) {
        const auto& [id, level, style] = it->first;
        it = id == format.ListId && level > format.ListLevel ? FLists.erase(it) : std::next(it);
    }
    const auto key = std::make_tuple(format.ListId, format.ListLevel, format.ListStyle);
    const auto it = FLists.find(key);
    if (it != FLists.end() && it->second->format().numberPrefix() == format.ListPrefix &&
        it->second->format().numberSuffix() == format.ListSuffix) {
        it->second->add(FCursor.block());
        return;
    }
    QTextListFormat lf;
    lf.setStyle(QtListStyle(format.ListStyle));
    lf.setIndent(format.ListLevel + 1);
    if (IsNumbered(format.ListStyle)) {
        lf.setNumberPrefix(format.ListPrefix.left(16));
        lf.setNumberSuffix(format.ListSuffix.left(16));
    }
    FLists[key] = FCursor.createList(lf);
}
