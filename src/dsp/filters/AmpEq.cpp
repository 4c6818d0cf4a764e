/*
 * Runs a signal through a driven preamp (level-dependent gain, a curve, three tone bands, a second
 * curve), sixteen cabinet filter sections and a room of four allpass delays. updateCoefficients
 * turns the controls into coefficients and steps model changes; the process methods use what it
 * left behind, so it has to run first. One sample, a stereo pair and a stereo run go through the
 * same arithmetic and share the filter states, envelope and delay lines. The cabinet coefficients
 * carry a version number that tells the side-by-side copy for both channels when to refresh.
 */
#include "AmpEq.h"

#include "dsp/filters/AmpCabinetTables.h"
#include "dsp/filters/DelayLineSet.h"
#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace
{
// Curve numbers for applyCurve, before and after the tone bands: model 2 uses curve 3 first and
// curve 0 last.
constexpr int saturation[AmpEq::numModels][2] = { { 0, 0 }, { 0, 2 }, { 3, 0 }, { 1, 1 }, { 0, 4 },
                                                  { 0, 0 }, { 1, 0 }, { 2, 0 }, { 1, 2 }, { 2, 2 } };
// Share of the envelope-divided signal at GAIN 0 and at GAIN 1, interpolated between: model 5 at
// GAIN 0.5 gives 0.05 + 0.25 = 0.3.
constexpr double gainBlend[AmpEq::numModels][2] = { { 0.5, 0.5 }, { 0.35, 0.35 }, { 0.5, 0.5 }, { 0.2, 0.2 },
                                                    { 0.1, 0.1 }, { 0.1, 0.5 },   { 0.75, 0.75 }, { 0.666, 0.666 },
                                                    { 1.0, 0.6 }, { 1.0, 0.75 } };
// Level factors at CABINATE 0.5 and 1. At CABINATE 0 the factor is 1 for every model, before the
// division by the gain knob's term.
constexpr double cabinetMakeUp[AmpEq::numModels][2] = {
    { 1.698243652, 1.035142167 }, { 1.798870915, 2.426610095 }, { 1.621810097, 1.364583137 },
    { 1.496235656, 1.462177174 }, { 1.927524913, 2.722701308 }, { 0.966050879, 0.9440608763 },
    { 1.757923614, 1.479108388 }, { 1.840772001, 1.333521432 }, { 1.258925412, 0.9015711376 },
    { 1.445439771, 1.161448614 },
};
// How far CABINATE above 0.5 exaggerates boosts (first) and cuts (second). The boost value must
// stay below 1, since updateSections divides by 1 - boost * over.
constexpr double sectionScaling[AmpEq::numModels][2] = {
    { 0.49240860849056606, 0.3530365566037736 },  { 0.5469594985808967, 0.5200522013430325 },
    { 0.3749516325176887, 0.5161167360701651 },   { 0.5073702830188679, 0.7049433870135613 },
    { 0.603675698334316, 0.5042860195 },          { 0.3118140399456024, 0.7033714438384434 },
    { 0.4039410285229953, 0.4759728773584906 },   { 0.6384139150943396, 0.34561790610259435 },
    { 0.3245754584951221, 0.38208007700038404 },  { 0.35323348135318394, 0.3264056511645047 },
};
// Delay times in seconds. Four consecutive columns are read starting at roomOffset, so that offset
// has to lie between 0 and 4.
constexpr double roomTimes[AmpEq::numModels][8] = {
    { 0.0055621383146905, 0.0062005428786721, 0.0071257668844426, 0.0112707704302946, 0.0044765421479197, 0.0059383960770371, 0.0067063320018267, 0.0116840371528721 },
    { 0.004672702350138, 0.0064948692906065, 0.0106457383844722, 0.0124203114123166, 0.0051010475637556, 0.0102105940404798, 0.0104247666472886, 0.0128724535822462 },
    { 0.0139130018799954, 0.0085861933911532, 0.0081382824619316, 0.0038664707898511, 0.0116586402610205, 0.0086084038504535, 0.0080753528272476, 0.0043291886919395 },
    { 0.0033375078445404, 0.0092445658860041, 0.0093728930124988, 0.009673659715221, 0.0055210741063035, 0.0089738758535541, 0.0096475932676517, 0.0099323190795621 },
    { 0.00537728252189229, 0.00648925777060103, 0.0109781910624364, 0.017157654990685, 0.00695292272670468, 0.0114705786264402, 0.0136904258941576, 0.0165955125217805 },
    { 0.0045612410061751, 0.0100722103577902, 0.0104261894975035, 0.0109791373039838, 0.0048782027195132, 0.0061344816271232, 0.0097529350553036, 0.0113146077305095 },
    { 0.0059005898769007, 0.0067067577193992, 0.0114599552462093, 0.0144252161718347, 0.0059005898769007, 0.0064273926254641, 0.0071976420987423, 0.0109770527266929 },
    { 0.0043975685260265, 0.0048581023349513, 0.0054774409055744, 0.0130841889909191, 0.0051836520964327, 0.0058347516193954, 0.0061550078888202, 0.0127454054992963 },
    { 0.0044701438461369, 0.0050808770601509, 0.0086817842774313, 0.0109281940695718, 0.0044701438461369, 0.0048692368374728, 0.0054527591657139, 0.0083159490353734 },
    { 0.0046646153357497, 0.005153115527396, 0.0058100640609894, 0.0138787396402518, 0.0054984346283874, 0.0061890728303702, 0.0065287769866301, 0.0135193831774315 },
};
// Columns: first EQ (frequency, bandwidth, gain), third EQ, second EQ. Row 5 repeats row 4.
constexpr double toneTable[6][9] = {
    { 12000.0, 0.8928571429, 0.16309573445, 1000.0, 2.25, 2.011886432, 250.0, 0.9328358209, 1.698243652 },
    { 10500.0, 0.8928571429, 0.16309573445, 2700.0, 3.25, 2.511886432, 290.0, 0.9328358209, 0.698243652 },
    { 1700.0, 0.9765625, 1.0, 450.0, 1.358695652, 1.0, 100.0, 0.7530120482, 1.0 },
    { 3700.0, 1.1765625, 2.038721139, 350.0, 1.358695652, 0.5011872336, 100.0, 0.7530120482, 1.584893192 },
    { 10000.0, 1.225490196, 3.287761624, 400.0, 1.314814815, 0.4467368505, 80.0, 0.625, 2.083649089 },
    { 10000.0, 1.225490196, 3.287761624, 400.0, 1.314814815, 0.4467368505, 80.0, 0.625, 2.083649089 },
};

// Floor for a section's gain, needed because a cutting bell divides its bandwidth by the gain.
constexpr double smallestGain = 1.0e-5;
constexpr double longFormGain = 4.0;

/** softClipCurves[index] (x), inlined; also per lane. */
template <typename V>
inline V applyCurve (int index, V x) noexcept
{
    // Curve 4 is reached through the default, so a number outside 0 to 4 also gets rational2.
    switch (index)
    {
        case 0: return softclip_detail::rational (x);
        case 1: return softclip_detail::cubic (x);
        case 2: return softclip_detail::quintic (x);
        case 3: return softclip_detail::asymmetric (x);
        default: return softclip_detail::rational2 (x);
    }
}

// The bool overloads let cabinetSection use the same tests for a single channel as for two lanes.
inline bool anyLane (bool b) noexcept { return b; }
inline bool anyLane (lanes::Mask m) noexcept { return _mm_movemask_pd (m.m) != 0; }
inline bool everyLane (bool b) noexcept { return b; }
// The mask holds one bit per lane, so 3 means that both are set.
inline bool everyLane (lanes::Mask m) noexcept { return _mm_movemask_pd (m.m) == 3; }

/** One cabinet section on one channel (plain doubles) or both (lanes): coefficients and state loaded
    once, stepped sample by sample, state stored back. Sections 0 and 1 may be shelves. */
template <typename V>
struct CabinetSection
{
    using S = AmpEq::Section;
    using Flag = typename std::conditional<std::is_same<V, double>::value, bool, lanes::Mask>::type;
    // Of these, step changes just s1 and s2, which is why store writes back nothing else. Without
    // store the next run would resume from old states.
    V g, P, Q, U2, D, E1, E2, s1, s2;

    template <typename Channels>
    explicit CabinetSection (const Channels& s) noexcept
        : g (s.get (&S::g)), P (s.get (&S::P)), Q (s.get (&S::Q)), U2 (s.get (&S::U2)), D (s.get (&S::D)), E1 (s.get (&S::E1)),
          E2 (s.get (&S::E2)), s1 (s.get (&S::s1)), s2 (s.get (&S::s2))
    {
    }

    template <typename Channels>
    void store (const Channels& s) const noexcept
    {
        s.set (&S::s1, s1);
        s.set (&S::s2, s2);
    }

    /** What the long form needs: the output weights, the section's type and which lanes take it. */
    struct LongForm
    {
        V R, sv;
        Flag low, bell, high, lanes;

        template <typename Channels>
        explicit LongForm (const Channels& s) noexcept
            : R (s.get (&S::R)), sv (s.get (&S::S)), low (s.whereEqual (&S::type, 1)), bell (s.whereEqual (&S::type, 2)),
              high (s.whereEqual (&S::type, 3)), lanes (s.whereEqual (&S::longForm, 1))
        {
        }
    };

    /** One sample. The short form takes the output from the states before the step (D y + E1 s1 + E2 s2),
        so that the sample passes the section in one product and one sum; the long form (h + l + R v for
        a bell, S h + l + R v for a high shelf, h + S v + R l for a low one) is kept near the top of the
        band, where the states grow far beyond the output. form: 0 short, 1 long, 2 per lane. */
    template <bool shelf, int form>
    [[gnu::always_inline]] inline V step (V y, const LongForm* f = nullptr) noexcept
    {
        V c {};
        // Has to be taken before s1 and s2 are overwritten below, as the short form is defined on
        // the states before the step.
        if constexpr (form != 1)
            c = E1 * s1 + E2 * s2;
        // Q is the reciprocal of the feedback loop's denominator, so h comes out for the current
        // sample directly, with no one-sample delay in the loop.
        const V h = (y - (shelf ? U2 * s2 : s2) - P * s1) * Q;
        const V v = s1 + g * h;
        // A trapezoidal integrator adds g * h twice, once for v and once for the next state: s1 =
        // 0, g = 0.5 and h = 1 give v = 0.5 and s1 = 1.
        s1 = g * h + v;
        const V l = s2 + g * v;
        s2 = g * v + l;
        if constexpr (form == 0)
            return D * y + c;
        else
        {
            V out;
            // Sections 0 and 1 can be bells too, as section 1 of model 7 is, so the type is chosen
            // per lane. A lane that is neither bell nor high shelf takes the low shelf's output.
            if constexpr (shelf)
                out = lanes::choose (f->bell, h + l + f->R * v, lanes::choose (f->high, f->sv * h + l + f->R * v, h + f->sv * v + f->R * l));
            else
                out = h + l + f->R * v;
            // Both outputs are computed for both lanes, and each lane keeps the one its own cutoff
            // asks for. The state update is the same in either form.
            if constexpr (form == 2)
                out = lanes::choose (f->lanes, out, D * y + c);
            return out;
        }
    }
};

// Has to cover each section that loadModel can give a type other than 2, because the step for
// later sections leaves out U2 and the shelf outputs.
constexpr int numShelfCapable = 2;

/** Section i over n samples y in place: the short form unless a lane of it takes the long one. */
template <int N, typename V, typename Channels>
[[gnu::always_inline]] inline void cabinetSection (V* y, int n, int i, const Channels& s, bool mayBeLong) noexcept
{
    CabinetSection<V> section (s);
    const auto run = [&] (auto shelf)
    {
        constexpr bool isShelf = decltype (shelf)::value;
        const int count = N > 0 ? N : n;
        // With no long form in either channel, the output weights and masks need not be loaded at
        // all.
        if (! mayBeLong)
        {
            for (int j = 0; j < count; ++j)
                y[j] = section.template step<isShelf, 0> (y[j]);
            return;
        }
        const typename CabinetSection<V>::LongForm f (s);
        if (! anyLane (f.lanes))
            for (int j = 0; j < count; ++j)
                y[j] = section.template step<isShelf, 0> (y[j]);
        else if (everyLane (f.lanes))
            for (int j = 0; j < count; ++j)
                y[j] = section.template step<isShelf, 1> (y[j], &f);
        else
            for (int j = 0; j < count; ++j)
                y[j] = section.template step<isShelf, 2> (y[j], &f);
    };
    if (i < numShelfCapable)
        run (std::true_type {});
    else
        run (std::false_type {});
    section.store (s);
}

/** The sixteen sections over n samples, section by section, so that the sections' chains overlap across
    the samples; longSections has bit i set where section i of either channel takes the long form. */
template <int N, typename V, typename SectionAt>
inline void cabinetRun (V* samples, int n, int longSections, SectionAt&& at) noexcept
{
    V y[N > 0 ? N : 1]; // a run length known here keeps the samples in registers between the sections
    // With N = 0 both copy loops have nothing to do and the sections work in place on samples.
    V* w = N > 0 ? y : samples;
    for (int j = 0; j < N; ++j)
        y[j] = samples[j];
    for (int i = 0; i < AmpEq::numSections; ++i)
        cabinetSection<N> (w, n, i, at (i), ((longSections >> i) & 1) != 0);
    for (int j = 0; j < N; ++j)
        samples[j] = y[j];
}

template <typename V, typename SectionAt>
inline void cabinetRun (V* y, int n, int longSections, SectionAt&& at) noexcept
{
    // These lengths get loops of fixed size; other lengths give the same results through the
    // general version.
    switch (n)
    {
        case 2: cabinetRun<2> (y, n, longSections, at); break;
        case 4: cabinetRun<4> (y, n, longSections, at); break;
        case 8: cabinetRun<8> (y, n, longSections, at); break;
        default: cabinetRun<0> (y, n, longSections, at); break;
    }
}

/** One cabinet section's step on both lanes, CabinetSection's arithmetic for the section's form, the
    coefficients read from the side-by-side copy and the states from s1 and s2. */
[[gnu::always_inline]] inline lanes::Pair cabinetLaneStep (const AmpEq::CabinetLanes& c, int i, lanes::Pair& s1In, lanes::Pair& s2In,
                                                           lanes::Pair y) noexcept
{
    using V = lanes::Pair;
    using L = AmpEq::CabinetLanes;
    // These are aligned loads, so the values must lie on 16-byte boundaries.
    const auto at = [&c, i] (int k) { return V { _mm_load_pd (c.values[i][k]) }; };
    const auto mask = [&c, i] (int k) { return lanes::Mask { _mm_load_pd (c.values[i][k]) }; };
    const V g = at (L::g), P = at (L::P), Q = at (L::Q);
    V s1 = s1In, s2 = s2In, out;
    switch (c.form[i])
    {
        case L::shortForm:
        {
            const V e = at (L::E1) * s1 + at (L::E2) * s2;
            const V h = (y - s2 - P * s1) * Q;
            const V v = s1 + g * h;
            s1 = g * h + v;
            const V l = s2 + g * v;
            s2 = g * v + l;
            out = at (L::D) * y + e;
            break;
        }
        case L::shortShelf:
        {
            const V e = at (L::E1) * s1 + at (L::E2) * s2;
            const V h = (y - at (L::U2) * s2 - P * s1) * Q;
            const V v = s1 + g * h;
            s1 = g * h + v;
            const V l = s2 + g * v;
            s2 = g * v + l;
            out = at (L::D) * y + e;
            break;
        }
        case L::longForm:
        {
            const V h = (y - s2 - P * s1) * Q;
            const V v = s1 + g * h;
            s1 = g * h + v;
            const V l = s2 + g * v;
            s2 = g * v + l;
            out = h + l + at (L::R) * v;
            break;
        }
        // Serves pairs whose lanes differ in form and shelf-capable sections with at least one
        // long lane. Bells can pass through here as well, because updateSections gives them U2 =
        // 1.
        default:
        {
            const V e = at (L::E1) * s1 + at (L::E2) * s2;
            const V h = (y - at (L::U2) * s2 - P * s1) * Q;
            const V v = s1 + g * h;
            s1 = g * h + v;
            const V l = s2 + g * v;
            s2 = g * v + l;
            const V R = at (L::R), sv = at (L::S);
            const V longOut = lanes::choose (mask (L::bell), h + l + R * v,
                                             lanes::choose (mask (L::high), sv * h + l + R * v, h + sv * v + R * l));
            out = lanes::choose (mask (L::longLanes), longOut, at (L::D) * y + e);
            break;
        }
    }
    s1In = s1;
    s2In = s2;
    return out;
}

/** The sixteen sections over a run of N samples in lanes. Each step is the one CabinetSection takes;
    only their order differs: the step of section i on sample j comes at position i + Skew j, so that
    the instructions follow the wavefront (a sample passes a section in a product and a sum, while a
    section's next sample waits for its whole state step) and the CPU keeps the sixteen state chains
    busy instead of one section's. */
template <int N, int Skew = 2>
inline void cabinetWave (lanes::Pair* samples, const AmpEq::CabinetLanes& c, AmpEq::Section* left, AmpEq::Section* right) noexcept
{
    constexpr int numSections = AmpEq::numSections;
    lanes::Pair s1[numSections], s2[numSections], y[N];
    for (int i = 0; i < numSections; ++i)
    {
        s1[i] = lanes::make (left[i].s1, right[i].s1);
        s2[i] = lanes::make (left[i].s2, right[i].s2);
    }
    for (int j = 0; j < N; ++j)
        y[j] = samples[j];
    // For N = 4 and Skew = 2 there are 16 + 6 = 22 positions; at t = 6, samples 0, 1, 2 and 3 are
    // at sections 6, 4, 2 and 0.
    for (int t = 0; t < numSections + Skew * (N - 1); ++t)
    {
#pragma GCC unroll 8
        // Within one position the samples sit at different sections, so none waits for another.
        // Sample j comes to section i Skew positions after sample j - 1 did, which keeps each
        // section's states in sample order; a Skew of 0 would break that.
        for (int j = N - 1; j >= 0; --j)
        {
            const int i = t - Skew * j;
            // Near the start and end of the wave some samples have not yet entered the chain or
            // have already left it.
            if (i >= 0 && i < numSections)
                y[j] = cabinetLaneStep (c, i, s1[i], s2[i], y[j]);
        }
    }
    for (int j = 0; j < N; ++j)
        samples[j] = y[j];
    // The states go back into the sections themselves, so the next call is free to take another
    // path, such as cabinetRun or a single sample.
    for (int i = 0; i < numSections; ++i)
    {
        _mm_storel_pd (&left[i].s1, s1[i].v);
        _mm_storeh_pd (&right[i].s1, s1[i].v);
        _mm_storel_pd (&left[i].s2, s2[i].v);
        _mm_storeh_pd (&right[i].s2, s2[i].v);
    }
}

/** The sixteen sections on one sample. */
template <typename V, typename SectionAt>
inline V cabinet (V y, int longSections, SectionAt&& at) noexcept
{
    cabinetRun<1> (&y, 1, longSections, at);
    return y;
}

} // namespace

// Chains the three bands by pointers to this object's own cells, so a memberwise copy would still
// refer to the original's. They start at the table's middle row with gain 1, the setting for TONE
// 0.
AmpEq::AmpEq()
{
    // The tone stack: first (treble) -> second (bass) -> third (mid).
    constexpr int column[3] = { 0, 6, 3 };
    for (int i = 0; i < 3; ++i)
    {
        auto& eq = toneStack[i];
        eq.input = i == 0 ? &eqInput : &eqOutput[i - 1];
        eq.output = &eqOutput[i];
        eq.cutoff = &eqFrequency[i];
        eq.gain = &eqGain[i];
        eq.bandwidth = &eqBandwidth[i];
        // The table lists the third EQ's columns before the second's, hence the column order 0, 6,
        // 3.
        eqFrequency[i] = toneTable[2][column[i]] * nyquistScale;
        eqBandwidth[i] = toneTable[2][column[i] + 1];
        eqGain[i] = 1.0;
    }
    reset();
}

// Rounds to the nearest model: 0.5 gives (int) (4.5 + 0.5) = 5 and 1.0 gives 9. The result indexes
// the model tables directly, so it must stay below numModels.
int AmpEq::modelIndex (double model) noexcept
{
    const int m = (int) (9.0 * clampOrLow (model, 0.0, 1.0) + 0.5);
    return m < numModels - 1 ? m : numModels - 1;
}

void AmpEq::sampleRateChanged (double)
{
    const double rate = oversamplingFactor * sampleRate;
    // After 2 ms a factor of e^-3, about 5 percent, of the distance to the target remains; the
    // release takes 100 ms for the same. The rate is the oversampled one because the envelope
    // steps once per sub-sample.
    attack = std::exp (-3.0 / (0.002 * rate));
    release = std::exp (-3.0 / (0.1 * rate));
    // Provisional values: toneValid is cleared below, so the next updateCoefficients replaces them
    // from the tone table.
    eqFrequency[0] = 5300.0 * nyquistScale;
    eqFrequency[1] = 80.0 * nyquistScale;
    eqFrequency[2] = 320.0 * nyquistScale;
    // Turns the table's fractions of 22050 Hz into fractions of the running band: at 88200 Hz with
    // inverseFactor 0.5 the scale is 0.25, so 0.5 (11025 Hz) becomes 0.125.
    cabinetScale = 44100.0 / sampleRate * inverseFactor;
    // A full fade takes sampleRate / 80 calls of updateCoefficients, about 600 at 48000 Hz.
    fadeStep = 80.0 / sampleRate;
    invalidateCoefficients();
}

// Makes the next updateCoefficients recompute every group. A model change under way is left alone
// and carries on from its current fade level.
void AmpEq::invalidateCoefficients() noexcept
{
    sectionsValid = false;
    toneValid = false;
    gainValid = false;
    roomValid = false;
    inputsHeld = false;
}

// Silences the cabinet and tone filters; the preamp's envelope and the delay lines are not touched
// here.
void AmpEq::clearStates() noexcept
{
    for (auto& s : sections)
        s.s1 = s.s2 = 0.0;
    for (auto& eq : toneStack)
        eq.reset();
}

// Copies the model's table rows only. The coefficients still belong to the old model until
// updateSections runs, so the flags are cleared to force that in updateCoefficients. The filter
// states stay, which is why a model change also calls clearStates.
void AmpEq::loadModel (int model) noexcept
{
    for (int i = 0; i < numSections; ++i)
    {
        auto& s = sections[i];
        s.type = i < 2 ? AmpCabinet::shelfTypes[model][i] : 2;
        s.frequency = ampCabinetTables[model][i][0];
        s.bandwidth = ampCabinetTables[model][i][1];
        s.gain = ampCabinetTables[model][i][2];
    }
    sectionsValid = false;
    inputsHeld = false;
}

// Jumps to model 0 without a fade. If the slider asks for another model, the next
// updateCoefficients starts the usual change from there.
void AmpEq::reset()
{
    clearStates();
    loadModel (0);
    fadeGain = 1.0;
    fadeStep = 80.0 / sampleRate;
    switchState = 0;
    requestedModel = currentModel = 0;
}

// The pool is kept for allocateDelayLines and clearDelayLines, and each line is told of it too.
void AmpEq::setDelayPool (DelayMemoryPool* newPool)
{
    pool = newPool;
    for (auto& l : lines)
        l.setPool (newPool);
}

void AmpEq::allocateDelayLines (int factor, double newSampleRate)
{
    delaylineset::allocate (lines, 4, DelayLine::lengthFor (factor, newSampleRate, 1.0), pool);
}

void AmpEq::clearDelayLines()
{
    delaylineset::takeMemory (lines, 4, pool);
    clearStates();
}

// The order of the blocks matters. The gain block sets cabinate, over and under, which the
// sections need; the model switch may then change currentModel, so the sections and room delays
// follow in the same call, while the gain block takes up the new model on the next one, where the
// fade-in begins.
void AmpEq::updateCoefficients()
{
    // Nothing to do while every input repeats bit for bit and no model change is under way.
    const double inputs[numInputs] = { *sliderA, *sliderB, *sliderC, *sliderD, *resonance, *cutoffPosition };
    // inputsHeld is set only when no model change is pending, so a fade keeps being stepped even
    // while the controls rest.
    bool same = inputsHeld && roomOffset == lastRoomOffset;
    for (int i = 0; i < numInputs && same; ++i)
        same = inputs[i] == lastInputs[i];
    if (same)
        return;

    requestedModel = modelIndex (*sliderA);
    mic = clampOrLow (*sliderB, 0.0, 1.0);

    // Tone stack, recomputed only when TONE moved.
    const double tone = *sliderD;
    // Written as a negated equality so that a NaN, which equals nothing, leads to a recomputation.
    if (! toneValid || ! (tone == lastTone))
    {
        toneValid = true;
        lastTone = tone;
        // TONE from -1 to 1 maps to 0 to 4 in table rows: 0.25 gives q = 2.5, row 2 and f = 0.5,
        // so the first frequency is halfway between 1700 and 3700, 2700. At TONE 1 the row is 4
        // and row + 1 reads the repeated last row.
        const double q = 2.0 * (clampOrLow (tone, -1.0, 1.0) + 1.0);
        const int row = (int) q < 4 ? (int) q : 4;
        const double f = q - row;
        for (int i = 0; i < 9; ++i)
            toneValues[i] = (1.0 - f) * toneTable[row][i] + f * toneTable[row + 1][i];
        constexpr int column[3] = { 0, 6, 3 };
        for (int i = 0; i < 3; ++i)
        {
            eqFrequency[i] = clampOrLow (toneValues[column[i]] * nyquistScale, 0.0, 1.0);
            eqBandwidth[i] = toneValues[column[i] + 1];
            eqGain[i] = toneValues[column[i] + 2];
            auto& eq = toneStack[i];
            // Comes after the new frequency, width and gain are stored, and before a0, g and
            // bandGain are read for the output weights below.
            eq.updateCoefficients();
            // The band's output as D y + E1 s1 + E2 s2 (see Section): the same bell, k from its gain and width.
            const double p = eqGain[i] > ZFPeakingEq::minimumGain ? eqGain[i] : ZFPeakingEq::minimumGain;
            const double w = eqBandwidth[i] > 0.0 ? eqBandwidth[i] : 0.0;
            // For a cut the damping grows as the gain falls, for a boost it stays at the width;
            // the floor on p keeps the division finite.
            const double k = w / (p < 1.0 ? p : 1.0);
            toneD[i] = eq.a0 * ((eq.g * eq.g + 1.0) + eq.bandGain * eq.g);
            toneE1[i] = eq.a0 * (eq.bandGain - k);
            toneE2[i] = -(eq.g * toneE1[i]);
        }
    }

    // Blends, drive and make-up, recomputed only when GAIN, CABINATE or the model moved.
    const double gainValue = *sliderC, cabinateValue = *resonance;
    if (! gainValid || ! (gainValue == lastGain) || ! (cabinateValue == lastCabinateInput) || currentModel != lastGainModel)
    {
        gainValid = true;
        lastGain = gainValue;
        lastCabinateInput = cabinateValue;
        lastGainModel = currentModel;
        const double gainKnob = clampOrLow (gainValue, 0.0, 1.0);
        const int model = currentModel;
        preBlend = (1.0 - gainKnob) * gainBlend[model][0] + gainKnob * gainBlend[model][1];
        plainBlend = 1.0 - preBlend;
        // Runs from 1 to 33 with a slow start: GAIN 0.5 gives 32 * 0.125 + 1 = 5.
        drive = 32.0 * gainKnob * gainKnob * gainKnob + 1.0;
        cabinate = clampOrLow (cabinateValue, 0.0, 1.0);
        const double m = 2.0 * cabinate - 1.0;
        // The lower half of CABINATE moves under from 0 to 1, fading the cabinet in; the upper
        // half moves over from 0 to 1, exaggerating it. At 0.75, over is 0.5 and under is 1.
        over = m > 0.0 ? m : 0.0;
        under = (m < 0.0 ? m : 0.0) + 1.0;
        const double low = cabinetMakeUp[model][0], high = cabinetMakeUp[model][1];
        // Goes from 1 through low to high as CABINATE goes 0, 0.5, 1. The divisor, 1 to 3, takes
        // back part of the level that the drive adds.
        makeUp = ((high - low) * over + (low - 1.0) * under + 1.0) / (2.0 * gainKnob + 1.0);
    }

    // Model change through silence.
    switch (switchState)
    {
        // State 1 fades out, 2 swaps, 3 fades in and 0 rests, one step per call.
        case 1:
            fadeGain -= fadeStep;
            if (fadeGain <= 0.0)
            {
                fadeGain = 0.0;
                switchState = 2;
            }
            break;
        // Takes the latest request, so a slider that moves on during the fade-out costs no second
        // fade. Sections and states are replaced while fadeGain is 0.
        case 2:
            currentModel = requestedModel;
            loadModel (currentModel);
            clearStates();
            switchState = 3;
            break;
        case 3:
            fadeGain += fadeStep;
            if (fadeGain >= 1.0)
            {
                fadeGain = 1.0;
                switchState = 0;
            }
            break;
        // A request that arrives during the fade-in waits until the state is back at 0, and then
        // starts a new fade.
        default:
            if (requestedModel != currentModel)
                switchState = 1;
            break;
    }

    // Cabinet sections, recomputed only when SIZE, CABINATE or the model changed.
    const double sizeValue = *cutoffPosition;
    if (! sectionsValid || ! (sizeValue == lastSize) || ! (cabinate == lastCabinate))
    {
        sectionsValid = true;
        lastSize = sizeValue;
        lastCabinate = cabinate;
        updateSections (clampOrLow (sizeValue, -1.0, 1.0), over, under);
    }

    if (! roomValid || currentModel != lastRoomModel || roomOffset != lastRoomOffset)
    {
        roomValid = true;
        lastRoomModel = currentModel;
        lastRoomOffset = roomOffset;
        const double rate = oversamplingFactor * sampleRate;
        for (int j = 0; j < 4; ++j)
            roomDelays[j] = rate * roomTimes[currentModel][roomOffset + j];
    }

    // The gain block ran before the switch, so the early return must stay off until the change is
    // complete.
    inputsHeld = switchState == 0 && requestedModel == currentModel;
    for (int i = 0; i < numInputs; ++i)
        lastInputs[i] = inputs[i];
}

// Says no only when the sections changed in this run and in the one before, since the side-by-side
// copy would then be rebuilt run after run. It updates its record as it answers, so it has to be
// asked once per run.
bool AmpEq::cabinetWaveWorthIt (const AmpEq& right) noexcept
{
    const bool moved = lastRunVersion[0] != sectionsVersion || lastRunVersion[1] != right.sectionsVersion;
    lastRunVersion[0] = sectionsVersion;
    lastRunVersion[1] = right.sectionsVersion;
    const bool gliding = moved && sectionsMovedLastRun;
    sectionsMovedLastRun = moved;
    return ! gliding;
}

// Refreshes the side-by-side coefficients for this channel (lane 0) and right (lane 1). A side is
// copied only when its version moved, and both are when the partner object is a different one.
// Filter states are not part of the copy.
void AmpEq::pairCabinetSections (const AmpEq& right) noexcept
{
    const AmpEq* sides[2] = { this, &right };
    const bool moved[2] = { cabinetLanesRight != &right || cabinetLanesVersion[0] != sectionsVersion,
                            cabinetLanesRight != &right || cabinetLanesVersion[1] != right.sectionsVersion };
    if (! moved[0] && ! moved[1])
        return;
    cabinetLanesRight = &right;
    cabinetLanesVersion[0] = sectionsVersion;
    cabinetLanesVersion[1] = right.sectionsVersion;
    const auto bits = [] (bool b)
    {
        const std::uint64_t pattern = b ? ~std::uint64_t {} : 0; // a lane mask: every bit set where true
        double d;
        std::memcpy (&d, &pattern, sizeof d);
        return d;
    };
    using L = CabinetLanes;
    for (int i = 0; i < numSections; ++i)
    {
        for (int side = 0; side < 2; ++side)
        {
            if (! moved[side])
                continue;
            const auto& s = sides[side]->sections[i];
            auto* v = cabinetLanes.values[i];
            v[L::g][side] = s.g;
            v[L::P][side] = s.P;
            v[L::Q][side] = s.Q;
            v[L::U2][side] = s.U2;
            v[L::D][side] = s.D;
            v[L::E1][side] = s.E1;
            v[L::E2][side] = s.E2;
            v[L::R][side] = s.R;
            v[L::S][side] = s.S;
            v[L::longLanes][side] = bits (s.longForm == 1);
            v[L::bell][side] = bits (s.type == 2);
            v[L::high][side] = bits (s.type == 3);
        }
        // The form depends on both channels, so it is worked out again even when just one side
        // changed. A shelf-capable section with a long lane gets anyForm, because only that form
        // picks the output by type.
        const int longLeft = sections[i].longForm, longRight = right.sections[i].longForm;
        const bool shelf = i < numShelfCapable;
        if (longLeft == 0 && longRight == 0)
            cabinetLanes.form[i] = shelf ? L::shortShelf : L::shortForm;
        else
            cabinetLanes.form[i] = longLeft == 1 && longRight == 1 && ! shelf ? L::longForm : L::anyForm;
    }
}

// Rebuilds all sixteen sections from their table values and raises the version, which makes the
// paired copy stale.
void AmpEq::updateSections (double size, double over, double under) noexcept
{
    ++sectionsVersion;
    // SIZE shifts the whole cabinet by up to five octaves either way: 1 multiplies the frequencies
    // by 32, and the clamp below holds them inside the band.
    const double scale = std::exp2 (5.0 * size) * cabinetScale;
    const double boost = sectionScaling[currentModel][0], cut = sectionScaling[currentModel][1];
    longSections = 0;
    for (int i = 0; i < numSections; ++i)
    {
        auto& s = sections[i];
        s.g = tanLookup (clampOrLow (s.frequency * scale, 0.0, 1.0));
        // Above about 0.84 of the band the states outgrow the output by g or more: the long form there.
        s.longForm = s.g > longFormGain ? 1 : 0;
        // Rebuilt from zero each time; the cabinet loops use bit i to skip the long form's data.
        longSections |= s.longForm << i;
        // Draws the gain toward 1 as under falls: gain 3 at under 0.5 gives 1.5 + 0.5 = 2. At
        // under 0 each section has gain 1 and passes its input unchanged.
        double L = s.gain * under + 1.0 - under;
        // Pushes gains away from 1: L = 2 with a boost of 0.5 and over 1 becomes 4, while cuts are
        // multiplied down instead.
        L = L > 1.0 ? L / (1.0 - boost * over) : L * (1.0 - cut * over);
        L = L > smallestGain ? L : smallestGain;
        const double b = s.bandwidth;
        const double g = s.g;
        if (s.type == 2)
        {
            // The gain at the centre is R / k, which equals L. With L = 2, b = 0.5 and g = 1: R =
            // 1, k = 0.5, P = 1.5, Q = 0.4, D = 1.2, E1 = 0.2 and E2 = -0.2. At L = 1, R equals k,
            // so D is 1 and both state weights vanish.
            s.R = (L > 1.0 ? L : 1.0) * b;
            const double k = b / (L < 1.0 ? L : 1.0);
            s.P = k + g;
            s.Q = 1.0 / (g * g + 1.0 + k * g);
            s.U2 = 1.0;
            s.D = s.Q * ((g * g + 1.0) + s.R * g);
            s.E1 = s.Q * (s.R - k);
            s.E2 = -(g * s.E1);
        }
        else
        {
            // A boost shrinks the denominator through U and a cut shrinks the numerator through V,
            // so neither factor exceeds 1. The shelf's far end reaches V * V / (U * U), the square
            // of L: 4 for L = 2 and 0.25 for L = 0.5.
            const double U = L < 1.0 ? 1.0 : 1.0 / L;
            const double n = (1.0 - b) * 1.4142135623730951;
            const double V = L < 1.0 ? L : 1.0;
            if (s.type == 3)
            {
                s.P = U * n + g;
                s.Q = 1.0 / (g * g + U * U + U * n * g);
                s.R = n * V;
                s.S = V * V;
                s.U2 = 1.0;
                s.D = s.Q * ((s.S + g * g) + s.R * g);
                s.E1 = s.Q * ((g + s.R) * (U * U) - s.S * s.P);
                s.E2 = s.Q * ((U * U + U * n * g) - s.S - s.R * g);
            }
            else
            {
                // The low shelf mirrors the high one: U2 weights the low-pass state in the loop
                // instead of h, so step multiplies s2 by it.
                s.P = (n + U * g) * U;
                s.Q = 1.0 / (g * g * U * U + 1.0 + U * g * n);
                s.R = V * V;
                s.S = n * V;
                s.U2 = U * U;
                s.D = s.Q * ((1.0 + s.S * g) + s.R * g * g);
                s.E1 = s.Q * ((s.S + s.R * g) - s.P);
                s.E2 = s.Q * (s.R * (1.0 + U * g * n) - (s.U2 + s.S * g * s.U2));
            }
        }
    }
}

// Runs drive, envelope and first curve, then the three tone bands, then the second curve. Channels
// supplies one channel or two lanes, and y receives the result. in must already be finite, because
// the envelope and tone states feed back and would keep a NaN.
template <int N, typename Channels>
void AmpEq::preampRun (const Channels& c, const typename Channels::Value* in, typename Channels::Value* y, int runLength) noexcept
{
    // Stage by stage over the run; each sample sees the same operations as alone.
    using V = typename Channels::Value;
    const int n = N > 0 ? N : runLength;
    const V drive = c.get (&AmpEq::drive), attack = c.get (&AmpEq::attack), release = c.get (&AmpEq::release);
    const V preBlend = c.get (&AmpEq::preBlend), plainBlend = c.get (&AmpEq::plainBlend);
    V envelope = c.get (&AmpEq::envelope);
    for (int j = 0; j < n; ++j)
    {
        // The factor 1.2 is undone by the 0.8333 after the curve, so it sets how hard the curve is
        // hit rather than the level of small signals.
        const V t = in[j] * drive * 1.2;
        const V level = lanes::absOf (t);
        // The target is never below 1, so quiet passages are not raised by the division further
        // down.
        const V target = lanes::maxOf (level, 1.0);
        // Moves toward the target by a fixed share, with attack when rising and release when
        // falling: envelope 1, target 3 and coefficient 0.5 give 2.
        envelope = (envelope - target) * lanes::choose (lanes::atLeast (target, envelope), attack, release) + target;
        const V x = t * preBlend / envelope + t * plainBlend;
        // The curve is looked up by each channel's own model, as the two lanes may be running
        // different ones.
        y[j] = c.byIndex (&AmpEq::currentModel, [&] (int m) { return applyCurve (saturation[m][0], x); }) * 0.83333333333;
    }
    c.set (&AmpEq::envelope, envelope);

    for (int i = 0; i < 3; ++i)
    {
        // ZFPeakingEq's step, its output taken from the states before it.
        const auto e = c.element (&AmpEq::toneStack, i);
        const V g = e.get (&ZFPeakingEq::g), a0 = e.get (&ZFPeakingEq::a0), a1 = e.get (&ZFPeakingEq::a1);
        const V D = c.get (&AmpEq::toneD, i), E1 = c.get (&AmpEq::toneE1, i), E2 = c.get (&AmpEq::toneE2, i);
        V s1 = e.get (&ZFPeakingEq::s1), s2 = e.get (&ZFPeakingEq::s2);
        for (int j = 0; j < n; ++j)
        {
            // Uses s1 and s2 as the previous sample left them, so it has to stay ahead of the
            // state updates below.
            const V out = D * y[j] + (E1 * s1 + E2 * s2);
            const V hp = (y[j] - s2 - a1 * s1) * a0;
            const V v = g * hp;
            const V bp = s1 + v;
            s1 = bp + v;
            const V w = g * bp;
            const V lp = s2 + w;
            s2 = lp + w;
            y[j] = out;
        }
        e.set (&ZFPeakingEq::s1, s1);
        e.set (&ZFPeakingEq::s2, s2);
    }
    for (int j = 0; j < n; ++j)
        y[j] = c.byIndex (&AmpEq::currentModel, [&] (int m) { return applyCurve (saturation[m][1], y[j]); });
}

double AmpEq::preamp() noexcept
{
    const double in = finiteOrZero (*input);
    double y;
    preampRun<1> (lanes::OneChannel<AmpEq> { *this }, &in, &y, 1);
    return y;
}

// Passes the sample through four allpass stages in series, then blends by mic between the plain
// signal (0) and the diffused one (1). A lone 1 entering an empty stage gives 0.5 at once and
// writes 1.5; when that returns, the stage gives 0.75 and writes -0.75.
double AmpEq::room (double y) noexcept
{
    const double k = y * fadeGain * makeUp;
    double z = k;
    for (int j = 0; j < 4; ++j)
    {
        // The tap is read before this sample is written, so the delay is counted from the line's
        // state before the write.
        const double tap = lines[j].readHeld (roomDelays[j]);
        const double v = 0.5 * (z - tap);
        // fadeGain scales the stored value as well as the input, so sound stored during a model
        // change is faded too.
        lines[j].write ((z + v) * fadeGain);
        z = tap + v;
    }

    const double out = z * mic + k * (1.0 - mic);
    *output = out;
    return out;
}

void AmpEq::roomRun (const double* y, double* out, int n) noexcept
{
    switch (n)
    {
        case 2: roomRun<2> (y, out, n); break;
        case 4: roomRun<4> (y, out, n); break;
        case 8: roomRun<8> (y, out, n); break;
        default: roomRun<0> (y, out, n); break;
    }
}

template <int N>
void AmpEq::roomRun (const double* y, double* out, int runLength) noexcept
{
    constexpr int longestRun = 8;
    const int n = N > 0 ? N : runLength; // a length known here unrolls the loops
    // Without this, an empty run would read out[n - 1] at the end.
    if (n <= 0)
        return;
    double taps[4][longestRun];
    // The run path needs room in the local arrays and a successful block read from all four lines;
    // otherwise the samples go through room one at a time.
    bool lanesRun = n <= longestRun;
    for (int j = 0; j < 4 && lanesRun; ++j)
        lanesRun = lines[j].readHeldRun (roomDelays[j], n, taps[j]);
    if (! lanesRun)
    {
        for (int i = 0; i < n; ++i)
            out[i] = room (y[i]);
        return;
    }

    // The reads came first (none reaches this run's writes); two sub-samples at a time in the lanes,
    // each lane with room's arithmetic.
    double written[4][longestRun];
    // Generic over double and Pair, so an odd last sample goes through the same operations as the
    // pairs. Each stage's output feeds the next, while the values to store are collected in
    // written.
    const auto step = [&] (auto k, int i)
    {
        using V = decltype (k);
        V z = k;
        for (int j = 0; j < 4; ++j)
        {
            V tap;
            if constexpr (std::is_same<V, double>::value)
                tap = taps[j][i];
            else
                tap = { _mm_loadu_pd (&taps[j][i]) };
            const V v = 0.5 * (z - tap);
            const V w = (z + v) * fadeGain;
            if constexpr (std::is_same<V, double>::value)
                written[j][i] = w;
            else
                _mm_storeu_pd (&written[j][i], w.v);
            z = tap + v;
        }
        return z * mic + k * (1.0 - mic);
    };
    int i = 0;
    // The gains are multiplied in the same order as in room, so both ways round alike.
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd (out + i, step (lanes::Pair { _mm_loadu_pd (y + i) } * fadeGain * makeUp, i).v);
    for (; i < n; ++i)
        out[i] = step (y[i] * fadeGain * makeUp, i);
    // Written after the whole run is computed, one block per line; each stage's taps were already
    // fetched above.
    for (int j = 0; j < 4; ++j)
        lines[j].writeRun (written[j], n);
    *output = out[n - 1];
}

// One channel, one sample: preamp, cabinet, then room, which also stores the result in *output.
// The coefficients are taken as updateCoefficients last left them.
double AmpEq::process()
{
    const double y = cabinet (preamp(), longSections, [this] (int i) { return lanes::OneChannel<Section> { sections[i] }; });
    return room (y);
}

void AmpEq::processStereo (FilterBaseClass& right)
{
    // Compares the exact type, so a class derived from AmpEq also goes to the base class instead
    // of being treated as a plain AmpEq.
    if (typeid (right) != typeid (AmpEq))
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    // Preamp and cabinet run both channels in lanes; the rooms (delays per channel) one by one.
    auto& other = static_cast<AmpEq&> (right);
    const auto in = lanes::make (finiteOrZero (*input), finiteOrZero (*other.input));
    lanes::Pair amp;
    preampRun<1> (lanes::TwoChannels<AmpEq> { *this, other }, &in, &amp, 1);
    // The two masks are joined because one long channel is enough to need the long form's data;
    // the lane masks then keep each channel to its own form.
    const auto y = cabinet (amp, longSections | other.longSections,
                            [&] (int i) { return lanes::TwoChannels<Section> { sections[i], other.sections[i] }; });
    room (lanes::left (y));
    other.room (lanes::right (y));
}

void AmpEq::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    constexpr int longestRun = 8;
    // The fast path needs 1 to 8 samples for its local arrays, an exact AmpEq partner, and both
    // inputs wired to the run's cells, since it reads the samples from run.in and not through
    // input.
    if (typeid (right) != typeid (AmpEq) || run.n > longestRun || run.n < 1 || input != run.inputCell[0]
        || static_cast<AmpEq&> (right).input != run.inputCell[1])
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // Preamps of every sub-sample, then the cabinet in lanes (runs of 2, 4 and 8 in the wavefront order,
    // others section by section), then the rooms: the channels and stages share no state, so each
    // sub-sample's arithmetic is that of processStereo.
    auto& other = static_cast<AmpEq&> (right);
    lanes::Pair in[longestRun], y[longestRun];
    for (int j = 0; j < run.n; ++j)
        in[j] = lanes::make (finiteOrZero (run.in[0][j]), finiteOrZero (run.in[1][j]));
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
    const lanes::TwoChannels<AmpEq> both { *this, other };
    switch (run.n)
    {
        case 2: preampRun<2> (both, in, y, 2); break;
        case 4: preampRun<4> (both, in, y, 4); break;
        case 8: preampRun<8> (both, in, y, 8); break;
        default: preampRun<0> (both, in, y, run.n); break;
    }
    // The length is tested first, so runs of other lengths do not touch the version record in
    // cabinetWaveWorthIt.
    if ((run.n == 2 || run.n == 4 || run.n == 8) && cabinetWaveWorthIt (other))
    {
        pairCabinetSections (other);
        switch (run.n)
        {
            case 2: cabinetWave<2> (y, cabinetLanes, sections, other.sections); break;
            case 4: cabinetWave<4> (y, cabinetLanes, sections, other.sections); break;
            default: cabinetWave<8> (y, cabinetLanes, sections, other.sections); break;
        }
    }
    else
    {
        // Reads coefficients straight from the sections, so it needs no paired copy while they
        // keep changing.
        cabinetRun (y, run.n, longSections | other.longSections,
                    [&] (int i) { return lanes::TwoChannels<Section> { sections[i], other.sections[i] }; });
    }
    // Split into channels two sub-samples at a time, so that each pair the rooms load comes from one store.
    double cabinetOut[2][longestRun];
    int j = 0;
    for (; j + 2 <= run.n; j += 2)
    {
        // Each y holds left in the low half and right in the high one; the low halves of two
        // neighbours make two left samples in order, the high halves two right ones.
        _mm_storeu_pd (&cabinetOut[0][j], _mm_unpacklo_pd (y[j].v, y[j + 1].v));
        _mm_storeu_pd (&cabinetOut[1][j], _mm_unpackhi_pd (y[j].v, y[j + 1].v));
    }
    for (; j < run.n; ++j)
    {
        _mm_storel_pd (&cabinetOut[0][j], y[j].v);
        _mm_storeh_pd (&cabinetOut[1][j], y[j].v);
    }
    // Each room reads its own channel's delays and leaves its last sample in that channel's
    // *output.
    roomRun (cabinetOut[0], run.out[0], run.n);
    other.roomRun (cabinetOut[1], run.out[1], run.n);
}
