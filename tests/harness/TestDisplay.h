#pragma once

#include "core/GlobalTimer.h"

/** A 60 Hz display on the test's clock, refreshing as a window's display would and so pacing the shared
    timer (nothing else drives it while the test pumps no messages). It starts idle: nothing has changed
    on screen or from outside for longer than the timer's hold, so its ticks are thinned. */
struct TestDisplay
{
    explicit TestDisplay (GlobalTimer& t) : timer (t) { settle(); }

    juce::uint32 frameTime() const { return start + (juce::uint32) (frames * 50 / 3); }

    /** One refresh; true when it ran the clients. */
    bool frame()
    {
        ++frames;
        const int before = ticks;
        timer.displayRefreshed (frameTime());
        return ticks > before;
    }

    /** Refreshes until one ticks: the next frame is the first one a thinned timer skips. */
    void untilTick()
    {
        for (int i = 0; i < 10; ++i)
            if (frame())
                return;
    }

    /** Refreshes for longer than the hold, then until a tick: thinned again, and between two ticks. */
    void settle()
    {
        const auto from = frameTime();
        while (frameTime() - from < (juce::uint32) GlobalTimer::activeHoldMs + 100)
            frame();
        untilTick();
    }

    GlobalTimer& timer;
    int ticks = 0;
    GlobalTimerClient counter { [this] { ++ticks; } };
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    int frames = 0;
};
