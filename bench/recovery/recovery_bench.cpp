// Times a recovery copy of a large document: how long the interface thread is held (the
// keeper's WriteNow: cloning the document and starting the worker), how long the copy takes to
// be on disk, and, for comparison, serialising the document on the calling thread.
//   recovery_bench [-n RUNS] FILE.rtf
// Prints one line per measure, best and worst of RUNS runs in ms. Goal: the interface thread's
// share stays under 20 ms.

#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "app/recovery/recoverykeeper.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct TSpread {
    double Best = std::numeric_limits<double>::max();
    double Worst = 0;
    void Add(double ms) {
        Best = std::min(Best, ms);
        Worst = std::max(Worst, ms);
    }
};

void Print(const char* what, const TSpread& s) {
    std::printf("%-44s %10.1f %10.1f\n", what, s.Best, s.Worst);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    if (args.size() >= 2 && args[0] == "-n") {
        runs = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: recovery_bench [-n RUNS] FILE.rtf\n");
        return 2;
    }
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args[0]));
        return 1;
    }
    QTextDocument doc;
    ReadRtf(file.readAll(), doc);
    // Laid out as the editor has it: a clone must not pay for the original's layout.
    doc.setTextWidth(800);
    doc.documentLayout()->documentSize();
    std::printf("%s: %lld characters\n", qPrintable(args[0]), (long long)doc.characterCount());

    QTemporaryDir folder;
    TRecoveryKeeper keeper(&doc, folder.path(), {});
    TSpread inline_, held, done, clone;
    for (int run = 0; run < runs; ++run) {
        QTextCursor(&doc).insertText(QStringLiteral("x")); // a change to keep
        doc.setModified(true);

        const auto t0 = Clock::now();
        const QByteArray rtf = WriteRtf(doc);
        const auto t1 = Clock::now();
        std::unique_ptr<QTextDocument> copy(doc.clone());
        const auto t2 = Clock::now();
        copy.reset();
        const auto t3 = Clock::now();
        keeper.WriteNow();
        const auto t4 = Clock::now();
        keeper.WaitForWrite();
        const auto t5 = Clock::now();
        if (rtf.isEmpty() || !keeper.HasCopy()) return 1;
        inline_.Add(Ms(t0, t1));
        clone.Add(Ms(t1, t2));
        held.Add(Ms(t3, t4));
        done.Add(Ms(t3, t5));
    }
    std::printf("%-44s %10s %10s\n", "measure", "best ms", "worst ms");
    Print("WriteRtf on the calling thread", inline_);
    Print("QTextDocument::clone alone", clone);
    Print("recovery copy: interface thread held", held);
    Print("recovery copy: until on disk", done);
    keeper.Discard();
    return 0;
}
