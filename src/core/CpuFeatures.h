#pragma once

#include "core/SimdIntrinsics.h"

/** The CPU runs AVX instructions: code built with MORROWGLADE_TARGET_AVX may be called. Worked out on
    the first call, so it holds for objects built during static initialisation too. Always false on the
    portable path. */
inline bool cpuHasAvx() noexcept
{
#if MORROWGLADE_NATIVE_SIMD
    static const bool avx = []
    {
        __builtin_cpu_init(); // may run before the runtime's own initialisation
        return __builtin_cpu_supports ("avx") != 0;
    }();
    return avx;
#else
    return false;
#endif
}
