#pragma once

#include "harness/MessagePump.h"
#include "presets/PluginPreferences.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

/** Process defaults on a private file and one instance document, both loaded. */
struct PreferencesRig
{
    juce::TemporaryFile folderHolder;
    juce::File folder = folderHolder.getFile();
    juce::File file = [this] { folder.createDirectory(); return folder.getChildFile ("prefs.prf"); }();
    DefaultPluginPreferences defaults { file };
    PluginPreferences prefs { &defaults };

    PreferencesRig()
    {
        for (int i = 0; i < 400 && ! preferences::isUsableDocument (prefs.getDocument()); ++i)
            pumpMessages (5);
        pumpMessages (10);
        EXPECT_TRUE (preferences::isUsableDocument (prefs.getDocument()));
    }

    ~PreferencesRig() { folder.deleteRecursively(); }

    /** Waits for the pool to write the file (a save queued before). */
    juce::String fileTextAfterSave()
    {
        for (int i = 0; i < 400 && defaults.getNumJobs() > 0; ++i)
            pumpMessages (5);
        return file.loadFileAsString();
    }
};
