#pragma once

#include <juce_events/juce_events.h>

/** Runs the message loop of the test thread for a while, delivering async updates and timers. */
inline void pumpMessages (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Passed as pumpUntil's time limit: wait for the event however long it takes. */
inline constexpr int untilDone = -1;

/** Runs the message loop until done() holds; returns done(). For results that arrive through timers or
    worker threads, which a busy machine may delay for any time: by default there is no time limit (an
    event that never comes meets the test's timeout). A limit is for waits whose event may rightly not
    come, where the test goes on either way. */
template <typename Predicate>
bool pumpUntil (Predicate&& done, int timeoutMilliseconds = untilDone)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! done())
    {
        if (timeoutMilliseconds >= 0 && juce::Time::getMillisecondCounter() - start >= (juce::uint32) timeoutMilliseconds)
            break;
        pumpMessages (5);
    }
    return done();
}
