#pragma once

/** The CPU runs AVX instructions: code built with the avx target attribute may be called. Worked out on
    the first call, so it holds for objects built during static initialisation too. */
inline bool cpuHasAvx() noexcept
{
    static const bool avx = []
    {
        __builtin_cpu_init(); // may run before the runtime's own initialisation
        return __builtin_cpu_supports ("avx") != 0;
    }();
    return avx;
}
