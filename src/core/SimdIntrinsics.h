#pragma once

/** The one place that picks how the SSE2/AVX intrinsics run; every fast path includes this instead of
    the processor's headers.

    x86 with SSE2: the processor's own intrinsics; the AVX paths (MORROWGLADE_TARGET_AVX) are chosen at
    run time by cpuHasAvx. Anywhere else, or with MORROWGLADE_PORTABLE_SIMD (the CMake option of that
    name, to test this path on x86): the same intrinsics under the same names from SIMDe in plain C,
    never its native paths, so every processor runs the code tested here. They are the same IEEE
    operations lane by lane and give the same samples; cpuHasAvx is then false, so the SSE2-shaped paths
    run. */

#if defined(__SSE2__) && ! defined(MORROWGLADE_PORTABLE_SIMD)
    #define MORROWGLADE_NATIVE_SIMD 1
    #include <immintrin.h>
    #define MORROWGLADE_TARGET_AVX __attribute__ ((target ("avx")))
#else
    #define MORROWGLADE_NATIVE_SIMD 0
    #ifndef SIMDE_NO_NATIVE
        #define SIMDE_NO_NATIVE
    #endif
    #include <simde/x86/avx.h>
    #if defined(__x86_64__) || defined(__i386__)
        // The processor's declarations first (include guards keep them from being read again by a header
        // that follows): the names below would rename them.
        #include <immintrin.h>
    #endif

    // The intrinsics the fast paths use, under their own names. A new one goes here too, or the build
    // fails on processors without SSE2.
    #define __m128d simde__m128d
    #define __m128i simde__m128i
    #define __m256d simde__m256d
    #define __m256i simde__m256i
    #ifndef _CMP_GE_OQ
        #define _CMP_GE_OQ SIMDE_CMP_GE_OQ
        #define _CMP_GT_OQ SIMDE_CMP_GT_OQ
        #define _CMP_LT_OQ SIMDE_CMP_LT_OQ
        #define _CMP_ORD_Q SIMDE_CMP_ORD_Q
    #endif
    #define _mm256_add_pd simde_mm256_add_pd
    #define _mm256_and_pd simde_mm256_and_pd
    #define _mm256_andnot_pd simde_mm256_andnot_pd
    #define _mm256_blend_pd simde_mm256_blend_pd
    #define _mm256_broadcast_sd simde_mm256_broadcast_sd
    #define _mm256_castpd128_pd256 simde_mm256_castpd128_pd256
    #define _mm256_castpd256_pd128 simde_mm256_castpd256_pd128
    #define _mm256_castpd_si256 simde_mm256_castpd_si256
    #define _mm256_castsi256_pd simde_mm256_castsi256_pd
    #define _mm256_cmp_pd simde_mm256_cmp_pd
    #define _mm256_cvtepi32_pd simde_mm256_cvtepi32_pd
    #define _mm256_cvttpd_epi32 simde_mm256_cvttpd_epi32
    #define _mm256_extractf128_pd simde_mm256_extractf128_pd
    #define _mm256_insertf128_pd simde_mm256_insertf128_pd
    #define _mm256_load_pd simde_mm256_load_pd
    #define _mm256_loadu_pd simde_mm256_loadu_pd
    #define _mm256_max_pd simde_mm256_max_pd
    #define _mm256_min_pd simde_mm256_min_pd
    #define _mm256_mul_pd simde_mm256_mul_pd
    #define _mm256_or_pd simde_mm256_or_pd
    #define _mm256_permute2f128_pd simde_mm256_permute2f128_pd
    #define _mm256_set1_epi64x simde_mm256_set1_epi64x
    #define _mm256_set1_pd simde_mm256_set1_pd
    #define _mm256_set_pd simde_mm256_set_pd
    #define _mm256_setzero_pd simde_mm256_setzero_pd
    #define _mm256_store_pd simde_mm256_store_pd
    #define _mm256_storeu_pd simde_mm256_storeu_pd
    #define _mm256_sub_pd simde_mm256_sub_pd
    #define _mm256_testz_si256 simde_mm256_testz_si256
    #define _mm256_unpackhi_pd simde_mm256_unpackhi_pd
    #define _mm256_unpacklo_pd simde_mm256_unpacklo_pd
    #define _mm256_xor_pd simde_mm256_xor_pd
    #define _mm_add_epi32 simde_mm_add_epi32
    #define _mm_add_pd simde_mm_add_pd
    #define _mm_and_pd simde_mm_and_pd
    #define _mm_and_si128 simde_mm_and_si128
    #define _mm_andnot_pd simde_mm_andnot_pd
    #define _mm_castpd_si128 simde_mm_castpd_si128
    #define _mm_castsi128_pd simde_mm_castsi128_pd
    #define _mm_cmpeq_epi32 simde_mm_cmpeq_epi32
    #define _mm_cmpeq_epi8 simde_mm_cmpeq_epi8
    #define _mm_cmpeq_pd simde_mm_cmpeq_pd
    #define _mm_cmpge_pd simde_mm_cmpge_pd
    #define _mm_cmpgt_epi16 simde_mm_cmpgt_epi16
    #define _mm_cmpgt_pd simde_mm_cmpgt_pd
    #define _mm_cmplt_pd simde_mm_cmplt_pd
    #define _mm_cmpneq_pd simde_mm_cmpneq_pd
    #define _mm_cmpord_pd simde_mm_cmpord_pd
    #define _mm_cvtepi32_pd simde_mm_cvtepi32_pd
    #define _mm_cvtsd_f64 simde_mm_cvtsd_f64
    #define _mm_cvtsi128_si32 simde_mm_cvtsi128_si32
    #define _mm_cvttpd_epi32 simde_mm_cvttpd_epi32
    #define _mm_div_pd simde_mm_div_pd
    #define _mm_load_pd simde_mm_load_pd
    #define _mm_load_sd simde_mm_load_sd
    #define _mm_load_si128 simde_mm_load_si128
    #define _mm_loadh_pd simde_mm_loadh_pd
    #define _mm_loadu_pd simde_mm_loadu_pd
    #define _mm_loadu_si128 simde_mm_loadu_si128
    #define _mm_max_epi16 simde_mm_max_epi16
    #define _mm_max_pd simde_mm_max_pd
    #define _mm_min_epu32 simde_mm_min_epu32
    #define _mm_min_pd simde_mm_min_pd
    #define _mm_move_sd simde_mm_move_sd
    #define _mm_movemask_epi8 simde_mm_movemask_epi8
    #define _mm_movemask_pd simde_mm_movemask_pd
    #define _mm_mul_pd simde_mm_mul_pd
    #define _mm_or_pd simde_mm_or_pd
    #define _mm_set1_epi16 simde_mm_set1_epi16
    #define _mm_set1_epi32 simde_mm_set1_epi32
    #define _mm_set1_epi64x simde_mm_set1_epi64x
    #define _mm_set1_pd simde_mm_set1_pd
    #define _mm_set_epi16 simde_mm_set_epi16
    #define _mm_set_epi64x simde_mm_set_epi64x
    #define _mm_set_pd simde_mm_set_pd
    #define _mm_setr_pd simde_mm_setr_pd
    #define _mm_setzero_pd simde_mm_setzero_pd
    #define _mm_setzero_si128 simde_mm_setzero_si128
    #define _mm_shuffle_epi32 simde_mm_shuffle_epi32
    #define _mm_shuffle_pd simde_mm_shuffle_pd
    #define _mm_slli_epi32 simde_mm_slli_epi32
    #define _mm_store_pd simde_mm_store_pd
    #define _mm_store_si128 simde_mm_store_si128
    #define _mm_storeh_pd simde_mm_storeh_pd
    #define _mm_storel_pd simde_mm_storel_pd
    #define _mm_storeu_pd simde_mm_storeu_pd
    #define _mm_sub_pd simde_mm_sub_pd
    #define _mm_unpackhi_pd simde_mm_unpackhi_pd
    #define _mm_unpacklo_pd simde_mm_unpacklo_pd
    #define _mm_xor_pd simde_mm_xor_pd

    #define MORROWGLADE_TARGET_AVX
#endif

/** Forced inlining, for functions and for lambdas; on a lambda it goes right after the parameter list
    (no noexcept there: GCC and clang accept the attribute only on different sides of it). */
#define MORROWGLADE_FORCE_INLINE __attribute__ ((always_inline))
