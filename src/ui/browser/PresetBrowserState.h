#pragma once

#include "plugin/TypedBroadcaster.h"
#include "presets/PluginPreferences.h"

#include <nlohmann/json.hpp>

#include <string>

class PresetListFilter;

/** Layout of the preset browser (drawer height, panel widths, open flags, cell size), kept by the
    processor and stored in the preferences under "PresetBrowser". */
class PresetBrowserState
{
public:
    PresetBrowserState (PluginPreferences& prefs, PresetListFilter& filter)
        : preferences (&prefs), presetFilter (&filter), listener (prefs.broadcaster, [this] { layoutBroadcaster.sendUpdateAsync(); })
    {
    }

    int browserY = 255;
    int tagsX = 200;
    bool tagsOpen = true;
    int infoX = 800;
    bool infoOpen = true;
    int presetSize = 1;

    bool shown = false;

    /** Shows or hides the browser; a change is announced on both broadcasters. */
    void setShown (bool shouldShow)
    {
        if (shouldShow == shown)
            return;
        shown = shouldShow;
        shownBroadcaster.sendUpdateAsync (shown);
        layoutBroadcaster.sendUpdateAsync();
    }

    const std::string yKey = "pBrws-Y", tagsXKey = "pBrwsTags-X", tagsOpenKey = "pBrwsTags-Open", infoXKey = "pBrwsInfo-X",
                      infoOpenKey = "pBrwsInfo-Open", presetSizeKey = "pBrws-PresetSize", sortByKey = "pBrws-SortBy",
                      sortAscKey = "pBrws-SortAsc";
    const PreferenceEntry<nlohmann::ordered_json> entry { "PresetBrowser", nullptr };

    PluginPreferences* preferences;
    PresetListFilter* presetFilter;
    TypedBroadcaster<void> layoutBroadcaster;
    TypedBroadcaster<bool> shownBroadcaster;

private:
    TypedListener<void> listener;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserState)
};
