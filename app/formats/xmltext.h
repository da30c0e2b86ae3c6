#pragma once
// Text as XML may hold it: characters XML 1.0 forbids (controls, lone surrogates, U+FFFE and
// U+FFFF) are dropped, so a document with stray control characters still writes a valid file.

#include <QString>

inline QString XmlSafeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if ((c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xFFFE) ||
                   c == u'\t' || c == u'\n' || c == u'\r') {
            out += c;
        }
    }
    return out;
}
