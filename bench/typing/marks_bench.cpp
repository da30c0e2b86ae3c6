// Checking as you type in a very large real document: the King James Bible as RTF.
//   marks_bench KJV.txt KJV.rtf [KEYS] [LIMIT]   (LIMIT: seconds the marking may take, 300)
// Writes KJV.rtf from the text with Wren's own writer when it does not exist, then opens it in
// the main window (offscreen) and reports
//   - the time to open it and paint the first screen, with the marks on and off;
//   - the longest time the event loop was held while the marks were made in the background
//     (the gap between two turns of a zero-time timer), and the total marking time; beside it the
//     longest hold with the marks off, while Qt lays out the book in the background, and the
//     longest hold when the marks are switched on over the laid-out book (the slices alone);
//   - keystroke-to-paint latency (key press and release, the event loop's work, a synchronous
//     repaint) median and 95th percentile, with the marks on and off, in the same run.
// Run it with XDG_STATE_HOME and XDG_CONFIG_HOME of its own (bench/run-typing-bench.sh does).

#include "app/richtext/rxrichedit.h"
#include "app/spellmarks/spellmarker.h"
#include "app/window/umain.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The longest time the event loop was held from its start: the gap between two turns of a
// zero-time timer. Pause() restarts the gap, for the bench's own work between turns.
class TProbe {
public:
    TProbe() {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            FLongest = std::max(FLongest, Ms(FLast, now));
            FLast = now;
        });
        FLast = Clock::now();
        FTimer.start();
    }
    void Pause() { FLast = Clock::now(); }
    double Longest() const { return FLongest; }

private:
    QTimer FTimer;
    Clock::time_point FLast;
    double FLongest = 0;
};

void RunEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the marks are done or limit seconds have passed; false on the limit.
// Pending() walks the whole document, so it is asked every 50 ms, not at every event.
bool WaitForMarks(Tzmainform& form, double limit, TProbe& probe) {
    const auto start = Clock::now();
    while (form.SpellMarks->Pending()) {
        probe.Pause();
        if (Ms(start, Clock::now()) > limit * 1000) return false;
        RunEventLoop(50);
    }
    return true;
}

// Opening: read, lay out the first screen, paint it; the time it took.
double Open(Tzmainform& form, const QString& path) {
    const auto start = Clock::now();
    form.RichEdit1->LoadFromFile(path);
    QCoreApplication::processEvents();
    form.RichEdit1->viewport()->repaint();
    return Ms(start, Clock::now());
}

// Types keys characters (a word, a space, ...) at the caret, each painted before the next.
std::vector<double> Type(Tzmainform& form, int keys) {
    static const char word[] = "recieve";
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        const bool space = i % 8 == 7;
        const QChar c = space ? QChar(' ') : QChar(word[i % 8 % 7]);
        const int key = space ? int(Qt::Key_Space) : int(Qt::Key_A) + (c.unicode() - 'a');
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(form.RichEdit1, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(form.RichEdit1, &release);
        QCoreApplication::processEvents();
        form.RichEdit1->viewport()->repaint();
        times.push_back(Ms(start, Clock::now()));
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Wren"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: marks_bench KJV.txt KJV.rtf [KEYS]\n");
        return 2;
    }
    const QString textPath = QString::fromLocal8Bit(argv[1]);
    const QString rtfPath = QString::fromLocal8Bit(argv[2]);
    const int keys = argc > 3 ? std::max(8, std::atoi(argv[3])) : 400;

    Tzmainform form;
    form.resize(1000, 800);
    form.show();
    QCoreApplication::processEvents();
    if (!form.SpellMarks) {
        std::fprintf(stderr, "marks_bench: the window has no spell marks\n");
        return 1;
    }
    if (!QFile::exists(rtfPath)) {
        QFile in(textPath);
        if (!in.open(QIODevice::ReadOnly)) return 1;
        form.SpellMarks->SetEnabled(false);
        form.RichEdit1->document()->setPlainText(QString::fromUtf8(in.readAll()));
        form.RichEdit1->SaveToFile(rtfPath);
        form.RichEdit1->document()->clear();
        form.SpellMarks->SetEnabled(true);
        QCoreApplication::processEvents();
    }

    // Qt's own work first, the marks off: opening, then the longest hold of the event loop while
    // Qt lays out the rest of the book in the background, over the time the marking takes below.
    form.SpellMarks->SetEnabled(false);
    const double openOff = Open(form, rtfPath);
    const QTextDocument& doc = *form.RichEdit1->document();
    std::printf("document: %s, %d paragraphs, %d characters\n", argv[2], doc.blockCount(),
                doc.characterCount());
    const double limit = argc > 4 ? std::atof(argv[4]) : 300;
    TProbe qtOnly;
    RunEventLoop(1000);
    const double longestOff = qtOnly.Longest();
    // The marks switched on over the laid-out book: the slices alone hold the event loop.
    TProbe switchedOn;
    const auto switchStart = Clock::now();
    form.SpellMarks->SetEnabled(true);
    const bool switchedDone = WaitForMarks(form, limit, switchedOn);
    std::printf("marks switched on over the laid-out book: %s in %.0f ms, longest hold %.1f ms\n",
                switchedDone ? "all marked" : "not done", Ms(switchStart, Clock::now()),
                switchedOn.Longest());
    form.RichEdit1->document()->clear();
    QCoreApplication::processEvents();

    const double openOn = Open(form, rtfPath);
    std::printf("open and first paint: %.0f ms with the marks on, %.0f ms off\n", openOn, openOff);
    TProbe marking;
    const auto painted = Clock::now();
    const bool done = WaitForMarks(form, limit, marking);
    const auto marked = Clock::now();
    if (done)
        std::printf("marking: all paragraphs in %.0f ms after the first paint\n", Ms(painted, marked));
    else
        std::printf("marking: not done after %.0f s\n", limit);
    std::printf("longest hold of the event loop while marking: %.1f ms (marks off, Qt's own "
                "background layout over 1 s: %.1f ms)\n",
                marking.Longest(), longestOff);
    if (!done) {
        const auto rest = Clock::now();
        form.SpellMarks->FinishNow();
        std::printf("the rest judged at once in %.0f ms\n", Ms(rest, Clock::now()));
    }

    // Typing in the middle of the document, in rounds with the marks on and off in turn, so that
    // both see the same machine (switching on again marks the whole book anew first).
    form.RichEdit1->SetSelStart(doc.characterCount() / 2);
    form.RichEdit1->setFocus();
    QCoreApplication::processEvents();
    std::vector<double> on, off;
    constexpr int Rounds = 4;
    for (int round = 0; round < Rounds; ++round) {
        form.SpellMarks->SetEnabled(true);
        TProbe unused;
        WaitForMarks(form, limit, unused);
        const std::vector<double> withMarks = Type(form, keys / Rounds);
        on.insert(on.end(), withMarks.begin(), withMarks.end());
        form.SpellMarks->SetEnabled(false);
        const std::vector<double> without = Type(form, keys / Rounds);
        off.insert(off.end(), without.begin(), without.end());
    }
    // Nothing typed is kept: no recovery copy is left for the next run to offer.
    form.RichEdit1->document()->setModified(false);
    std::printf("keystroke to paint, marks on:  median %.2f ms  p95 %.2f ms  worst %.2f ms (n=%zu)\n",
                Percentile(on, 0.5), Percentile(on, 0.95), Percentile(on, 1), on.size());
    std::printf("keystroke to paint, marks off: median %.2f ms  p95 %.2f ms  worst %.2f ms (n=%zu)\n",
                Percentile(off, 0.5), Percentile(off, 0.95), Percentile(off, 1), off.size());
    std::printf("checking per keystroke (median difference): %.2f ms\n",
                Percentile(on, 0.5) - Percentile(off, 0.5));
    return 0;
}
