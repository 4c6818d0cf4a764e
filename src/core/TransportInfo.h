#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Host transport and the current rates. Written by the audio callbacks and the voice without a lock,
    read by the engine and the tempo-synced filters on the audio thread. */
/** Reads a transport field the audio thread writes, from another thread (a slot's builder resets fresh
    filters with the tempo). Relaxed: a plain load on x86, but not a data race. */
inline double loadShared (const double& field) noexcept
{
    double v;
    __atomic_load (&field, &v, __ATOMIC_RELAXED);
    return v;
}

struct TransportInfo
{
    int mainInputChannels = 4;
    int mainOutputChannels = 2;
    int sideChainChannels = 2;
    double sampleRate = 44100.0;
    int oversamplingFactor = 1;
    int blockSize = 128;
    double bpm = 120.0;
    bool isPlaying = false;
    bool started = false;
    bool stopped = false;
    bool jumped = false;
    double wholeNotePosition = 0.0;
    double ppqPosition = 0.0;
    double inverseOversamplingFactor = 1.0;
    double oversampledRate = 44100.0;
    double twoOverSampleRate = 2.0 / 44100.0;
    double wholeNotesPerSecond = 0.5;
    double normalisedWholeNoteRate = 1.0 / 44100.0;
    double samplesPerTwoBeats = 44100.0;
    bool nonRealtime = false; // the host renders offline (an export or freeze)

    // Stable addresses of the fields above, handed to the engine and the filters.
    double* const pSampleRate = &sampleRate;
    int* const pOversamplingFactor = &oversamplingFactor;
    double* const pInverseOversamplingFactor = &inverseOversamplingFactor;
    double* const pOversampledRate = &oversampledRate;
    int* const pBlockSize = &blockSize;
    double* const pBpm = &bpm;
    bool* const pIsPlaying = &isPlaying;
    bool* const pStarted = &started;
    bool* const pStopped = &stopped;
    bool* const pJumped = &jumped;
    double* const pWholeNotePosition = &wholeNotePosition;
    double* const pPpqPosition = &ppqPosition;
    double* const pWholeNotesPerSecond = &wholeNotesPerSecond;
    double* const pNormalisedWholeNoteRate = &normalisedWholeNoteRate;
    double* const pTwoOverSampleRate = &twoOverSampleRate;

    TransportInfo() = default;

    /** The rate-derived values after a new host sample rate and block size. */
    void setSampleRate (double rate, int maximumBlockSize);

    /** Tempo-derived values; called once per block after the host position was read. */
    void updateTempoDerived();

    /** bpm read atomically: for threads other than the audio thread (a slot's builder resets fresh
        filters with the tempo while capturePosition writes it). */
    double sharedBpm() const noexcept { return loadShared (bpm); }

    /** Reads the host position into the transport fields; flags describe the change since the last position. */
    void capturePosition (const juce::AudioPlayHead::PositionInfo& position);

    JUCE_DECLARE_NON_COPYABLE (TransportInfo)
    JUCE_DECLARE_NON_MOVEABLE (TransportInfo)
};
