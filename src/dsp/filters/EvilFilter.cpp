#include "EvilFilter.h"

#include <typeinfo>

EvilFilter::EvilFilter()
    : models { &fizz, &spit, &howl, &glug, &phat, &warp }
{
    for (auto* m : models)
        addChild (m);
    reset();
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

void EvilFilter::processStereo (FilterBaseClass& right)
{
    constexpr int glugIndex = 3;
    if (typeid (right) == typeid (EvilFilter))
    {
        auto& other = static_cast<EvilFilter&> (right);
        if (crossfade.activeIndex == glugIndex && other.crossfade.activeIndex == glugIndex
            && glug.typeIndex == other.glug.typeIndex)
        {
            const auto y = glug.tick (lanes::TwoChannels<EvilFilter4> { glug, other.glug })
                           * lanes::make (crossfade.fadeGain, other.crossfade.fadeGain);
            _mm_storel_pd (output, y.v);
            _mm_storeh_pd (other.output, y.v);
            return;
        }
    }
    FilterBaseClass::processStereo (right);
}
