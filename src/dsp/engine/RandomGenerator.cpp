/*
 * Draws a random value at the start of each sub-step, holds it and glides the output towards it.
 * process() sets the increment from the rate, lets the inherited advance() move the phase, and
 * picks a new sub-step count when the cycle wraps. The count multiplies the cycle position into a
 * sub-phase, whose fall back towards 0 triggers the next draw. A sample rate change needs
 * prepare(), since both the free rate and the glide depend on it.
 */
#include "RandomGenerator.h"

#include "core/DisplayStore.h"

#include <juce_core/juce_core.h>

#include <algorithm>

RandomGenerator::RandomGenerator()
    : rhythmSets { { { 1, 2, 4, 8, 16, 32, 64, 128 },
                     { 1, 3, 6, 9, 12, 18, 24, 36 },
                     { 1, 2, 3, 4, 6, 8, 12, 16 },
                     { 1, 2, 3, 4, 5, 6, 7, 8 },
                     { 1, 2, 3, 5, 7, 11, 13, 17 } } },
      scaleTable (modulator::scaleTable())
{
    // The object's address is mixed in so that generators built on the same clock tick still get
    // different sequences.
    seed ((std::uint64_t) juce::Time::getHighResolutionTicks() ^ (std::uint64_t) reinterpret_cast<std::uintptr_t> (this));
}

void RandomGenerator::seed (std::uint64_t s) noexcept
{
    // A zero state would stay zero through every shift and xor, so zero is swapped for a fixed
    // non-zero word.
    randomState = s != 0 ? s : 0x9e3779b97f4a7c15ull;
}

double RandomGenerator::nextFraction() noexcept
{
    // xorshift64*, top 31 bits: integers 0..2147483647 as the design's fraction g / 2147483647.
    randomState ^= randomState >> 12;
    randomState ^= randomState << 25;
    randomState ^= randomState >> 27;
    const std::uint64_t g = (randomState * 0x2545F4914F6CDD1Dull) >> 33;
    return (double) g / 2147483647.0;
}

void RandomGenerator::prepare (double newSampleRate)
{
    glideSampleRate = newSampleRate;
    freeRateScale = 44100.0 / newSampleRate;
    PhaseState::prepare (newSampleRate);
}

void RandomGenerator::retriggerNow() noexcept
{
    newValueRequest = true;
    previousSubPhase = 1.0;
    phase = -1.0;
}

double RandomGenerator::process()
{
    previousPhase = phaseOut;

    const double r = *rate;
    if (*tempoSync > 0.5)
    {
        increment = tempoIncrement (r);
    }
    else
    {
        increment = r * r * r * r * 0.01 * freeRateScale;
    }
    if (! std::isfinite (increment))
        increment = 0.0;

    advance();

    int count;
    // A cycle spans 2, so a fall of more than 1 means a wrap, as from 0.99 to -0.99.
    if (previousPhase - phase > 1.0)
    {
        const int row = std::clamp ((int) *division, 0, 4);
        const double rhythmAmount = std::clamp (*rhythm, 0.0, 1.0);
        // At rhythm 0.5 a fraction of 0.9 gives 3.6, so column 3; the upper four columns need more
        // rhythm. Fraction and rhythm both at 1 give 8, which the mask folds to column 0.
        count = rhythmSets[(size_t) row][(size_t) ((int) (nextFraction() * rhythmAmount * 8.0) & 7)];
        display::store (subdivisionOut, (std::int32_t) count); // the random panel shows it
    }
    else
    {
        count = std::max (1, (int) display::load (subdivisionOut));
    }

    previousSubPhase = subPhase;
    subPhase = temposync::frac (count * (phase + 1.0) * 0.5);

    double v;
    if (previousSubPhase - subPhase > 0.5 || newValueRequest)
    {
        newValueRequest = false;
        const double rangeAmount = *range;
        const double u = nextFraction();
        v = *unipolar > 0.5 ? u * 2.0 * rangeAmount : rangeAmount * (2.0 * u - 1.0);
        if (*quantize > 0.0)
        {
            // The span -1..1 becomes 0..10 octaves of twelve slots: 0.25 gives 6.25, so octave 6,
            // slot 3. A table entry of 3 there would lead back to 0.25.
            const double m = (v + 1.0) * 5.0;
            const int octave = (int) m;
            const int slot = std::clamp ((int) ((m - octave) * 12.0), 0, 11);
            const int row = std::clamp ((int) *quantize, 0, 24);
            v = (scaleTable[(size_t) row][(size_t) slot] / 12.0 + octave) / 5.0 - 1.0;
        }
        heldValue = v;
    }
    else
    {
        v = heldValue;
    }

    // Gliding runs on held samples too. Halving brings unipolar values to 0..range and bipolar
    // ones to half the range either side of 0.
    return glideState.process (v, *glide, glideSampleRate) * 0.5;
}
