/*
 * Checks the layout state of the preset browser: how it is stored as one object in the instance
 * preferences, read back tolerantly and announced to listeners. A stored object travels from the
 * preferences' broadcaster to the state, which keeps the layout fields itself and passes the sort
 * order on to the list filter. Announcements are asynchronous, so tests pump messages after a
 * change before they look at fields or counters.
 */
#include "harness/MessagePump.h"
#include "presets/PreferencesRig.h"
#include "presets/PresetBrowserState.h"
#include "presets/PresetListFilter.h"
#include "presets/PresetTestSupport.h"
#include "presets/VelaPresetList.h"

#include <gtest/gtest.h>

namespace
{
using Json = nlohmann::ordered_json;

/** Instance preferences, a filter on a private preset list, and counters of the state's announcements. */
struct StateRig
{
    // Declaration order matters: the filter uses the list, the state uses the preferences and the
    // filter, and the counters listen to the state. Destruction runs the other way round, so users
    // go before what they use.
    PreferencesRig preferences;
    juce::TemporaryFile listFolder;
    VelaPresetList list { listFolder.getFile() };
    PresetListFilter filter { list, nullptr };
    PresetBrowserState state { preferences.prefs, filter };

    int stateCalls = 0;
    std::vector<bool> shownValues;
    TypedListener<void> stateCounter { state.stateBroadcaster, [this] { ++stateCalls; } };
    TypedListener<bool> shownCounter { state.shownBroadcaster, [this] (const bool& v) { shownValues.push_back (v); } };

    ~StateRig()
    {
        // Stops the list's jobs and waits without a time limit, so none of them still works in the
        // folder when it is deleted.
        list.removeAllJobs (true, -1);
        listFolder.getFile().deleteRecursively();
    }

    void store (const Json& value)
    {
        preferences.prefs.setValue ("PresetBrowser", value);
        pumpMessages (20);
    }

    // Flattens the layout into one vector for a single comparison, with flags as 0 or 1, in the
    // same order as Case::expected.
    std::vector<int> fields() const
    {
        return { state.browserY, state.tagsWidth, state.tagsOpen, state.infoX, state.infoOpen, state.presetSize };
    }
};
} // namespace

TEST (PresetBrowserState, DefaultsSaveInKeyOrderAndReadBack)
{
    StateRig rig;
    pumpMessages (20);
    EXPECT_EQ (rig.fields(), (std::vector<int> { 255, 200, 1, 800, 1, 1 }));
    EXPECT_FALSE (rig.state.shown);

    rig.state.saveToPreferences();
    pumpMessages (20);
    // Compares the exact text, so both the key order and the spelling of each key are part of the
    // stored format.
    EXPECT_EQ (rig.preferences.prefs.getValue (rig.state.presetBrowserEntry).dump(),
               R"({"pBrws-Y":255,"pBrwsTags-X":200,"pBrwsTags-Open":true,"pBrwsInfo-X":800,"pBrwsInfo-Open":true,)"
               R"("pBrws-PresetSize":1,"pBrws-SortBy":0,"pBrws-SortAsc":true})");

    // A changed layout and sort order survive into a new state (a new editor session) on the same preferences.
    rig.state.browserY = 120;
    rig.state.tagsWidth = 150;
    rig.state.infoOpen = false;
    rig.state.presetSize = 2;
    rig.filter.sortBy = 2;
    rig.filter.sortAscending = false;
    rig.state.saveToPreferences();

    // A separate filter, so the sort order checked below can only have come through the
    // preferences.
    PresetListFilter otherFilter (rig.list, nullptr);
    PresetBrowserState restored (rig.preferences.prefs, otherFilter);
    // The new state was built after the save, so an update is sent by hand to make it read the
    // stored object.
    rig.preferences.prefs.broadcaster.sendUpdateAsync();
    pumpMessages (20);
    EXPECT_EQ (restored.browserY, 120);
    EXPECT_EQ (restored.tagsWidth, 150);
    EXPECT_FALSE (restored.infoOpen);
    EXPECT_EQ (restored.presetSize, 2);
    EXPECT_EQ (otherFilter.sortBy, 2);
    EXPECT_FALSE (otherFilter.sortAscending);
    EXPECT_FALSE (restored.shown) << "the shown flag is never stored";
}

TEST (PresetBrowserState, StoredValuesAreReadTolerantly)
{
    struct Case
    {
        const char* what;
        const char* stored;
        std::vector<int> expected; // browserY, tagsWidth, tagsOpen, infoX, infoOpen, presetSize
        bool announces;
    };
    // Positions are limited to their range: 5000 becomes 432 and -40 becomes 0. 1e12 does not fit
    // an int, so it can end at 960 only if the limit is applied before narrowing. An unknown cell
    // size gives 0, while a missing one keeps the default 1.
    const Case cases[] = {
        { "only the cell size", R"({"pBrws-PresetSize": 2})", { 255, 200, 1, 800, 1, 2 }, true },
        { "fractions truncate, booleans count as numbers", R"({"pBrws-Y": 120.9, "pBrwsTags-X": true, "pBrwsInfo-X": -0.7})",
          { 120, 1, 1, 0, 1, 1 }, true },
        { "wrong types keep their fields", R"({"pBrws-Y": "10", "pBrwsTags-Open": 0, "pBrwsInfo-Open": false, "pBrws-PresetSize": null})",
          { 255, 200, 1, 800, 0, 1 }, true },
        { "positions outside the window are pulled in", R"({"pBrws-Y": 5000, "pBrwsTags-X": -40, "pBrwsInfo-X": 1e12})",
          { 432, 0, 1, 960, 1, 1 }, true },
        { "an unknown cell size is the small one", R"({"pBrws-PresetSize": 9})", { 255, 200, 1, 800, 1, 0 }, true },
        { "empty object", "{}", { 255, 200, 1, 800, 1, 1 }, false },
        { "null", "null", { 255, 200, 1, 800, 1, 1 }, false },
        { "an array", "[1, 2]", { 255, 200, 1, 800, 1, 1 }, false },
        { "a number", "42", { 255, 200, 1, 800, 1, 1 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StateRig rig;
        pumpMessages (20);
        // Drops announcements from start-up, so the count belongs to the stored value alone.
        rig.stateCalls = 0;
        rig.store (Json::parse (c.stored));
        EXPECT_EQ (rig.fields(), c.expected);
        EXPECT_EQ (rig.stateCalls, c.announces ? 1 : 0);
    }
}

TEST (PresetBrowserState, SortOrderReachesTheFilter)
{
    StateRig rig;
    waitForJobs (rig.list);
    int filterUpdates = 0;
    TypedListener<void> updates (rig.filter.broadcaster, [&] { ++filterUpdates; });
    pumpMessages (20);

    rig.store (Json::parse (R"({"pBrws-SortBy": 1, "pBrws-SortAsc": false})"));
    EXPECT_EQ (rig.filter.sortBy, 1);
    EXPECT_FALSE (rig.filter.sortAscending);
    // Two sort keys changed in one stored object, yet the filter announces once.
    EXPECT_EQ (filterUpdates, 1);

    // The same order again, or values of the wrong type, leave the filter alone.
    rig.store (Json::parse (R"({"pBrws-SortBy": 1.5, "pBrws-SortAsc": 0, "pBrws-Y": 100})"));
    // The same object also held a valid position, so a layout change must not trigger a new filter
    // pass.
    EXPECT_EQ (filterUpdates, 1);
    EXPECT_EQ (rig.filter.sortBy, 1);
    EXPECT_FALSE (rig.filter.sortAscending);

    rig.store (Json::parse (R"({"pBrws-SortBy": -3})"));
    EXPECT_EQ (rig.filter.sortBy, 0) << "an unknown sort is by name";
}

TEST (PresetBrowserState, ShownFlagAnnouncesOnlyChangesAndTheLatestValue)
{
    StateRig rig;
    pumpMessages (20);
    rig.stateCalls = 0;

    rig.state.setShown (false);
    pumpMessages (20);
    // The flag starts out false, so setting false again is no change and stays silent.
    EXPECT_TRUE (rig.shownValues.empty());
    EXPECT_EQ (rig.stateCalls, 0);

    rig.state.setShown (true);
    pumpMessages (20);
    EXPECT_EQ (rig.shownValues, std::vector<bool> { true });
    EXPECT_EQ (rig.stateCalls, 1);

    rig.state.setShown (false);
    rig.state.setShown (true);
    rig.state.setShown (false);
    pumpMessages (20);
    // Three changes made before messages run merge into one announcement that carries the last
    // value, false.
    EXPECT_EQ (rig.shownValues, (std::vector<bool> { true, false }));
    EXPECT_EQ (rig.stateCalls, 2);
    EXPECT_FALSE (rig.state.shown);
}
