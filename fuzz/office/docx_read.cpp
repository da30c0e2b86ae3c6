// Fuzzes the DOCX reader (see officefuzz.h for what the input is). Reading may raise EReadError;
// anything else (a crash, a sanitizer report, another exception, a hang) is a finding.

#include "app/formats/docx/docxreader.h"
#include "app/formats/docx/docxwriter.h"
#include "fuzz/office/officefuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray package = FuzzPackage(
        input, {"word/document.xml", "word/styles.xml", "word/numbering.xml", "word/footnotes.xml"},
        {});
    return FuzzRead(package, ReadDocx, WriteDocx);
}
