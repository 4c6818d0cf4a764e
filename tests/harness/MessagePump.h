#pragma once

#include <juce_events/juce_events.h>

/** Runs the message loop of the test thread for a while, delivering async updates and timers. */
inline void pumpMessages (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until done() holds or the time is up; returns done(). For results that arrive
    through timers, whose first tick a busy machine may delay. */
template <typename Predicate>
bool pumpUntil (Predicate&& done, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (5);
    return done();
}
