/*
 * Holds the input pointers, smoothing state and last values of a modulator that its owner wires up
 * and then pulls one value from per sample.
 */
#pragma once

#include "core/DSPCap.h"
#include "core/ModulatorRules.h"

#include <array>

/** Kind 3, "MIDI / CV": one of nine note, controller or input-signal sources, smoothed. */
class MidiCvControl : public DSPCap
{
public:
    double process() override;
    void prepare (double newSampleRate);

    // Rounded to an index into values. Like the other pointers it starts at a constant zero, so
    // process can run before wiring.
    const double* source = &zero;
    const double* glide = &zero;
    modulator::Glide glideState;
    double sampleRate = 44100.0;
    const double* notePitch = &zero;
    const double* velocity = &zero;
    const double* pitchWheel = &zero;
    const double* modWheel = &zero;
    const double* aftertouch = &zero;
    const double* sidechainLeft = &zero;
    const double* sidechainRight = &zero;
    const double* inputLeft = &zero;
    const double* inputRight = &zero;
    const double* wheelUpParam = &zero;
    const double* wheelDownParam = &zero;
    std::array<double, 9> values {};
    double smoothedWheel = 0.0;
    double smoothedModWheel = 0.0;
    double smoothedAftertouch = 0.0;
    // ModulationSlotsX4::updateBlock overwrites both bend ranges from values in cents.
    double bendUp = 1.0;   // octaves
    double bendDown = 1.0; // octaves
    // Equals 1 / (0.05 * 44100), matching the default sampleRate until prepare runs.
    double smoothing = 0.00045351473922902497;
    double oneMinusSmoothing = 0.999546485260771;

private:
    static constexpr double zero = 0.0;
};
