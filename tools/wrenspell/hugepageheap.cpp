#include "tools/wrenspell/hugepageheap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void UseHugePagesForTheHeap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t Step = std::size_t{32} << 20;
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    if (!::mallopt(M_MMAP_THRESHOLD, static_cast<int>(Step)) ||
        !::mallopt(M_TOP_PAD, static_cast<int>(Step)) ||
        !::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * Step)))
        return;
    // Huge pages start at a boundary of 2 MiB. A block larger than what the heap has left makes
    // it grow by a step; below the boundary that block and a filler up to it stay taken for
    // good (never touched, they cost address space only), so that everything allocated from
    // now on lies above. Volatile: the compiler may not drop the allocations.
    [[maybe_unused]] static void* volatile kept[2];
    constexpr std::size_t ProbeSize = std::size_t{1} << 20;
    void* const start = ::sbrk(0);
    auto* const probe = static_cast<char*>(std::malloc(ProbeSize));
    kept[0] = probe;
    void* const end = ::sbrk(0);
    if (!probe || start == reinterpret_cast<void*>(-1) || end <= start) return;
    const auto after = reinterpret_cast<std::uintptr_t>(end);
    const auto probeEnd = reinterpret_cast<std::uintptr_t>(probe) + ProbeSize;
    const std::uintptr_t from = (probeEnd + HugePage - 1) & ~(HugePage - 1);
    if (after <= from) return;
    ::madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE);
    constexpr std::size_t ChunkOverhead = 4 * sizeof(void*); // malloc's headers, with room
    if (from - probeEnd > ChunkOverhead) kept[1] = std::malloc(from - probeEnd - ChunkOverhead);
#endif
}
