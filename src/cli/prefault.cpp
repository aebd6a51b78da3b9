#include "cli/prefault.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace varnello::cli {

void PrefaultHeap(size_t bytes) {
    // Large blocks come from the heap too, and freed memory stays there for reuse.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
#ifdef MADV_POPULATE_WRITE
    void* block = std::malloc(bytes);
    if (block == nullptr)
        return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    if (end > begin) {
#ifdef MADV_HUGEPAGE
        // Where the system allows, the aligned middle is mapped in huge pages: a few faults
        // instead of hundreds.
        constexpr uintptr_t kHuge = 2 << 20;
        const uintptr_t hugeBegin = (begin + kHuge - 1) & ~(kHuge - 1);
        const uintptr_t hugeEnd = end & ~(kHuge - 1);
        if (hugeEnd > hugeBegin)
            madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#endif
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
    std::free(block);
#endif
}

}  // namespace varnello::cli
