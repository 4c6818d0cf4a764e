/*
 * Runs one of six models at a time, picked by slider B, and scales its output by the crossfade
 * gain. updateCoefficients() advances the fade, settles the active model and updates only that
 * one; process() then runs the same model, so the coefficient step has to come first. The stereo
 * entry points compute left and right together in two lanes when both filters are on matching glug
 * models, and otherwise fall back to the base class.
 */
#include "EvilFilter.h"

#include <typeinfo>

EvilFilter::EvilFilter()
    : models { &fizz, &spit, &howl, &glug, &phat, &warp }
{
    for (auto* m : models)
        addChild (m);
    reset();
    // reset() leaves the fade alone, so its starting state is set separately.
    crossfade.restart (sampleRate);
}

void EvilFilter::bindParameters (const double* input, double* newOutput, const double* cutoff, const double* resonance,
                                 const double* sliderA, const double* newSliderB, const double* sliderC,
                                 const double* sliderD, const double* partner)
{
    sliderB = newSliderB;
    output = newOutput;
    for (auto* m : models)
        m->bindInputs (input, cutoff, resonance, sliderA, sliderC, sliderD);
    glug.partner = partner;
}

void EvilFilter::reset()
{
    // The fade and the active model survive a reset.
    for (auto* m : models)
        m->reset();
}

void EvilFilter::sampleRateChanged (double)
{
    crossfade.setSampleRate (sampleRate);
}

void EvilFilter::updateCoefficients()
{
    // Models that are not active do not run, so their states go stale; the reset keeps a newly
    // chosen one from starting on them.
    if (crossfade.advance (ModelCrossfade::selectorIndex (*sliderB, 5.0, 6)))
        models[(size_t) crossfade.activeIndex]->reset();
    models[(size_t) crossfade.activeIndex]->updateCoefficients();
}

double EvilFilter::process()
{
    const double y = models[(size_t) crossfade.activeIndex]->process() * crossfade.fadeGain;
    *output = y;
    return y;
}

EvilFilter* EvilFilter::glugPartner (FilterBaseClass& right) noexcept
{
    constexpr int glugIndex = 3;
    // The exact type is required, since the cast below is unchecked; a derived class is refused
    // too.
    if (typeid (right) != typeid (EvilFilter))
        return nullptr;
    auto& other = static_cast<EvilFilter&> (right);
    const bool bothGlug = crossfade.activeIndex == glugIndex && other.crossfade.activeIndex == glugIndex;
    return bothGlug && glug.typeIndex == other.glug.typeIndex ? &other : nullptr;
}

void EvilFilter::processStereo (FilterBaseClass& right)
{
    if (auto* other = glugPartner (right))
    {
        // The left channel sits in the low lane and the right in the high lane, matching the two
        // stores.
        const auto y = glug.tick (lanes::TwoChannels<EvilFilter4> { glug, other->glug })
                       * lanes::make (crossfade.fadeGain, other->crossfade.fadeGain);
        _mm_storel_pd (output, y.v);
        _mm_storeh_pd (other->output, y.v);
        return;
    }
    FilterBaseClass::processStereo (right);
}

void EvilFilter::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    auto* other = glugPartner (right);
    // The run reads its inputs directly only where the pair reads, and each divider its partner from, the
    // run's cells.
    if (other == nullptr || run.n <= 0 || run.n > EvilFilter4::maxRun || glug.input != run.inputCell[0]
        || other->glug.input != run.inputCell[1] || glug.partner != run.inputCell[1] || other->glug.partner != run.inputCell[0]
        || output != run.outputCell[0] || other->output != run.outputCell[1])
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // The length check above keeps run.n within this buffer and at least 1, which the final reads
    // at n - 1 need.
    lanes::Pair y[EvilFilter4::maxRun];
    EvilFilter4::runPair (glug, other->glug, run.in, y, run.n);
    // One gain per channel covers the whole run, because the fade advances in
    // updateCoefficients(), not here.
    const auto gain = lanes::make (crossfade.fadeGain, other->crossfade.fadeGain);
    for (int j = 0; j < run.n; ++j)
    {
        const auto v = y[j] * gain;
        _mm_storel_pd (&run.out[0][j], v.v);
        _mm_storeh_pd (&run.out[1][j], v.v);
    }
    *output = run.out[0][run.n - 1];
    *other->output = run.out[1][run.n - 1];
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
}
