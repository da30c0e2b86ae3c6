#pragma once
// Helpers of the LibreOffice corpus test (tests/data/rtf/libreoffice/, made by
// tests/interop/make-libreoffice-corpus.sh): finding text in a document, the document's lines
// and list labels as LibreOffice's text export shows them, and units.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cmath>
#include <vector>

namespace lo_corpus {

// Document units are pixels at 96 per inch.
inline double Cm(double cm) {
    return cm / 2.54 * 96;
}
inline bool Near(double a, double b, double tolerance = 0.75) {
    return std::abs(a - b) <= tolerance;
}

// The character formats of the first occurrence of `text` in `doc`, one per character; empty
// when the document does not hold the text.
inline std::vector<QTextCharFormat> FormatsOf(const QTextDocument& doc, const QString& text,
                                              int from = 0) {
    const QTextCursor found = doc.find(text, from, QTextDocument::FindCaseSensitively);
    std::vector<QTextCharFormat> formats;
    if (found.isNull()) return formats;
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    for (int pos = found.selectionStart(); pos < found.selectionEnd(); ++pos) {
        c.setPosition(pos + 1); // the format of the character before the cursor
        formats.push_back(c.charFormat());
    }
    return formats;
}

// True when `text` occurs and every character of it satisfies `test`.
template <typename Test>
bool AllOf(const QTextDocument& doc, const QString& text, Test test, int from = 0) {
    const std::vector<QTextCharFormat> formats = FormatsOf(doc, text, from);
    if (formats.empty()) return false;
    for (const QTextCharFormat& f : formats)
        if (!test(f)) return false;
    return true;
}

// The first paragraph that contains `text` (invalid when none does).
inline QTextBlock BlockWith(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text)) return b;
    return {};
}

// The first paragraph whose whole text is `text`.
inline QTextBlock BlockIs(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == text) return b;
    return {};
}

// The label LibreOffice shows before a list paragraph: bullets as their character, numbers as
// Qt's item text with its prefix and suffix ("1.", "a)").
inline QString ListLabel(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list) return {};
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
        return QString::fromUtf8("•");
    case QTextListFormat::ListCircle:
        return QString::fromUtf8("◦");
    case QTextListFormat::ListSquare:
        return QString::fromUtf8("▪");
    default:
        return list->itemText(block);
    }
}

// The document's paragraphs (table cells included, pictures dropped) as lines, without empty
// ones: what LibreOffice's text export of the same document holds once list labels are gone.
inline QStringList WrenLines(const QTextDocument& doc) {
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString text = b.text();
        text.remove(QChar::ObjectReplacementCharacter);
        for (const QString& line : text.split(QChar::LineSeparator))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
    }
    return lines;
}

// LibreOffice's text export indents each list item by its level and starts it with its label.
struct TLoLine {
    QString Text;
    QString Label; // empty outside lists
    int Level = 0; // 1 for the first level
};

inline std::vector<TLoLine> LoLines(QString text) {
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove('\r');
    std::vector<TLoLine> lines;
    static const QRegularExpression item(QStringLiteral("^( +)(\\S+) (.*)$"));
    for (const QString& raw : text.split('\n')) {
        if (raw.trimmed().isEmpty()) continue;
        TLoLine line;
        const QRegularExpressionMatch m = item.match(raw);
        if (m.hasMatch()) {
            line.Level = int(m.captured(1).size()) / 4;
            line.Label = m.captured(2);
            line.Text = m.captured(3).trimmed();
        } else {
            line.Text = raw.trimmed();
        }
        lines.push_back(line);
    }
    return lines;
}

inline QStringList LoTextLines(const QString& text) {
    QStringList out;
    for (const TLoLine& line : LoLines(text))
        out << line.Text;
    return out;
}

// "level label text" of each list item, in order.
inline QStringList LoListItems(const QString& text) {
    QStringList out;
    for (const TLoLine& line : LoLines(text))
        if (!line.Label.isEmpty())
            out << QStringLiteral("%1 %2 %3").arg(line.Level).arg(line.Label, line.Text);
    return out;
}

inline QStringList WrenListItems(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.textList())
            out << QStringLiteral("%1 %2 %3")
                       .arg(b.textList()->format().indent())
                       .arg(ListLabel(b), b.text().trimmed());
    return out;
}

// The lines of `a` and `b` side by side where they differ; empty when equal.
inline QString LineDiff(const QStringList& wren, const QStringList& libreOffice) {
    if (wren == libreOffice) return {};
    QString out = QStringLiteral("Wren | LibreOffice");
    for (qsizetype i = 0; i < std::max(wren.size(), libreOffice.size()); ++i) {
        const QString a = wren.value(i, "<none>"), b = libreOffice.value(i, "<none>");
        out += QStringLiteral("\n    %1 %2 | %3").arg(a == b ? " " : "!", a, b);
    }
    return out;
}

// The number after the first `word` in RTF `data` (a control word with its parameter), or -1.
inline int ControlParameter(const QByteArray& data, const QByteArray& word) {
    static const QRegularExpression digits(QStringLiteral("^-?\\d+"));
    qsizetype at = -1;
    while ((at = data.indexOf(word, at + 1)) >= 0) {
        const QRegularExpressionMatch m =
            digits.match(QString::fromLatin1(data.mid(at + word.size(), 12)));
        if (m.hasMatch()) return m.captured().toInt();
    }
    return -1;
}

// True when `text` stands inside a group of RTF `data` that `word` opens ("{\\*\\footnote ...}").
inline bool InGroupOf(const QByteArray& data, const QByteArray& word, const QByteArray& text) {
    const qsizetype at = data.indexOf(text);
    for (qsizetype w = data.indexOf(word); at >= 0 && w >= 0; w = data.indexOf(word, w + 1)) {
        if (w > at) return false;
        int depth = 1; // inside the group that holds the word
        qsizetype i = w + word.size();
        for (; i < data.size() && depth > 0; ++i) {
            if (data[i] == '\\')
                ++i; // an escaped brace or backslash
            else if (data[i] == '{')
                ++depth;
            else if (data[i] == '}')
                --depth;
        }
        if (at < i) return true;
    }
    return false;
}

// The picture data of `bytes` as it stands in RTF `data` after a `blip` control word (hex digits,
// any case, line breaks allowed).
inline bool HasBlip(const QByteArray& data, const QByteArray& blip, const QByteArray& bytes) {
    QByteArray compact = data;
    compact.replace('\n', "").replace('\r', "").replace(' ', "");
    compact = compact.toLower();
    const qsizetype at = compact.indexOf(bytes.toHex());
    if (at < 0) return false;
    const qsizetype pict = compact.lastIndexOf("\\pict", at);
    const qsizetype kind = compact.lastIndexOf("\\" + blip, at);
    return pict >= 0 && kind > pict;
}

} // namespace lo_corpus
