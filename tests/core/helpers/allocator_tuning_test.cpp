/*
 * Checks when an environment counts as having set malloc's sizes, and that the tuned sizes decide
 * where glibc takes blocks from. The first test passes a lookup over a map in place of getenv. The
 * second, built only with glibc, applies the sizes and reads mallinfo2 around each malloc and
 * free; it is skipped where the environment already sets them.
 */
#include "core/helpers/allocator_tuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "support/sanitizer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TEST(AllocatorTuningTest, SizesTheEnvironmentNamesAreLeftAsSet) {
    struct Case {
        std::map<std::string, std::string> environment;
        bool setsSizes;
    };
    const Case cases[] = {
        {{}, false},
        {{{"PATH", "/usr/bin"}, {"GLIBC_TUNABLES", "glibc.rtld.optional_static_tls=512"}}, false},
        {{{"MALLOC_TRIM_THRESHOLD_", "0"}}, true},
        {{{"MALLOC_MMAP_THRESHOLD_", "65536"}}, true},
        {{{"MALLOC_TOP_PAD_", ""}}, true},
        {{{"GLIBC_TUNABLES", "glibc.malloc.trim_threshold=1"}}, true},
        {{{"GLIBC_TUNABLES", "glibc.rtld.nns=2:glibc.malloc.arena_max=2"}}, true},
    };
    for (const Case& c : cases) {
        // Like getenv, gives null for an unset name. The empty MALLOC_TOP_PAD_ case shows that
        // being set counts, not the text.
        const auto variable = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(environmentSetsAllocatorSizes(variable), c.setsSizes) << c.environment.size();
    }
}

#if defined(__GLIBC__)
void* volatile escaped = nullptr;  // keeps the compiler from dropping an allocation

TEST(AllocatorTuningTest, BlocksUnderTheMappingSizeComeFromTheHeapAndStayForReuse) {
    SKIP_UNDER_ADDRESS_SANITIZER("its allocator takes the place of glibc's, which this measures");
    if (environmentSetsAllocatorSizes([](const char* name) { return std::getenv(name); }))
        GTEST_SKIP() << "the environment sets the allocator";
    const AllocatorSizes sizes;
    ASSERT_TRUE(tuneAllocator(sizes));
    struct Case {
        std::size_t bytes;
        bool ownMapping;
    };
    // 1920 × 1080 pixels of 4 bytes make 8,294,400 bytes.
    const std::size_t largestWindowPicture = std::size_t(1920) * 1080 * 4;
    for (const Case c : {Case{256u << 10, false}, Case{2u << 20, false}, Case{largestWindowPicture, false},
                         Case{sizes.mmapThreshold + (1u << 20), true}}) {
        const struct mallinfo2 before = mallinfo2();
        void* block = std::malloc(c.bytes);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, c.bytes);
        escaped = block;
        const struct mallinfo2 held = mallinfo2();
        // hblkhd counts bytes in blocks with a mapping of their own, so it grows only for the last
        // case, 1 MiB above the threshold.
        EXPECT_EQ(held.hblkhd > before.hblkhd, c.ownMapping) << c.bytes;
        std::free(escaped);
        const struct mallinfo2 after = mallinfo2();
        if (!c.ownMapping) {
            // arena counts the heap's bytes taken from the system; an unchanged figure after free
            // means none went back.
            EXPECT_EQ(after.arena, held.arena) << c.bytes << ": the heap gave memory back";
        }
    }
}
#endif

}  // namespace
