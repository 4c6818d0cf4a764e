/*
 * Checks the MIDI modulator's panel in its expanded and compact forms, and the source icons on
 * their own. Both forms edit one source parameter with the values 0 to 8: the expanded panel
 * through nine buttons that write a fixed value, the compact one through a selector that steps and
 * arrows that lie over it. Tests set the parameter, send a mouse event to the component itself,
 * and poll with update before reading what it shows.
 */
#include "PanelRig.h"
#include "ui/modulation/MidiUI.h"
#include "ui/modulation/ModulatorConfig.h"

namespace
{
using M = SyntheticMouse;

struct MidiTest : PanelRig
{
    const int slot = 4;
    VelaParam* const source = params.midiSource[slot];

    // Builds the panel from the slot's fourth config and hands ownership over as the concrete
    // type, so tests can reach its members. The configs are destroyed on return, so the panel has
    // to work without them. A panel of another type comes back as null.
    std::unique_ptr<Modulator::MidiUI_V2> make (bool compact)
    {
        auto configs = Modulator::createConfigs (params, slot);
        auto ui = compact ? configs[3]->createCompactUI() : configs[3]->createExpandedUI();
        return std::unique_ptr<Modulator::MidiUI_V2> (dynamic_cast<Modulator::MidiUI_V2*> (ui.release()));
    }
};
} // namespace

TEST_F (MidiTest, SourceButtonsSetTheirSourceInOneGesture)
{
    auto panel = make (false);
    ASSERT_NE (panel, nullptr);
    panel->setBounds (0, 0, 258, 190);

    // Listed in the order of sourceButtons, because the loop pairs the two by index. The values
    // are not in that order: the CV inputs are 7 and 8 but come before the sidechain pair, 5 and
    // 6.
    const std::pair<const char*, int> labels[] = { { "Note", 0 },    { "Velocity", 1 },       { "Pitch Wheel", 2 },
                                                   { "Mod Wheel", 3 }, { "After Touch", 4 },    { "CV In L", 7 },
                                                   { "CV In R", 8 },   { "Sidechain CV L", 5 }, { "Sidechain CV R", 6 } };
    const auto buttons = panel->sourceButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = *buttons[i];
        EXPECT_EQ (b.label, labels[i].first);
        ScopedRecorder rec (*source);
        SyntheticMouse mouse (b);
        // Start from some other source so that the click makes a real change: Note, which is 0,
        // starts from 1, and the rest start from 0.
        source->value = labels[i].second == 0 ? 1.0 : 0.0;
        b.mouseDown (mouse.press (10, 10));
        b.mouseUp (mouse.at (10, 10));
        EXPECT_DOUBLE_EQ (source->get(), labels[i].second) << b.label;
        EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false })) << b.label;
        b.update (false);
        EXPECT_TRUE (b.isSelected());
        // Buttons learn of a change through their own poll, so the others are updated before they
        // are asked; exactly one may be selected.
        for (auto* other : buttons)
            if (other != &b)
            {
                other->update (false);
                EXPECT_FALSE (other->isSelected()) << other->label;
            }
    }

    // A learn click does not select; a button past the parameter's last value writes 0.
    SyntheticMouse mouse (panel->modWheel);
    // 2 is not this button's own value, 3, so a selection by the right press would show.
    source->value = 2.0;
    panel->modWheel.mouseDown (mouse.press (10, 10, M::right));
    EXPECT_DOUBLE_EQ (source->get(), 2.0);
    // The last source is 8, so 12 is out of range. The parameter still holds 2 from above, which
    // makes the 0 a value that was written.
    MidiCVSelectorButton beyond (source, "Beyond", 12);
    beyond.mouseDown (SyntheticMouse (beyond).press (1, 1));
    EXPECT_DOUBLE_EQ (source->get(), 0.0);
}

TEST_F (MidiTest, ExpandedLayoutPlacesTwoColumnsAndTintsByHeight)
{
    auto panel = make (false);
    panel->setBounds (0, 0, 258, 190);
    expectChildrenInside (*panel, "expanded");

    EXPECT_EQ (panel->glideKnob.getBounds(), juce::Rectangle<int> (114, 160, 30, 30));
    EXPECT_EQ (panel->glideSlider.getBounds(), juce::Rectangle<int> (144, 160, 40, 30));
    EXPECT_EQ (panel->glideLabel.getBounds(), juce::Rectangle<int> (71, 160, 50, 30));
    EXPECT_EQ (panel->midiLabel.getBounds(), juce::Rectangle<int> (8, 2, 125, 25));
    EXPECT_EQ (panel->midiDivider.getBounds(), juce::Rectangle<int> (40, 14, 80, 3));
    EXPECT_EQ (panel->cvLabel.getBounds().getTopLeft(), juce::Point<int> (8, 77));
    EXPECT_EQ (panel->cvDivider.getBounds(), juce::Rectangle<int> (40, 89, 210, 1));
    // Columns start at 4 and 4 + 125 = 129, in rows 25 high. The MIDI heading takes the left cell
    // of the first row, and the row at 77 is left to the CV heading, so the buttons go on at 102.
    const std::pair<MidiCVSelectorButton*, juce::Point<int>> places[] = {
        { &panel->pitchWheel, { 129, 2 } },   { &panel->note, { 4, 27 } },          { &panel->modWheel, { 129, 27 } },
        { &panel->velocity, { 4, 52 } },      { &panel->afterTouch, { 129, 52 } },  { &panel->sidechainL, { 4, 102 } },
        { &panel->sidechainR, { 129, 102 } }, { &panel->cvInL, { 4, 127 } },        { &panel->cvInR, { 129, 127 } } };
    const auto& set = params.modSlotColours.setFor (slot);
    for (const auto& [button, at] : places)
    {
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (at.x, at.y, 125, 25)) << button->label;
        EXPECT_EQ (button->margin, juce::Point<float> (2, 2));
        // The tint fades from the slot's primary to its secondary colour by the button's top edge
        // over the panel height: y = 27 is about 14 percent of the way, y = 127 about 67 percent.
        EXPECT_EQ (button->buttonColour, set.primary[0].interpolatedWith (set.secondary[0], (float) at.y / 190.0f)) << button->label;
    }
    EXPECT_TRUE (panel->compactSelector.getBounds().isEmpty());
    EXPECT_TRUE (panel->sourceArrows.getBounds().isEmpty());
}

TEST_F (MidiTest, CompactSelectorStepsAndArrowsWrapAroundTheNineSources)
{
    auto panel = make (true);
    panel->setBounds (0, 0, 96, 170);
    expectChildrenInside (*panel, "compact");
    EXPECT_FALSE (panel->cvLabel.isVisible());
    for (auto* b : panel->sourceButtons())
        EXPECT_TRUE (b->getBounds().isEmpty());

    // The arrows lie over the selector and take the presses: left half up, right half down, wrapping.
    auto& arrows = panel->sourceArrows;
    SyntheticMouse mouse (arrows);
    // Starting at the last source makes the first press wrap up to 0 and the second wrap back down
    // to 8.
    source->value = 8.0;
    arrows.mouseMove (mouse.at (10, 40));
    arrows.mouseDown (mouse.press (10, 40));
    EXPECT_DOUBLE_EQ (source->get(), 0.0);
    arrows.mouseMove (mouse.at (60, 40));
    arrows.mouseDown (mouse.press (60, 40));
    EXPECT_DOUBLE_EQ (source->get(), 8.0);
    // getComponentAt finds nothing in a hidden component, so the panel has to be visible before
    // the stacking of arrows over selector can be checked.
    panel->setVisible (true);
    EXPECT_EQ (panel->getComponentAt (30, 40), &arrows);

    // The selector shows the source's icon and name and steps on its own presses.
    auto& selector = panel->compactSelector;
    source->value = 4.0;
    EXPECT_TRUE (selector.update (false));
    EXPECT_EQ (selector.valueText, "Aftertouch");
    // The small margin allows for float rounding when the icon is scaled to fit.
    EXPECT_TRUE (selector.iconArea.expanded (0.01f).contains (selector.currentIcon.getBounds()));
    EXPECT_FALSE (selector.currentIcon.isEmpty());
    SyntheticMouse selectorMouse (selector);
    source->value = 8.0;
    // Calling the selector directly gets past the arrows above it; a step from 8 wraps to 0.
    selector.mouseDown (selectorMouse.press (40, 40));
    EXPECT_DOUBLE_EQ (source->get(), 0.0);
    EXPECT_FALSE (selector.hitTest (10, 40));
    // The selector accepts x from 16 up to but not including 82 - 16 = 66, so 16 hits and 66
    // misses.
    EXPECT_TRUE (selector.hitTest (16, 40));
    EXPECT_FALSE (selector.hitTest (82 - 16, 40));

    // A value outside the nine sources draws no icon rather than reading past the table.
    source->value = 11.0;
    selector.update (false);
    EXPECT_TRUE (selector.currentIcon.isEmpty());
}

TEST (MidiSourceIcons, EachDrawingLiesInsideItsExtentsAndChannelsShareThem)
{
    // Position and size of seven drawings, which serve nine sources.
    const juce::Rectangle<float> extents[] = { { 23.4f, 19.0f, 14.5f, 22.0f }, { 19.0f, 21.0f, 22.0f, 17.0f },
                                               { 19.0f, 24.0f, 21.9f, 12.3f }, { 19.0f, 23.7f, 22.0f, 12.6f },
                                               { 22.6f, 21.0f, 22.2f, 20.0f }, { 18.6f, 21.3f, 23.4f, 17.1f },
                                               { 18.6f, 21.2f, 23.5f, 17.3f } };
    // Maps a source value to its drawing: 7 and 8 reuse drawings 5 and 6, so a CV input looks like
    // the sidechain source of the same channel.
    const int drawingOf[] = { 0, 1, 2, 3, 4, 5, 6, 5, 6 };
    for (int v = 0; v < 9; ++v)
    {
        const auto icon = midiSourceIcon (v);
        ASSERT_FALSE (icon.isEmpty()) << v;
        EXPECT_TRUE (extents[drawingOf[v]].expanded (0.01f).contains (icon.getBounds())) << v << " " << icon.getBounds().toString();
    }
    // Comparing the paths as text tests the whole outline: the two left channels match, while left
    // and right differ.
    EXPECT_EQ (midiSourceIcon (5).toString(), midiSourceIcon (7).toString());
    EXPECT_NE (midiSourceIcon (5).toString(), midiSourceIcon (6).toString());
    // Both neighbours of the valid range 0 to 8 give an empty path.
    EXPECT_TRUE (midiSourceIcon (9).isEmpty());
    EXPECT_TRUE (midiSourceIcon (-1).isEmpty());
}
