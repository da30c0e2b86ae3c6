#pragma once
// TRxRichEdit: the rich text control that holds Wren's document. A QTextEdit that reads and
// writes RTF and plain text, offers the selection's character and paragraph attributes in the
// units the rest of the program speaks (style sets, colour values, whole points), detects web and
// mail links as the user types, and is a multi-line edit control to the spell checker.
//
// Positions count characters from 0 as the QTextDocument does: a paragraph end is one character,
// a picture or object is one character. Text() uses the same counting ('\n' between paragraphs).

#include "app/formats/documentformats.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTextEdit>
#include <QTextLayout>
#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTextCursor;
class TCustomMemo;
class TQtTextEditMemo;
class TRxLinkHighlighter;

// A colour value: red in the lowest byte, then green, then blue. System colours are negative.
using TColor = std::int32_t;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clDefault = 0x20000000;

// Style set of a selection.
enum : int {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// Paragraph alignment as read and written through Alignment().
enum : int {
    paLeftJustify = 0,
    paRightJustify = 1,
    paCenter = 2,
    paJustify = 3, // read only: a justified paragraph from a file
};

// Paragraph numbering as read and written through Numbering().
enum : int {
    nsNone = 0,
    nsBullet = 1,
};

// Conversions between colour values and Qt colours. System colours map to the palette's roles
// of a default palette (clWindowText to its window text).
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& color);

class TRxRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRxRichEdit(QWidget* parent = nullptr);
    ~TRxRichEdit() override;

    // ---- Attributes of the selection (of the insertion point when nothing is selected) ----
    // A style flag reads set only when the whole selection has it; writing sets all four flags
    // over the whole selection. Name, size and colour read those of the selection's first
    // character.
    int Style() const;
    void SetStyle(int style);
    // The automatic colour reads clWindowText; writing clWindowText or clDefault chooses it.
    TColor Color() const;
    void SetColor(TColor color);
    // At most 31 characters: longer names are cut.
    QString FontName() const;
    void SetFontName(const QString& name);
    // Whole points; sizes are kept in twentieths of a point and reading truncates.
    int Size() const;
    void SetSize(int points);
    // Alignment of the paragraphs touching the selection: paLeftJustify, paRightJustify,
    // paCenter; a justified paragraph reads paJustify. Reads the first paragraph's.
    int Alignment() const;
    void SetAlignment(int alignment);
    // nsNone or nsBullet; any kind of numbering reads nsBullet. Bullets on raise the indent after
    // the bullet to 10 points when it is less; bullets off set it to 0.
    int Numbering() const;
    void SetNumbering(int numbering);
    // Indent between the bullet and the text, in points (the paragraph's first one).
    double NumberingIndent() const;

    // ---- Whole-document appearance (window settings, not stored in the document) ----
    TColor BackgroundColor() const;
    void SetBackgroundColor(TColor color);
    // The colour of text whose colour is automatic.
    TColor DefaultFontColor() const;
    void SetDefaultFontColor(TColor color);
    bool WordWrap() const;
    void SetWordWrap(bool on);
    // Magnification of the view in percent (ZoomMin .. ZoomMax, clamped); 100 shows the text at
    // its size. Pictures and text scale alike; the document itself does not change.
    static constexpr int ZoomMin = 25;
    static constexpr int ZoomMax = 400;
    int Zoom() const { return FZoom; }
    void SetZoom(int percent);

    // ---- Document operations ----
    // Empties the document and its undo history and clears the modified flag.
    void Clear();
    int SelStart() const;
    void SetSelStart(int start); // empties the selection, like the edit control
    int SelLength() const;
    void SetSelLength(int length); // keeps the start, extends forwards (clamped to the end)
    void SetSelection(int start, int length);
    QString SelText() const;
    // Replaces the selection with plain text in the insertion point's format; the caret ends
    // behind it. Line breaks in `text` start new paragraphs. Enters the undo history.
    void SetSelText(const QString& text);
    void ReplaceSelection(const QString& text) { SetSelText(text); }
    void SelectAll();
    QString Text() const;
    int TextLength() const;
    bool Modified() const;
    void SetModified(bool modified);

    // Replaces the document with the file's content in the format its content shows
    // (documentformats.h) and returns that format. Throws EUnreadableDocument when the file is
    // no document Wren reads (the document is then as it was), EReadError when it cannot be read.
    // Clears the undo history and the modified flag.
    TDocumentFormat LoadFromFile(const QString& path);
    // Writes the whole document in `format`; the file is replaced atomically. Throws
    // ECreateError / EWriteError. Leaves the modified flag alone.
    void SaveToFile(const QString& path, TDocumentFormat format) const;
    // The same in the format the extension names; other names are RTF, or plain text in
    // plain-text mode.
    void SaveToFile(const QString& path) const;
    // The whole document as RTF; SetRtfText replaces the document with RTF (throws EReadError
    // on data that is not RTF).
    QByteArray RtfText() const;
    void SetRtfText(const QByteArray& rtf);

    // Plain-text mode: switching on converts the document on the spot, dropping all formatting
    // and every picture and object, as one step of the undo history (Undo brings them back).
    // While on, pastes and formatting commands add no formatting.
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool on);

    // Undo history of (at least) 100 steps.
    static constexpr int UndoLimit = 100;
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    void CutToClipboard();
    void CopyToClipboard();
    // A picture on the clipboard becomes an embedded picture; RTF on it keeps its formatting.
    void PasteFromClipboard();
    bool CanPaste() const;

    // Position of the first match of `text` inside [start, start + length], searching forwards,
    // ignoring case, not whole words only; -1 when there is none. Leaves the selection alone.
    // A negative length means to the end of the text.
    int FindText(const QString& text, int start, int length) const;

    // Embeds a picture at the selection, replacing it. Does nothing for a null image.
    void InsertPicture(const QImage& image);
    // Embeds a file at the selection as an object shown by its icon and name, or links to it.
    // Throws EReadError when an embedded file cannot be read.
    void InsertObject(const QString& path, bool asLink);

    // Prints the whole document as one job named `title` on Printer(), filling the printable
    // area of its pages, without a dialog. Throws EWrenError when there is no printer or the
    // job cannot be started.
    void Print(const QString& title);
    // Prints the whole document on `printer` as it stands (a preview's printer, say), in the
    // body of its pages (app/richtext/documentprinting).
    void PrintOn(QPrinter& printer) const;
    // The printer Print uses: the one set here (not owned; the owner keeps it alive), else a
    // printer of the control's own for the system's default printer.
    QPrinter* Printer() const;
    void SetPrinter(QPrinter* printer) { FPrinter = printer; }

    // The control as a multi-line edit (displayed lines, positions, scrolling, selection and
    // replacement), as the spell checker's memo parser walks it. Text there is Windows-1252, one
    // byte per character of the control.
    TCustomMemo& AsMemo();

    // The link at a document position: the target of a hyperlink read from a document, or an
    // automatically detected web or mail address; empty when there is none.
    QString LinkAt(int position) const;

    // ---- Events (an empty one is skipped) ----
    // Before the control acts on a key; setting `key` to 0 swallows it.
    std::function<void(TRxRichEdit* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    // After the control has placed the caret.
    std::function<void(TRxRichEdit* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                       QPoint pos)>
        OnMouseDown;
    // A mouse button went down and up again on one detected link.
    std::function<void(TRxRichEdit* sender, const QString& urlText, Qt::MouseButton button)>
        OnURLClick;

    // Told of every paragraph Qt highlights (after an edit, and the next ones while a paragraph's
    // state changes): it sets state, which when changed makes Qt highlight the next paragraph too.
    using TBlockMarker =
        std::function<void(const QTextBlock& block, const QString& text, int& state)>;
    void SetBlockMarker(TBlockMarker marker);
    // Paints over the text after the control has painted (never in the document, its undo
    // history or its files): exposed is the part of the view being painted.
    std::function<void(QPainter& painter, const QRect& exposed)> OnPaintOverlay;
    // Where document coordinates start in the view: the scroll offsets, as the control paints.
    QPointF ContentOffset() const;
    // Shown by a right click before the control's own menu; true when it handled the click.
    std::function<bool(TRxRichEdit* sender, QContextMenuEvent* event)> OnContextMenu;

    // A picture the document names but does not hold (pasted HTML may name any file, a FIFO
    // among them): never read from a file; data: pictures are decoded as pictures are.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QTextCursor SelectionCursor() const;
    void MergeCharFormat(const QTextCharFormat& format);
    void ResetDocument();
    void CaretToStart();
    void ReadFile(const QByteArray& data, TDocumentFormat format, const QString& path);
    void DropFormatting();
    void ConvertToPlainText();
    void InsertRtf(const QByteArray& rtf);
    void FixRelativeSizes(int from, int to);
    bool SoftBreakKey(QKeyEvent* event);

    bool FPlainText = false;
    int FZoom = 100;
    std::unique_ptr<QImage> FZoomDevice; // the layout's paint device while zoomed
    QPrinter* FPrinter = nullptr;
    mutable std::unique_ptr<QPrinter> FOwnPrinter;
    TRxLinkHighlighter* FLinks = nullptr; // owned by the document (a QObject child)
    std::unique_ptr<TQtTextEditMemo> FMemo;
    QString FPressedLink;
    int FPressedLinkStart = -1;
    Qt::MouseButton FPressedLinkButton = Qt::NoButton;
};
