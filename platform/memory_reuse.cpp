#include "platform/memory_reuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks below 64 MiB come from the heap, and up to 128 MiB of free heap is kept.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace Platform
