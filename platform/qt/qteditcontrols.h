#pragma once
// Qt edit widgets as the spell checker's edit controls: QLineEdit as a single-line edit,
// QPlainTextEdit and QTextEdit as memos (QTextEdit also as a rich edit). The adapters wrap a
// widget they do not own; once the widget is gone they answer as an empty control.
//
// Text crosses as Windows-1252 bytes, one byte per UTF-16 unit (platform/qt/ansiconv.h), so
// character indices are the document's own positions. Displayed lines are the lines of the text
// layout: a paragraph the widget wraps is several lines. Client coordinates are those of the
// widget's viewport. Selection and replacement go through the text cursor, and every replacement
// enters the widget's own undo history (a Qt text widget cannot leave one edit out of it).
//
// The memo adapters keep a table of the displayed lines and the line last read, so walking a
// long document line by line costs time in proportion to its length. The table is brought up to
// date after every change of the document (from the changed paragraph on), of its layout, or of
// the width it is laid out to.

#include "platform/editcontrols.h"

#include <QPointer>
#include <QTextBlock>
#include <memory>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QTextDocument;
class QTextEdit;
class QWidget;

// A QLineEdit as a single-line edit control.
class TQtLineEdit : public TCustomEdit {
public:
    explicit TQtLineEdit(QLineEdit* edit);

    QLineEdit* Widget() const;

    std::string Name() const override;
    std::string Text() const override;
    int GetTextLen() const override;
    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    std::string SelText() const override;
    void ReplaceSel(const std::string& text, bool canUndo) override;
    TPoint PosFromChar(int index) const override;

    bool HandleAllocated() const override;
    TPoint ClientToScreen(TPoint client) const override;
    int Width() const override;
    int Height() const override;
    int ClientHeight() const override;
    int SystemFontHeight() const override;
    int SystemFontExternalLeading() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;

private:
    QPointer<QLineEdit> FEdit;
};

// The shared workings of the memo adapters over a QTextEdit or a QPlainTextEdit.
class TQtTextMemoCore {
public:
    explicit TQtTextMemoCore(QTextEdit* edit);
    explicit TQtTextMemoCore(QPlainTextEdit* edit);
    ~TQtTextMemoCore();
    TQtTextMemoCore(const TQtTextMemoCore&) = delete;
    TQtTextMemoCore& operator=(const TQtTextMemoCore&) = delete;

    QWidget* Widget() const;
    QAbstractScrollArea* Area() const;
    QTextDocument* Document() const;

    std::string Name() const;
    std::string Text() const;
    int TextLength() const;
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    std::string SelText() const;
    void ReplaceSel(const std::string& text);
    void ReplaceRanges(const std::vector<TCustomMemo::TRangeEdit>& edits);
    TPoint PosFromChar(int index) const;

    int LineCount() const;
    // The text of a displayed line; the reference holds until the next call or change.
    const std::string& LineRef(int index) const;
    int LineIndex(int line) const;
    int LineFromChar(int index) const;
    int FirstVisibleLine() const;
    void LineScroll(int lines);

    bool HandleAllocated() const;
    TPoint ClientToScreen(TPoint client) const;
    int Width() const;
    int Height() const;
    int ClientHeight() const;
    int SystemFontHeight() const;
    int SystemFontExternalLeading() const;
    int ScreenWidth() const;
    int ScreenHeight() const;

private:
    struct TSpan {
        int Start;      // document position of the line's first character
        int Length;     // characters, without a paragraph separator
        int Block;      // paragraph number
        int BlockStart; // document position of the paragraph
    };

    void Sync() const;
    void Watch(QTextDocument* doc) const;
    void Changed(int from, int removed, int added) const;
    void Relaid() const;
    void Invalidate() const;
    // Appends the lines of the paragraphs from number `first` to number `last` (-1: to the end).
    void AppendLines(std::vector<TSpan>& lines, int first, int last) const;
    // Brings the table up to date after one change by re-reading only the paragraphs it touched.
    bool Splice() const;
    qreal LayoutWidth(QTextDocument* doc) const;

    QPointer<QTextEdit> FTextEdit;
    QPointer<QPlainTextEdit> FPlainEdit;

    // The line table and what it describes.
    mutable QPointer<QTextDocument> FDoc;
    mutable std::unique_ptr<QObject> FWatch; // owns the connections to the document
    mutable std::vector<TSpan> FLines;
    mutable bool FComplete = false;
    mutable int FDirtyFrom = -1; // lines from this position on are to be read again, or -1
    // The one change since the table was built, when there was exactly one.
    mutable bool FChangePending = false;
    mutable int FChangeFrom = 0, FChangeRemoved = 0, FChangeAdded = 0;
    mutable qreal FWidth = -1;
    mutable bool FBuilding = false;
    // The paragraph and the line last read.
    mutable int FBlockRead = -1;
    mutable std::string FBlockText;
    mutable int FLineRead = -1;
    mutable std::string FLineText;
};

// The memo (and rich edit) interface over a TQtTextMemoCore.
template <class Base> class TQtTextMemoOf : public Base {
public:
    std::string Name() const override { return FCore.Name(); }
    std::string Text() const override { return FCore.Text(); }
    int GetTextLen() const override { return FCore.TextLength(); }
    int SelStart() const override { return FCore.SelStart(); }
    void SetSelStart(int start) override { FCore.SetSelStart(start); }
    int SelLength() const override { return FCore.SelLength(); }
    void SetSelLength(int length) override { FCore.SetSelLength(length); }
    std::string SelText() const override { return FCore.SelText(); }
    // Every replacement enters the widget's undo history, whatever canUndo says.
    void ReplaceSel(const std::string& text, bool) override { FCore.ReplaceSel(text); }
    void ReplaceRanges(const std::vector<TCustomMemo::TRangeEdit>& edits) override {
        FCore.ReplaceRanges(edits);
    }
    TPoint PosFromChar(int index) const override { return FCore.PosFromChar(index); }

    int LineCount() const override { return FCore.LineCount(); }
    std::string Line(int index) const override { return FCore.LineRef(index); }
    int LineIndex(int line) const override { return FCore.LineIndex(line); }
    int LineFromChar(int index) const override { return FCore.LineFromChar(index); }
    int FirstVisibleLine() const override { return FCore.FirstVisibleLine(); }
    void LineScroll(int lines) override { FCore.LineScroll(lines); }

    bool HandleAllocated() const override { return FCore.HandleAllocated(); }
    TPoint ClientToScreen(TPoint client) const override { return FCore.ClientToScreen(client); }
    int Width() const override { return FCore.Width(); }
    int Height() const override { return FCore.Height(); }
    int ClientHeight() const override { return FCore.ClientHeight(); }
    int SystemFontHeight() const override { return FCore.SystemFontHeight(); }
    int SystemFontExternalLeading() const override { return FCore.SystemFontExternalLeading(); }
    int ScreenWidth() const override { return FCore.ScreenWidth(); }
    int ScreenHeight() const override { return FCore.ScreenHeight(); }

protected:
    template <class Widget> explicit TQtTextMemoOf(Widget* widget) : FCore(widget) {}
    TQtTextMemoCore FCore;
};

// A QTextEdit as a memo: what a rich text control built on QTextEdit hands the spell checker.
class TQtTextEditMemo : public TQtTextMemoOf<TCustomMemo> {
public:
    explicit TQtTextEditMemo(QTextEdit* edit) : TQtTextMemoOf(edit) {}
    QTextEdit* Widget() const;
};

// A QTextEdit as a rich edit control.
class TQtTextEditRichEdit : public TQtTextMemoOf<TCustomRichEdit> {
public:
    explicit TQtTextEditRichEdit(QTextEdit* edit) : TQtTextMemoOf(edit) {}
    QTextEdit* Widget() const;
    TPoint PosFromCharRich(int index) const override { return FCore.PosFromChar(index); }
};

// A QPlainTextEdit as a memo.
class TQtPlainTextEditMemo : public TQtTextMemoOf<TCustomMemo> {
public:
    explicit TQtPlainTextEditMemo(QPlainTextEdit* edit) : TQtTextMemoOf(edit) {}
    QPlainTextEdit* Widget() const;
};
