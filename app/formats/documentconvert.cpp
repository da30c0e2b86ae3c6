/*
 * Converts a list of files one after another by loading each into a fresh QTextDocument and saving
 * that in the chosen format. ConvertDocuments checks the request and makes the output folder
 * first, then hands each file to ConvertOne, which turns exceptions into a message and a false
 * result. One bad file therefore does not stop the rest.
 */
#include "app/formats/documentconvert.h"

#include "app/formats/documentio.h"
#include "app/formats/documentlosses.h"
#include "app/formats/documentread.h"
#include "platform/qt/qtfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextStream>
#include <exception>

namespace {

QStringList WritableNames() {
    QStringList names;
    for (const TDocumentFormat format : SaveFormats())
        names << FormatInfo(format).ConvertName;
    return names;
}

// Converts one file; false (with the reason on `err`) when it was not.
bool ConvertOne(const QString& file, TDocumentFormat format, const QDir& outDir,
                QTextStream& out, QTextStream& err) {
    const QFileInfo input(file);
    // completeBaseName drops just the last extension: "a.b.rtf" converted to DOCX becomes
    // "a.b.docx".
    const QString target =
        outDir.absoluteFilePath(input.completeBaseName() + QLatin1Char('.') +
                                FormatInfo(format).Extensions.front());
    try {
        // Canonical paths resolve links and "..", so the same file reached by two routes is still
        // caught. A target not there yet has an empty canonical path and does not match an
        // existing input.
        if (QFileInfo(target).canonicalFilePath() == input.canonicalFilePath())
            throw EWrenError("it would be written over itself");
        QTextDocument doc;
        LoadDocumentFile(input.absoluteFilePath(), doc);
        // Losses are only reported; the file is still written and counts as converted.
        const QStringList losses = DocumentLosses(doc, format);
        if (!losses.isEmpty())
            err << "wren: " << file << ": " << FormatInfo(format).Name << " loses "
                << losses.join(QStringLiteral("; ")) << Qt::endl;
        SaveDocumentFile(doc, target, format);
    } catch (const std::exception& error) {
        err << "wren: " << file << ": " << QString::fromStdString(error.what()) << Qt::endl;
        return false;
    }
    out << "convert " << input.absoluteFilePath() << " -> " << target << Qt::endl;
    return true;
}

} // namespace

int ConvertDocuments(const QString& format, const QString& outDir, const QStringList& files,
                     QTextStream& out, QTextStream& err) {
    const std::optional<TDocumentFormat> chosen = FormatOfConvertName(format);
    if (!chosen || !FormatInfo(*chosen).Write) {
        err << "wren: cannot convert to \"" << format << "\"; the formats are "
            << WritableNames().join(QStringLiteral(", ")) << "." << Qt::endl;
        return 2;
    }
    if (files.isEmpty()) {
        err << "wren: --convert-to needs the files to convert." << Qt::endl;
        return 2;
    }
    // The folder is made only after the format and file list pass, so a wrong request leaves
    // nothing behind.
    const QDir dir(outDir.isEmpty() ? QDir::currentPath() : outDir);
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath())) {
        err << "wren: cannot make the folder " << dir.absolutePath() << Qt::endl;
        return 1;
    }
    bool all = true;
    // ConvertOne stands left of && so that it still runs after an earlier file has failed.
    for (const QString& file : files)
        all = ConvertOne(file, *chosen, dir, out, err) && all;
    return all ? 0 : 1;
}
