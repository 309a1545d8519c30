/*
 * Picks the table of row kernels that drawing goes through. The candidate tables are found once,
 * on first use, and cached. kernels() returns the override when one is set and the last cached
 * table otherwise.
 */
#include "kernels.h"

#include <atomic>

#if OGRAF_X86_KERNELS
#include "kernels_simd_decl.h"
#endif

namespace og {
namespace {

// Fastest last.
std::vector<const Kernels*> findRunnable() {
#if OGRAF_X86_KERNELS
    static const Kernels sse2Table{"sse2",          sse2::fill,     sse2::blendFill, sse2::shade,
                                   sse2::copyKeyed, sse2::coverage, sse2::rle};
    static const Kernels avx2Table{"avx2",          avx2::fill,     avx2::blendFill, avx2::shade,
                                   avx2::copyKeyed, avx2::coverage, avx2::rle};
    // Fills in the CPU data that the next test reads, in case a static constructor gets here
    // first.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {&sse2Table, &avx2Table};
    return {&sse2Table};
#else
    static const Kernels plain = [] {
        Kernels k = referenceKernels();
        k.name = "plain";
        return k;
    }();
    return {&plain};
#endif
}

// Only the address is kept, so an overriding table must outlive its use; relaxed order publishes
// nothing else.
std::atomic<const Kernels*> g_override{nullptr};

} // namespace

std::vector<const Kernels*> runnableKernels() {
    static const std::vector<const Kernels*> all = findRunnable();
    return all;
}

const Kernels& fastKernels() {
    // findRunnable never returns an empty list, so back() is valid.
    static const Kernels* fast = runnableKernels().back();
    return *fast;
}

const Kernels& kernels() {
    const Kernels* k = g_override.load(std::memory_order_relaxed);
    return k ? *k : fastKernels();
}

void overrideKernels(const Kernels* k) { g_override.store(k, std::memory_order_relaxed); }

} // namespace og
