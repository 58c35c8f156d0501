#pragma once

#include <sys/resource.h>

namespace formkit::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

// Bounds the address space of the calling process (a test's child), so that a fault that reads
// or allocates without end fails alone instead of taking the machine's memory. Under
// AddressSanitizer, whose shadow memory alone reserves terabytes of addresses, no bound is set:
// the release build's run of the same test holds it.
inline void LimitAddressSpace(rlim_t bytes) {
    if constexpr (!kUnderAddressSanitizer) {
        const rlimit memory{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &memory);
    }
}

} // namespace formkit::testing
