#pragma once

#include "dsp/filters/FilterBaseClass.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>

/** The per-channel values a filter slot binds into a filter pair, and the slot's calling order:
    perBlockUpdate per block, updateCoefficients per host sample, process per sub-sample (left, then right).
    Tests bind a pair's members to these fields themselves (member names differ per class). */
struct FilterRig
{
    struct Channel
    {
        double input = 0.0;
        double output = 0.0;
        double cutoffKnob = 0.5;
        double cutoffPosition = 0.0;
        double cutoffNormalised = 0.2;
        double resonance = 0.0;
        double sliderA = 0.0, sliderB = 0.0, sliderC = 0.0, sliderD = 0.0;
    };

    Channel left, right;

    /** Sets the knob-derived values on both channels the way the slot computes them. */
    void setCutoffKnob (double knob, double sampleRate, int factor, double f76 = 659.2551138257398)
    {
        for (auto* c : { &left, &right })
        {
            c->cutoffKnob = knob;
            c->cutoffPosition = 2.0 * (knob - 0.5);
            const double nyquistScale = 2.0 / (factor * sampleRate);
            c->cutoffNormalised = juce::jlimit (0.0, 1.0, f76 * std::exp2 (5.0 * c->cutoffPosition) * nyquistScale);
        }
    }

    void setCutoffHz (double hz, double sampleRate, int factor)
    {
        const double knob = 0.5 + std::log2 (hz / 659.2551138257398) / 10.0;
        setCutoffKnob (knob, sampleRate, factor);
    }

    void setResonance (double r) { left.resonance = right.resonance = r; }
    void setSliders (double a, double b, double c, double d)
    {
        for (auto* ch : { &left, &right })
        {
            ch->sliderA = a;
            ch->sliderB = b;
            ch->sliderC = c;
            ch->sliderD = d;
        }
    }

    /** Resets and prepares both filters as the slot's builder does. */
    static void preparePair (FilterBaseClass& l, FilterBaseClass& r, double sampleRate, int factor, int blockSize = 512)
    {
        l.reset();
        r.reset();
        l.prepare (blockSize, factor, sampleRate);
        r.prepare (blockSize, factor, sampleRate);
    }

    /** Runs a stereo signal through the pair at host rate with zero-stuffed-free sample-and-hold upsampling
        (each sub-sample gets the host sample; the output is the last sub-sample). Good enough for level
        and stability checks; frequency checks should use factor 1. beforeSample runs before each host sample. */
    juce::AudioBuffer<double> run (FilterBaseClass& l, FilterBaseClass& r, const juce::AudioBuffer<double>& in,
                                   int factor, int blockSize = 512,
                                   const std::function<void (int)>& beforeSample = {})
    {
        juce::AudioBuffer<double> out (2, in.getNumSamples());
        for (int i = 0; i < in.getNumSamples(); ++i)
        {
            if (i % blockSize == 0)
            {
                l.perBlockUpdate();
                r.perBlockUpdate();
            }
            if (beforeSample)
                beforeSample (i);
            l.updateCoefficients();
            r.updateCoefficients();
            for (int k = 0; k < factor; ++k)
            {
                left.input = in.getSample (0, i);
                right.input = in.getSample (in.getNumChannels() > 1 ? 1 : 0, i);
                l.process();
                r.process();
            }
            out.setSample (0, i, left.output);
            out.setSample (1, i, right.output);
        }
        return out;
    }
};
