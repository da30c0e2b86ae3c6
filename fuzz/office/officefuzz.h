#pragma once
// What the DOCX and ODT fuzz targets share. An input that starts like a zip is a whole file; any
// other input is the XML of the package's parts, separated by bytes 0x01, which the target
// puts into a package of its own, so the fuzzer reaches the XML readers without first having to
// find valid zip containers. What was read is written again and read back, and must keep its text.

#include "app/formats/zip/zipcontainer.h"
#include "platform/errors.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

inline void StartFuzzApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_office_read";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // fonts and images need it; lives for the whole run
}

// The package the input stands for: itself, or its parts under `names` in order.
inline QByteArray FuzzPackage(const QByteArray& input, std::initializer_list<const char*> names,
                              std::initializer_list<std::pair<const char*, const char*>> fixed) {
    if (input.startsWith("PK")) return input;
    TZipWriter zip;
    for (const auto& [name, data] : fixed) zip.Add(name, data, false);
    const QList<QByteArray> parts = input.split('\x01');
    qsizetype i = 0;
    for (const char* name : names)
        if (i < parts.size()) zip.Add(name, parts[i++]);
    return zip.Finish();
}

// Text as the writers keep it: object characters of pictures that failed go, and so do
// characters XML cannot hold.
inline QString Comparable(QString text) {
    QString out;
    for (const QChar c : text)
        if (c != QChar::ObjectReplacementCharacter && (c.unicode() >= 0x20 || c == u'\n' || c == u'\t') &&
            !c.isSurrogate() && c.unicode() < 0xFFFE)
            out += c;
    return out;
}

template <typename Read, typename Write>
int FuzzRead(const QByteArray& package, Read read, Write write) {
    QTextDocument doc;
    try {
        read(package, doc);
    } catch (const EReadError&) {
        return 0;
    }
    QTextDocument back;
    read(write(doc), back);
    if (Comparable(back.toPlainText()) != Comparable(doc.toPlainText())) {
        std::fprintf(stderr, "round trip changed the text\n");
        std::abort();
    }
    return 0;
}
