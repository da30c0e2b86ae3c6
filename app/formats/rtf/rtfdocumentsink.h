#pragma once
// The sink that builds a QTextDocument from what the RTF reader hands on, following the
// conventions of app/documentformat.h: formatted text, paragraphs with their lists, tables as
// QTextTables, hyperlinks as anchors, footnotes as marks that carry their note, pictures that
// keep the bytes they came as, and the page setup and default tab width of the document.

#include "app/formats/rtf/rtfsink.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QTextDocument;
class QTextFrame;
class QTextList;
class QTextTable;
class QTextTableCell;

class TDocumentSink : public TRtfSink {
public:
    // One edit block for the whole load, so the layout runs once at the end.
    explicit TDocumentSink(QTextDocument& doc);
    ~TDocumentSink() override;

    void SetDocumentFormat(const TRtfDocFormat& format) override;
    void InsertText(const QString& text, const TRtfCharFormat& format) override;
    void InsertPar(const TRtfParFormat& format) override;
    void InsertImage(const QImage& image, QSizeF size, const TRtfCharFormat& format,
                     const TRtfPictureSource& source) override;
    void InsertObject(const TRtfObject& object, const TRtfCharFormat& format) override;
    void InsertFootnote(const QString& mark, const TRtfCharFormat& format, const QString& note,
                        bool endnote) override;
    void BeginRow(const TRtfRowFormat& row, int depth) override;
    void EndCell(const TRtfParFormat& format, int depth) override;
    void EndRow(const TRtfRowFormat& row, int depth) override;
    void EndTable(int depth) override;
    void Finish(const TRtfParFormat& format) override;
    TRtfSink* BeginHeaderFooter(THeaderFooter which) override;
    void BeginTextBox(const std::vector<int>& floating) override;
    void EndTextBox(const TRtfParFormat& format) override;
    void EndHeaderFooter(TRtfSink* part) override;

private:
    void BeginContent();
    const QTextCharFormat& QtFormat(const TRtfCharFormat& format);
    void ApplyPar(const TRtfParFormat& format);
    void AddList(const TRtfParFormat& format);
    struct TTableBuild;
    void EnsureColumns(TTableBuild& t, int columns);
    void MoveToCell(TTableBuild& t);
    void FormatRow(TTableBuild& t, const TRtfRowFormat& row);
    void MergeCells(TTableBuild& t);

    QTextDocument& FDoc;
    QTextCursor FCursor;
    bool FParPending = false;
    TRtfCharFormat FLast;
    QTextCharFormat FLastQt;
    bool FHaveLast = false;
    std::map<std::tuple<int, int, TRtfListStyle>, QTextList*> FLists;
    // The tables being read: the one in the text, then one inside its cell, and so on.
    struct TCell {
        int Row = 0, Column = 0, Span = 1, Rows = 1;
        bool VMergeFirst = false, VMerged = false;
    };
    struct TTableBuild {
        QTextTable* Table = nullptr;
        std::vector<int> Edges;        // right edges of the columns, twips
        std::vector<int> CellColumns;  // the column each cell of the row starts in
        std::vector<int> CellEnds;     // and the column it ends in
        std::vector<TCell> Cells;      // every cell read, for the merges at the table's end
        int Row = 0;
        int Cell = 0;                  // the cell of the row content goes to
        bool PastLastCell = false;     // the row's cells have all ended
        bool Sized = false;            // the columns have their widths
    };
    std::vector<TTableBuild> FTables;
    std::unique_ptr<TDocumentSink> FPart; // the header or footer being read
    std::vector<QTextFrame*> FTextBoxes;  // the text boxes being read
};
