/*
 * Builds a QTextDocument through one cursor as a reader reports text, paragraphs, images, notes,
 * text boxes and table rows in reading order. A paragraph's end formats the current block and
 * holds the next block back until content arrives, so content and tables first settle that pending
 * state. Open tables form a stack, innermost last, whose entries map a row's cells to columns and
 * collect merges that are carried out when the table ends. Run formats go through a one-entry
 * cache, which also formats empty paragraphs. A header or footer is built by a nested sink of the
 * same type.
 */
#include "app/formats/rtf/rtfdocumentsink.h"

#include "app/richtext/documentformat.h"
#include "app/richtext/headerfooter.h"

#include <QTextDocument>
#include <QTextFrame>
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

// Depends on the declaration order of the enumerators: whatever stands at or after Decimal counts
// as numbered, so a new bullet style must be declared before it. The reader's EndedParFormat makes
// the same comparison.
bool IsNumbered(TRtfListStyle style) {
    return style >= TRtfListStyle::Decimal;
}

// A decimal tab needs a delimiter as well as this type; ApplyPar supplies the full stop for it.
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

// Edit blocks are counted by the document, not by the cursor object, so the pair with the
// destructor still balances after MoveToCell has assigned another cursor.
TDocumentSink::TDocumentSink(QTextDocument& doc) : FDoc(doc), FCursor(&doc) {
    FCursor.beginEditBlock();
}

TDocumentSink::~TDocumentSink() {
    FCursor.endEditBlock();
}

void TDocumentSink::SetDocumentFormat(const TRtfDocFormat& format) {
    TPageSetup page;
    // The paper size is taken as a pair: if either side is zero or negative, both keep the
    // defaults of TPageSetup. The margins are copied whatever their values.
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
        // Lengths arrive in twips, 15 to a pixel at 96 dpi, so 720 becomes 48 pixels. The floor
        // keeps a tiny value such as 5 from giving a stop distance below one pixel.
        option.setTabStopDistance(std::max(1.0, format.DefaultTab / 15.0));
        FDoc.setDefaultTextOption(option);
    }
}

void TDocumentSink::InsertText(const QString& text, const TRtfCharFormat& format) {
    // Blanks between a row's last cell and its end belong to no cell.
    if (!FTables.empty() && FTables.back().PastLastCell && text.trimmed().isEmpty()) return;
    // Has to come before the insertion, as it may move the cursor to a new cell or insert the
    // block that InsertPar held back.
    BeginContent();
    FCursor.insertText(text, QtFormat(format));
}

// The format belongs to the paragraph that ends here, not to the one after it. BeginContent comes
// first so that two calls in a row leave an empty paragraph between them: the second call inserts
// the block the first held back, formats it and holds back another.
void TDocumentSink::InsertPar(const TRtfParFormat& format) {
    BeginContent();
    ApplyPar(format);
    FParPending = true;
}

void TDocumentSink::InsertImage(const QImage& image, QSizeF size, const TRtfCharFormat& /*format*/,
                                const TRtfPictureSource& source) {
    BeginContent();
    QTextImageFormat f = MakeDocumentImageFormat(FDoc, image, size);
    if (source.Floating.size() == 4)
        f.setProperty(FloatingPositionProperty,
                      QVariant::fromValue(QList<int>(source.Floating.begin(), source.Floating.end())));
    // The picture's original bytes are useful only together with the word that names their kind,
    // so both are stored or neither, and the source size goes with them.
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
    // Set for each object, even with an empty class name, while the properties below are left out
    // when they have no value.
    f.setProperty(ObjectClassProperty, object.ClassName);
    if (!object.FileName.isEmpty()) f.setProperty(ObjectFileNameProperty, object.FileName);
    if (!object.Data.isEmpty()) f.setProperty(ObjectDataProperty, object.Data);
    if (!object.LinkPath.isEmpty()) f.setProperty(ObjectLinkProperty, object.LinkPath);
    FCursor.insertImage(f);
}

void TDocumentSink::InsertFootnote(const QString& mark, const TRtfCharFormat& format,
                                   const QString& note, bool endnote) {
    BeginContent();
    // A copy, not a reference: QtFormat returns its cached format, and setting the note on that
    // would attach the note to later text of the same format.
    QTextCharFormat f = QtFormat(format);
    if (format.Vertical == TRtfVertical::Normal)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    f.setProperty(FootnoteProperty, note);
    if (endnote) f.setProperty(EndnoteProperty, true);
    f.setToolTip(note);
    FCursor.insertText(mark, f);
}

// When a paragraph is still pending, InsertPar has already formatted the last one. The held-back
// block is then never inserted, so a closing \par adds no empty paragraph at the end.
void TDocumentSink::Finish(const TRtfParFormat& format) {
    if (!FParPending) ApplyPar(format);
}

// ---- headers and footers -------------------------------------------------------------------

TRtfSink* TDocumentSink::BeginHeaderFooter(THeaderFooter which) {
    // The first section's headers and footers are the document's.
    if (FPart || DocumentHeaderFooter(FDoc, which)) return nullptr;
    // The part has its own cursor, tables, lists and edit block. It stays owned here and the
    // caller borrows the pointer until EndHeaderFooter; a null result instead makes the reader
    // skip the group.
    FPart = std::make_unique<TDocumentSink>(MakeDocumentHeaderFooter(FDoc, which));
    return FPart.get();
}

void TDocumentSink::EndHeaderFooter(TRtfSink* part) {
    // Destroying the part ends its edit block, and the pointer the caller held is invalid from
    // here on.
    if (part == FPart.get()) FPart.reset();
}

// ---- text boxes -----------------------------------------------------------------------------

void TDocumentSink::BeginTextBox(const std::vector<int>& floating) {
    // A text box anchored at a paragraph's start goes after the paragraph before it.
    if (FParPending && !(!FTables.empty() && FTables.back().PastLastCell))
        FParPending = false;
    // Inserts no block here, because insertFrame splits the text itself and a held-back block
    // would show as an empty paragraph before the box. After a row's last cell it still opens one
    // more cell to hold the box.
    BeginContent();
    QTextFrameFormat ff;
    ff.setProperty(TextBoxProperty, true);
    ff.setBorder(1);
    ff.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    ff.setPadding(4);
    if (floating.size() == 4) {
        ff.setProperty(FloatingPositionProperty,
                       QVariant::fromValue(QList<int>(floating.begin(), floating.end())));
        // Values 0 and 2 are taken as the left and right edges in twips: 1000 and 4000 give 3000,
        // or 200 pixels. Outside 150 to 31680 twips, which is 10 to 2112 pixels, the frame gets no
        // fixed width.
        const int width = floating[2] - floating[0];
        if (width >= 150 && width <= 31680)
            ff.setWidth(QTextLength(QTextLength::FixedLength, width / 15.0));
    }
    FTextBoxes.push_back(FCursor.insertFrame(ff));
    FParPending = false;
}

void TDocumentSink::EndTextBox(const TRtfParFormat& format) {
    // A last paragraph ended by \par is the text box's last.
    if (!FParPending) ApplyPar(format);
    // The held-back block belonged to the box; left pending, it would put an empty paragraph
    // before the text that follows.
    FParPending = false;
    if (FTextBoxes.empty()) return;
    // One past the frame's last position is the start of the text after it, where the anchor's
    // content goes on.
    FCursor.setPosition(FTextBoxes.back()->lastPosition() + 1);
    FTextBoxes.pop_back();
}

// ---- tables ---------------------------------------------------------------------------------

namespace {

QTextFrameFormat::BorderStyle QtBorderStyle(TRtfBorderStyle style) {
    switch (style) {
    case TRtfBorderStyle::Double:
        return QTextFrameFormat::BorderStyle_Double;
    case TRtfBorderStyle::Dotted:
        return QTextFrameFormat::BorderStyle_Dotted;
    case TRtfBorderStyle::Dashed:
        return QTextFrameFormat::BorderStyle_Dashed;
    default:
        return QTextFrameFormat::BorderStyle_Solid;
    }
}

// Borders and shading of a cell as the file gives them; a side without a border gets none.
void ApplyCellFormat(QTextTableCell cell, const TRtfCellFormat& format) {
    QTextTableCellFormat cf = cell.format().toTableCellFormat();
    // The loop needs the four side constants to be consecutive, with rsTop first and rsRight last,
    // and Border to be indexed by them.
    for (int side = rsTop; side <= rsRight; ++side) {
        const TRtfBorder& b = format.Border[side];
        if (b.Style == TRtfBorderStyle::None) continue;
        // A border that has a style but no width still gets one twip, so it does not vanish.
        const qreal width = std::max(1, b.Width) / 15.0;
        const QBrush brush(b.Color.isValid() ? b.Color : QColor(Qt::black));
        const QTextFrameFormat::BorderStyle style = QtBorderStyle(b.Style);
        switch (side) {
        case rsTop:
            cf.setTopBorder(width);
            cf.setTopBorderStyle(style);
            cf.setTopBorderBrush(brush);
            break;
        case rsLeft:
            cf.setLeftBorder(width);
            cf.setLeftBorderStyle(style);
            cf.setLeftBorderBrush(brush);
            break;
        case rsBottom:
            cf.setBottomBorder(width);
            cf.setBottomBorderStyle(style);
            cf.setBottomBorderBrush(brush);
            break;
        default:
            cf.setRightBorder(width);
            cf.setRightBorderStyle(style);
            cf.setRightBorderBrush(brush);
            break;
        }
    }
    if (format.Shading.isValid()) cf.setBackground(format.Shading);
    cell.setFormat(cf);
}

// Column widths of a row's cells, in pixels.
QList<QTextLength> ColumnWidths(const TRtfRowFormat& row, std::vector<int>& edges) {
    QList<QTextLength> widths;
    edges.clear();
    int left = 0;
    for (size_t i = 0; i < row.Cells.size() && i < size_t(MaxColumns); ++i) {
        // Makes each column at least 15 twips, or one pixel, wide, so the edges strictly increase
        // even if the file repeats or reverses them. Right edges 3000, 2000, 6000 become 3000,
        // 3015, 6000, with widths of 200, 1 and 199 pixels.
        const int right = std::max(row.Cells[i].Right, left + 15);
        widths << QTextLength(QTextLength::FixedLength, (right - left) / 15.0);
        edges.push_back(right);
        left = right;
    }
    return widths;
}

} // namespace

void TDocumentSink::BeginRow(const TRtfRowFormat& row, int depth) {
    // A table can only be inserted into the cell the cursor is in, so the depth grows by one at
    // most: with one table open, a depth of 5 is taken as 2.
    depth = std::clamp(depth, 1, int(FTables.size()) + 1);
    while (int(FTables.size()) > depth)
        EndTable(int(FTables.size()));
    const int cells = std::clamp(int(row.Cells.size()), 1, MaxColumns);
    if (int(FTables.size()) < depth) {
        // The table goes after the paragraph before it.
        FParPending = false;
        QTextTableFormat tf;
        tf.setBorder(0); // each cell has the borders the file gives it
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        tf.setCellPadding(std::clamp(row.Padding / 15.0, 2.0, 20.0));
        TTableBuild t;
        // A row that does not know its cells yet starts as a single unsized column. BeginContent
        // adds a column for each further cell, and EndRow sets the widths.
        if (!row.Cells.empty()) {
            tf.setColumnWidthConstraints(ColumnWidths(row, t.Edges));
            t.Sized = true;
        }
        if (row.Left > 0) tf.setLeftMargin(row.Left / 15.0);
        t.Table = FCursor.insertTable(1, cells, tf);
        FTables.push_back(std::move(t));
    } else {
        TTableBuild& t = FTables.back();
        t.Table->appendRows(1);
        t.Row = t.Table->rows() - 1;
    }
    TTableBuild& t = FTables.back();
    // Each cell starts where the one before it ended, and reaches the column whose edge is
    // nearest its own: a row of fewer, wider cells spans the table's columns.
    t.CellColumns.clear();
    t.CellEnds.clear();
    int column = 0;
    for (int i = 0; i < cells; ++i) {
        // With table edges 1000, 2000, 3000 and a row of cells ending at 2000 and 3000, the first
        // cell covers columns 0 and 1 and the second column 2. The 20 twips of tolerance let an
        // edge slightly short of the cell's count as reached. In an unsized table a cell takes one
        // column.
        int end = column;
        if (t.Sized && size_t(i) < row.Cells.size())
            while (end + 1 < int(t.Edges.size()) && end + 1 < MaxColumns &&
                   t.Edges[size_t(end)] < row.Cells[size_t(i)].Right - 20)
                ++end;
        end = std::min(end, MaxColumns - 1);
        t.CellColumns.push_back(std::min(column, MaxColumns - 1));
        t.CellEnds.push_back(end);
        column = end + 1;
    }
    // The ends never decrease along the row, so the last one tells how many columns it needs; a
    // row that goes past the table's columns widens the table.
    EnsureColumns(t, t.CellEnds.back() + 1);
    t.Cell = 0;
    t.PastLastCell = false;
    FParPending = false;
    MoveToCell(t);
}

// Only ever adds columns, on the right, so the column numbers already noted in CellColumns and
// Cells stay valid.
void TDocumentSink::EnsureColumns(TTableBuild& t, int columns) {
    columns = std::min(columns, MaxColumns);
    if (t.Table->columns() < columns) t.Table->appendColumns(columns - t.Table->columns());
}

void TDocumentSink::MoveToCell(TTableBuild& t) {
    const int column = std::min(t.CellColumns[size_t(t.Cell)], t.Table->columns() - 1);
    FCursor = t.Table->cellAt(t.Row, column).firstCursorPosition();
}

void TDocumentSink::EndCell(const TRtfParFormat& format, int depth) {
    while (int(FTables.size()) > std::max(depth, 1))
        EndTable(int(FTables.size()));
    // A cell's end is also a paragraph's end, so a pending block is inserted and formatted: text,
    // \par and \cell leave two paragraphs in the cell. If the row's cells have all ended, this
    // opens a further one, even for an empty cell.
    BeginContent();
    ApplyPar(format);
    FParPending = false;
    if (FTables.empty()) return;
    TTableBuild& t = FTables.back();
    if (t.Cell + 1 < int(t.CellColumns.size())) {
        ++t.Cell;
        MoveToCell(t);
    } else {
        // The cursor stays where it is; a further cell is opened only if more content or another
        // cell's end arrives before the row ends.
        t.PastLastCell = true;
    }
}

void TDocumentSink::EndRow(const TRtfRowFormat& row, int depth) {
    while (int(FTables.size()) > std::max(depth, 1))
        EndTable(int(FTables.size()));
    if (FTables.empty()) return;
    TTableBuild& t = FTables.back();
    if (!t.Sized && !row.Cells.empty()) {
        // A nested table's row says its cells only at its end.
        QTextTableFormat tf = t.Table->format();
        // Filling the edges also lets later rows line up with these columns. This row needs no new
        // mapping, since its cells took one column each while the table was unsized.
        tf.setColumnWidthConstraints(ColumnWidths(row, t.Edges));
        tf.setCellPadding(std::clamp(row.Padding / 15.0, 2.0, 20.0));
        t.Table->setFormat(tf);
        t.Sized = true;
    }
    EnsureColumns(t, int(row.Cells.size()));
    FormatRow(t, row);
    t.PastLastCell = true;
}

// Gives the row's cells their borders and shading, and notes how they merge.
void TDocumentSink::FormatRow(TTableBuild& t, const TRtfRowFormat& row) {
    // The two counts can differ: content may have opened cells the row does not define, and those
    // keep their plain format.
    const size_t cells = std::min(row.Cells.size(), t.CellColumns.size());
    const size_t firstOfRow = t.Cells.size();
    for (size_t i = 0; i < cells; ++i) {
        const TRtfCellFormat& f = row.Cells[i];
        const int column = std::min(t.CellColumns[i], t.Table->columns() - 1);
        const int end = std::min(t.CellEnds[i], t.Table->columns() - 1);
        // A merged cell widens the cell before it in the same row: three cells of one column, the
        // last two merged, end as one cell of span 3. The row's first cell has nothing to join,
        // and without the size check it would widen a cell of the row above.
        if (f.Merged && t.Cells.size() > firstOfRow) {
            TCell& previous = t.Cells.back();
            previous.Span = std::max(previous.Span, end - previous.Column + 1);
            continue;
        }
        ApplyCellFormat(t.Table->cellAt(t.Row, column), f);
        TCell cell;
        cell.Row = t.Row;
        cell.Column = column;
        cell.Span = std::max(1, end - column + 1);
        cell.VMergeFirst = f.VMergeFirst;
        cell.VMerged = f.VMerged;
        t.Cells.push_back(cell);
    }
}

// Merges the cells the file merges: across a row, and down a column from a \clvmgf cell through
// the \clvmrg cells below it.
void TDocumentSink::MergeCells(TTableBuild& t) {
    std::map<int, size_t> open; // column -> the first cell of its vertical merge
    std::vector<bool> covered(t.Cells.size(), false);
    // Relies on the cells being in row order, as FormatRow appends them. Merging waits until the
    // table ends because rows and columns are still being added and addressed by plain position
    // before that.
    for (size_t i = 0; i < t.Cells.size(); ++i) {
        TCell& cell = t.Cells[i];
        const auto it = open.find(cell.Column);
        // A cell joins the merge above it only if it starts in the same column, has the same span
        // and lies directly below: a first cell in row 0 that already has 2 rows accepts row 2,
        // not row 3.
        if (cell.VMerged && it != open.end() && t.Cells[it->second].Span == cell.Span &&
            t.Cells[it->second].Row + t.Cells[it->second].Rows == cell.Row) {
            ++t.Cells[it->second].Rows;
            covered[i] = true;
            continue;
        }
        // A new first cell replaces the open merge in its column, and a cell that does not
        // continue the merge closes it, so later cells cannot join across the gap.
        if (cell.VMergeFirst)
            open[cell.Column] = i;
        else if (it != open.end())
            open.erase(it);
    }
    for (size_t i = 0; i < t.Cells.size(); ++i) {
        const TCell& cell = t.Cells[i];
        if (covered[i] || (cell.Span <= 1 && cell.Rows <= 1)) continue;
        const int span = std::min(cell.Span, t.Table->columns() - cell.Column);
        const int rows = std::min(cell.Rows, t.Table->rows() - cell.Row);
        if (span >= 1 && rows >= 1) t.Table->mergeCells(cell.Row, cell.Column, rows, span);
    }
}

// Ends the tables nested deeper than depth and then one more, so a call with the current stack
// size ends just the innermost.
void TDocumentSink::EndTable(int depth) {
    while (int(FTables.size()) > std::max(depth, 1))
        EndTable(int(FTables.size()));
    if (FTables.empty()) return;
    TTableBuild& t = FTables.back();
    MergeCells(t);
    // The position after a nested table lies in the enclosing cell, so reading resumes there. A
    // block already follows the table, which is why no paragraph stays pending.
    FCursor.setPosition(t.Table->lastPosition() + 1);
    FTables.pop_back();
    FParPending = false;
}

// ---- paragraphs and runs --------------------------------------------------------------------

void TDocumentSink::BeginContent() {
    if (!FTables.empty() && FTables.back().PastLastCell) {
        // Content after the row's last cell: the row has one cell more than it said.
        TTableBuild& t = FTables.back();
        t.PastLastCell = false;
        const int column = std::min(t.CellEnds.back() + 1, MaxColumns - 1);
        // At the column limit no cell is added, and the content goes into the last one.
        if (column > t.CellEnds.back()) {
            t.CellColumns.push_back(column);
            t.CellEnds.push_back(column);
            ++t.Cell;
        }
        EnsureColumns(t, column + 1);
        MoveToCell(t);
        FParPending = false;
    }
    if (FParPending) {
        // The empty block format keeps the new paragraph from inheriting margins or list
        // membership; its own format comes when it ends.
        FCursor.insertBlock(QTextBlockFormat(), FLastQt);
        FParPending = false;
    }
}

// The returned reference is to the cache and changes with the next call for a different format.
// FHaveLast is needed because the first format asked for may equal a default-constructed FLast.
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
        // Qt has no double underline style, so the text gets a single one and this property
        // records the difference.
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
    // Set after small caps, so all caps wins when a run has both.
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
    if (!format.FieldInstruction.isEmpty())
        f.setProperty(FieldInstructionProperty, format.FieldInstruction);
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
    // With an indent width of 40 pixels, a level 0 item indented 720 twips, or 48 pixels, keeps a
    // margin of 8. A hanging first line, negative in the file, becomes 0 because the list already
    // hangs the bullet.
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
    // The sign and the flag choose the meaning: 360 as a multiple is 150 percent, 360 without it
    // is at least 24 pixels, and -360 is exactly 24 pixels. Zero leaves Qt's default.
    if (format.LineSpacing > 0 && format.LineMultiple)
        bf.setLineHeight(format.LineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (format.LineSpacing > 0)
        bf.setLineHeight(format.LineSpacing / 15.0, QTextBlockFormat::MinimumHeight);
    else if (format.LineSpacing < 0)
        bf.setLineHeight(-format.LineSpacing / 15.0, QTextBlockFormat::FixedHeight);
    if (format.Shading.isValid()) bf.setBackground(format.Shading);
    if (format.PageBreakBefore) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!format.Section.empty())
        bf.setProperty(SectionPageSetupProperty,
                       QVariant::fromValue(QList<int>(format.Section.begin(), format.Section.end())));
    if (!format.Tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TRtfTab& tab : format.Tabs)
            tabs << QTextOption::Tab(tab.Position / 15.0, QtTabType(tab.Kind),
                                     tab.Kind == TRtfTabKind::Decimal ? QChar(u'.') : QChar());
        bf.setTabPositions(tabs);
    }
    // Replaces the whole block format, including any list membership, so AddList has to come after
    // it.
    FCursor.setBlockFormat(bf);
    // A block's length counts its separator, so 1 means empty. Such a paragraph takes the last
    // run's format, which gives its line the height of the text around it.
    if (FCursor.block().length() <= 1) FCursor.setBlockCharFormat(FLastQt);
    // The reader gives old-style lists negative ids and those from the list table positive ones.
    // Only the negative ones are forgotten here, so a numbered list of the other kind goes on
    // counting after a plain paragraph.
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
    // A changed prefix or suffix needs a new QTextList, since these belong to the list and not to
    // the item: after "1.2", an item "2.1" has the prefix "2." instead of "1.".
    if (it != FLists.end() && it->second->format().numberPrefix() == format.ListPrefix &&
        it->second->format().numberSuffix() == format.ListSuffix) {
        it->second->add(FCursor.block());
        return;
    }
    QTextListFormat lf;
    lf.setStyle(QtListStyle(format.ListStyle));
    // Level 0 is indented by one step; ApplyPar subtracts the same number of steps from the
    // margin, so the two must change together.
    lf.setIndent(format.ListLevel + 1);
    if (IsNumbered(format.ListStyle)) {
        lf.setNumberPrefix(format.ListPrefix.left(16));
        lf.setNumberSuffix(format.ListSuffix.left(16));
    }
    // createList makes the current block the first item, and the new list replaces the one stored
    // under this key for the items that follow.
    FLists[key] = FCursor.createList(lf);
}
