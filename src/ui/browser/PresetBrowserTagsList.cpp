/*
 * Shows the filter chips of the preset browser in two flowing groups, pinned above the others, and
 * accepts tags dragged onto the pinned group. A change of the preset filter triggers a full
 * rebuild, which discards all chips, creates new ones from the filter's counts and sets, and lays
 * them out once at the end. The rebuilding flag blocks layouts while the chip lists are
 * incomplete. Pinning, by drop or by typed tag, goes to the preset manager and does not touch the
 * chips here. When a layout changes the total height, the owning viewport is asked to adapt.
 */
#include "ui/browser/PresetBrowserTagsList.h"

#include "ui/browser/TagFilterChips.h"

namespace
{
constexpr int rowStep = 23;
constexpr int margin = 5;
constexpr int gap = 3;
// White at roughly a tenth of full opacity, so the pinned area stays visible under it.
constexpr juce::uint32 dropHoverColour = 0x1affffff;

/** Flows chips in rows inside container, which starts one row high: a chip that would reach
    width - 5 starts a new row, except the first, which never wraps; each new row grows the container. */
void flowChips (juce::Component& container, const std::vector<std::unique_ptr<TagComponent>>& chips, int width)
{
    int x = margin, y = margin;
    bool first = true;
    for (const auto& chip : chips)
    {
        const int w = chip->getPreferredWidth();
        // At width 200 the limit is 195. Chips 60 wide go to x = 5, 68 and 131, the third ending
        // at 191; a fourth at 194 would reach 254 and wraps. The first chip is exempt because a
        // new row would give it no more room.
        if (! first && x + w >= width - margin)
        {
            y += rowStep;
            // The second row starts at y = 28 and makes the container 51 high. The height only
            // grows here, so callers reset it before each flow.
            container.setBounds (container.getX(), container.getY(), width, y + rowStep);
            x = margin;
        }
        chip->setBounds (x, y, w, TagComponent::chipHeight);
        x += w + gap;
        first = false;
    }
}
} // namespace

//==============================================================================
PinnedTagList::PinnedTagList (VelaPresetManager& presetManager)
    : VelaSkinElement<PresetBrowserSkin> (this), manager (&presetManager)
{
}

bool PinnedTagList::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    // Refuses drags that start in this list or in one of its own chips, since those tags are
    // already here.
    return details.description.toString() == "tag" && source != this && ! isParentOf (source);
}

void PinnedTagList::itemDragEnter (const SourceDetails&)
{
    dragHover = true;
    repaint();
}

void PinnedTagList::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void PinnedTagList::itemDropped (const SourceDetails& details)
{
    // JUCE may send no itemDragExit after a drop, so the hover state is cleared here as well.
    dragHover = false;
    // Tag chips are named after their tag; a chip rebuilt away during the drag pins nothing.
    if (auto* source = details.sourceComponent.get(); source != nullptr && details.description.toString() == "tag")
        manager->pinTag (source->getName().toStdString());
    repaint();
}

void PinnedTagList::paint (juce::Graphics& g)
{
    if (dragHover)
        g.fillAll (juce::Colour (dropHoverColour));
}

//==============================================================================
PresetBrowserTagsList::PresetBrowserTagsList (VelaPresetManager& presetManager)
    : manager (&presetManager),
      filter (&presetManager.presetFilter),
      pinnedTagList (presetManager),
      filterListener (presetManager.presetFilter.broadcaster, [this] { rebuild(); })
{
    titleLabel.setName ("TAGS");
    titleLabel.setText ("TAGS", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (pinnedTagList);
    addAndMakeVisible (otherTagsArea);
    addAndMakeVisible (titleLabel);
}

PresetBrowserTagsList::~PresetBrowserTagsList()
{
    rebuilding = true; // an open add-tag chip losing the focus must not lay out a half-torn list
    removeChips();
}

void PresetBrowserTagsList::removeChips()
{
    // The chips are detached from their parents first and destroyed afterwards. Callers set
    // rebuilding beforehand, because a chip going away can call back into relayout.
    pinnedTagList.removeAllChildren();
    otherTagsArea.removeAllChildren();
    while (! otherChips.empty())
        otherChips.pop_back();
    while (! pinnedChips.empty())
        pinnedChips.pop_back();
}

void PresetBrowserTagsList::addChip (std::unique_ptr<TagComponent> chip, bool pinned)
{
    // A chip made before the list has a skin gets it later through skinChanged; one made
    // afterwards gets it here.
    if (skin != nullptr)
        chip->setSkin (skin);
    (pinned ? pinnedTagList : otherTagsArea).addAndMakeVisible (*chip);
    (pinned ? pinnedChips : otherChips).push_back (std::move (chip));
}

void PresetBrowserTagsList::rebuild()
{
    rebuilding = true;
    removeChips();

    auto& f = *filter;
    // A filter that is switched on keeps its chip even at a count of zero, so it can still be seen
    // and switched off. The same test is used for the two MIDI filters.
    if (f.favouriteCount > 0 || f.favouriteFilter != 0)
    {
        auto fav = std::make_unique<FavFilterBtn> (f.favouriteCount, f.favouriteFilter, *manager);
        fav->iconMargin = 4.0f;
        addChip (std::move (fav), true);
    }
    if (f.ccCount > 0 || f.ccFilter != 0)
        addChip (std::make_unique<MIDICCFilterBtn> (f.ccCount, f.ccFilter, *manager), true);
    if (f.noteCount > 0 || f.noteFilter != 0)
        addChip (std::make_unique<MIDINoteFilterBtn> (f.noteCount, f.noteFilter, *manager), true);

    // The length is passed in bytes, so the conversion to a JUCE string does not rely on a
    // terminating zero.
    for (const auto& [count, tag] : f.sortedTags)
        addChip (std::make_unique<TagFilterBtn> (juce::String::fromUTF8 (tag.data(), (int) tag.size()), count, *manager),
                 manager->presetList->isTagPinned (tag));

    // Added after the pinned tags, which puts the entry chip last in the pinned group; the chips
    // added below go to the other group.
    addChip (std::make_unique<AddTagEditor> (&manager->nameInputFilter, this), true);

    // Every included and excluded tag gets exactly one chip, even when no listed preset carries it.
    for (const auto& tag : f.includedTags)
        if (f.tagCounts.count (tag) == 0)
            addChip (std::make_unique<TagFilterBtn> (juce::String::fromUTF8 (tag.data(), (int) tag.size()), 0, *manager), false);
    for (const auto& tag : f.excludedTags)
        if (! manager->presetList->isTagPinned (tag))
            addChip (std::make_unique<TagFilterBtn> (juce::String::fromUTF8 (tag.data(), (int) tag.size()), 0, *manager), false);

    // Has to be cleared first, because relayout returns at once while it is set.
    rebuilding = false;
    relayout();
}

// Places everything for the given width and returns the total height, without changing the
// remembered width or height. If both groups fit in one row, the pinned list covers y 24 to 52 and
// the other area 52 to 78, so the result is 78.
int PresetBrowserTagsList::layoutForWidth (int width)
{
    titleLabel.setBounds (5, 5, 40, 20);

    pinnedTagList.setBounds (0, 24, width - 3, 26);
    flowChips (pinnedTagList, pinnedChips, width);
    pinnedTagList.setSize (pinnedTagList.getWidth(), pinnedTagList.getHeight() + 2);

    // Sets the height back to one row, as flowChips cannot shrink it; otherwise the area would
    // keep the height of an earlier, longer list.
    otherTagsArea.setBounds (otherTagsArea.getX(), otherTagsArea.getY(), width - 3, 26);
    flowChips (otherTagsArea, otherChips, width);
    // Moved after the pinned chips have been placed, since their number of rows decides where this
    // area starts.
    otherTagsArea.setTopLeftPosition (otherTagsArea.getX(), pinnedTagList.getBottom());

    return otherTagsArea.getBottom();
}

void PresetBrowserTagsList::relayout()
{
    if (rebuilding)
        return;
    const int h = layoutForWidth (lastLayoutWidth);
    // The chips are already in their new places at this point; an unchanged height means the
    // viewport has nothing to adjust.
    if (h == lastLayoutHeight)
        return;
    lastLayoutHeight = h;
    if (ownerViewport != nullptr)
        ownerViewport->resized();
}

void PresetBrowserTagsList::tagEntered (const std::string& tag)
{
    manager->pinTag (tag);
}

void PresetBrowserTagsList::tagEditorResized()
{
    // Going through relayout means a size change during a rebuild is ignored, and the layout at
    // the end of the rebuild covers it.
    relayout();
}

void PresetBrowserTagsList::skinChanged()
{
    titleLabel.setColour (juce::Label::textColourId, skin->secondaryTextColour);
    pinnedTagList.setSkin (skin);
    // Hands the new skin to the existing chips, so a change of skin needs no rebuild.
    for (auto* chips : { &pinnedChips, &otherChips })
        for (auto& chip : *chips)
            chip->setSkin (skin);
    repaint();
}

void PresetBrowserTagsList::paint (juce::Graphics& g)
{
    // The pinned list's bounds tell the skin where the lower section begins, so the background
    // follows the number of pinned rows.
    if (skin != nullptr)
        skin->drawTagsPanel (g, getLocalBounds(), pinnedTagList.getBounds());
}
