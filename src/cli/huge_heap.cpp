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
    // The first and the last 2 MB boundary inside the block, as pointers into it.
    char* const base = static_cast<char*>(block);
    const auto start = reinterpret_cast<uintptr_t>(block);
    char* const begin = base + (((start + kHugePage - 1) & ~(kHugePage - 1)) - start);
    char* const end = base + (((start + kHugePage + bytes) & ~(kHugePage - 1)) - start);
    // Advised before anything is written there: a small page mapped in a 2 MB stretch keeps
    // the whole stretch in small pages. Where huge pages cannot be had, the stretch is mapped
    // in advance instead.
    const auto length = static_cast<size_t>(end - begin);
    bool huge = false;
#ifdef MADV_HUGEPAGE
    huge = madvise(begin, length, MADV_HUGEPAGE) == 0;
#endif
#ifdef MADV_POPULATE_WRITE
    if (!huge)
        madvise(begin, length, MADV_POPULATE_WRITE);
#endif
    const auto below = static_cast<size_t>(begin - base);
    std::free(block);
    // A block that ends on the boundary: the allocator's header of the next one, 16 bytes
    // before its data, is written at the boundary.
    if (below >= 64)
        gBelowHugePages = std::malloc(below + 8);
}

}  // namespace varnello::cli
