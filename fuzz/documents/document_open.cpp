// Fuzzes opening a document as the window does: the format is detected from the bytes (the first
// byte picks the file's name, so the name rules are reached too) and the document read by that
// format's reader: RTF, HTML and Markdown through Qt, plain text, and the zip formats. A refusal
// (EUnreadableDocument) or a read error (EReadError) is an answer; anything else (a crash, a
// sanitizer report, another exception, a hang) is a finding. What was read is written again in
// its own format.

#include "app/formats/documentio.h"
#include "platform/errors.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_document_open";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // fonts and images need it; lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const names[] = {"page.html", "notes.md", "README", "letter.rtf",
                                        "notes.txt", "report.docx", "report.odt", "page"};
    const QString name = QString::fromLatin1(names[data[0] % 8]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QTextDocument doc;
    TDocumentFormat format = TDocumentFormat::PlainText;
    try {
        format = DocumentFormatOf(bytes, name);
        ReadDocument(bytes, format, QString(), doc); // no folder: no picture is read
    } catch (const EReadError&) {
        return 0;
    }
    try {
        WriteDocument(doc, format);
    } catch (const EWrenError&) {
        // A format without a writer yet.
    }
    return 0;
}
