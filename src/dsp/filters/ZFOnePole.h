#pragma once

/** Zero-delay one-pole step with gain g = tan (pi f / fs) and divisor factor G = 1 / (g + 1). The state
    lives with the caller, so one coefficient pair can drive several independent stages. */
struct ZFOnePole
{
    double g = 0.0;
    double G = 1.0;

    void setGain (double gain) noexcept
    {
        g = gain;
        G = 1.0 / (gain + 1.0);
    }

    struct Outputs
    {
        double lowpass, highpass;
    };

    template <typename V>
    struct OutputsOf
    {
        V lowpass, highpass;
    };

    /** The step on explicit gains: also per lane. */
    template <typename V>
    static OutputsOf<V> stepWith (V g, V G, V& state, V x) noexcept
    {
        const V hp = x - (g * x + state) * G;
        const V v = g * hp;
        const V lp = state + v;
        state = v + lp;
        return { lp, hp };
    }

    Outputs step (double& state, double x) const noexcept
    {
        const auto o = stepWith (g, G, state, x);
        return { o.lowpass, o.highpass };
    }

    double lowpass (double& state, double x) const noexcept { return step (state, x).lowpass; }
    double highpass (double& state, double x) const noexcept { return step (state, x).highpass; }
    double allpass (double& state, double x) const noexcept
    {
        const auto o = step (state, x);
        return o.lowpass - o.highpass;
    }
};
