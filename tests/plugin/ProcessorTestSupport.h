#pragma once

#include "harness/MessagePump.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "presets/PluginPreferences.h"

/** Runs the message loop until the instance's preferences document has loaded (at most ~2 s). */
inline void waitForPreferences (MorrowgladeAudioProcessor& p)
{
    for (int i = 0; i < 400 && ! preferences::isUsableDocument (p.getPluginPreferences().getDocument()); ++i)
        pumpMessages (5);
    pumpMessages (20);
}
