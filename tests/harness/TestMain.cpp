#include "TemporaryHome.h"
#include "TestWatchdog.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const TemporaryHome home;
    if (! TestWatchdog::install())
        return 2;

    // The test thread is the message thread; broadcasters and timers deliver when a test pumps messages.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
