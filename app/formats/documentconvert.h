#pragma once
// wren --convert-to FORMAT [--outdir DIR] FILE...: each file read as its content says and
// written in FORMAT beside the others in DIR (the working folder when none is given), named
// after the file with the format's extension. Needs a QGuiApplication (fonts), never a display.

#include <QString>
#include <QStringList>

class QTextStream;

// Exit status: 0 when every file was converted, 1 when any was not, 2 when the request itself is
// wrong (a format Wren cannot write, no files). `out` tells what was written, `err` what was not
// and what a format could not keep.
int ConvertDocuments(const QString& format, const QString& outDir, const QStringList& files,
                     QTextStream& out, QTextStream& err);
