#pragma once

#include <cstddef>
#include <functional>

// The sizes the C library's allocator works with. With its defaults, glibc hands memory above
// 128 KB at the top of the heap back to the system at every free and takes it again on the next
// allocation, so a program that builds and drops lists of thousands of items pays page faults
// each time; these sizes keep that memory for reuse, at most `trimThreshold` plus `topPad` of it
// per heap.
struct AllocatorSizes {
    // Blocks from this size up get their own mapping, and its page faults at each use: the window's
    // pictures (grabs, blurs) of the largest window at one pixel ratio, 1920 × 1080 × 4 bytes, stay
    // under it.
    std::size_t mmapThreshold = 8u << 20;
    std::size_t trimThreshold = 16u << 20;  // free memory at the top kept before it goes back
    std::size_t topPad = 1u << 20;          // extra taken each time the heap grows
};

// True when the environment names an allocator size itself (glibc's MALLOC_MMAP_THRESHOLD_,
// MALLOC_TRIM_THRESHOLD_, MALLOC_TOP_PAD_ or a glibc.malloc tunable in GLIBC_TUNABLES): those
// settings are left as they are. `variable` answers a variable's value, null when unset.
bool environmentSetsAllocatorSizes(const std::function<const char*(const char*)>& variable);

// Sets the program's allocator sizes, first thing in main, on glibc only and unless the
// environment sets them. True when they were set.
bool tuneAllocator(const AllocatorSizes& sizes = {});
