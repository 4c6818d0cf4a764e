/*
 * Runs the oversampling filters: cascades of second-order sections applied in place to short
 * stereo blocks. The coefficient tables feed both the filter objects and the compile-time kernels.
 * A pair applies the gain, then passes the block through its sections in turn, keeping two past
 * inputs and two past outputs per section and channel between calls. Depending on the processor
 * and the call, the work is done by SSE2, by AVX with two sections or two pairs per register, or
 * by scalar code for the left channel alone. These paths share one state layout and one order of
 * operations, so a block can continue where another path stopped.
 */
#include "OversamplingFilters.h"

#include "core/CpuFeatures.h"
#include "core/SimdIntrinsics.h"

#include <type_traits>
#include <utility>

namespace
{
/** One section over N samples of the four lanes. With b2 exactly 1 the product b2 x2 is x2 itself. */
template <int N, bool UnitB2>
MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE inline void sectionAvx (__m256d b1, __m256d b2, __m256d a1, __m256d a2,
                                                                       __m256d& x1, __m256d& x2, __m256d& y1,
                                                                       __m256d& y2, __m256d* x) noexcept
{
    // Each output is y = x + b1 x1 + b2 x2 + a2 y2 + a1 y1, with the feedback terms added, not
    // subtracted. The newest output y1 enters in the last product and sum, so the rest does not
    // wait for the sample just computed. Regrouping the sums would change the rounding and make
    // this path differ from the others.
    for (int j = 0; j < N; ++j)
    {
        __m256d ahead = _mm256_add_pd (_mm256_mul_pd (b1, x1), UnitB2 ? x2 : _mm256_mul_pd (b2, x2));
        ahead = _mm256_add_pd (ahead, _mm256_mul_pd (a2, y2));
        const __m256d y = _mm256_add_pd (_mm256_add_pd (x[j], ahead), _mm256_mul_pd (a1, y1));
        x2 = x1;
        // The input has to be saved here before x[j] is overwritten with the output, which the
        // next section then takes as its input.
        x1 = x[j];
        y2 = y1;
        y1 = y;
        x[j] = y;
    }
}

/** One section over n samples of both lanes: the scalar cascade's sum, term by term in its order (with b2
    exactly 1 the product b2 x2 is x2 itself). */
template <int N, bool UnitB2>
[[gnu::always_inline]] inline void section (__m128d b1, __m128d b2, __m128d a1, __m128d a2, __m128d& x1, __m128d& x2,
                                            __m128d& y1, __m128d& y2, __m128d* x) noexcept
{
    // Same recurrence and grouping as sectionAvx. The two must be changed together, and with them
    // stepAvx and the scalar loop in processLeft.
    for (int j = 0; j < N; ++j)
    {
        __m128d ahead = _mm_add_pd (_mm_mul_pd (b1, x1), UnitB2 ? x2 : _mm_mul_pd (b2, x2));
        ahead = _mm_add_pd (ahead, _mm_mul_pd (a2, y2));
        const __m128d y = _mm_add_pd (_mm_add_pd (x[j], ahead), _mm_mul_pd (a1, y1));
        x2 = x1;
        x1 = x[j];
        y2 = y1;
        y1 = y;
        x[j] = y;
    }
}

// Rows are run from top to bottom. The leading coefficient of each section is taken as 1, and the
// overall level is set by the gain passed in the filter's constructor. Only rows whose b2 is
// exactly 1 skip that product; a value such as 0.99999999 is still multiplied.
constexpr OversamplingCascade<16>::Coefficients x2Sections { {
    { 1.9903926, 0.99999999, -0.91320856, -0.21157998 },
    { 1.9156958, 1, -0.88724929, -0.22410849 },
    { 1.7770077, 0.99999988, -0.83735976, -0.2483636 },
    { 1.5922938, 1.0000003, -0.76725235, -0.28288478 },
    { 1.3817955, 0.99999941, -0.68173882, -0.32579552 },
    { 1.1638035, 1.0000008, -0.58607187, -0.37507773 },
    { 0.9523372, 1.0000001, -0.48536542, -0.42881579 },
    { 0.75673721, 0.99999517, -0.38418705, -0.48537142 },
    { 0.58230472, 1.000019, -0.2863445, -0.54348049 },
    { 0.43136292, 0.99995083, -0.19484655, -0.60228521 },
    { 0.30464974, 1.0000972, -0.11196937, -0.66131572 },
    { 0.20099115, 0.99984606, -0.039410095, -0.72046424 },
    { 0.12062861, 1.0001946, 0.02155923, -0.7799278 },
    { 0.060478467, 0.99980241, 0.069906256, -0.84019895 },
    { 0.022058346, 1.0001476, 0.10468302, -0.90202454 },
    { 0.0022967156, 0.99994668, 0.12486616, -0.96643032 },
} };

constexpr OversamplingCascade<16>::Coefficients x4Sections { {
    { 1.9446458, 1, -0.10057879, -0.0074303941 },
    { 1.5540232, 1, -0.037846167, -0.041986871 },
    { 0.97595432, 1, 0.076390972, -0.1050506 },
    { 0.40746891, 1, 0.22427535, -0.18700685 },
    { -0.063381692, 1, 0.38734787, -0.27793089 },
    { -0.42548373, 1, 0.55078992, -0.3698802 },
    { -0.69633037, 1, 0.70487637, -0.45768621 },
    { -0.89763757, 1, 0.84452594, -0.53868506 },
    { -1.0475865, 1, 0.96747193, -0.61183943 },
    { -1.1596928, 0.99999976, 1.0758351, -0.67846233 },
    { -1.2435661, 1.0000009, 1.1639541, -0.7350836 },
    { -1.3059118, 0.99999796, 1.2516223, -0.79529738 },
    { -1.3513817, 1.000003, 1.3048864, -0.83504896 },
    { -1.3831247, 0.99999698, 1.3750241, -0.89078399 },
    { -1.403249, 1.000002, 1.4148346, -0.93089506 },
    { -1.4130066, 0.99999934, 1.4585557, -0.97731148 },
} };

// Ten sections, against sixteen in the other two tables. The count has to stay even, because
// processPairAvx takes the sections two at a time.
constexpr OversamplingCascade<10>::Coefficients x8Sections { {
    { 1.4614553, 1, 0.8503191, -0.18617362 },
    { -0.31746019, 1, 0.96606346, -0.27346357 },
    { -1.1491738, 1, 1.1402593, -0.40514034 },
    { -1.4936684, 1, 1.314973, -0.53784825 },
    { -1.6569526, 0.99999997, 1.4624793, -0.65218785 },
    { -1.7438197, 1.000001, 1.6038381, -0.76181565 },
    { -1.7935317, 0.999992, 1.6396603, -0.7850428 },
    { -1.8228231, 1.0000263, 1.7597477, -0.89903491 },
    { -1.8392935, 0.999959, 1.8013579, -0.919524 },
    { -1.8468752, 1.0000217, 1.8555984, -0.98010924 },
} };
} // namespace

namespace
{
/** The coefficient table of a cascade, known when compiled. */
template <typename Filter>
struct SectionTable;
// Binds a filter type to its table at compile time. The primary template has no definition, so a
// filter without a specialisation here fails to compile.
template <>
struct SectionTable<OversamplingFilterX2>
{
    static constexpr const auto& sections = x2Sections;
};
template <>
struct SectionTable<OversamplingFilterX4>
{
    static constexpr const auto& sections = x4Sections;
};
template <>
struct SectionTable<OversamplingFilterX8>
{
    static constexpr const auto& sections = x8Sections;
};

/** Section K of a table over N samples of the four lanes (see processTogetherAvx). */
template <const auto& Sections, std::size_t K, int N>
MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE inline void sectionTogether (double (*stateA)[4][2], double (*stateB)[4][2],
                                                                            __m256d* x) noexcept
{
    constexpr OversamplingSection c = Sections[K];
    // Each coefficient is copied to all four lanes, since both pairs run the same section. The
    // state rows are x1, x2, y1 and y2, each holding left then right, with pair A going to the low
    // half and pair B to the high half.
    const __m256d b1 = _mm256_set1_pd (c.b1), b2 = _mm256_set1_pd (c.b2);
    const __m256d a1 = _mm256_set1_pd (c.a1), a2 = _mm256_set1_pd (c.a2);
    // (Lambdas would not inherit the target: the halves are joined and split in place.)
    __m256d x1 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (stateA[K][0])), _mm_load_pd (stateB[K][0]), 1);
    __m256d x2 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (stateA[K][1])), _mm_load_pd (stateB[K][1]), 1);
    __m256d y1 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (stateA[K][2])), _mm_load_pd (stateB[K][2]), 1);
    __m256d y2 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (stateA[K][3])), _mm_load_pd (stateB[K][3]), 1);
    // The comparison is made at compile time, so the choice of dropping the b2 product costs no
    // branch.
    sectionAvx<N, c.b2 == 1.0> (b1, b2, a1, a2, x1, x2, y1, y2, x);
    // Both halves go back to their own pair, so either pair can be processed alone in the next
    // call. The aligned loads and stores need each state row on a 16-byte boundary.
    _mm_store_pd (stateA[K][0], _mm256_castpd256_pd128 (x1));
    _mm_store_pd (stateB[K][0], _mm256_extractf128_pd (x1, 1));
    _mm_store_pd (stateA[K][1], _mm256_castpd256_pd128 (x2));
    _mm_store_pd (stateB[K][1], _mm256_extractf128_pd (x2, 1));
    _mm_store_pd (stateA[K][2], _mm256_castpd256_pd128 (y1));
    _mm_store_pd (stateB[K][2], _mm256_extractf128_pd (y1, 1));
    _mm_store_pd (stateA[K][3], _mm256_castpd256_pd128 (y2));
    _mm_store_pd (stateB[K][3], _mm256_extractf128_pd (y2, 1));
}

/** Two stereo pairs of one cascade in the low and high halves of AVX registers; each lane does
    OversamplingPair::process's operations in its order. No FMA: the products are rounded as in the SSE2
    code. The sections' coefficients (the same as the pairs hold) and N are known when compiled. */
template <const auto& Sections, int N, std::size_t... K>
MORROWGLADE_TARGET_AVX void processTogetherAvx (double gain, double (*stateA)[4][2], double (*stateB)[4][2],
                                                        double* aL, double* aR, double* bL, double* bR,
                                                        std::index_sequence<K...>) noexcept
{
    __m256d x[N];
    const __m256d g = _mm256_set1_pd (gain);
    // _mm256_set_pd takes the highest lane first, so the lanes from low to high are aL, aR, bL,
    // bR, the order in which they are unpacked below.
    for (int j = 0; j < N; ++j)
        x[j] = _mm256_mul_pd (_mm256_set_pd (bR[j], bL[j], aR[j], aL[j]), g);

    (sectionTogether<Sections, K, N> (stateA, stateB, x), ...);

    // _mm256_store_pd needs 32-byte alignment.
    alignas (32) double out[4];
    for (int j = 0; j < N; ++j)
    {
        _mm256_store_pd (out, x[j]);
        aL[j] = out[0];
        aR[j] = out[1];
        bL[j] = out[2];
        bR[j] = out[3];
    }
}
} // namespace

// Each constructor must name the same table as its SectionTable specialisation. The pair copies
// its coefficients from the filter object for processLeft, while the vector paths read the table
// directly, so a mismatch would make the left-only path sound different.
OversamplingFilterX2::OversamplingFilterX2() noexcept : OversamplingCascade (0.0027474976, x2Sections) {}
OversamplingFilterX4::OversamplingFilterX4() noexcept : OversamplingCascade (0.00015379536, x4Sections) {}
OversamplingFilterX8::OversamplingFilterX8() noexcept : OversamplingCascade (0.00027420022, x8Sections) {}

int oversamplingFactorFor (int quality, double sampleRate) noexcept
{
    // Rows are sample rate bands and columns are quality. The factor falls as the rate rises:
    // quality 2 gives 8 at 48000, 4 at 96000 and 2 at 192000, which is 384000 each time. Quality 0
    // runs at factor 1 from 50000 up.
    static constexpr int table[3][3] = { { 2, 4, 8 }, { 1, 2, 4 }, { 1, 1, 2 } };
    // Out-of-range qualities are clamped, so they cannot index outside the table.
    const int q = quality < 0 ? 0 : (quality > 2 ? 2 : quality);
    const int band = sampleRate < 50000.0 ? 0 : (sampleRate < 100000.0 ? 1 : 2);
    return table[band][q];
}

//==============================================================================
template <typename Filter>
OversamplingPair<Filter>::OversamplingPair() noexcept
{
    // Built only to read its gain and coefficients, which are copied into the pair.
    const Filter prototype;
    gain = prototype.getGain();
    const auto& c = prototype.getCoefficients();
    for (int k = 0; k < numSections; ++k)
    {
        // The order b1, b2, a1, a2 is the one processLeft relies on when it indexes coeffs. Each
        // value is stored twice, once per channel lane.
        const double values[4] = { c[(size_t) k].b1, c[(size_t) k].b2, c[(size_t) k].a1, c[(size_t) k].a2 };
        for (int i = 0; i < 4; ++i)
            coeffs[k][i][0] = coeffs[k][i][1] = values[i];
    }
}

namespace
{
/** Section K of a table over N samples of both lanes. */
template <const auto& Sections, std::size_t K, int N>
[[gnu::always_inline]] inline void sectionPair (double (*state)[4][2], __m128d* x) noexcept
{
    constexpr OversamplingSection c = Sections[K];
    const __m128d b1 = _mm_set1_pd (c.b1), b2 = _mm_set1_pd (c.b2), a1 = _mm_set1_pd (c.a1), a2 = _mm_set1_pd (c.a2);
    // Lane 0 is left and lane 1 is right in each state row, the layout processLeft and the AVX
    // code also use.
    __m128d x1 = _mm_load_pd (state[K][0]), x2 = _mm_load_pd (state[K][1]);
    __m128d y1 = _mm_load_pd (state[K][2]), y2 = _mm_load_pd (state[K][3]);
    section<N, c.b2 == 1.0> (b1, b2, a1, a2, x1, x2, y1, y2, x);
    _mm_store_pd (state[K][0], x1);
    _mm_store_pd (state[K][1], x2);
    _mm_store_pd (state[K][2], y1);
    _mm_store_pd (state[K][3], y2);
}

/** OversamplingPair::process with the sections' coefficients (the same as the pair holds) and N known when
    compiled, so that the samples stay in registers. */
template <const auto& Sections, int N, std::size_t... K>
void processPair (double gain, double (*state)[4][2], double* left, double* right, std::index_sequence<K...>) noexcept
{
    // The whole block is gathered into x and scaled once. Each section then runs over all N
    // samples before the next one starts, so its state is loaded and stored once per block.
    __m128d x[N];
    const __m128d g = _mm_set1_pd (gain);
    for (int j = 0; j < N; ++j)
        x[j] = _mm_mul_pd (_mm_set_pd (right[j], left[j]), g);

    (sectionPair<Sections, K, N> (state, x), ...);

    for (int j = 0; j < N; ++j)
    {
        _mm_storel_pd (left + j, x[j]);
        _mm_storeh_pd (right + j, x[j]);
    }
}

/** One step of sections K and K + 1 in the two halves of an AVX register (see sectionPairAvx). */
template <bool UnitB2>
MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE inline __m256d stepAvx (__m256d b1, __m256d b2, __m256d a1, __m256d a2,
                                                                       __m256d x1, __m256d x2, __m256d y1, __m256d y2,
                                                                       __m256d in) noexcept
{
    // Groups the terms as section does. It leaves the state alone, because the caller must shift
    // only one half of it in the first and last steps.
    const __m256d ahead = _mm256_add_pd (_mm256_add_pd (_mm256_mul_pd (b1, x1), UnitB2 ? x2 : _mm256_mul_pd (b2, x2)),
                                         _mm256_mul_pd (a2, y2));
    return _mm256_add_pd (_mm256_add_pd (in, ahead), _mm256_mul_pd (a1, y1));
}

/** Sections K and K + 1 of a table over N samples of both lanes: K's left and right in the low half of AVX
    registers, K + 1's in the high half one sample behind, taking K's output of the step before (as
    OversamplingCascade::runPair does in SSE2 lanes). Each lane does sectionPair's operations in its order;
    a half with no sample to take in a step computes a value that is dropped. */
template <const auto& Sections, std::size_t K, int N>
MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE inline void sectionPairAvx (double (*state)[4][2], __m128d* x) noexcept
{
    constexpr OversamplingSection c0 = Sections[K], c1 = Sections[K + 1];
    // Both sections need b2 equal to 1 to drop the product. Rows 8 and 9 of x4Sections (1 and
    // 0.99999976) therefore keep it for both, which does not alter row 8, as multiplying by 1 is
    // exact.
    constexpr bool unitB2 = c0.b2 == 1.0 && c1.b2 == 1.0;
    // The arguments run from the highest lane down, so section K + 1 fills the high half and
    // section K the low half.
    const __m256d b1 = _mm256_set_pd (c1.b1, c1.b1, c0.b1, c0.b1), b2 = _mm256_set_pd (c1.b2, c1.b2, c0.b2, c0.b2);
    const __m256d a1 = _mm256_set_pd (c1.a1, c1.a1, c0.a1, c0.a1), a2 = _mm256_set_pd (c1.a2, c1.a2, c0.a2, c0.a2);
    __m256d x1 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (state[K][0])), _mm_load_pd (state[K + 1][0]), 1);
    __m256d x2 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (state[K][1])), _mm_load_pd (state[K + 1][1]), 1);
    __m256d y1 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (state[K][2])), _mm_load_pd (state[K + 1][2]), 1);
    __m256d y2 = _mm256_insertf128_pd (_mm256_castpd128_pd256 (_mm_load_pd (state[K][3])), _mm_load_pd (state[K + 1][3]), 1);

    // Sample 0 through section K only (the high half keeps its state).
    __m256d in = _mm256_blend_pd (x1, _mm256_castpd128_pd256 (x[0]), 0x3);
    // Only the low half of this result is used; the high half was fed x1 as a filler. It is K's
    // output for sample 0, which K + 1 takes in the next step.
    __m256d y = stepAvx<unitB2> (b1, b2, a1, a2, x1, x2, y1, y2, in);
    // Mask 0x3 takes the two low lanes from the second operand, so only K's history moves on. x2
    // must take the old x1 before x1 is replaced, and likewise for y2 and y1.
    x2 = _mm256_blend_pd (x2, x1, 0x3);
    x1 = _mm256_blend_pd (x1, in, 0x3);
    y2 = _mm256_blend_pd (y2, y1, 0x3);
    y1 = _mm256_blend_pd (y1, y, 0x3);

    // In step t section K takes sample t while K + 1 takes K's output for sample t - 1. For N = 4
    // that makes five steps in all, against eight for the two sections in turn. With N = 1 the
    // loop is skipped, and the steps around it do the whole job.
    for (int t = 1; t < N; ++t)
    {
        in = _mm256_insertf128_pd (_mm256_castpd128_pd256 (x[t]), _mm256_castpd256_pd128 (y), 1);
        y = stepAvx<unitB2> (b1, b2, a1, a2, x1, x2, y1, y2, in);
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        // K + 1's output is the finished sample t - 1. Writing it back in place is possible
        // because x[t - 1] was read one step earlier.
        x[t - 1] = _mm256_extractf128_pd (y, 1);
    }

    // The last sample through section K + 1 only (the low half keeps its state).
    in = _mm256_insertf128_pd (y, _mm256_castpd256_pd128 (y), 1);
    // The high half now takes K's output for the last sample. The low half has no sample left, so
    // its result is ignored.
    y = stepAvx<unitB2> (b1, b2, a1, a2, x1, x2, y1, y2, in);
    // The operands are swapped compared with the first step: the low lanes keep their old values
    // and only K + 1's history moves on.
    x2 = _mm256_blend_pd (x1, x2, 0x3);
    x1 = _mm256_blend_pd (in, x1, 0x3);
    y2 = _mm256_blend_pd (y1, y2, 0x3);
    y1 = _mm256_blend_pd (y, y1, 0x3);
    x[N - 1] = _mm256_extractf128_pd (y, 1);

    // By now each half has taken exactly N samples, so the stored state equals that of running K
    // and then K + 1 separately, and the next block may use any path.
    _mm_store_pd (state[K][0], _mm256_castpd256_pd128 (x1));
    _mm_store_pd (state[K + 1][0], _mm256_extractf128_pd (x1, 1));
    _mm_store_pd (state[K][1], _mm256_castpd256_pd128 (x2));
    _mm_store_pd (state[K + 1][1], _mm256_extractf128_pd (x2, 1));
    _mm_store_pd (state[K][2], _mm256_castpd256_pd128 (y1));
    _mm_store_pd (state[K + 1][2], _mm256_extractf128_pd (y1, 1));
    _mm_store_pd (state[K][3], _mm256_castpd256_pd128 (y2));
    _mm_store_pd (state[K + 1][3], _mm256_extractf128_pd (y2, 1));
}

/** processPair with two neighbouring sections per AVX register (each lane with processPair's operations):
    half the section steps, one sample more each. */
template <const auto& Sections, int N, std::size_t... P>
MORROWGLADE_TARGET_AVX void processPairAvx (double gain, double (*state)[4][2], double* left, double* right,
                                                    std::index_sequence<P...>) noexcept
{
    // Index P stands for sections 2P and 2P + 1, so the sequence passed in has half as many
    // entries as there are sections.
    __m128d x[N];
    const __m128d g = _mm_set1_pd (gain);
    for (int j = 0; j < N; ++j)
        x[j] = _mm_mul_pd (_mm_set_pd (right[j], left[j]), g);

    (sectionPairAvx<Sections, 2 * P, N> (state, x), ...);

    for (int j = 0; j < N; ++j)
    {
        _mm_storel_pd (left + j, x[j]);
        _mm_storeh_pd (right + j, x[j]);
    }
}

/** f (std::integral_constant<int, n>) for n in 1..8. */
template <typename Fn>
inline void forCount (int n, Fn&& f) noexcept
{
    // Turns a run-time count into a type, so that the kernels can size their arrays and unroll
    // their loops for it. Counts outside 1 to 8 call nothing, so callers have to split longer
    // blocks.
    switch (n)
    {
        case 1: f (std::integral_constant<int, 1>()); break;
        case 2: f (std::integral_constant<int, 2>()); break;
        case 3: f (std::integral_constant<int, 3>()); break;
        case 4: f (std::integral_constant<int, 4>()); break;
        case 5: f (std::integral_constant<int, 5>()); break;
        case 6: f (std::integral_constant<int, 6>()); break;
        case 7: f (std::integral_constant<int, 7>()); break;
        case 8: f (std::integral_constant<int, 8>()); break;
        default: break;
    }
}
} // namespace

template <typename Filter>
void OversamplingPair<Filter>::process (double* left, double* right, int n) noexcept
{
    // The AVX kernels may only run on a processor that has AVX, hence the test at run time; the
    // other path needs no more than SSE2.
    if (cpuHasAvx())
    {
        forCount (n, [&] (auto count) {
            processPairAvx<SectionTable<Filter>::sections, decltype (count)::value> (
                gain, state, left, right, std::make_index_sequence<numSections / 2>());
        });
        // The state may hold a signal now, so processUnlessSilent must not skip the next block on
        // the strength of an older flag.
        silent = false;
        return;
    }
    processWithoutAvx (left, right, n);
}

template <typename Filter>
void OversamplingPair<Filter>::processWithoutAvx (double* left, double* right, int n) noexcept
{
    forCount (n, [&] (auto count) {
        processPair<SectionTable<Filter>::sections, decltype (count)::value> (gain, state, left, right,
                                                                               std::make_index_sequence<numSections>());
    });
    silent = false;
}

template <typename Filter>
void OversamplingPair<Filter>::processTogether (OversamplingPair& a, double* aLeft, double* aRight, OversamplingPair& b,
                                                double* bLeft, double* bRight, int n) noexcept
{
    // Running the pairs one after the other gives the same lanes the same operations, only without
    // sharing registers.
    if (! cpuHasAvx() || n > 8)
    {
        a.process (aLeft, aRight, n);
        b.process (bLeft, bRight, n);
        return;
    }
    // a and b have to be different objects: each section loads both states before storing either,
    // so with a single object the second store would overwrite the first.
    forCount (n, [&] (auto count) {
        processTogetherAvx<SectionTable<Filter>::sections, decltype (count)::value> (
            a.gain, a.state, b.state, aLeft, aRight, bLeft, bRight, std::make_index_sequence<numSections>());
    });
    a.silent = b.silent = false;
}

template <typename Filter>
void OversamplingPair<Filter>::processLeft (double* left, int n) noexcept
{
    // Plain loops, so n is not tied to the counts forCount accepts. Only lane 0 of the state is
    // read and written; the right channel's history stays as its last stereo block left it.
    for (int j = 0; j < n; ++j)
        left[j] *= gain;
    for (int k = 0; k < numSections; ++k)
    {
        const double b1 = coeffs[k][0][0], b2 = coeffs[k][1][0], a1 = coeffs[k][2][0], a2 = coeffs[k][3][0];
        double x1 = state[k][0][0], x2 = state[k][1][0], y1 = state[k][2][0], y2 = state[k][3][0];
        for (int j = 0; j < n; ++j)
        {
            // The brackets reproduce the grouping of the vector kernels, so that the left channel
            // can move between this path and the stereo ones.
            const double y = (left[j] + (b1 * x1 + b2 * x2 + a2 * y2)) + a1 * y1;
            x2 = x1;
            x1 = left[j];
            y2 = y1;
            y1 = y;
            left[j] = y;
        }
        state[k][0][0] = x1;
        state[k][1][0] = x2;
        state[k][2][0] = y1;
        state[k][3][0] = y2;
    }
    silent = false;
}

template <typename Filter>
void OversamplingPair<Filter>::processUnlessSilent (double* left, double* right, int n) noexcept
{
    bool zeroIn = true;
    // A negative zero also counts as silence here, while a NaN does not.
    for (int j = 0; j < n; ++j)
        zeroIn = zeroIn && left[j] == 0.0 && right[j] == 0.0;

    // Returning early leaves the zero input in place as the output, which is what the filter would
    // give with a zero state.
    if (zeroIn && silent)
        return;

    // process clears the silent flag, so the flag has to be worked out again after this call. Zero
    // input alone is not enough, since the sections may still be ringing from earlier blocks.
    process (left, right, n);
    // With denormals flushed, a decaying state reaches exact zeros; from then on silence stays silent.
    silent = zeroIn && stateIsZero();
}

template <typename Filter>
bool OversamplingPair<Filter>::stateIsZero() const noexcept
{
    // Gathers the comparisons of all state values in one mask instead of branching on each. The
    // unequal test is also true for a NaN, so a state containing one is not taken for silence.
    __m128d any = _mm_setzero_pd();
    for (int k = 0; k < numSections; ++k)
        for (int i = 0; i < 4; ++i)
            any = _mm_or_pd (any, _mm_cmpneq_pd (_mm_load_pd (state[k][i]), _mm_setzero_pd()));
    return _mm_movemask_pd (any) == 0;
}

template <typename Filter>
void OversamplingPair<Filter>::reset() noexcept
{
    // Clears only the history; gain and coefficients stay as the constructor set them.
    for (auto& section : state)
        for (auto& value : section)
            value[0] = value[1] = 0.0;
    // Holds because the state is now all zero, so a following block of zeros can be skipped at
    // once.
    silent = true;
}

// The member templates are defined in this source file, so other files can link only against the
// instantiations listed here. A new filter needs a line here as well as a SectionTable
// specialisation.
template class OversamplingPair<OversamplingFilterX2>;
template class OversamplingPair<OversamplingFilterX4>;
template class OversamplingPair<OversamplingFilterX8>;
