// Fuzzes the dictionary compiler: the input is a word list; every word it keeps must be found in
// the compiled dictionary, and every word the dictionary finds must be on the list.

#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/dictionary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("roundtrip.dct", 0);
    if (fd < 0) std::abort();

    const TDctWordList list =
        ReadDctWordList(std::string_view(reinterpret_cast<const char*>(data), size));
    // A low child-list limit makes small inputs split into sub-dictionaries too.
    const std::uint32_t limit = size > 0 ? 8u + data[0] : 0xFFFFu;
    const std::string bytes = BuildDctFile(list.Words, "Fuzz", nullptr, limit);
    if (ftruncate(fd, 0) != 0) std::abort();
    if (pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    TDictionary d("/proc/self/fd/" + std::to_string(fd));
    if (!d.Open()) std::abort();

    const std::set<std::string> words(list.Words.begin(), list.Words.end());
    for (const auto& w : words) {
        if (!d.IsWord(w)) std::abort();
        // Near misses: a word's prefixes and extensions are found only when listed.
        for (const std::string& probe : {w.substr(0, w.size() - 1), w + w[0], w.substr(1)})
            if (!probe.empty() && d.IsWord(probe) != (words.count(probe) > 0)) std::abort();
    }
    return 0;
}
