// TRxRichEdit: the control itself, the attributes of the selection and of the whole document,
// the selection and the text.
#include "app/richtext/rxrichedit.h"

#include "app/richtext/linkfinder.h"
#include "app/richtext/longparagraphs.h"
#include "app/richtext/longwordwrap.h"
#include "platform/qt/qteditcontrols.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
// qteditcontrols.h needs these complete for its inline QPointer accessors.
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int MaxFontNameLength = 31;
// Bullets raise the indent after the bullet to this many points.
constexpr double BulletIndentPoints = 10.0;
// Paragraph indents are held in pixels at 96 per inch.
constexpr double PixelsPerPoint = 96.0 / 72.0;

// ---- Colours ----

QPalette::ColorRole SystemColorRole(int index) {
    switch (index) {
    case 5:
        return QPalette::Base; // window
    case 8:
        return QPalette::Text; // window text
    case 13:
        return QPalette::Highlight; // highlight
    case 14:
        return QPalette::HighlightedText; // highlight text
    case 15:
        return QPalette::Button; // button face
    case 18:
        return QPalette::ButtonText; // button text
    default:
        return QPalette::WindowText;
    }
}

bool IsAutomaticColor(TColor color) {
    return color == clWindowText || color == clDefault;
}

} // namespace

QColor ColorToQColor(TColor color) {
    if (color < 0) return QApplication::palette().color(SystemColorRole(color & 0xFF));
    if (color == clDefault) return QApplication::palette().color(QPalette::Text);
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& color) {
    const QColor c = color.toRgb();
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Shows detected links as links, and tells the block marker (spelling) of each paragraph Qt
// highlights. Formats live in the layout only: the document, its undo history and its files never
// see them. Qt re-highlights only the paragraphs an edit touches, and the next ones while a
// paragraph's state changes (the marker's state: its last word, which the next paragraph's marks
// depend on). The marker paints its marks itself: a format change here would make Qt re-place
// every later paragraph, milliseconds a paragraph in a long book.
class TRxLinkHighlighter : public QSyntaxHighlighter {
public:
    TRxLinkHighlighter(QTextDocument* doc, const QColor& linkColor)
        : QSyntaxHighlighter(doc), FLinkColor(linkColor) {}

    TRxRichEdit::TBlockMarker Marker;

protected:
    void highlightBlock(const QString& text) override {
        const std::vector<TLinkSpan> links = FindLinks(text);
        if (!links.empty()) {
            QTextCharFormat format;
            format.setFontUnderline(true);
            format.setForeground(FLinkColor);
            for (const TLinkSpan& link : links)
                setFormat(link.Start, link.Length, format);
        }
        if (!Marker) return;
        int state = -1;
        Marker(currentBlock(), text, state);
        setCurrentBlockState(state);
    }

private:
    QColor FLinkColor;
};

// ---- TRxRichEdit ----

TRxRichEdit::TRxRichEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setUndoRedoEnabled(true);
    viewport()->setMouseTracking(true);
    FLinks = new TRxLinkHighlighter(document(), palette().color(QPalette::Link));
    // Paragraphs run in the window's direction, as Wren's files keep no direction of their own
    // and other word processors read them so. Left to guess, Qt scans each paragraph's letters
    // for its direction every time it re-places it: after every keystroke for every later
    // paragraph, half of a keystroke's time in a long book.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(layoutDirection());
    document()->setDefaultTextOption(option);
    FMemo = std::make_unique<TQtTextEditMemo>(this);
    new TLongWordWrap(*this); // a child: lays out very long words in linear time
}

TRxRichEdit::~TRxRichEdit() = default;

void TRxRichEdit::SetBlockMarker(TBlockMarker marker) {
    FLinks->Marker = std::move(marker);
}

void TRxRichEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    if (!OnPaintOverlay) return;
    QPainter painter(viewport());
    OnPaintOverlay(painter, event->rect());
}

QPointF TRxRichEdit::ContentOffset() const {
    const QScrollBar* h = horizontalScrollBar();
    const int x = isRightToLeft() ? h->maximum() - h->value() : h->value();
    return QPointF(x, verticalScrollBar()->value());
}

QTextCursor TRxRichEdit::SelectionCursor() const {
    return textCursor();
}

namespace {

// The character format of the selection's first character, or of the insertion point.
QTextCharFormat FirstCharFormat(const QTextEdit& edit) {
    const QTextCursor sel = edit.textCursor();
    if (!sel.hasSelection()) return edit.currentCharFormat();
    QTextCursor c(edit.document());
    c.setPosition(sel.selectionStart() + 1);
    return c.charFormat();
}

int StyleOf(const QTextCharFormat& f) {
    int style = 0;
    if (f.fontWeight() >= QFont::DemiBold) style |= fsBold;
    if (f.fontItalic()) style |= fsItalic;
    if (f.fontUnderline()) style |= fsUnderline;
    if (f.fontStrikeOut()) style |= fsStrikeOut;
    return style;
}

// Calls `fn` with the format of every stretch of text in [from, to), and writes it back.
template <class Fn> void RewriteFormats(QTextDocument* doc, int from, int to, Fn fn) {
    QTextCursor c(doc);
    c.beginEditBlock();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int start = std::max(from, frag.position());
            const int end = std::min(to, frag.position() + frag.length());
            if (start >= end) continue;
            QTextCharFormat f = frag.charFormat();
            fn(f);
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    }
    c.endEditBlock();
}

} // namespace

void TRxRichEdit::MergeCharFormat(const QTextCharFormat& format) {
    if (FPlainText) return;
    mergeCurrentCharFormat(format);
}

int TRxRichEdit::Style() const {
    const QTextCursor sel = textCursor();
    if (!sel.hasSelection()) return StyleOf(currentCharFormat());
    const int from = sel.selectionStart();
    const int to = sel.selectionEnd();
    int style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
    bool any = false;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to && style;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd() && style; ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() >= to || frag.position() + frag.length() <= from) continue;
            style &= StyleOf(frag.charFormat());
            any = true;
        }
    }
    return any ? style : StyleOf(FirstCharFormat(*this));
}

void TRxRichEdit::SetStyle(int style) {
    QTextCharFormat f;
    f.setFontWeight((style & fsBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style & fsItalic);
    f.setFontUnderline(style & fsUnderline);
    f.setFontStrikeOut(style & fsStrikeOut);
    MergeCharFormat(f);
}

TColor TRxRichEdit::Color() const {
    const QTextCharFormat f = FirstCharFormat(*this);
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush)
        return clWindowText;
    return QColorToColor(f.foreground().color());
}

void TRxRichEdit::SetColor(TColor color) {
    if (FPlainText) return;
    if (!IsAutomaticColor(color)) {
        QTextCharFormat f;
        f.setForeground(ColorToQColor(color));
        MergeCharFormat(f);
        return;
    }
    const QTextCursor sel = textCursor();
    if (sel.hasSelection()) {
        RewriteFormats(document(), sel.selectionStart(), sel.selectionEnd(),
                       [](QTextCharFormat& f) { f.clearForeground(); });
    } else {
        QTextCharFormat f = currentCharFormat();
        f.clearForeground();
        setCurrentCharFormat(f);
    }
}

QString TRxRichEdit::FontName() const {
    const QTextCharFormat f = FirstCharFormat(*this);
    const QStringList families = f.fontFamilies().toStringList();
    QString name = !families.isEmpty() ? families.front() : document()->defaultFont().family();
    return name.left(MaxFontNameLength);
}

void TRxRichEdit::SetFontName(const QString& name) {
    if (name.isEmpty()) return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name.left(MaxFontNameLength)});
    MergeCharFormat(f);
}

int TRxRichEdit::Size() const {
    const QTextCharFormat f = FirstCharFormat(*this);
    double points = f.fontPointSize();
    if (points <= 0) points = document()->defaultFont().pointSizeF();
    if (points <= 0) points = font().pointSizeF();
    // Sizes are held in twentieths of a point; whole points truncate.
    const int twentieths = qRound(points * 20);
    return twentieths / 20;
}

void TRxRichEdit::SetSize(int points) {
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(std::min(points, 1638));
    MergeCharFormat(f);
}

int TRxRichEdit::Alignment() const {
    const QTextBlock block = document()->findBlock(textCursor().selectionStart());
    const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify) return paJustify;
    if (a & Qt::AlignHCenter) return paCenter;
    if (a & Qt::AlignRight) return paRightJustify;
    return paLeftJustify;
}

void TRxRichEdit::SetAlignment(int alignment) {
    Qt::Alignment a;
    switch (alignment) {
    case paLeftJustify:
        a = Qt::AlignLeft;
        break;
    case paRightJustify:
        a = Qt::AlignRight;
        break;
    case paCenter:
        a = Qt::AlignHCenter;
        break;
    case paJustify:
        a = Qt::AlignJustify;
        break;
    default:
        return;
    }
    if (FPlainText) return;
    QTextBlockFormat f;
    f.setAlignment(a);
    QTextCursor c = textCursor();
    c.mergeBlockFormat(f);
}

int TRxRichEdit::Numbering() const {
    const QTextBlock block = document()->findBlock(textCursor().selectionStart());
    return block.textList() ? nsBullet : nsNone;
}

double TRxRichEdit::NumberingIndent() const {
    const QTextBlock block = document()->findBlock(textCursor().selectionStart());
    return block.blockFormat().leftMargin() / PixelsPerPoint;
}

void TRxRichEdit::SetNumbering(int numbering) {
    if (FPlainText || (numbering != nsNone && numbering != nsBullet)) return;
    const QTextCursor sel = textCursor();
    QTextCursor c(document());
    c.beginEditBlock();
    const QTextBlock first = document()->findBlock(sel.selectionStart());
    const QTextBlock last = document()->findBlock(sel.selectionEnd());
    QTextList* list = nullptr;
    if (numbering == nsBullet) {
        list = first.textList();
        if (list && list->format().style() != QTextListFormat::ListDisc) {
            QTextListFormat lf = list->format();
            lf.setStyle(QTextListFormat::ListDisc);
            list->setFormat(lf);
        }
    }
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        c.setPosition(b.position());
        QTextBlockFormat bf = b.blockFormat();
        if (numbering == nsBullet) {
            if (bf.leftMargin() < BulletIndentPoints * PixelsPerPoint)
                bf.setLeftMargin(BulletIndentPoints * PixelsPerPoint);
            c.setBlockFormat(bf);
            if (!list) {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                list = c.createList(lf);
            } else if (c.block().textList() != list) {
                if (QTextList* old = c.block().textList()) old->remove(c.block());
                list->add(c.block());
            }
        } else {
            if (QTextList* old = b.textList()) old->remove(b);
            QTextBlockFormat plain = c.block().blockFormat();
            plain.setLeftMargin(0);
            plain.setIndent(0);
            plain.setObjectIndex(-1);
            c.setBlockFormat(plain);
        }
        if (b == last) break;
    }
    c.endEditBlock();
}

TColor TRxRichEdit::BackgroundColor() const {
    return QColorToColor(palette().color(QPalette::Base));
}

void TRxRichEdit::SetBackgroundColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorToQColor(color));
    setPalette(p);
}

TColor TRxRichEdit::DefaultFontColor() const {
    return QColorToColor(palette().color(QPalette::Text));
}

void TRxRichEdit::SetDefaultFontColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, ColorToQColor(color));
    setPalette(p);
}

bool TRxRichEdit::WordWrap() const {
    return lineWrapMode() != QTextEdit::NoWrap;
}

void TRxRichEdit::SetWordWrap(bool on) {
    setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TRxRichEdit::SetZoom(int percent) {
    percent = std::clamp(percent, ZoomMin, ZoomMax);
    if (percent == FZoom) return;
    FZoom = percent;
    // The layout measures fonts and pictures in the dots of its paint device: a device of more
    // dots per inch than the screen lays everything out larger, text sized in points included
    // (the widget's own zoom only scales text without a size of its own).
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    if (percent == 100) {
        layout->setPaintDevice(nullptr);
        FZoomDevice.reset();
    } else {
        auto device = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        const double dotsPerMeter = logicalDpiY() * percent / 100.0 / 0.0254;
        device->setDotsPerMeterX(int(std::lround(dotsPerMeter)));
        device->setDotsPerMeterY(int(std::lround(dotsPerMeter)));
        layout->setPaintDevice(device.get());
        FZoomDevice = std::move(device); // the old device goes only after the layout let go
    }
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void TRxRichEdit::ResetDocument() {
    QTextDocument* doc = document();
    doc->clear();
    doc->setProperty("wrenImageCounter", 0);
    setCurrentCharFormat(QTextCharFormat());
    // No caret while a file streams in, as QTextEdit loads its own: a caret would be pushed
    // along (its anchor moves even where its position keeps), and placing it afterwards would
    // lay the whole document out at once where only the first page is needed.
    setTextCursor(QTextCursor());
}

void TRxRichEdit::CaretToStart() {
    setTextCursor(QTextCursor(document()));
}

void TRxRichEdit::Clear() {
    ResetDocument();
    CaretToStart();
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

int TRxRichEdit::SelStart() const {
    return textCursor().selectionStart();
}

void TRxRichEdit::SetSelStart(int start) {
    SetSelection(start, 0);
}

int TRxRichEdit::SelLength() const {
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TRxRichEdit::SetSelLength(int length) {
    SetSelection(SelStart(), length);
}

void TRxRichEdit::SetSelection(int start, int length) {
    const int size = TextLength();
    start = std::clamp(start, 0, size);
    const int end =
        length < 0 ? size : int(std::clamp<qint64>(qint64(start) + length, start, size));
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TRxRichEdit::SelText() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    text.replace(QChar::Nbsp, ' ');
    return text;
}

void TRxRichEdit::SetSelText(const QString& text) {
    QTextCursor c = textCursor();
    LongParagraphs::InsertText(c, text);
    setTextCursor(c);
}

void TRxRichEdit::SelectAll() {
    selectAll();
}

QString TRxRichEdit::Text() const {
    return document()->toPlainText();
}

int TRxRichEdit::TextLength() const {
    return document()->characterCount() - 1;
}

bool TRxRichEdit::Modified() const {
    return document()->isModified();
}

void TRxRichEdit::SetModified(bool modified) {
    document()->setModified(modified);
}

int TRxRichEdit::FindText(const QString& text, int start, int length) const {
    if (text.isEmpty()) return -1;
    const int size = TextLength();
    if (start < 0) start = 0;
    if (start > size) return -1;
    const int end = length < 0 ? size : int(std::min<qint64>(qint64(start) + length, size));
    const QTextCursor found = document()->find(text, start);
    if (found.isNull() || found.selectionEnd() > end) return -1;
    return found.selectionStart();
}

TCustomMemo& TRxRichEdit::AsMemo() {
    return *FMemo;
}
