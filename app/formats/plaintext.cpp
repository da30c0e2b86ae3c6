/*
 * Turns file bytes into text and back through one pair of functions: the decoder picks the
 * encoding and then unifies line ends, and the encoder does the reverse, always to UTF-8. The Read
 * and Write functions forward to that pair, so plain strings and QTextDocument follow the same
 * rules.
 */
#include "app/formats/plaintext.h"

#include "platform/codepage1252.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace {

QString DecodeCp1252(QByteArrayView data) {
    // One byte gives exactly one QChar, so the length is known before the loop fills the buffer.
    QString text(data.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : data) {
        const unsigned char b = static_cast<unsigned char>(c);
        *out++ = QChar(Cp1252ToUnicode(b));
    }
    return text;
}

} // namespace

QString DecodePlainText(const QByteArray& data) {
    QByteArrayView bytes(data);
    // Dropped before either decoder runs, so the Windows-1252 fallback does not show the mark as
    // three letters.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion happens on assignment to the QString, so hasError() must be asked after this
    // line.
    QString text = utf8.decode(bytes);
    // One bad sequence switches the whole file: E9 followed by 's' is not UTF-8, so E9 becomes é.
    if (utf8.hasError()) text = DecodeCp1252(bytes);
    // CR LF and a lone CR become LF.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += u'\n';
            // CR CR LF therefore gives two line ends, not three.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray EncodePlainText(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (const QChar c : text) {
        // A QTextDocument's raw text parts paragraphs with U+2029 and lines with U+2028, and holds
        // U+FFFC where an object stands.
        if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out += u"\r\n";
        else if (c != QChar::ObjectReplacementCharacter)
            out += c;
    }
    return out.toUtf8();
}

QString ReadPlainText(const QByteArray& data) {
    return DecodePlainText(data);
}

QByteArray WritePlainText(const QString& text) {
    return EncodePlainText(text);
}

void ReadPlainText(const QByteArray& data, QTextDocument& doc) {
    doc.setPlainText(DecodePlainText(data));
}

QByteArray WritePlainText(const QTextDocument& doc) {
    return EncodePlainText(doc.toRawText());
}
