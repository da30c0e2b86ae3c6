#include "app/richtext/linkfinder.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <algorithm>

namespace {

const QRegularExpression& LinkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?<![\w.@/])(?:(?:https?|ftp)://|news:|mailto:|www\.)[^\s<>"{}|\\^`]+)"
            // A bare e-mail address; it cannot start inside a longer word.
            R"(|(?<![\w.%+\-@/])[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}(?![\w\-]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

bool IsMailAddress(QStringView text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return at > 0 && !text.contains(QLatin1Char(':')) &&
           text.indexOf(QLatin1Char('@'), at + 1) < 0 &&
           text.indexOf(QLatin1Char('.'), at) > at + 1;
}

std::vector<TLinkSpan> FindLinks(const QString& text) {
    std::vector<TLinkSpan> links;
    // Most paragraphs hold no link: skip the pattern for them.
    if (text.size() < 4 || (!text.contains(':') && !text.contains('@') &&
                            !text.contains(QLatin1String("www."), Qt::CaseInsensitive)))
        return links;
    auto it = LinkPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        int start = int(m.capturedStart());
        int length = int(m.capturedLength());
        // Trailing punctuation belongs to the sentence, closing brackets only when unopened.
        while (length > 0) {
            const QChar last = text[start + length - 1];
            const QStringView link(text.constData() + start, length);
            if (QStringLiteral(".,;:!?'\"").contains(last) ||
                (last == ')' && link.count('(') < link.count(')')) ||
                (last == ']' && link.count('[') < link.count(']')) || last == QChar(0xFFFC))
                --length;
            else
                break;
        }
        // A scheme or "www." alone is no link.
        const QStringView link(text.constData() + start, length);
        if (IsMailAddress(link)) {
            links.push_back({start, length});
            continue;
        }
        int schemeEnd = int(link.indexOf(QStringLiteral("//")));
        schemeEnd = schemeEnd >= 0 ? schemeEnd + 2 : int(link.indexOf(':')) + 1;
        if (link.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) schemeEnd = 4;
        if (length > schemeEnd) links.push_back({start, length});
    }
    return links;
}

// The hyperlink (an anchor read from a document) at `offset` of `block`: its target and the
// document position where its text starts; empty when the character there is no anchor.
std::pair<QString, int> AnchorAt(const QTextBlock& block, int offset) {
    const int position = block.position() + offset;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position < fragment.position() || position >= fragment.position() + fragment.length())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isAnchor() || format.anchorHref().isEmpty()) return {};
        // The link's text may span fragments of other formats: its start is the first of them.
        int start = fragment.position();
        for (auto back = block.begin(); back != it; ++back) {
            const QTextCharFormat f = back.fragment().charFormat();
            if (f.isAnchor() && f.anchorHref() == format.anchorHref()) {
                start = std::min(start, back.fragment().position());
            } else {
                start = fragment.position();
            }
        }
        return {format.anchorHref(), start};
    }
    return {};
}
