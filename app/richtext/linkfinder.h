#pragma once
// Links in the rich text control: the web and mail addresses found in a paragraph's text, and the
// hyperlinks a document carries as anchors.

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

class QTextBlock;

struct TLinkSpan {
    int Start = 0;
    int Length = 0;
};

// The web and mail links in one paragraph's text: addresses with a scheme ("http://", "mailto:"
// and others), "www." addresses, and bare e-mail addresses ("name@example.com").
std::vector<TLinkSpan> FindLinks(const QString& text);

// Whether a link's text is a bare e-mail address (it opens as "mailto:" + the address).
bool IsMailAddress(QStringView text);

// The hyperlink (an anchor read from a document) at `offset` of `block`: its target and the
// document position where its text starts; empty when the character there is no anchor.
std::pair<QString, int> AnchorAt(const QTextBlock& block, int offset);
