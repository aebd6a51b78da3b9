// Making a short-lived process's memory ready in one step.
#pragma once

#include <cstddef>

namespace varnello::cli {

// Keeps the allocator's memory in one heap that is not returned to the system, and has the
// kernel map `bytes` of it at once. On virtual machines every first touch of a page can cost
// ten microseconds; a one-shot command that fills a few megabytes of text spends most of its
// time there otherwise. Whole 2 MB stretches of it are asked for as huge pages. Does nothing
// where the system cannot do it.
void PrefaultHeap(size_t bytes);

}  // namespace varnello::cli
