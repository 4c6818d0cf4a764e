#pragma once

/** Click-free switching between the children of a model or order switcher: the active child's output
    fades to silence, the child is exchanged, and the new one fades back in. Advanced once per host
    sample; the gain is applied per sub-sample by the owner. */
struct ModelCrossfade
{
    enum FadeState
    {
        Steady = 0,
        FadingOut = 1,
        Switching = 2,
        FadingIn = 3
    };

    int requestedIndex = 0;
    int activeIndex = 0;
    int fadeState = Steady;
    double fadeGain = 1.0;
    double fadeStep = 80.0 / 44100.0;

    /** Full gain on child 0, no fade in progress. */
    void restart (double sampleRate) noexcept
    {
        fadeGain = 1.0;
        setSampleRate (sampleRate);
        fadeState = Steady;
        requestedIndex = activeIndex = 0;
    }

    /** 12.5 ms per fade direction at the host rate. */
    void setSampleRate (double sampleRate) noexcept { fadeStep = 80.0 / sampleRate; }

    /** Takes the newest request and runs one step; returns true on the call that exchanges the child. */
    bool advance (int request) noexcept
    {
        requestedIndex = request;
        switch (fadeState)
        {
            case Steady:
                if (requestedIndex != activeIndex)
                    fadeState = FadingOut;
                return false;
            case FadingOut:
                fadeGain -= fadeStep;
                if (fadeGain <= 0.0)
                {
                    fadeGain = 0.0;
                    fadeState = Switching;
                }
                return false;
            case Switching:
                activeIndex = requestedIndex;
                fadeState = FadingIn;
                return true;
            default:
                fadeGain += fadeStep;
                if (fadeGain >= 1.0)
                {
                    fadeGain = 1.0;
                    fadeState = Steady;
                }
                return false;
        }
    }

    /** int (value x scale + 0.5) for a selector nominally in 0..1, the value clamped to 0..1 (NaN reads
        as 0) and the index to count - 1, so it always names a child. */
    static int selectorIndex (double value, double scale, int count) noexcept
    {
        const double v = value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;
        const int index = (int) (v * scale + 0.5);
        return index < count ? index : count - 1;
    }
};
