#pragma once
// Word wrap for text with very long words. Qt's word-boundary wrapping looks for the end of the
// word before it breaks a line, so a paragraph that is one word of n characters takes time
// n squared over the line's width to lay out (a 256 KB line: some 50 s; 1 MB: minutes), and
// again at every key pressed in it. Wrapping anywhere lays such a paragraph out in time linear
// in its length. This watcher switches its edit to wrapping anywhere once the document holds a
// run of LongWordLength characters without a space (a word far wider than any page), and back
// to word wrapping when the document is emptied (a new document, or another file opened).

#include <QObject>

class QTextEdit;

class TLongWordWrap : public QObject {
public:
    // Characters without a break that make a word "long"; shorter words lay out quickly enough.
    static constexpr int LongWordLength = 4096;

    explicit TLongWordWrap(QTextEdit& edit); // a child of the edit
    bool WrapsAnywhere() const;

private:
    void ContentsChanged(int position, int removed, int added);
    QTextEdit& FEdit;
};
