#pragma once
// TWordCount: the number of words and characters of a document, kept up to date as it changes.
//
// The counts of each paragraph are kept beside the document, by paragraph number, and the totals
// are their sum: an edit recounts only the paragraphs it touched, so the work per keystroke does
// not grow with the document. The recount waits for the event loop to be idle, so a file read in
// thousands of small inserts recounts each paragraph once.

#include <QObject>
#include <QStringView>
#include <vector>

class QTextDocument;
class QTimer;

struct TTextCount {
    qint64 Words = 0;
    qint64 Characters = 0; // without paragraph breaks and embedded pictures or objects
};

// Words are runs of characters other than white space and picture or object characters.
TTextCount CountText(QStringView text);

class TWordCount : public QObject {
    Q_OBJECT

public:
    explicit TWordCount(QTextDocument* document, QObject* parent = nullptr);
    ~TWordCount() override;

    // The whole document's counts (recounting what changed first, when needed).
    TTextCount Total();

signals:
    // After changes were counted: the totals may differ.
    void Changed();

private:
    void ContentsChange(int position, int removed, int added);
    void MarkAllDirty();
    void CountDirty();

    QTextDocument* FDocument;
    QTimer* FTimer;
    std::vector<TTextCount> FBlocks; // per paragraph; Words < 0 while not counted
    TTextCount FSum;                 // of the counted paragraphs
    int FLength = 0;                 // the document's length as the changes told it
    // Paragraph numbers not yet counted: FDirtyFrom .. FDirtyTo, none when From > To.
    int FDirtyFrom = 1;
    int FDirtyTo = 0;
};
