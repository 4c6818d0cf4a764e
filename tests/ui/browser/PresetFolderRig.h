#pragma once

#include "BrowserTestSupport.h"

#include <string>

/** The browser rig over a presets folder of `count` small presets named "Preset 000" ... (authors and
    dates vary), written before the processor reads the folder, with the instance preferences loaded. */
class PresetFolderRig : public BrowserRig
{
protected:
    explicit PresetFolderRig (int count) : numPresets (count)
    {
        home.presetsFolder().createDirectory();
        for (int i = 0; i < numPresets; ++i)
        {
            VelaPreset p (nameFor (i));
            p.author = i % 2 == 0 ? "Ada" : "Bo";
            p.parameters = { { " Wet", 0.25f + 0.5f * (float) (i % 2) } };
            p.tags = { "my presets" };
            p.dateCreated = p.dateModified = localTimeFromSeconds (1700000000 + 60 * (numPresets - i));
            home.presetsFolder().getChildFile (juce::String (nameFor (i)) + ".preset").replaceWithText (presetToText (p));
        }
    }

    void SetUp() override
    {
        BrowserRig::SetUp();
        ASSERT_TRUE (pumpUntil ([this] { return preferences::isUsableDocument (proc().getPluginPreferences().getDocument()); }));
        ASSERT_TRUE (pumpUntil ([this] { return (int) filter().visiblePresetIds.size() == numPresets; }));
    }

    /** Runs the message loop until the shared list's pool is idle. */
    void waitForJobs() { ::waitForJobs (list()); }

    PresetListFilter& filter() { return proc().presetFilter; }
    PresetBrowserState& state() { return proc().getPresetBrowserState(); }

    /** The "PresetBrowser" object of the instance preferences (null when never saved). */
    nlohmann::ordered_json savedLayout()
    {
        return proc().getPluginPreferences().getValue (state().presetBrowserEntry);
    }

    std::string idOf (const std::string& name)
    {
        const juce::ScopedLock sl (list().presetsLock);
        for (const auto& [id, preset] : list().presets)
            if (preset->name == name)
                return id;
        return {};
    }

    static std::string nameFor (int i) { return "Preset " + juce::String (i).paddedLeft ('0', 3).toStdString(); }

    const int numPresets;
};
