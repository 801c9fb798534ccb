#pragma once

#include <gtest/gtest.h>

namespace test_support {

// Whether this build runs under AddressSanitizer (the asan preset).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif

}  // namespace test_support

// Skips the test under AddressSanitizer, for a test whose measure the sanitizer itself changes.
#define SKIP_UNDER_ADDRESS_SANITIZER(reason) \
    if (test_support::underAddressSanitizer) GTEST_SKIP() << "not under AddressSanitizer: " << (reason)
