/*
 * Sets glibc's malloc sizes through mallopt, but leaves them alone when the environment already
 * names one, and reports false on any other C library.
 */
#include "core/helpers/allocator_tuning.h"

#include <cstdlib>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool environmentSetsAllocatorSizes(const std::function<const char*(const char*)>& variable) {
    for (const char* name : {"MALLOC_MMAP_THRESHOLD_", "MALLOC_TRIM_THRESHOLD_", "MALLOC_TOP_PAD_"})
        if (variable(name)) return true;
    // This variable holds several settings in one text, so the prefix is searched for anywhere in
    // it: `glibc.malloc.top_pad=4096` counts, `glibc.pthread.rseq=0` does not.
    const char* tunables = variable("GLIBC_TUNABLES");
    return tunables && std::string_view(tunables).find("glibc.malloc.") != std::string_view::npos;
}

bool tuneAllocator(const AllocatorSizes& sizes) {
#if defined(__GLIBC__)
    if (environmentSetsAllocatorSizes([](const char* name) { return std::getenv(name); })) return false;
    // Each call also stops glibc moving the thresholds by itself.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(sizes.mmapThreshold)) == 1 &&
           mallopt(M_TRIM_THRESHOLD, static_cast<int>(sizes.trimThreshold)) == 1 &&
           mallopt(M_TOP_PAD, static_cast<int>(sizes.topPad)) == 1;
#else
    (void)sizes;
    return false;
#endif
}
