/*
 * Tests the tag list of the preset browser: the chips it builds from the filter's counts, their
 * flow into rows, pinning by drop or by typing, and the height it reports to its viewport. Data
 * takes one path: presets and pins go into the rig's preset list, refresh() updates the filter,
 * and the pumped messages let the tag list rebuild its chips. The tests then compare those chips
 * as short strings, or their bounds in pixels. A rebuild replaces the chip objects, so a reference
 * to a chip must be fetched again after it.
 */
#include "BrowserTestSupport.h"

#include "ui/browser/PresetBrowserTagsList.h"
#include "ui/browser/TagFilterChips.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/DesktopWindow.h"

#include <gtest/gtest.h>

namespace
{
/** A chip of a fixed width, for the flow layout alone. */
struct FixedChip : TagComponent
{
    // Reports the given width as its preferred one, so a layout test can choose row ends to the
    // pixel without depending on a font.
    explicit FixedChip (int w) : width (w) {}
    int getPreferredWidth() override { return width; }
    int width;
};

class TagsList : public BrowserRig
{
protected:
    void SetUp() override
    {
        BrowserRig::SetUp();
        tags = std::make_unique<PresetBrowserTagsList> (proc());
        tags->setSkin (&skin);
        // Most tests never give the list any bounds, so the width for the flow is set here by
        // hand.
        tags->lastLayoutWidth = 200;
    }

    void TearDown() override
    {
        // The list was built on the rig's processor and points to its skin, so it has to go before
        // the rig is torn down.
        tags.reset();
        BrowserRig::TearDown();
    }

    PresetListFilter& filter() { return proc().presetFilter; }

    // Saves the current sound as a new preset with these tags and returns its id. It waits for the
    // save job, so the preset is stored when the caller goes on to pin, assign or refresh.
    std::string storeTagged (const std::string& name, std::unordered_set<std::string> presetTags)
    {
        auto preset = proc().captureCurrentPreset (name);
        preset->tags = std::move (presetTags);
        // Copied out first, because the preset is moved into the list on the next line and must
        // not be read after that.
        const auto id = preset->id;
        list().savePreset (std::move (preset));
        waitForJobs (list());
        return id;
    }

    /** Lets a filter update reach the list. */
    void refresh()
    {
        filter().update();
        pumpMessages (10);
    }

    /** Each chip as text: "+" for the add-tag chip, "fav n" / "cc n" / "note n" for the filter chips,
        "tag n" for a tag chip, with "+" or "-" appended for an included or excluded one. */
    static std::vector<std::string> describe (const std::vector<std::unique_ptr<TagComponent>>& chips)
    {
        std::vector<std::string> out;
        for (const auto& chip : chips)
        {
            if (dynamic_cast<AddTagEditor*> (chip.get()) != nullptr)
            {
                out.push_back ("+");
                continue;
            }
            auto* t = dynamic_cast<TagFilterBtn*> (chip.get());
            if (t == nullptr)
            {
                // An unexpected chip type shows up as a failed comparison that prints the whole
                // row, not as a null dereference.
                out.push_back ("?");
                continue;
            }
            std::string name = t->tag.toStdString();
            // Note is tried before cc, so a chip that matched both types would read as "note".
            if (dynamic_cast<FavFilterBtn*> (t) != nullptr)
                name = "fav";
            else if (dynamic_cast<MIDINoteFilterBtn*> (t) != nullptr)
                name = "note";
            else if (dynamic_cast<MIDICCFilterBtn*> (t) != nullptr)
                name = "cc";
            out.push_back (name + " " + t->countText.toStdString() + (t->included ? "+" : "") + (t->excluded ? "-" : ""));
        }
        return out;
    }

    using Names = std::vector<std::string>;

    // Finds a chip among the unpinned ones by component name. It throws when there is none, which
    // fails the test at once, since a reference cannot be null. The result is good until the next
    // rebuild.
    TagFilterBtn& otherChip (const std::string& tag)
    {
        for (auto& chip : tags->otherChips)
            if (chip->getName().toStdString() == tag)
                return dynamic_cast<TagFilterBtn&> (*chip);
        throw std::runtime_error ("no chip " + tag);
    }

    // Relies on the add-tag chip being the last of the pinned ones. Call refresh() before it:
    // until the first rebuild the vector is empty, and back() would be undefined.
    AddTagEditor& addTagChip() { return dynamic_cast<AddTagEditor&> (*tags->pinnedChips.back()); }

    /** Clicks the strip's add-tag chip open and returns it. */
    AddTagEditor& openAddTagChip()
    {
        auto& chip = addTagChip();
        SyntheticMouse mouse (chip);
        chip.mouseDown (mouse.press (10, 10));
        chip.mouseUp (mouse.at (10, 10));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE (chip.isOpen);
        return chip;
    }

    std::unique_ptr<PresetBrowserTagsList> tags;
};
} // namespace

TEST_F (TagsList, HoldsTheLabelAndNoChipsBeforeTheFirstNotification)
{
    EXPECT_EQ (tags->titleLabel.getText(), "TAGS");
    EXPECT_EQ (tags->titleLabel.getName(), "TAGS");
    EXPECT_EQ (tags->titleLabel.findColour (juce::Label::textColourId), skin.secondaryTextColour);
    EXPECT_TRUE (tags->pinnedChips.empty());
    EXPECT_TRUE (tags->otherChips.empty());
}

// Bass is carried by A and B, pad by B and C, keys by C and dark by A, which gives the counts
// below. A is the favourite, and B has both MIDI assignments.
TEST_F (TagsList, RebuildPlacesFilterPinnedOtherIncludedAndExcludedChips)
{
    const auto a = storeTagged ("A", { "bass", "dark" });
    const auto b = storeTagged ("B", { "bass", "pad" });
    storeTagged ("C", { "pad", "keys" });
    list().addFavouriteId (a);
    proc().assignPresetToCC (b, 5);
    proc().assignPresetToNote (b, 60);
    list().pinTag ("dark");
    // No preset carries this tag: a pinned tag keeps its chip even with count 0.
    list().pinTag ("zzz");
    refresh();

    EXPECT_EQ (describe (tags->pinnedChips), (Names { "fav 1", "cc 1", "note 1", "dark 1", "zzz 0", "+" }));
    // Dark is missing here because a pinned tag is not repeated among the others.
    EXPECT_EQ (describe (tags->otherChips), (Names { "bass 2", "pad 2", "keys 1" }));
    for (auto& chip : tags->pinnedChips)
        EXPECT_EQ (chip->getParentComponent(), &tags->pinnedTagList);
    for (auto& chip : tags->otherChips)
        EXPECT_EQ (chip->getParentComponent(), &tags->otherTagsArea);

    // Excluding the favourite's pinned tag empties the favourites; including a tag nobody carries
    // empties the list; both keep their chips, with count 0.
    filter().excludedTags = { "dark", "keys" };
    // -1 excludes favourites. With dark excluding A and keys excluding C, B alone is left, so
    // bass, pad, cc and note all count 1.
    filter().favouriteFilter = -1;
    refresh();
    EXPECT_EQ (describe (tags->pinnedChips), (Names { "fav 0-", "cc 1", "note 1", "dark 0-", "zzz 0", "+" }));
    EXPECT_EQ (describe (tags->otherChips), (Names { "bass 1", "pad 1", "keys 0-" }));

    // Back to neutral, so the favourites chip loses its reason to stay at count 0 and disappears
    // with the cc and note chips. The excluded tags are still set from the step above and keep
    // their minus.
    filter().favouriteFilter = 0;
    filter().includedTags = { "ghost" };
    refresh();
    EXPECT_EQ (describe (tags->pinnedChips), (Names { "dark 0-", "zzz 0", "+" }));
    EXPECT_EQ (describe (tags->otherChips), (Names { "ghost 0+", "keys 0-" }));
}

TEST_F (TagsList, FlowWrapsAtThePanelWidthAndGrowsByRows)
{
    // Puts chips straight into the list's vectors, so layoutForWidth() is tested without presets,
    // filter or rebuild.
    auto fill = [] (std::vector<std::unique_ptr<TagComponent>>& chips, std::vector<int> widths)
    {
        chips.clear();
        for (int w : widths)
            chips.push_back (std::make_unique<FixedChip> (w));
    };
    using Boxes = std::vector<juce::Rectangle<int>>;
    auto boxes = [] (const std::vector<std::unique_ptr<TagComponent>>& chips)
    {
        Boxes out;
        for (const auto& chip : chips)
            out.push_back (chip->getBounds());
        return out;
    };

    // 5 + 100 + 3 = 108: a chip of 87 would end at 195 and wraps, one of 86 stays.
    fill (tags->pinnedChips, { 100, 86 });
    fill (tags->otherChips, { 100, 87, 30 });
    // The returned height is the top of the pinned strip plus both areas: 24 + 28 + 51 = 103,
    // which is also the bottom edge of the lower area, 52 + 51.
    EXPECT_EQ (tags->layoutForWidth (200), 24 + 28 + 51);
    EXPECT_EQ (boxes (tags->pinnedChips), (Boxes { { 5, 5, 100, 20 }, { 108, 5, 86, 20 } }));
    // The second row starts at 5 + 20 + 3 = 28, and the third chip follows the second at 5 + 87 +
    // 3 = 95.
    EXPECT_EQ (boxes (tags->otherChips), (Boxes { { 5, 5, 100, 20 }, { 5, 28, 87, 20 }, { 95, 28, 30, 20 } }));
    EXPECT_EQ (tags->titleLabel.getBounds(), juce::Rectangle<int> (5, 5, 40, 20));
    EXPECT_EQ (tags->pinnedTagList.getBounds(), juce::Rectangle<int> (0, 24, 197, 28));
    EXPECT_EQ (tags->otherTagsArea.getBounds(), juce::Rectangle<int> (0, 52, 200, 51));

    // A first chip wider than the panel stays alone on the first row; three rows in the strip.
    fill (tags->pinnedChips, { 250, 20, 180 });
    fill (tags->otherChips, { 20 });
    EXPECT_EQ (tags->layoutForWidth (200), 24 + 76 + 26);
    // After the 20 wide chip the next would start at 5 + 20 + 3 = 28 and end at 208, so the 180
    // wide one takes a third row at 51.
    EXPECT_EQ (boxes (tags->pinnedChips), (Boxes { { 5, 5, 250, 20 }, { 5, 28, 20, 20 }, { 5, 51, 180, 20 } }));
    EXPECT_EQ (tags->pinnedTagList.getBounds(), juce::Rectangle<int> (0, 24, 200, 76));
    EXPECT_EQ (tags->otherTagsArea.getBounds(), juce::Rectangle<int> (0, 100, 197, 26));
}

TEST_F (TagsList, OnlyChipsFromOutsideTheStripArePinnedByADropWithUndo)
{
    storeTagged ("A", { "bass", "pad" });
    list().pinTag ("pad");
    refresh();

    auto& strip = tags->pinnedTagList;
    auto& bass = otherChip ("bass");
    auto* padChip = tags->pinnedChips.front().get();
    // A plain component that is no chip of this list: the strip judges a source by the drag
    // description and by where it sits, not by its type.
    juce::Component infoChip;
    infoChip.setName ("lead");

    EXPECT_TRUE (strip.isInterestedInDragSource ({ juce::String ("tag"), &bass, {} }));
    EXPECT_TRUE (strip.isInterestedInDragSource ({ juce::String ("tag"), &infoChip, {} }));
    EXPECT_FALSE (strip.isInterestedInDragSource ({ juce::String ("tag"), padChip, {} }));
    EXPECT_FALSE (strip.isInterestedInDragSource ({ juce::String ("tag"), &strip, {} }));
    EXPECT_FALSE (strip.isInterestedInDragSource ({ juce::String ("preset"), &bass, {} }));

    strip.itemDragEnter ({ juce::String ("tag"), &bass, {} });
    EXPECT_TRUE (strip.dragHover);
    // The pixel lies left of and above the first chip at (5, 5), so it shows the strip's own hover
    // tint and no chip.
    EXPECT_EQ (strip.createComponentSnapshot (strip.getLocalBounds()).getPixelAt (2, 2).getAlpha(), 0x1a);
    strip.itemDropped ({ juce::String ("tag"), &bass, {} });
    EXPECT_FALSE (strip.dragHover);
    EXPECT_TRUE (list().isTagPinned ("bass"));
    EXPECT_EQ (undo().getUndoDescription(), "Pin Tag");

    // The rebuild runs in here and deletes the old chips; bass and padChip must not be used below.
    pumpMessages (20);
    EXPECT_EQ (describe (tags->pinnedChips), (Names { "bass 1", "pad 1", "+" }));
    EXPECT_TRUE (tags->otherChips.empty());

    undo().undo();
    pumpMessages (20);
    EXPECT_FALSE (list().isTagPinned ("bass"));
    EXPECT_EQ (describe (tags->otherChips), (Names { "bass 1" }));

    // JUCE refers to the drag source weakly, so a chip deleted during the drag arrives as null.
    // Such a drop must leave pins and undo history alone.
    strip.itemDropped ({ juce::String ("tag"), nullptr, {} }); // the chip was rebuilt away
    EXPECT_FALSE (list().isTagPinned ("bass"));
    EXPECT_TRUE (undo().canRedo()) << "no new transaction was started";
}

TEST_F (TagsList, ATypedTagIsPinnedAndTheRebuildBringsAClosedAddChip)
{
    tags->setBounds (0, 0, 200, 100);
    showOnDesktop (*tags); // the field holds the keyboard focus when the rebuild deletes its chip
    refresh();
    ASSERT_EQ (describe (tags->pinnedChips), (Names { "+" }));
    auto& chip = openAddTagChip();
    ASSERT_TRUE (chip.editor.hasKeyboardFocus (false));
    // Outer spaces and capitals are there to be removed: the tag is pinned as "warm keys".
    chip.editor.insertTextAtCaret ("  Warm Keys ");
    chip.editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (20);
    EXPECT_TRUE (list().isTagPinned ("warm keys"));
    EXPECT_EQ (undo().getUndoDescription(), "Pin Tag");
    EXPECT_EQ (describe (tags->pinnedChips), (Names { "warm keys 0", "+" }));
    // Fetched again, since the rebuild has deleted the chip that was typed into.
    EXPECT_FALSE (addTagChip().isOpen);
    tags->removeFromDesktop();
}

TEST_F (TagsList, LayoutFollowsTheAddChipAsItOpensAndGrowsAndTheViewportFollowsTheHeight)
{
    list().pinTag ("pad");
    storeTagged ("A", { "pad" });
    // A local, so it is gone before TearDown deletes the list it shows.
    PresetBrowserViewport viewport (*tags);
    viewport.setBounds (0, 0, 200, 50); // shorter than the content: it scrolls
    refresh();
    ASSERT_EQ (describe (tags->pinnedChips), (Names { "pad 1", "+" }));
    // The one tag is pinned, so the lower area has no chips, yet it still takes 26 pixels.
    const int oneRow = 24 + 28 + 26;
    EXPECT_EQ (tags->getHeight(), oneRow);
    EXPECT_EQ (addTagChip().getWidth(), 20);

    auto& chip = openAddTagChip();
    EXPECT_EQ (chip.getWidth(), 50);
    EXPECT_EQ (chip.getY(), 5);

    chip.editor.insertTextAtCaret ("twenty four characters x");
    pumpMessages (10);
    EXPECT_EQ (chip.getWidth(), chip.getPreferredWidth());
    EXPECT_EQ (chip.getBounds().getTopLeft(), juce::Point<int> (5, 28)) << "the widened chip wraps";
    // The second row makes the strip 25 pixels higher, and the list has to pass that on to its own
    // height without any filter update.
    EXPECT_EQ (tags->getHeight(), oneRow + 25);
    EXPECT_EQ (tags->lastLayoutHeight, oneRow + 25);

    chip.editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (10);
    EXPECT_EQ (tags->getHeight(), oneRow);

    // New tags bring new chips, placed by the next rebuild.
    storeTagged ("B", { "an other tag", "and one more tag", "and a third one" });
    refresh();
    EXPECT_EQ (tags->otherChips.size(), 3u);
    EXPECT_GT (tags->getHeight(), oneRow);
    // The list ends exactly where its lower area ends, so the viewport can scroll to the last row
    // and no further.
    EXPECT_EQ (tags->getHeight(), tags->otherTagsArea.getBottom());
}
