/*
 * Runs one of seven phaser voices at a time and scales its output by the fade's gain.
 * updateCoefficients() advances the fade and settles the active voice, which process() and
 * processStereo() then use until the next update.
 */
#include "MultiPhaser.h"

#include <typeinfo>

MultiPhaser::MultiPhaser()
{
    reset();
    // reset() leaves the fade alone, so it is started here.
    fade.restart (sampleRate);
}

void MultiPhaser::bindChildren (const double* slotInput, double* slotOutput, const double* cutoff, const double* resonance,
                              const double* depth, const double* spread)
{
    for (auto& s : stages)
    {
        s.input = slotInput;
        s.output = slotOutput;
        s.cutoff = cutoff;
        s.resonance = resonance;
        s.depth = depth;
        s.spread = spread;
    }
}

void MultiPhaser::reset()
{
    // The fade fields survive a reset: a switch resets the whole wrapper mid-fade.
    clearChildren();
    for (int k = 0; k < numStages; ++k)
    {
        addChild (&stages[k]);
        stages[k].reset();
        // Voice k = 0 gets counts 2 and 4, k = 6 gets 8 and 16.
        stages[k].setSectionCounts (k + 2, 2 * (k + 2));
    }
}

void MultiPhaser::sampleRateChanged (double newSampleRate)
{
    fade.setSampleRate (newSampleRate);
}

void MultiPhaser::updateCoefficients()
{
    if (fade.advance (ModelCrossfade::selectorIndex (*sliderA, 6.0, numStages)))
        reset();
    // After a switch this is already the new voice, just reset; idle voices keep old coefficients.
    stages[fade.activeIndex].updateCoefficients();
}

double MultiPhaser::process()
{
    const double y = stages[fade.activeIndex].process() * fade.fadeGain;
    *output = y;
    return y;
}

void MultiPhaser::processStereo (FilterBaseClass& right)
{
    auto* other = typeid (right) == typeid (MultiPhaser) ? static_cast<MultiPhaser*> (&right) : nullptr;
    // Each channel has its own fade, so the two may be on different voices.
    if (other == nullptr || other->fade.activeIndex != fade.activeIndex)
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    auto& left = stages[fade.activeIndex];
    auto& rightStage = other->stages[fade.activeIndex];
    if (left.peakCount != rightStage.peakCount || left.stageCount != rightStage.stageCount)
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    left.tick (lanes::TwoChannels<ZFPhaser> { left, rightStage });
    *output = *left.output * fade.fadeGain;
    *other->output = *rightStage.output * other->fade.fadeGain;
}
