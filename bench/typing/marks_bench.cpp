// Checking as you type in a very large real document: the King James Bible as RTF.
//   marks_bench KJV.txt KJV.rtf [KEYS] [LIMIT]   (LIMIT: seconds the marking may take, 300)
// Writes KJV.rtf from the text with Wren's own writer when it does not exist, then opens it in
// the main window (offscreen) and reports
//   - the time to open it and paint the first screen, with the marks on;
//   - the longest time the event loop was held while the marks were made in the background
//     (the gap between two turns of a zero-time timer), and the total marking time;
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

// Runs the event loop until the marks are done or limit seconds have passed; false on the limit.
// Pending() walks the whole document, so it is asked every 50 ms, not at every event.
// The probe's clock restarts after each such walk: the walk is the bench's own work.
Clock::time_point* gProbeLast = nullptr;

bool WaitForMarks(Tzmainform& form, double limit) {
    const auto start = Clock::now();
    while (form.SpellMarks->Pending()) {
        if (gProbeLast) *gProbeLast = Clock::now();
        if (Ms(start, Clock::now()) > limit * 1000) return false;
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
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

    // Opening: read, lay out the first screen, paint it.
    const auto openStart = Clock::now();
    form.RichEdit1->LoadFromFile(rtfPath);
    QCoreApplication::processEvents();
    form.RichEdit1->viewport()->repaint();
    const auto painted = Clock::now();
    const QTextDocument& doc = *form.RichEdit1->document();
    std::printf("document: %s, %d paragraphs, %d characters\n", argv[2], doc.blockCount(),
                doc.characterCount());
    std::printf("open and first paint (marks on): %.0f ms\n", Ms(openStart, painted));

    // Marking in the background: the longest hold of the event loop, and the whole time.
    double longest = 0;
    auto last = Clock::now();
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, Ms(last, now));
        last = now;
    });
    probe.start();
    gProbeLast = &last;
    last = Clock::now();
    const double limit = argc > 4 ? std::atof(argv[4]) : 300;
    const bool done = WaitForMarks(form, limit);
    probe.stop();
    gProbeLast = nullptr;
    const auto marked = Clock::now();
    if (done)
        std::printf("marking: all paragraphs in %.0f ms after the first paint\n", Ms(painted, marked));
    else
        std::printf("marking: not done after %.0f s\n", limit);
    std::printf("longest hold of the event loop while marking: %.1f ms\n", longest);
    if (!done) {
        const auto rest = Clock::now();
        form.SpellMarks->FinishNow();
        std::printf("the rest judged at once in %.0f ms\n", Ms(rest, Clock::now()));
    }

    // Typing in the middle of the document: first with the marks on, then off (switching them
    // off only clears the marks made; switching on again would judge the whole book anew).
    form.RichEdit1->SetSelStart(doc.characterCount() / 2);
    form.RichEdit1->setFocus();
    QCoreApplication::processEvents();
    const std::vector<double> on = Type(form, keys);
    form.SpellMarks->SetEnabled(false);
    if (!WaitForMarks(form, 60)) form.SpellMarks->FinishNow();
    const std::vector<double> off = Type(form, keys);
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
