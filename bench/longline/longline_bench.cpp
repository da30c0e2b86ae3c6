// Times the rich text control on files that are one long line, with word wrap on.
//   longline_bench [-words] MEGABYTES...
// For each size writes a one-line file (one unbreakable word, or with -words words and spaces)
// and prints: the time to open it and show its first page, the mean time of a scroll step (a
// page down and its painting), the mean time of a key typed at the end of the line and painted,
// and the time to lay out the rest of the document after the first page. Times are
// the process's processor time, which a busy machine does not inflate; the wall-clock time of
// the open is printed too.

#include "app/richtext/rxrichedit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QByteArray OneLine(qint64 bytes, bool words) {
    QByteArray line(bytes, 'x');
    for (qint64 i = 0; i < bytes; ++i) line[i] = char('a' + i % 26);
    if (words)
        for (qint64 i = 7; i < bytes; i += 9) line[i] = ' ';
    return line;
}

void Paint(TRxRichEdit& edit) {
    edit.viewport()->repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool words = false;
    if (!args.isEmpty() && args[0] == "-words") {
        words = true;
        args = args.mid(1);
    }
    QTemporaryDir dir;
    std::printf("%-8s %10s %10s %12s %12s %12s\n", "MB", "open ms", "open wall", "scroll ms",
                "key ms", "all laid ms");
    for (const QString& arg : args) {
        const double megabytes = arg.toDouble();
        const QString path = dir.filePath("line.txt");
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(OneLine(qint64(megabytes * 1024 * 1024), words)) < 0)
                return 1;
        }
        TRxRichEdit edit;
        edit.SetWordWrap(true);
        edit.resize(800, 600);
        edit.show();
        QApplication::processEvents();

        const auto t0 = Clock::now();
        const double c0 = CpuMs();
        edit.LoadFromFile(path);
        Paint(edit);
        const double c1 = CpuMs();
        const auto t1 = Clock::now();

        const double l0 = CpuMs();
        QTextDocument* doc = edit.document();
        doc->documentLayout()->blockBoundingRect(doc->lastBlock()); // lays all of it out
        const double l1 = CpuMs();

        QScrollBar* bar = edit.verticalScrollBar();
        constexpr int Steps = 20;
        const double s0 = CpuMs();
        for (int i = 0; i < Steps; ++i) {
            bar->setValue(bar->value() + bar->pageStep());
            Paint(edit);
        }
        const double s1 = CpuMs();

        edit.SetSelStart(edit.TextLength());
        edit.ensureCursorVisible();
        Paint(edit);

        constexpr int Keys = 10;
        const double k0 = CpuMs();
        for (int i = 0; i < Keys; ++i) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(&edit, &key);
            Paint(edit);
        }
        const double k1 = CpuMs();
        std::printf("%-8s %10.0f %10.0f %12.1f %12.1f %12.0f\n", qPrintable(arg), c1 - c0,
                    Ms(t0, t1), (s1 - s0) / Steps, (k1 - k0) / Keys, l1 - l0);
        std::fflush(stdout);
    }
    return 0;
}
