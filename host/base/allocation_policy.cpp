#include "host/base/allocation_policy.h"

#include <cstdlib> // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {

void SetAllocationPolicy() {
#if defined(__GLIBC__)
    constexpr int kTopPad = 32 << 20;
    // glibc's largest dynamic threshold on 64-bit systems, and twice it for the trim, as it sets them.
    constexpr int kMmapThreshold = 32 << 20;
    constexpr int kTrimThreshold = 2 * kMmapThreshold;
    ::mallopt(M_TOP_PAD, kTopPad);
    ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

} // namespace host
