#include "MorphingClassicOsc.h"

#include "dsp/engine/TempoSync.h"

#include <algorithm>
#include <cmath>

MorphingClassicOsc::MorphingClassicOsc()
    : wavetable (OscillatorWavetable::get()),
      tanTable (lookup::tanTableRef())
{
}

double MorphingClassicOsc::startIncrement() const noexcept
{
    const double m = fastExp2 (5.0 * (*fine * fineScale + *coarse)) * baseIncrement;
    return std::clamp (m, 0.0, 1.0) * 0.125;
}

void MorphingClassicOsc::prepare (double sampleRate)
{
    glideSampleRate = sampleRate;
    baseIncrement = 2.0 * baseFrequency / sampleRate;
    smoothing = 1.0 / (0.05 * sampleRate);
    oneMinusSmoothing = 1.0 - smoothing;
    bandThreshold0 = 0.125 * 44100.0 / (100.0 * sampleRate);
    bandThreshold1 = 0.125 * 44100.0 / (10.0 * sampleRate);
    targetIncrement = glidedIncrement = increment = startIncrement();
}

void MorphingClassicOsc::start()
{
    oneShotRunning = 0;
    noteStarted = false;
    previousGateState = 0;
    sounding = 1.0;
    noiseState = 2;
    noiseStage1 = noiseStage2 = 0.0;
    smoothedWheel = 0.0;
    bendUp = bendDown = 1.0;
    targetIncrement = glidedIncrement = increment = startIncrement();
    if (transport != nullptr && transport->isPlaying)
        phase = temposync::frac (increment * transport->wholeNotePosition * transport->samplesPerTwoBeats);
}

void MorphingClassicOsc::syncToHost() noexcept
{
    if (transport != nullptr && (transport->started || transport->jumped))
        phase = temposync::frac (increment * transport->wholeNotePosition * transport->samplesPerTwoBeats);
}

MorphingClassicOsc::TableRead MorphingClassicOsc::tableRead() const noexcept
{
    double p = 2.0 * *phaseControl - 1.0 + phase;
    if (p >= 1.0)
        p -= 1.0;
    else if (p < 0.0)
        p += 1.0;
    p = std::clamp (p, 0.0, 1.0);

    TableRead t;
    t.band = increment < bandThreshold0 ? 0 : (increment < bandThreshold1 ? 1 : 2);
    const double r = frameLength * p;
    t.index = (int) r;
    const double e = r - t.index;
    t.weights[0] = -e * (e - 1.0) * (e - 2.0) / 6.0;
    t.weights[1] = (e + 1.0) * (e - 1.0) * (e - 2.0) / 2.0;
    t.weights[2] = (e + 1.0) * e * (e - 2.0) / 2.0;
    t.weights[3] = (e + 1.0) * e * (e - 1.0) / 6.0;
    return t;
}

double MorphingClassicOsc::readFrame (const TableRead& t, int frameIndex) const noexcept
{
    const double* y = wavetable.frame (t.band, std::clamp (frameIndex, 0, frameCount));
    const int j = t.index;
    const int mask = frameLength - 1;
    const double ym1 = y[(j - 1) & mask], y0 = y[j & mask], y1 = y[(j + 1) & mask], y2 = y[(j + 2) & mask];
    return t.weights[0] * ym1 + t.weights[1] * y0 - t.weights[2] * y1 + t.weights[3] * y2;
}

double MorphingClassicOsc::readWavetable (int frameIndex) const noexcept
{
    return readFrame (tableRead(), frameIndex);
}

double MorphingClassicOsc::process()
{
    const int mode = (int) *retriggerMode;
    gateState = (int) (*gate + 0.5);
    noteStarted = gateState == 1 && previousGateState == 0;
    previousGateState = gateState;

    phaseSeed = (int) (*phaseControl * 720.0);

    const double shapeValue = std::clamp (*shape, 0.0, 1.0);
    feedback = 0.99 * shapeValue;
    const double g = lookup::tanLookup (tanTable, increment);
    const double a1 = 1.0 / (1.0 + g);
    const double a2 = a1 * a1;
    const double d = 1.0 / (1.0 - 2.0 * feedback * g * a2);

    smoothedWheel = oneMinusSmoothing * smoothedWheel + smoothing * *pitchWheel;
    const double bend = modulator::wheelBend (smoothedWheel, bendUp, bendDown);

    const double note = *midi >= 0.5 ? *notePitch + bend : 0.0;
    const double octaves = pitchScale * (2.0 * note + *coarse + *fine * fineScale);
    const double m = fastExp2 (octaves) * baseIncrement;
    targetIncrement = std::clamp (m, 0.0, 1.0) * 0.125;

    const double k = 1.0 / (*glide * *glide * *glide * glideSampleRate + 1.0);
    glidedIncrement = k * targetIncrement + (1.0 - k) * glidedIncrement;
    increment = std::clamp ((std::floor (*partial + 0.5) + 1.0) * glidedIncrement, 0.0, 1.0);

    const bool noise = (int) (*table + 0.5) == 1;
    if (noise)
        noiseGain = increment > 0.0 ? std::sqrt (2.0 / (3.141592653589793 * increment)) : 0.0;
    double subSamples[8];
    for (int i = 0; i < 8; ++i)
    {
        double amplitude = 1.0;
        double sub;
        if (noise)
        {
            if (mode == 1 && noteStarted)
            {
                noiseState = (std::uint32_t) (phaseSeed + 2);
                noiseStage1 = noiseStage2 = 0.0;
            }
            else if (mode == 2)
            {
                if (oneShotRunning)
                {
                    phase += targetIncrement * 0.5;
                    if (phase >= 1.0)
                    {
                        phase = 0.0;
                        oneShotRunning = 0;
                    }
                }
                else
                {
                    phase = 0.0;
                    amplitude = 0.0;
                    if (noteStarted)
                    {
                        noiseState = (std::uint32_t) (phaseSeed + 2);
                        noiseStage1 = noiseStage2 = 0.0;
                        oneShotRunning = 1;
                    }
                }
            }
            noiseState *= 16807u;
            const double n = (double) (std::int32_t) noiseState * 4.6566129e-10 * amplitude;

            const double u = (n - 2.0 * feedback * noiseStage2 * a1 + 2.0 * feedback * noiseStage1 * a2) * d;
            const double dd = g * (u - (g * u + noiseStage1) * a1);
            const double lp1 = noiseStage1 + dd;
            noiseStage1 = lp1 + dd;
            const double w = (lp1 - noiseStage2) * a1;
            noiseStage2 = noiseStage2 + 2.0 * g * w;
            noiseSample = lp1;

            sub = lp1 * noiseGain * (0.99288 - 0.3076 * shapeValue - 0.571815 * shapeValue * shapeValue);
        }
        else
        {
            const double position = (frameCount - 1) * shapeValue;
            const int f = (int) position;
            const TableRead t = tableRead();
            const double v0 = readFrame (t, f);
            const double v1 = readFrame (t, f + 1);

            phase += increment * 0.5;
            if (phase >= 1.0)
            {
                phase -= 1.0;
                oneShotRunning = 0;
            }

            if (mode == 1)
            {
                if (noteStarted)
                    phase = 0.0;
                sounding = 1.0;
            }
            else if (mode == 2)
            {
                sounding = 1.0;
                if (! oneShotRunning)
                {
                    sounding = 0.0;
                    phase = 0.0;
                    amplitude = 0.0;
                    if (noteStarted)
                        oneShotRunning = 1;
                }
            }
            else
            {
                sounding = 1.0;
            }

            const double e = position - f;
            sub = ((1.0 - e) * v0 + e * v1) * amplitude;
        }

        subSamples[i] = sub;
    }
    decimator.processBlock (subSamples, 8);
    return subSamples[0];
}
