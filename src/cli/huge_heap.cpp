#include "cli/huge_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace varnello::cli {

namespace {

constexpr uintptr_t kHugePage = 2 << 20;

// The stretch of the heap below the first huge page, held for the life of the process so that
// what is allocated later starts on the boundary. Only its first bytes are ever touched.
void* volatile gBelowHugePages = nullptr;

}  // namespace

void UseHugePageHeap(size_t bytes) {
    // Large blocks come from the heap too, and freed memory stays there for reuse.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
    // Grow the heap, then give the memory back: it joins the free top of the heap, from which
    // the next blocks are cut in order.
    void* block = std::malloc(kHugePage + bytes);
    if (block == nullptr)
        return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (start + kHugePage + bytes) & ~(kHugePage - 1);
    // Advised before anything is written there: a small page mapped in a 2 MB stretch keeps
    // the whole stretch in small pages.
    bool huge = false;
#ifdef MADV_HUGEPAGE
    huge = madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
#endif
    std::free(block);
    // A block that ends on the boundary: the allocator's header of the next one, 16 bytes
    // before its data, is written at the boundary.
    if (begin - start >= 64)
        gBelowHugePages = std::malloc(begin - start + 8);
#ifdef MADV_POPULATE_WRITE
    if (!huge)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace varnello::cli
