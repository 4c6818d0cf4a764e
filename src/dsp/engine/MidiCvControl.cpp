/*
 * Smooths the three controllers, fills the table of nine candidate values and sends the selected
 * one through the glide.
 */
#include "MidiCvControl.h"

void MidiCvControl::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    smoothing = 1.0 / (0.05 * newSampleRate);
    oneMinusSmoothing = 1.0 - smoothing;
}

double MidiCvControl::process()
{
    smoothedWheel = oneMinusSmoothing * smoothedWheel + smoothing * *pitchWheel;
    smoothedModWheel = oneMinusSmoothing * smoothedModWheel + smoothing * *modWheel;
    smoothedAftertouch = oneMinusSmoothing * smoothedAftertouch + smoothing * *aftertouch;

    const double bend = modulator::wheelBend (smoothedWheel, bendUp, bendDown);

    values = { (*notePitch + bend) * 10.0, *velocity, smoothedWheel, smoothedModWheel, smoothedAftertouch,
               *sidechainLeft, *sidechainRight, *inputLeft, *inputRight };

    // Rounds to an index within 0..8, so 2.6 gives 3; a NaN source fails the first comparison and
    // selects 0.
    const double s = *source + 0.5;
    const int i = s > 0.0 ? (s >= 8.0 ? 8 : (int) s) : 0;
    return glideState.process (values[(std::size_t) i], *glide, sampleRate);
}
