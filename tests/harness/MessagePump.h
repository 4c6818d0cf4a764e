#pragma once

#include <juce_events/juce_events.h>

/** Runs the message loop of the test thread for a while, delivering async updates and timers. */
inline void pumpMessages (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
