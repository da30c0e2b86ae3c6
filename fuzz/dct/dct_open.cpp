// Fuzzes opening a .dct file and looking words up in it: the input is the file. Open and the
// lookups may raise EReadError; anything else (a crash, a sanitizer report, another exception,
// a hang) is a finding.

#include "platform/errors.h"
#include "spell/dictionaries/dictionary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input goes into one in-memory file, opened by path like any dictionary.
int MemoryFile() {
    static const int fd = memfd_create("fuzz.dct", 0);
    if (fd < 0) std::abort();
    return fd;
}

void Probe(const TDictionary& d, const std::string& word) {
    try {
        d.IsWord(word);
    } catch (const EReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = MemoryFile();
    if (ftruncate(fd, 0) != 0) std::abort();
    if (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

    TDictionary d("/proc/self/fd/" + std::to_string(fd));
    try {
        if (!d.Open()) std::abort(); // the file exists
    } catch (const EReadError&) {
        if (d.IsOpen()) std::abort(); // a failed open leaves the dictionary closed
        return 0;
    }

    // Words made of the file's own first letters and letters, so walks go deep.
    std::string letters = d.Letters();
    for (const auto& sub : d.SubDictionaries()) letters += sub->FirstLetters();
    if (letters.empty()) letters = "a";
    for (std::size_t start = 0; start < letters.size() && start < 16; ++start) {
        std::string word;
        for (std::size_t k = 0; k < 8; ++k) {
            word += letters[(start + k * 7) % letters.size()];
            Probe(d, word);
        }
    }
    // The tail of the input as a word for the near-word search (kept short: the search makes
    // about 2 x n x L candidates).
    const std::size_t n = size < 6 ? size : 6;
    const std::string tail(reinterpret_cast<const char*>(data) + size - n, n);
    d.MaxCandidates = 8;
    TStringList candidates;
    try {
        d.FindNearWords(tail, candidates);
    } catch (const EReadError&) {
    }
    if (candidates.Count() > 9) std::abort();
    d.Close();
    return 0;
}
