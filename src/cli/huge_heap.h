// Backing a short-lived process's heap with huge pages.
#pragma once

#include <cstddef>

namespace varnello::cli {

// Keeps the allocator's memory in one heap that is not returned to the system, and has the
// next `bytes` of it start on a 2 MB boundary and come in huge pages, each mapped whole on its
// first touch. On virtual machines every first touch of a small page can cost ten
// microseconds, even after the kernel was asked to map it in advance; a one-shot command that
// fills a megabyte or two of text spends most of its time there otherwise. What is never
// touched costs nothing. Where huge pages are not available, the stretch is mapped in small
// pages in advance instead.
void UseHugePageHeap(size_t bytes);

}  // namespace varnello::cli
