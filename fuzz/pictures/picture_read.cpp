// Fuzzes one picture reader (chosen at build time): the input is a picture file as a document
// or Insert > Picture hands it over. A null image is a fine answer; a crash, a sanitizer report,
// an exception or a hang is a finding. SVG drawings go through the sanitizer, whose output must
// itself be a drawing it keeps as it is.

#include "app/formats/pictures.h"
#include "app/formats/svgsanitizer.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // fonts and images need it; lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Drawn small: the readers' own work is what is fuzzed, not filling large images.
    const QSize small(64, 64);
#if WREN_FUZZ_PICTURE == 0
    if (const auto safe = SanitizeSvg(bytes)) {
        const auto again = SanitizeSvg(*safe);
        if (!again) {
            std::fprintf(stderr, "a sanitized drawing is refused when sanitized again\n");
            std::abort();
        }
    }
    (void)DecodePicture(bytes, TPictureFormat::Svg, small);
#elif WREN_FUZZ_PICTURE == 1
    (void)DecodePicture(bytes, TPictureFormat::Emf, small);
#else
    (void)DecodePicture(bytes, TPictureFormat::Wmf, small);
#endif
    return 0;
}
