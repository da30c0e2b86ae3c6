#pragma once
// The sink that builds a QTextDocument from what the RTF reader hands on, following the
// conventions of app/documentformat.h: formatted text, paragraphs with their lists, tables as
// QTextTables, hyperlinks as anchors, footnotes as marks that carry their note, pictures that
// keep the bytes they came as, and the page setup and default tab width of the document.

#include "app/formats/rtf/rtfsink.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <map>
#include <tuple>

class QTextDocument;
class QTextList;
class QTextTable;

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
    void InsertFootnote(const QString& mark, const TRtfCharFormat& format,
                        const QString& note) override;
    void BeginRow(const TRtfRowFormat& row) override;
    void EndCell(const TRtfParFormat& format) override;
    void EndRow(const TRtfRowFormat& row) override;
    void EndTable() override;
    void Finish(const TRtfParFormat& format) override;

private:
    void BeginContent();
    const QTextCharFormat& QtFormat(const TRtfCharFormat& format);
    void ApplyPar(const TRtfParFormat& format);
    void AddList(const TRtfParFormat& format);
    void EnsureColumns(int columns);

    QTextDocument& FDoc;
    QTextCursor FCursor;
    bool FParPending = false;
    TRtfCharFormat FLast;
    QTextCharFormat FLastQt;
    bool FHaveLast = false;
    std::map<std::tuple<int, int, TRtfListStyle>, QTextList*> FLists;
    // the table being read
    QTextTable* FTable = nullptr;
    int FRow = 0;
    int FColumn = 0;
    bool FPastLastCell = false; // the row's cells have all ended
};
