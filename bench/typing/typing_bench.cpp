// Times typing into the main window holding a document of WORDS words (1,000,000 by default).
//   typing_bench [WORDS] [KEYS]
// Each keystroke is a key press and release in the text followed by the event loop's idle work
// (the word count's recount, the status bar); the word count's own share is timed apart, on
// the same document, as the recount of one edit. Prints the median and the worst of each, in ms.

#include "app/window/umain.h"
#include "app/window/wordcount.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

QString MakeText(int words) {
    static const char* const vocabulary[] = {"the", "quick", "brown", "fox", "jumps", "over",
                                             "a",   "lazy",  "dog",   "and", "runs",  "away"};
    QString text;
    text.reserve(qsizetype(words) * 6);
    for (int i = 0; i < words; ++i) {
        text += QLatin1String(vocabulary[i % 12]);
        text += (i % 12 == 11) ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.3f ms   worst %8.3f ms\n", what, times[times.size() / 2],
                times.back());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Wren"));
    const int words = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    const int keys = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const QString text = MakeText(words);

    Tzmainform form;
    form.show();
    QCoreApplication::processEvents();
    const auto loadStart = Clock::now();
    form.RichEdit1->document()->setPlainText(text);
    QCoreApplication::processEvents();
    std::printf("document: %d words, %lld characters; loaded and counted in %.0f ms\n", words,
                static_cast<long long>(text.size()), Ms(loadStart, Clock::now()));
    form.RichEdit1->SetSelStart(int(text.size() / 2));
    form.RichEdit1->setFocus();
    QCoreApplication::processEvents();

    std::vector<double> keystrokes;
    for (int i = 0; i < keys; ++i) {
        const bool space = i % 6 == 5;
        const int key = space ? int(Qt::Key_Space) : int(Qt::Key_A) + i % 26;
        const QString typed = space ? QStringLiteral(" ") : QString(QChar('a' + i % 26));
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(form.RichEdit1, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(form.RichEdit1, &release);
        QCoreApplication::processEvents();
        keystrokes.push_back(Ms(start, Clock::now()));
    }
    Report("keystroke, all the window's work", keystrokes);
    std::printf("status bar: %s\n", qPrintable(form.WordCountLabel->text()));

    // The word count alone: one typed character and its recount, on the same large document.
    QTextDocument doc;
    doc.setPlainText(text);
    TWordCount counter(&doc);
    QTextCursor cursor(&doc);
    cursor.setPosition(int(text.size() / 2));
    counter.Total();
    std::vector<double> inserts;
    std::vector<double> counts;
    for (int i = 0; i < keys; ++i) {
        const auto start = Clock::now();
        cursor.insertText(i % 6 == 5 ? QStringLiteral(" ") : QStringLiteral("x"));
        const auto inserted = Clock::now();
        const TTextCount total = counter.Total();
        counts.push_back(Ms(inserted, Clock::now()));
        inserts.push_back(Ms(start, inserted));
        if (total.Words <= 0) return 1;
    }
    Report("the document's own insert", inserts);
    Report("word count of one keystroke", counts);
    return 0;
}
