// Fuzzes the RTF reader: the input is a document. Reading may raise EReadError (not RTF);
// anything else (a crash, a sanitizer report, another exception, a hang) is a finding. What was
// read is written again and read back, and must keep its text.

#include "app/formats/rtf/rtfreader.h"
#include "app/formats/rtf/rtfwriter.h"
#include "platform/errors.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf_read";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // fonts and images need it; lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    try {
        ReadRtf(bytes, doc);
    } catch (const EReadError&) {
        return 0;
    }
    QTextDocument back;
    ReadRtf(WriteRtf(doc), back);
    if (back.toPlainText() != doc.toPlainText()) {
        std::fprintf(stderr, "round trip changed the text\n");
        std::abort();
    }
    return 0;
}
