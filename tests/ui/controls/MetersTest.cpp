/*
 * Drives the level meters, the MIDI indicator and the meter legend by hand. The tests own the
 * level and clip variables, hand their addresses to a meter, change them as an audio thread would
 * and call timerCallback to make the meter read them again. Constructors read the levels too, so
 * some checks need no poll. Results are checked as stored positions, as cleared flags or as pixels
 * of a snapshot.
 */
#include "PixelChecks.h"
#include "SyntheticMouse.h"
#include "harness/MessagePump.h"
#include "params/Params.h"
#include "ui/controls/LevelMeters.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/VelaLnF.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** The values an audio thread would write for one stereo meter. */
struct MeterValues
{
    // Meters keep the addresses of these fields, so an instance has to outlive the meter that
    // reads it.
    float left = 0.0f, right = 0.0f;
    bool clipLeft = false, clipRight = false;
};
} // namespace

TEST (StereoMeter, MapsLevelsToBarPositions)
{
    struct Case { float level, position; };
    // Positions count down from the loud end: full level is 0, and in these rows each halving adds
    // 0.125. Levels above 1 stay at 0, yet infinity goes to the silent end instead of being
    // clamped like 3.0.
    const Case cases[] = {
        { 1.0f, 0.0f }, { 3.0f, 0.0f }, { 0.5f, 0.125f }, { 0.25f, 0.25f },
        { 0.0f, 0.9998f }, { notANumber, 0.9998f }, { inf, 0.9998f }, // not finite: drawn as silence
    };
    for (auto c : cases)
    {
        MeterValues v { c.level, c.level };
        StereoMeter meter (&v.left, &v.right, &v.clipLeft, &v.clipRight);
        EXPECT_NEAR (meter.barPositions[0], c.position, 2.0e-4) << c.level;
        EXPECT_NEAR (meter.barPositions[1], c.position, 2.0e-4) << c.level;
    }
}

TEST (StereoMeter, ClipLatchesUntilAClickClearsEveryRegisteredFlag)
{
    MeterValues v;
    // Stands for a flag that belongs to another meter: it is registered here but never polled for
    // display, and it starts set so that clearing it can be seen.
    bool elsewhere = true;
    StereoMeter meter (&v.left, &v.right, &v.clipLeft, &v.clipRight);
    meter.addClipFlag (&elsewhere);

    v.left = 2.0f;
    v.clipLeft = true; // the audio side latches the flag
    meter.timerCallback();
    // Only the level falls; clipLeft stays set, so the indicator has to follow the flag and not
    // the current level.
    v.left = 0.1f;
    meter.timerCallback();
    EXPECT_TRUE (meter.clipStates[0]) << "still lit after the level fell";

    SyntheticMouse mouse (meter);
    meter.mouseDown (mouse.press (1, 1));
    EXPECT_FALSE (v.clipLeft);
    EXPECT_FALSE (elsewhere);
    // The click cleared the source flags, so this poll finds nothing that could light the
    // indicator again.
    meter.timerCallback();
    EXPECT_FALSE (meter.clipStates[0]);
}

TEST (LevelMeter, DisplayValues)
{
    struct Case { float level, value; };
    // Here the value grows with the level, the reverse of StereoMeter's positions. Negative, very
    // small and non-finite levels give 0, and finite levels above 1 are held at 1.
    const Case cases[] = { { 0.00005f, 0.0f }, { 0.1f, 0.426f }, { 0.5f, 0.816f }, { 1.0f, 1.0f },
                           { 3.0f, 1.0f },     { -1.0f, 0.0f }, { notANumber, 0.0f },    { inf, 0.0f } };
    for (auto c : cases)
        EXPECT_NEAR (MorrowgladeLevelMeter::displayValueFor (c.level), c.value, 1.0e-3) << c.level;
}

TEST (LevelMeter, OneClickOnTheMainMeterClearsEverySlotIndicator)
{
    auto params = std::make_unique<Params>();
    auto& d = params->voiceDisplay;
    MorrowgladeLevelMeterMain main (&d.meterLevel[0], &d.meterLevel[1], &d.meterClip[0], &d.meterClip[1]);
    // Registers the flags of the filter slots with the main meter; without this step its click
    // would have no way to reach them.
    addSlotClipFlags (main, *params);

    // Every flag is set first, so a single slot, side or direction left out of the registration
    // fails the loop after the click.
    for (int slot = 0; slot < Params::numFilterSlots; ++slot)
        for (int side = 0; side < Params::numSides; ++side)
            params->filterInputClip[slot][side] = params->filterOutputClip[slot][side] = true;
    d.meterClip[0] = d.meterClip[1] = true;

    SyntheticMouse mouse (main);
    main.mouseDown (mouse.press (3, 3));
    for (int slot = 0; slot < Params::numFilterSlots; ++slot)
        for (int side = 0; side < Params::numSides; ++side)
        {
            EXPECT_FALSE (params->filterInputClip[slot][side]) << slot << side;
            EXPECT_FALSE (params->filterOutputClip[slot][side]) << slot << side;
        }
    EXPECT_FALSE (d.meterClip[0] || d.meterClip[1]);
}

TEST (LevelMeter, DrawsBarsAndIndicators)
{
    // Declared before the meters, so it is destroyed after them.
    juce::SharedResourcePointer<MyLnF> lnf;
    MeterValues v { 1.0f, 0.3f, false, true };
    // Edge pixels of the small rounded boxes are partly covered: compare their colour, not their alpha.

    MorrowgladeLevelMeter slot (&v.left, &v.right, &v.clipLeft, &v.clipRight);
    slot.setLookAndFeel (&lnf.get());
    slot.setBounds (0, 0, 20, 100); // no poll yet: the levels at construction show
    // At scale 1.0 one image pixel is one component pixel, so the coordinates below can be read as
    // positions in the 20 by 100 meter: column 7 is the left channel and column 12 the right.
    auto image = slot.createComponentSnapshot (slot.getLocalBounds(), true, 1.0f);
    const auto on = slot.findColour (VelaLnF::levelMeterClip), off = slot.findColour (VelaLnF::levelMeterClipDark);
    EXPECT_NE (on, off);
    EXPECT_TRUE (pixels::alike (image.getPixelAt (12, 2), on, 6)) << "right channel clipped";
    EXPECT_TRUE (pixels::alike (image.getPixelAt (7, 2), off, 6));
    // 0.3 fills 0.679 of the right bar: its top 30 % stays dark.
    EXPECT_GT (image.getPixelAt (7, 20).getBrightness(), image.getPixelAt (12, 20).getBrightness() + 0.2f);
    // Row 90 is near the bottom, where both bars are filled, so the difference found at row 20
    // comes from the level and not from the channel.
    EXPECT_NEAR (image.getPixelAt (7, 90).getBrightness(), image.getPixelAt (12, 90).getBrightness(), 0.01f);

    MorrowgladeLevelMeterMain main (&v.left, &v.right, &v.clipLeft, &v.clipRight);
    main.setLookAndFeel (&lnf.get());
    main.setBounds (0, 0, 100, 16);
    // Assigning to v changes the fields in place, so the meter's pointers stay valid. The poll
    // that follows is needed because main read 1.0 and 0.3 when it was constructed.
    v = { 0.5f, 0.5f, false, false };
    main.timerCallback();
    image = main.createComponentSnapshot (main.getLocalBounds(), true, 1.0f);
    // 0.5 fills 0.816 of the 93-pixel bar, from the left edge.
    EXPECT_GT (image.getPixelAt (70, 7).getBrightness(), image.getPixelAt (85, 7).getBrightness());
    // The fill ends near column 0.816 * 93 = 76, so columns 85 and 88 are both past it; rows 7 and
    // 12 lie in different tracks.
    EXPECT_EQ (image.getPixelAt (85, 7), image.getPixelAt (88, 12)) << "beyond the fill both tracks look alike";

    slot.setLookAndFeel (nullptr);
    main.setLookAndFeel (nullptr);
}

TEST (MidiIndicator, OneFlashPerBurstThenDark)
{
    FilterSynth synth (nullptr, nullptr);
    MidiIndicator light (synth);
    // The whole burst arrives before any message is pumped, so the indicator can react to it only
    // afterwards.
    for (int i = 0; i < 100; ++i)
        synth.handleMidiEvent (juce::MidiMessage::controllerEvent (1, 7, i));
    EXPECT_EQ (light.getBrightness(), 0.0f) << "nothing happens on the audio thread";
    pumpMessages (5);
    // The fade's own timer may already have ticked once while the messages were pumped.
    EXPECT_GE (light.getBrightness(), 0.95f);
    EXPECT_TRUE (light.isFading());

    int ticks = 0;
    // Ticks are called directly, so the fade takes no real time. The limit of 100 ends the loop if
    // the fade never finishes. About 21 ticks of 16 ms make 336 ms.
    while (light.isFading() && ticks < 100)
    {
        light.timerCallback();
        ++ticks;
    }
    EXPECT_NEAR (ticks, 21, 1) << "about a third of a second at 16 ms";
    EXPECT_LE (light.getBrightness(), 0.0f);
}

TEST (MiniCVMeter, LightsEachLetterByItsLevel)
{
    float c = 0.0f, v = 0.5f;
    MiniCVMeter meter (&c, &v);
    meter.setBounds (0, 0, 12, 8);
    EXPECT_EQ (meter.displayedLevels[0], 0.0f);
    EXPECT_EQ (meter.displayedLevels[1], 0.5f);
    c = notANumber;
    meter.timerCallback();
    // NaN is not equal even to itself, so this passes only if the meter replaced it with 0.
    EXPECT_EQ (meter.displayedLevels[0], 0.0f);
    // Two 5-pixel letters with a one-pixel gap end at column 11 of the 12 available.
    EXPECT_EQ (meter.cGlyph.getBounds(), juce::Rectangle<float> (0, 0, 5, 7));
    EXPECT_EQ (meter.vGlyph.getBounds(), juce::Rectangle<float> (6, 0, 5, 7));
}

TEST (BasicMeterLegend, ColumnsSideBySide)
{
    BasicMeterLegend legend ({ "-inf", "-24", "-10", "0" }, true, false, true, 8.0f);
    legend.setBounds (0, 0, 100, 10);
    // An assertion that stops the test, because the loop below indexes four entries.
    ASSERT_EQ (legend.glyphs.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        const auto box = legend.glyphs[(size_t) i].getBoundingBox (0, -1, true);
        // Four labels share 100 pixels, so each column is 25 wide and the centres fall at 12.5,
        // 37.5, 62.5 and 87.5.
        EXPECT_NEAR (box.getCentreX(), 12.5f + 25.0f * (float) i, 1.0f) << i;
        EXPECT_LT (box.getY(), 3.0f) << "top-aligned";
    }

    // A legend without labels must come through layout with no glyphs.
    BasicMeterLegend empty ({}, true, false, false, 8.0f);
    empty.setBounds (0, 0, 100, 10);
    EXPECT_TRUE (empty.glyphs.empty());
}
