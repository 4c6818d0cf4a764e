/*
 * Turns the host's sample rate, tempo and position into the rates and flags of TransportInfo. Of
 * the tempo values capturePosition writes only bpm, so updateTempoDerived must follow before the
 * derived rates match.
 */
#include "TransportInfo.h"

#include <cmath>

void TransportInfo::setSampleRate (double rate, int maximumBlockSize)
{
    sampleRate = rate;
    oversampledRate = oversamplingFactor * rate;
    twoOverSampleRate = 2.0 / rate;
    normalisedWholeNoteRate = wholeNotesPerSecond * twoOverSampleRate;
    samplesPerTwoBeats = rate * 120.0 / bpm;
    blockSize = maximumBlockSize;
}

void TransportInfo::updateTempoDerived()
{
    // The factor is 1/240, with four beats to a whole note: 120 bpm gives 0.5.
    wholeNotesPerSecond = bpm * 0.004166666666666667;
    normalisedWholeNoteRate = wholeNotesPerSecond * twoOverSampleRate;
    samplesPerTwoBeats = sampleRate * 120.0 / bpm;
}

void TransportInfo::capturePosition (const juce::AudioPlayHead::PositionInfo& position)
{
    if (const auto tempo = position.getBpm(); tempo.hasValue() && *tempo > 1.0 && std::isfinite (*tempo))
    {
        double newBpm = *tempo;
        __atomic_store (&bpm, &newBpm, __ATOMIC_RELAXED); // sharedBpm reads it from the builder thread
    }

    const double previousPpq = ppqPosition;
    if (const auto ppq = position.getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
    {
        ppqPosition = *ppq;
        wholeNotePosition = *ppq * 0.25;
    }

    const bool wasPlaying = isPlaying;
    isPlaying = position.getIsPlaying();
    started = isPlaying && ! wasPlaying;
    stopped = ! isPlaying && wasPlaying;

    const double moved = ppqPosition - previousPpq;
    // Up to two quarter notes forward counts as normal progress; looping from 16 back to 12 gives
    // -4 and sets jumped.
    jumped = moved > 2.0 || moved < 0.0;
}
