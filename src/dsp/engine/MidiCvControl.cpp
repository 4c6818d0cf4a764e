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

    double bend = 0.0;
    if (smoothedWheel >= 0.0)
        bend = smoothedWheel * bendUp * 0.1;
    else if (smoothedWheel < 0.0)
        bend = smoothedWheel * bendDown * 0.1;

    values = { (*notePitch + bend) * 10.0, *velocity, smoothedWheel, smoothedModWheel, smoothedAftertouch,
               *sidechainLeft, *sidechainRight, *inputLeft, *inputRight };

    const double s = *source + 0.5;
    const int i = s > 0.0 ? (s >= 8.0 ? 8 : (int) s) : 0;
    return glideState.process (values[(std::size_t) i], *glide, sampleRate);
}
