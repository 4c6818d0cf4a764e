#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PluginPreferences.h"

#include <nlohmann/json.hpp>

#include <string>

class PresetListFilter;

/** Layout of the preset browser (drawer height, panel widths, open flags, cell size and whether it is
    shown), kept by the processor so it outlives every editor window. All but the shown flag are stored,
    with the grid's sort order, in the preferences under "PresetBrowser" and read back whenever the
    preferences change. Message thread only. */
class PresetBrowserState
{
public:
    PresetBrowserState (PluginPreferences& prefs, PresetListFilter& filter);

    /** Writes the layout and the filter's sort order into the instance preferences. */
    void saveToPreferences();

    /** Changes the shown flag; announces it (and a layout change) only when it changes. */
    void setShown (bool newShown);

    /** Reads the stored layout back; an unusable value changes nothing and announces nothing. */
    void readFromPreferences();

    /** The stored value with the current layout and the filter's sort order. */
    nlohmann::ordered_json toJson() const;

    int browserY = 255;
    int tagsWidth = 200;
    bool tagsOpen = true;
    int infoX = 800;
    bool infoOpen = true;
    int presetSize = 1;
    bool shown = false;

    const std::string yKey = "pBrws-Y", tagsXKey = "pBrwsTags-X", tagsOpenKey = "pBrwsTags-Open", infoXKey = "pBrwsInfo-X",
                      infoOpenKey = "pBrwsInfo-Open", presetSizeKey = "pBrws-PresetSize", sortByKey = "pBrws-SortBy",
                      sortAscKey = "pBrws-SortAsc";
    const PreferenceEntry<nlohmann::ordered_json> presetBrowserEntry { "PresetBrowser", nullptr };

    PluginPreferences* prefs;
    PresetListFilter* filter;
    TypedBroadcaster<void> stateBroadcaster;
    TypedBroadcaster<bool> shownBroadcaster;

    // Stored positions are kept inside the 960 x 514 window, so a damaged preferences file can never
    // move the browser or a side panel out of reach.
    static constexpr int windowWidth = 960;
    static constexpr int maxBrowserY = 514 - 46 - 36; // the tool bar stays above the bottom bar

private:
    TypedListener<void> listener;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserState)
};
