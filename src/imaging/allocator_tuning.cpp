#include "imaging/allocator_tuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepImageBuffersInHeap() {
#if defined(__GLIBC__)
    // Buffers up to 32 MB (the most it takes) come from the heap, the heap grows 64 MB at a time,
    // and up to 256 MB of free heap stays mapped.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
