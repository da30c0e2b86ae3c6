// Times loading DOCX and ODT files into a document and saving them again in their format.
//   office_bench [-n RUNS] FILE.docx|FILE.odt...
// For each file prints one line: name, bytes, words, best load ms, best save ms, best layout ms
// (of RUNS runs); the editor needs load and layout both before it shows the document.

#include "app/formats/docx/docxreader.h"
#include "app/formats/docx/docxwriter.h"
#include "app/formats/odt/odtreader.h"
#include "app/formats/odt/odtwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 3;
    if (args.size() >= 2 && args[0] == "-n") {
        runs = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    std::printf("%-28s %12s %10s %10s %10s %12s\n", "file", "bytes", "words", "load ms", "save ms",
                "layout ms");
    for (const QString& path : args) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray data = file.readAll();
        const bool docx = QFileInfo(path).suffix() == "docx";
        double bestLoad = std::numeric_limits<double>::max();
        double bestSave = bestLoad;
        double bestLayout = bestLoad;
        qsizetype words = 0;
        for (int run = 0; run < runs; ++run) {
            QTextDocument doc;
            const auto t0 = std::chrono::steady_clock::now();
            docx ? ReadDocx(data, doc) : ReadOdt(data, doc);
            const auto t1 = std::chrono::steady_clock::now();
            doc.setTextWidth(800);
            doc.documentLayout()->documentSize(); // lays the whole document out
            const auto t2 = std::chrono::steady_clock::now();
            const QByteArray out = docx ? WriteDocx(doc) : WriteOdt(doc);
            const auto t3 = std::chrono::steady_clock::now();
            bestLoad = std::min(bestLoad, Ms(t0, t1));
            bestLayout = std::min(bestLayout, Ms(t1, t2));
            bestSave = std::min(bestSave, Ms(t2, t3));
            if (run == 0)
                words =
                    doc.toPlainText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size();
            if (out.isEmpty()) return 1;
        }
        std::printf("%-28s %12lld %10lld %10.1f %10.1f %12.1f\n",
                    qPrintable(QFileInfo(path).fileName()), static_cast<long long>(data.size()),
                    static_cast<long long>(words), bestLoad, bestSave, bestLayout);
    }
    return 0;
}
