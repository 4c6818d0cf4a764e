#include "core/AudioMeter.h"
#include "core/DisplayStore.h"
#include "core/SafeAsyncFunction.h"
#include "core/SharedString.h"
#include "harness/TestDisplay.h"
#include "params/VelaParam.h"
#include "ui/controls/ParamComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
/** A poller at a control's or a meter's rate that notes the tick at which it first saw its value change. */
struct Poller : TimerComponent
{
    Poller (int rateHz, std::function<juce::String()> readValue) : TimerComponent (rateHz), read (std::move (readValue))
    {
        shown = read();
        setVisible (true);
    }

    void timerCallback() override
    {
        ++polls;
        if (const auto now = read(); now != shown)
        {
            shown = now;
            ++changesSeen;
        }
    }

    std::function<juce::String()> read;
    juce::String shown;
    int polls = 0, changesSeen = 0;
};

void onAnotherThread (std::function<void()> f) { std::thread (std::move (f)).join(); }
} // namespace

// Whatever changes outside the editor (host automation, the engine's meters, a restored name, a request for
// the message thread) is shown within the frames its poller's rate allows, even by an idle, thinned window:
// one frame at 60 Hz, two at 30 Hz (whichever of its two ticks the change falls before).
TEST (OutsideChanges, ShowWithinTheFramesTheirPollersRateAllows)
{
    VelaParam cutoff ("Cutoff", "", "cutoff", 0.25);
    float outputLevel = 0.0f;
    bool outputClip = false;
    AudioMeter outputMeter;
    outputMeter.setOutputs (&outputLevel, &outputClip);
    SharedString metaKnobName (juce::String ("Meta Knob"));
    int asyncRuns = 0;
    SafeAsyncFunction hostNotification ([&] { ++asyncRuns; });

    Poller knob (60, [&] { return juce::String (cutoff.get()); });
    Poller meter (30, [&] { return juce::String (display::load (&outputLevel)); });
    Poller nameLabel (30, [&] { return metaKnobName.get(); });
    juce::SharedResourcePointer<GlobalTimer> sharedTimer;
    TestDisplay display (sharedTimer.get());

    float level = 0.0f;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
        int framesAllowed; // 0: nothing changed, and the next frame keeps the idle window's thinning
    };
    const Case cases[] = {
        { "a parameter set on another thread", [&] { onAnotherThread ([&] { cutoff.setValue (cutoff.getValue() + 0.125f); }); },
          [&] { return knob.changesSeen > 0; }, 1 },
        { "a triggered function", [&] { onAnotherThread ([&] { hostNotification.trigger(); }); },
          [&] { return asyncRuns > 0; }, 1 },
        { "an output level after a silence", [&] { onAnotherThread ([&] {
              outputMeter.peak = (level += 0.25f);
              outputMeter.process();
          }); },
          [&] { return meter.changesSeen > 0; }, 2 },
        { "a meta-knob name restored on another thread",
          [&] { onAnotherThread ([&] { metaKnobName.set ("Sweep " + juce::String (level += 1.0f)); }); },
          [&] { return nameLabel.changesSeen > 0; }, 2 },
        { "the same level stored again", [&] { onAnotherThread ([&] { outputMeter.process(); }); },
          [] { return false; }, 0 },
        { "the same name set again", [&] { onAnotherThread ([&] { metaKnobName.set (metaKnobName.get()); }); },
          [] { return false; }, 0 },
    };

    for (const bool thirtyHertzJustPolled : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (thirtyHertzJustPolled ? ", 30 Hz poll on the last tick" : ", 30 Hz poll due"));
            // Silent, idle, and between two ticks at the chosen phase of the 30 Hz pollers (the meter and the
            // name label poll at the same ticks).
            outputMeter.peak = outputMeter.level = 0.0;
            outputMeter.process();
            display.settle();
            for (bool polled = false; polled != thirtyHertzJustPolled;)
            {
                const int before = meter.polls;
                display.untilTick();
                polled = meter.polls > before;
            }
            knob.changesSeen = meter.changesSeen = nameLabel.changesSeen = asyncRuns = 0;

            c.change();
            if (c.framesAllowed == 0)
            {
                EXPECT_FALSE (display.frame()) << "nothing changed: the idle window stays thinned";
                continue;
            }
            int frames = 0;
            while (! c.shown() && frames < 10)
            {
                display.frame();
                ++frames;
            }
            EXPECT_TRUE (c.shown());
            EXPECT_LE (frames, c.framesAllowed);
        }
}
