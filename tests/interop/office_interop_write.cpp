// office_interop_write OUTDIR FILE.docx|FILE.odt...: reads each file as Wren does and saves it
// again in its own format as OUTDIR/<name>.<ext>, for check-office-libreoffice.sh.

#include "app/formats/docx/docxreader.h"
#include "app/formats/docx/docxwriter.h"
#include "app/formats/odt/odtreader.h"
#include "app/formats/odt/odtwriter.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

// One unreadable or unwritable file does not stop the others: the loop reports it, sets the status
// to 1 and goes on. The exit status is 2 for wrong usage, 1 when at least one file failed and 0
// otherwise.
int main(int argc, char** argv) {
    // Set before QGuiApplication is built, because its constructor picks the platform plugin; with
    // offscreen the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: office_interop_write OUTDIR FILE.docx|FILE.odt...\n");
        return 2;
    }
    QDir().mkpath(args[0]);
    int status = 0;
    for (const QString& path : args.mid(1)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            status = 1;
            continue;
        }
        const QByteArray data = in.readAll();
        const QFileInfo info(path);
        // The comparison is case-sensitive, and whatever is not exactly "docx" goes to the ODT
        // reader and writer.
        const bool docx = info.suffix() == "docx";
        QTextDocument doc;
        try {
            docx ? ReadDocx(data, doc) : ReadOdt(data, doc);
        } catch (const EReadError& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), e.what());
            status = 1;
            continue;
        }
        QFile out(args[0] + "/" + info.fileName());
        // The order matters: the document is only written once the file is open, and write()
        // returns -1 on failure.
        if (!out.open(QIODevice::WriteOnly) || out.write(docx ? WriteDocx(doc) : WriteOdt(doc)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            status = 1;
        }
    }
    return status;
}
