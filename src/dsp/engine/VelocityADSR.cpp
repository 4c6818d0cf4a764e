/*
 * Steps an envelope through idle, attack, decay, sustain and release, one sample per process call.
 * Each state works out its level first and then tests gate, retrigger and the end of its segment,
 * so a new segment is first advanced on the next call. The order of those tests matters, because a
 * later one overrides the state chosen by an earlier one.
 */
#include "VelocityADSR.h"

void VelocityADSR::prepare (double newSampleRate)
{
    state = idle;
    sampleRate = newSampleRate;
}

double VelocityADSR::process()
{
    const double scale = *timeScale;
    const double s = *sustain;
    const bool gateOn = *gate > 0.5;
    // A gate of exactly 0.5 is neither on nor off, so it changes no state.
    const bool gateOff = *gate < 0.5;
    double v = 0.0;

    // The cube gives finer control over short times: p = 0.5 at scale 5 gives 0.125 * 5 = 0.625
    // seconds.
    const auto seconds = [scale] (double p) { return p * p * p * scale; };
    const auto segmentValue = [this] (double t) { return t != 0.0 ? segment.advance (t, sampleRate) : 0.0; };

    switch (state)
    {
        case attackState:
        {
            const double t = seconds (*attack);
            v = segmentValue (t);
            if (gateOff)
            {
                state = releaseState;
                segment.begin (v, 0.0);
            }
            // Tested after the gate, so a finished or zero-length attack enters decay even with
            // the gate off, and the release waits for a later call.
            if (v >= 1.0 || t == 0.0)
            {
                state = decayState;
                segment.begin (1.0, s);
                v = 1.0;
            }
            break;
        }
        case decayState:
        {
            const double t = seconds (*decay);
            v = segmentValue (t);
            if (gateOff)
            {
                state = releaseState;
                segment.begin (v, 0.0);
            }
            if (retrigger)
            {
                state = attackState;
                segment.begin (v, 1.0);
            }
            if (s >= v || t == 0.0)
            {
                state = sustainState;
                v = s;
            }
            break;
        }
        case sustainState:
            v = s;
            if (gateOff)
            {
                state = releaseState;
                segment.begin (s, 0.0);
            }
            if (retrigger)
            {
                state = attackState;
                segment.begin (v, 1.0);
            }
            break;
        case releaseState:
        {
            const double t = seconds (*release);
            v = segmentValue (t);
            if (gateOn || retrigger)
            {
                state = attackState;
                segment.begin (v, 1.0);
            }
            if (v <= 0.0 || t == 0.0)
            {
                state = idle;
                segment.sampleCount = 0.0;
                v = 0.0;
            }
            break;
        }
        default:
            v = 0.0;
            state = idle;
            if (gateOn)
            {
                state = attackState;
                segment.begin (0.0, 1.0);
            }
            break;
    }

    retrigger = false;
    const double sens = *velocitySensitivity;
    // Velocity 0.5 at sensitivity 0.4 scales by 0.2 + 0.6 = 0.8; sensitivity 0 ignores velocity.
    return (*velocity * sens + 1.0 - sens) * v;
}
