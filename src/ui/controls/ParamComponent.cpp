/*
 * Divides the shared timer's ticks so that timerCallback() runs near the requested rate while
 * visible; hiding or deleting takes the client off the timer.
 */
#include "ParamComponent.h"

// At 20 Hz, 1000 / (20 * 16) = 3.125 rounds to every third tick.
TimerComponent::TimerComponent (int rate)
    : pollRateHz (rate),
      pollClient ([this] { tick(); }, false),
      ticksPerPoll (rate > 0 ? juce::jmax (1, juce::roundToInt (1000.0 / (rate * GlobalTimer::periodMs))) : 0)
{
}

TimerComponent::~TimerComponent() { pollClient.timer->removeClient (&pollClient); }

void TimerComponent::visibilityChanged()
{
    polling = isVisible() && pollRateHz > 0;
    if (polling)
        pollClient.start();
    else
        pollClient.timer->removeClient (&pollClient);
}

void TimerComponent::tick()
{
    if (++tickCount < ticksPerPoll)
        return;
    tickCount = 0;
    timerCallback();
}
