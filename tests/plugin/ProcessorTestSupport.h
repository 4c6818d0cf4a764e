#pragma once

#include "harness/MessagePump.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "presets/PluginPreferences.h"

/** Runs the message loop until the instance's preferences document has loaded, however long that takes. */
inline void waitForPreferences (MorrowgladeAudioProcessor& p)
{
    pumpUntil ([&p] { return preferences::isUsableDocument (p.getPluginPreferences().getDocument()); });
    pumpMessages (20);
}
