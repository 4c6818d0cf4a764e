/*
 * Checks how PresetListFilter turns a preset list into an ordered view of ids plus counts of
 * favourites, controller and note assignments and tags. The fixture builds a real list in a
 * temporary home and gives the filter a fake source of MIDI assignments. Most tests add presets
 * with fixed ids, set the filter's public fields, run an update and compare the ids. The tag
 * toggling and the last two tests skip that explicit update, because there the filter must refresh
 * itself.
 */
#include "PresetTestSupport.h"

#include "presets/PresetListFilter.h"

#include <map>
#include <set>

namespace
{
// Answers the filter's MIDI questions from two sets, so a test assigns a preset just by inserting
// its id.
struct FakeInquirer : PresetMidiInquirer
{
    bool isPresetAssignedToCC (const std::string& id) override { return cc.count (id) > 0; }
    bool isPresetAssignedToNote (const std::string& id) override { return notes.count (id) > 0; }

    std::set<std::string> cc, notes;
};

struct FilterFixture : ::testing::Test
{
    TemporaryHome home;
    std::unique_ptr<VelaPresetList> list;
    // Declared before the filter, which gets its address, so it outlives the filter.
    FakeInquirer inquirer;
    std::unique_ptr<PresetListFilter> filter;

    void SetUp() override
    {
        list = std::make_unique<VelaPresetList> (home.productFolder());
        // Lets the list's start-up jobs finish first, so that they can't change the list in the
        // middle of a test.
        waitForJobs (*list);
        filter = std::make_unique<PresetListFilter> (*list, &inquirer);
    }

    void TearDown() override
    {
        // The filter works on this list and reacts to its changes, so it has to go before the list
        // does.
        filter.reset();
        list.reset();
    }

    void add (const std::string& id, const std::string& name, const std::string& author, std::int64_t date,
              std::unordered_set<std::string> tags = {})
    {
        auto p = std::make_unique<VelaPreset> (name);
        // Replaces the preset's own id with a fixed one that the expectations can name.
        p->id = id;
        p->author = author;
        p->dateModified = localTimeFromSeconds (date);
        p->tags = std::move (tags);
        list->addPreset (std::move (p));
    }

    std::vector<std::string> visible()
    {
        // Changing a filter field is followed by an explicit update here, so the result doesn't
        // depend on the message loop.
        filter->update();
        return filter->visiblePresetIds;
    }

    // For tests where order is irrelevant: the set drops it.
    std::set<std::string> visibleSet()
    {
        const auto v = visible();
        return { v.begin(), v.end() };
    }
};
} // namespace

TEST_F (FilterFixture, SearchLooksAtNameAndAuthorOnly)
{
    add ("1", "Warm PAD", "", 0);
    add ("2", "Lead", "Padster", 0);
    add ("3", "Bass", "Someone", 0, { "pad" });
    add ("4", "\u00c9cho", "", 0);

    // Names and authors are lowered before matching but the search text is not: "pad" finds "Warm
    // PAD" and "Padster", while "PAD" finds nothing. Preset 3 has "pad" only as a tag and never
    // matches.
    const std::pair<const char*, std::set<std::string>> cases[] = {
        { "", { "1", "2", "3", "4" } },
        { "pad", { "1", "2" } },
        { "PAD", {} },
        { "ster", { "2" } },
        { "\u00e9cho", {} }, // accented capitals are not folded
        { "\u00c9cho", { "4" } },
    };
    for (const auto& [search, expected] : cases)
    {
        filter->searchText = search;
        EXPECT_EQ (visibleSet(), expected) << search;
    }
}

TEST_F (FilterFixture, TriStatesAndCounts)
{
    add ("fav", "A", "", 0);
    add ("cc", "B", "", 0);
    add ("note", "C", "", 0);
    add ("all", "D", "", 0);
    // "not listed" belongs to no preset, so it must not raise favouriteCount: the unfiltered row
    // expects 2, not 3.
    list->favouriteIds = { "fav", "all", "not listed" };
    inquirer.cc = { "cc", "all" };
    inquirer.notes = { "note", "all" };

    struct Case
    {
        // 0 ignores the property, 1 requires it and -1 rejects it; a preset has to pass all three.
        int fav, cc, note;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        { 0, 0, 0, { "fav", "cc", "note", "all" } },
        { 1, 0, 0, { "fav", "all" } },
        { -1, 0, 0, { "cc", "note" } },
        { 0, 1, 0, { "cc", "all" } },
        { 0, -1, 0, { "fav", "note" } },
        { 0, 0, 1, { "note", "all" } },
        { 1, 1, 1, { "all" } },
        { -1, -1, -1, {} },
    };
    for (const auto& c : cases)
    {
        filter->favouriteFilter = c.fav;
        filter->ccFilter = c.cc;
        filter->noteFilter = c.note;
        EXPECT_EQ (visibleSet(), c.expected) << c.fav << c.cc << c.note;
        // The counts cover visible presets only. With ccFilter at 1 the view is "cc" and "all", so
        // favouriteCount is 1 although two listed presets are favourites.
        EXPECT_EQ (filter->favouriteCount, static_cast<int> (std::count_if (c.expected.begin(), c.expected.end(), [] (auto& id) { return id == "fav" || id == "all"; })));
        EXPECT_EQ (filter->ccCount, static_cast<int> (std::count_if (c.expected.begin(), c.expected.end(), [] (auto& id) { return id == "cc" || id == "all"; })));
        EXPECT_EQ (filter->noteCount, static_cast<int> (std::count_if (c.expected.begin(), c.expected.end(), [] (auto& id) { return id == "note" || id == "all"; })));
    }
}

TEST_F (FilterFixture, FavouriteFilterWithNoFavouritesGivesEmptyViewAndDefaultNext)
{
    add ("1", "A", "", 0);
    filter->favouriteFilter = 1;
    EXPECT_TRUE (visible().empty());
    EXPECT_EQ (filter->nextPresetId ("1"), list->defaultPreset.id);
}

TEST_F (FilterFixture, IncludedAndExcludedTagsAndToggling)
{
    add ("bd", "A", "", 0, { "bass", "dark" });
    add ("b", "B", "", 0, { "bass" });
    add ("d", "C", "", 0, { "dark" });
    add ("none", "D", "", 0);

    filter->toggleTag ("bass", true);
    filter->toggleTag ("dark", true);
    // Reads the ids without calling update(), so toggleTag itself must rebuild the view. Included
    // tags combine with "and": only "bd" has both.
    EXPECT_EQ (std::set<std::string> (filter->visiblePresetIds.begin(), filter->visiblePresetIds.end()), (std::set<std::string> { "bd" }));

    filter->toggleTag ("dark", false); // already included: cleared whatever the modifier
    EXPECT_FALSE (filter->isTagIncluded ("dark"));
    EXPECT_FALSE (filter->isTagExcluded ("dark"));

    filter->toggleTag ("dark", false);
    EXPECT_TRUE (filter->isTagExcluded ("dark"));
    // "bass" is still included and "dark" now excluded, which drops "bd" and leaves "b".
    EXPECT_EQ (std::set<std::string> (filter->visiblePresetIds.begin(), filter->visiblePresetIds.end()), (std::set<std::string> { "b" }));

    // An excluded tag is cleared too, even with true; it doesn't jump to included.
    filter->toggleTag ("dark", true);
    filter->toggleTag ("bass", true);
    EXPECT_TRUE (filter->includedTags.empty());
    EXPECT_TRUE (filter->excludedTags.empty());
    EXPECT_EQ (filter->visiblePresetIds.size(), 4u);
}

TEST_F (FilterFixture, TagCountsAndPinnedTags)
{
    add ("1", "A", "", 0, { "bass", "dark" });
    add ("2", "B", "", 0, { "bass" });
    add ("3", "C", "", 0, { "acid" });
    list->pinnedTags = { "zz pinned", "bass" };

    filter->update();
    EXPECT_EQ (filter->tagCounts, (std::map<std::string, int> { { "acid", 1 }, { "bass", 2 }, { "dark", 1 }, { "zz pinned", 0 } }));
    // Highest count first, equal counts by name: "acid" comes before "dark".
    EXPECT_EQ (filter->sortedTags, (std::vector<std::pair<int, std::string>> { { 2, "bass" }, { 1, "acid" }, { 1, "dark" }, { 0, "zz pinned" } }));

    filter->searchText = "c";
    filter->update();
    // Only preset 3, named "C", matches, so "bass" falls to 0. It stays listed because it is
    // pinned, while the unpinned "dark" disappears.
    EXPECT_EQ (filter->tagCounts, (std::map<std::string, int> { { "acid", 1 }, { "bass", 0 }, { "zz pinned", 0 } }));
}

TEST_F (FilterFixture, SortTable)
{
    add ("a", "a", "zed", 300);
    add ("ab", "ab", "Amy", 100);
    add ("B", "B", "amy", 200);
    add ("lead1", "Lead", "bob", 50);
    add ("lead2", "lead", "Bobby", 40);

    struct Case
    {
        int sortBy;
        bool ascending;
        std::vector<std::string> expected;
    };
    // Letter case is ignored, so "ab" sorts before "B". "Lead" and "lead" tie by name, and the one
    // with the earlier date (40 against 50) comes first, against the order of adding. Descending
    // is the exact reverse, ties included. sortBy 1 orders by author, 2 by date, and the unknown
    // value 5 acts like 0, by name.
    const Case cases[] = {
        { 0, true, { "a", "ab", "B", "lead2", "lead1" } },
        { 0, false, { "lead1", "lead2", "B", "ab", "a" } },
        { 5, true, { "a", "ab", "B", "lead2", "lead1" } },
        { 1, true, { "ab", "B", "lead1", "lead2", "a" } },
        { 1, false, { "a", "lead2", "lead1", "B", "ab" } },
        { 2, true, { "lead2", "lead1", "ab", "B", "a" } },
        { 2, false, { "a", "B", "ab", "lead1", "lead2" } },
    };
    for (const auto& c : cases)
    {
        filter->sortBy = c.sortBy;
        filter->sortAscending = c.ascending;
        EXPECT_EQ (visible(), c.expected) << c.sortBy << " " << c.ascending;
    }
}

TEST_F (FilterFixture, SorterTreatsVanishedIdsAsTheDefaultPreset)
{
    add ("x", "Zzz", "", 0);
    PresetListFilter::PresetSorter sorter (list.get(), true);
    EXPECT_TRUE (sorter.compare ("gone", "x")); // "Init" before "Zzz"
    EXPECT_FALSE (sorter.compare ("x", "gone"));
    // An id must not sort before itself, as std::sort requires of its comparison.
    EXPECT_FALSE (sorter.compare ("gone", "gone"));
}

TEST_F (FilterFixture, NextPresetIdWraps)
{
    add ("1", "A", "", 0);
    add ("2", "B", "", 0);
    add ("3", "C", "", 0);
    filter->update();
    EXPECT_EQ (filter->nextPresetId ("1"), "2");
    EXPECT_EQ (filter->nextPresetId ("3"), "1");
    // An id outside the view leads to the first visible preset.
    EXPECT_EQ (filter->nextPresetId ("not visible"), "1");
}

TEST_F (FilterFixture, ListChangesRebuildTheViewAndSignal)
{
    int signals = 0;
    // The listener captures the counter by reference, so the counter is declared first and
    // outlives it.
    TypedListener<void> viewListener (filter->broadcaster, [&signals] { ++signals; });
    list->savePreset (std::make_unique<VelaPreset> ("New"));
    waitForJobs (*list);
    pumpMessages (20);
    EXPECT_EQ (filter->visiblePresetIds.size(), 1u);
    // A save may notify more than once, so only a minimum is checked.
    EXPECT_GE (signals, 1);
}

TEST_F (FilterFixture, FavouritesCountFollowsEveryFavouriteChange)
{
    add ("1", "A", "", 0);
    add ("2", "B", "", 0);
    // Sets the baseline with both presets visible and no favourites.
    filter->update();
    ASSERT_EQ (filter->favouriteCount, 0);

    // No caller updates the filter: the list's notification alone must recount.
    list->addFavouriteId ("1");
    list->addFavouriteId ("2");
    EXPECT_TRUE (pumpUntil ([this] { return filter->favouriteCount == 2; }));
    list->removeFavouriteId ("1");
    EXPECT_TRUE (pumpUntil ([this] { return filter->favouriteCount == 1; }));
    // Lets the queued favourites saves finish before the list and its temporary folder go.
    waitForJobs (*list);
}
