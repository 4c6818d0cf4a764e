/*
 * Drives the filter slider, its legend and the combined parameter slider with synthetic mouse
 * events and direct value writes, then checks parameter values, recorded gestures, geometry and
 * drawn pixels. The early tests share a fixture whose parameter reports to a gesture recorder, so
 * they can tell a real edit from a press that must do nothing. Painted state is refreshed by
 * calling update by hand rather than by waiting for a timer. The last test compares long-lived
 * sliders, switched between catalogue types, with sliders built fresh for each type.
 */
#include "PixelChecks.h"
#include "SyntheticMouse.h"
#include "catalogue/FilterCatalogue.h"
#include "catalogue/FilterTypeRecord.h"
#include "params/GestureRecorder.h"
#include "params/VelaParamFilterSlot.h"
#include "ui/controls/FilterParamSlider.h"
#include "ui/modulation/ModulationHighlighter.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using M = SyntheticMouse;

// Installs the shared look and feel as the JUCE default for as long as the scope lives. It has to
// outlive the components that draw with it, so its owners declare it as their first member.
struct LookAndFeelScope
{
    LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get()); }
    // A destructor body runs before the members are destroyed, so JUCE lets go of the default
    // pointer before lnf gives up its share of the object.
    ~LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    juce::SharedResourcePointer<MyLnF> lnf;
};

// Builds a definition whose upper end is fixed at 1.0, so a start of 0.0 gives a one-sided use and
// -1.0 a bipolar one. In these tests steps is the number of choices, 0 means continuous and -1
// goes with an unused parameter. owner is the id of the filter type the definition belongs to.
FilterParamDefinition definition (const juce::String& name, double start, int steps, const juce::StringArray& labels, int owner)
{
    auto d = makeParamDefinition (name, start, 1.0, steps, labels);
    d.ownerId = owner;
    return d;
}

// Sliders made in a test body hold pointers to param, liveA and liveB; being locals, they are gone
// before the fixture's members.
struct SliderFixture : testing::Test
{
    LookAndFeelScope scope;
    VelaParamFilther param { "F1 Slider A", "Slider A", "", false };
    double liveA = 0.0, liveB = 0.0;
    GestureRecorder rec;

    SliderFixture() { param.addListener (&rec); }
    // rec is declared after param and so destroyed before it; without this removal param would be
    // left with a dangling listener.
    ~SliderFixture() override { param.removeListener (&rec); }
};
} // namespace

TEST_F (SliderFixture, ChoicesAreSelectedByThePressAndLearnClicksChangeNothing)
{
    param.setDefinition (definition ("POLES", 0.0, 5, { "1", "2", "3", "4", "5" }, 0));
    MorrowgladeSlider slider (&param, &liveA, &liveB);
    // The bare slider is given its number of choices here by hand; the combined parameter slider
    // further down takes it from the definition.
    slider.choices = 5;
    slider.setBounds (0, 0, 38, 160); // track 15.5 .. 108.5, value text from y 120
    SyntheticMouse mouse (slider);

    // Five dots span the track; no value bar, only the two live lines.
    EXPECT_EQ (slider.trackPath.getBounds(), juce::Rectangle<float> (17.0f, 13.5f, 4.0f, 97.0f));

    struct Case { float y; int mods; double expected; };
    // Presses beyond the track clamp to the end choices. At y 60 the position is (108.5 - 60) / 93
    // = 0.52, and the nearest of 0, 0.25, 0.5, 0.75 and 1 is 0.5. The right click reuses y 11,
    // which would give 1.0 if it selected, so an unchanged 0.5 shows it was ignored.
    const Case cases[] = { { 11.0f, M::left, 1.0 }, { 113.0f, M::left, 0.0 }, { 60.0f, M::left, 0.5 },
                           { 11.0f, M::right, 0.5 } /* a learn click */ };
    for (const auto& c : cases)
    {
        slider.mouseMove (mouse.at (19.0f, c.y));
        slider.mouseDown (mouse.press (19.0f, c.y, c.mods));
        slider.mouseUp (mouse.at (19.0f, c.y, c.mods));
        EXPECT_DOUBLE_EQ (param.get(), c.expected) << c.y;
    }
    // Three left clicks give three begin and end pairs; the learn click must not open a gesture at
    // all.
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false, true, false, true, false }));

    ASSERT_TRUE (slider.update (false));
    EXPECT_EQ (slider.getValueText(), param.getCurrentValueAsText());

    // Over the value text the press drags relatively instead of selecting.
    slider.mouseMove (mouse.at (19.0f, 125.0f));
    slider.mouseDown (mouse.press (19.0f, 125.0f));
    // y 125 lies below the track, so a selecting press would have set 0.0 here, as the one at y
    // 113 did.
    EXPECT_DOUBLE_EQ (param.get(), 0.5);
    slider.mouseUp (mouse.at (19.0f, 125.0f));
}

TEST_F (SliderFixture, ThumbPillLiveLinesAndHitArea)
{
    VelaParamFilther bipolar ("F1 Slider B", "Slider B", "", true);
    bipolar.setDefinition (definition ("SHIFT", -1.0, 0, {}, 0));
    MorrowgladeSlider slider (&bipolar, &liveA, &liveB);
    // Both flags are set by hand because no parameter slider is there to derive them from the
    // definition.
    slider.isBipolar = slider.thumbCentred = true;
    slider.setBounds (0, 0, 38, 160);

    // No value is written before the first check, so it relies on the bipolar parameter starting
    // at its centre. The live values sit at 0.5 too, which keeps the bar from stretching towards
    // them.
    liveA = liveB = 0.5;
    slider.update (true);
    EXPECT_NEAR (slider.thumbBarPath.getBounds().getWidth(), 20.0f, 0.01f) << "centre: full pill";
    EXPECT_LT (slider.valuePath.getBounds().getHeight(), 2.0f) << "centre: no bar";

    bipolar.value = 1.0;
    slider.update (false);
    EXPECT_NEAR (slider.thumbBarPath.getBounds().getWidth(), 4.0f, 0.01f) << "end: short pill";
    EXPECT_NEAR (slider.valuePath.getBounds().getY(), slider.yFor (1.0f) - 1.5f, 0.01f) << "bar up from the centre";

    // Engine values that are not finite draw as 0.
    liveA = std::numeric_limits<double>::quiet_NaN();
    liveB = std::numeric_limits<double>::infinity();
    ASSERT_TRUE (slider.update (false));
    EXPECT_EQ (slider.lastLiveA, 0.0f);
    EXPECT_EQ (slider.lastLiveB, 0.0f);
    EXPECT_TRUE (slider.valuePath.getBounds().getBottom() <= slider.yFor (0.0f) + 1.0f);

    // With a width of 38, the middle 80 % runs from 3.8 to 34.2, so x 2 misses and x 19 is the
    // centre.
    EXPECT_FALSE (slider.hitTest (2, 50)) << "outside the middle 80 %";
    EXPECT_TRUE (slider.hitTest (19, 50));
    EXPECT_FALSE (slider.hitTest (19, 140)) << "below the value text";
}

TEST_F (SliderFixture, DrawsTheValueBarFromTheBottom)
{
    param.setDefinition (definition ("GAIN", 0.0, 0, {}, 0));
    param.value = 0.5;
    MorrowgladeSlider slider (&param, &liveA, &liveB);
    slider.setBounds (0, 0, 38, 160);
    // The live values match the parameter, so nothing is drawn up to a higher level and the pixel
    // at y 30 stays free of the bar.
    liveA = liveB = 0.5;
    slider.update (true);

    const auto image = pixels::snapshot (slider);
    const auto bar = slider.colourSlots.get (1, 1);
    // The track runs from 15.5 to 108.5 at this size, so the value 0.5 lies at y 62: y 100 is
    // inside the bar and y 30 above it.
    EXPECT_TRUE (pixels::alike (image.getPixelAt (19, 100), bar, 60)) << "bar near the bottom, in the accent colour";
    EXPECT_FALSE (pixels::alike (image.getPixelAt (19, 30), bar, 60)) << "no bar above the value";
}

//==============================================================================
TEST_F (SliderFixture, LegendRowsLightTheValueAndSetItOnAClick)
{
    param.setDefinition (definition ("MODE", 0.0, 5, { "lo", "", "mid", "hi", "top" }, 0));
    MorrowgladeSliderLegend legend (&param, false);
    legend.setBounds (0, 0, 32, 106); // rows 23.5 apart; the empty label keeps its share
    SyntheticMouse mouse (legend);

    ASSERT_EQ (legend.ticks.size(), 4u);
    // Five labels put rows at 0, 23.5, 47, 70.5 and 94, and the tops are cut to whole pixels. The
    // empty label would be at 70.5, hence the gap between 47 and 94. ticks runs from the top row
    // down, the reverse of the label order.
    const float expectedY[] = { 0.0f, 23.0f, 47.0f, 94.0f };
    const char* expectedText[] = { "top", "hi", "mid", "lo" };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (legend.ticks[i]->bounds.getY(), expectedY[i]);
        EXPECT_EQ (legend.ticks[i]->text, expectedText[i]);
    }
    EXPECT_EQ (legend.currentIndex, 0) << "value 0 is the lowest label";

    legend.mouseMove (mouse.at (10.0f, 50.0f));
    // hoverIndex and currentIndex count the non-empty labels from the lowest, unlike ticks: "mid"
    // is index 1 here but ticks[2].
    EXPECT_EQ (legend.hoverIndex, 1);
    legend.mouseDown (mouse.press (10.0f, 50.0f, M::right));
    EXPECT_DOUBLE_EQ (param.get(), 0.0) << "a learn click is not a choice";
    legend.mouseDown (mouse.press (10.0f, 50.0f));
    // The value comes from the label's place among all five, empty one included: "mid" is at
    // position 2, and 2 / 4 = 0.5. Counting only the four visible rows would give 1 / 3.
    EXPECT_DOUBLE_EQ (param.get(), 0.5);
    EXPECT_TRUE (legend.update (false));
    EXPECT_EQ (legend.currentIndex, 1);

    // 0.6 falls between "mid" at 0.5 and "hi" at 0.75, and the legend does not round to the nearer
    // one.
    param.value = 0.6;
    legend.update (false);
    EXPECT_EQ (legend.currentIndex, -1) << "between labels no row is lit";

    legend.mouseExit (mouse.at (40.0f, 50.0f));
    legend.mouseDown (mouse.press (10.0f, 2.0f));
    EXPECT_DOUBLE_EQ (param.get(), 0.6) << "no hovered row: nothing to set";
    // Only the one left click on a hovered row made a gesture, a begin and an end; the learn
    // click, the direct write to value and the press without hover added none.
    EXPECT_EQ (rec.gestures.size(), 2u);

    // Fewer than two labels: no rows, and a press reads nothing.
    param.setDefinition (definition ("ONE", 0.0, 0, { "only" }, 1));
    legend.rebuildTicks();
    legend.resized();
    // A hover index left over from a longer list must not be used to look up a row once ticks is
    // empty.
    legend.hoverIndex = 3;
    legend.mouseDown (mouse.press (10.0f, 2.0f));
    EXPECT_TRUE (legend.ticks.empty());
    EXPECT_DOUBLE_EQ (param.get(), 0.6);
}

//==============================================================================
TEST_F (SliderFixture, ParameterSliderFollowsTheFilterTypesUseOfItsParameter)
{
    VelaParam type ("F1 Selected Filter", "Filter", { 0.0, 63.0 }, "", 0.0);
    ModulationSlotColours colours;
    std::vector<juce::String> names (8, "LFO");
    ModulationHighlighter highlighter;
    // The owner id 0 equals the type's starting value 0.0, so the definition counts as current and
    // the slider starts active.
    param.setDefinition (definition ("POLES", 0.0, 3, { "1", "2", "3" }, 0));

    auto slider = std::make_unique<MorrowgladeFilterParameterSlider> (&param, &type, &liveA, &liveB, "Slider A", nullptr,
                                                                      nullptr, colours, nullptr, names, nullptr,
                                                                      &highlighter, nullptr, nullptr);
    slider->setBounds (0, 0, 74, 174);
    slider->setSliderImages (juce::Image (juce::Image::ARGB, 76, 290, true), juce::Image (juce::Image::ARGB, 98, 290, true));
    EXPECT_TRUE (highlighter.isRegistered (&slider->modulationButton));
    EXPECT_TRUE (slider->isActive);
    EXPECT_EQ (slider->slider.getParentComponent(), slider.get());
    EXPECT_EQ (slider->slider.choices, 3);
    EXPECT_EQ (slider->legend.ticks.size(), 3u);
    EXPECT_EQ (slider->modulationButton.title, "POLES");
    SyntheticMouse mouse (slider->slider);
    slider->slider.mouseWheelMove (mouse.wheelEvent (19, 50), M::wheel (0.05f));
    // Three choices lie 1 / (3 - 1) = 0.5 apart, so even a small wheel movement of 0.05 has to
    // move a whole choice.
    EXPECT_DOUBLE_EQ (param.get(), 0.5) << "one wheel event, one choice";

    // A type without this parameter: only the inactive picture.
    type.value = 5.0;
    // Owner and type id are both 5, so the slider turns inactive because of what the definition
    // says, not because the definition belongs to another type.
    param.setDefinition (definition ("", 0.0, -1, {}, 5));
    EXPECT_TRUE (slider->update (false));
    EXPECT_FALSE (slider->isActive);
    EXPECT_EQ (slider->getNumChildComponents(), 1);
    EXPECT_EQ (slider->getChildComponent (0), &slider->inactiveLayer);
    EXPECT_EQ (slider->inactiveLayer.getBounds(), juce::Rectangle<int> (0, 10, 49, 145));
    // An inactive slider is also taken out of the component tree, so it has no reason to keep its
    // timer running.
    EXPECT_FALSE (slider->slider.isPolling());
    EXPECT_FALSE (slider->update (false)) << "same type, same definition";

    // Back to a bipolar continuous use: new labels, centre mark.
    type.value = 7.0;
    param.setDefinition (definition ("SPREAD", -1.0, 0, { "-", "0", "+" }, 7));
    EXPECT_TRUE (slider->update (false));
    EXPECT_TRUE (slider->isBipolar);
    // Labels and choices are independent: this use has three legend rows yet stays continuous,
    // because its step count is 0.
    EXPECT_EQ (slider->slider.choices, 0);
    EXPECT_TRUE (slider->slider.thumbCentred);
    EXPECT_EQ (slider->bipolarLayer.getParentComponent(), slider.get());
    EXPECT_EQ (slider->legend.ticks.front()->text, "+");

    // A filter type value that is not a number changes the id, never indexes anything.
    type.value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE (slider->update (false));
    EXPECT_EQ (slider->currentTypeId, -1);

    // The address is taken while the button still exists, so the highlighter can be asked about it
    // after the slider's destructor should have unregistered it.
    auto* button = &slider->modulationButton;
    slider.reset();
    EXPECT_FALSE (highlighter.isRegistered (button));
}

//==============================================================================
namespace
{
// Reads the text back from the laid-out glyphs, so a label that was shortened or left stale in
// drawing differs from the string it was meant to show.
juce::String glyphText (const juce::GlyphArrangement& glyphs)
{
    juce::String text;
    for (const auto& glyph : glyphs)
        text << juce::String::charToString (glyph.getCharacter());
    return text;
}

/** What one parameter slider shows: whether it is in use, its choices, its name and each legend row as drawn. */
struct ShownSlider
{
    bool active = false;
    int choices = 0;
    juce::String name;
    std::vector<juce::String> rows;

    explicit ShownSlider (const MorrowgladeFilterParameterSlider& s)
        : active (s.isActive), choices (s.slider.choices), name (s.modulationButton.title)
    {
        // Uses the glyphs rather than t->text, since a row could hold the right string and still
        // draw the old one.
        for (const auto& t : s.legend.ticks)
            rows.push_back (glyphText (t->glyphs));
    }

    bool operator== (const ShownSlider& o) const
    {
        // An unused slider shows only its inactive picture.
        return active == o.active && (! active || (choices == o.choices && name == o.name && rows == o.rows));
    }
};

/** The four type sliders of one slot on a catalogue, as the panel builds them. */
struct TypeSliders
{
    LookAndFeelScope scope;
    FilterCatalogue catalogue;
    VelaParam type { "F1 Selected Filter", "Filter", { 0.0, 63.0 }, "", 0.0 };
    VelaParamFilther params[4] { { "F1 Slider A", "Slider A", "", false },
                                 { "F1 Slider B", "Slider B", "", true },
                                 { "F1 Slider C", "Slider C", "", false },
                                 { "F1 Slider D", "Slider D", "", true } };
    double liveA = 0.0, liveB = 0.0;
    ModulationSlotColours colours;
    std::vector<juce::String> names = std::vector<juce::String> (8, "LFO");
    ModulationHighlighter highlighter;

    std::unique_ptr<MorrowgladeFilterParameterSlider> make (int i)
    {
        auto s = std::make_unique<MorrowgladeFilterParameterSlider> (&params[i], &type, &liveA, &liveB, "Slider", nullptr, nullptr,
                                                                     colours, nullptr, names, nullptr, &highlighter, nullptr, nullptr);
        s->setBounds (0, 0, 74, 174);
        return s;
    }

    // Type id and definitions are set by separate calls so that a test can poll the sliders
    // between them, when the two disagree.
    void setType (const FilterTypeRecord& record) { type.value = record.id; }
    void copyDefinition (const FilterTypeRecord& record, int i) { params[i].setDefinition (record.sliders[(size_t) i]); }
};
} // namespace

TEST (FilterParameterSliders, EveryLegendFollowsEveryTypeChangeWheneverItsDefinitionsLand)
{
    TypeSliders rig;
    // The blank type comes first and the same order is used for fresh, so one index addresses a
    // type and its expected picture in both.
    std::vector<const FilterTypeRecord*> types { &rig.catalogue.blankType };
    for (const auto& r : rig.catalogue.definedTypes)
        types.push_back (&r);

    // What a fresh panel shows for each type; every row there is its whole label, inside the legend.
    std::vector<std::vector<ShownSlider>> fresh;
    for (const auto* t : types)
    {
        rig.setType (*t);
        fresh.emplace_back();
        for (int i = 0; i < 4; ++i)
        {
            rig.copyDefinition (*t, i);
            // Built only after type and definition are in place, so the reference comes from
            // construction alone and owes nothing to update.
            auto s = rig.make (i);
            fresh.back().emplace_back (*s);
            for (const auto& row : s->legend.ticks)
            {
                EXPECT_EQ (glyphText (row->glyphs), row->text) << t->name << " " << i;
                // A glyph count of -1 takes in the whole row and true includes white space; half a
                // pixel is allowed for rounding.
                EXPECT_LE (row->glyphs.getBoundingBox (0, -1, true).getRight(), (float) s->legend.getWidth() + 0.5f)
                    << t->name << " " << row->text;
            }
        }
    }

    // These four live through all the pairs below, so anything left over from an earlier type
    // would show up as a difference from the fresh picture.
    std::unique_ptr<MorrowgladeFilterParameterSlider> sliders[4];
    for (int i = 0; i < 4; ++i)
        sliders[i] = rig.make (i);
    const auto pollAll = [&]
    {
        for (auto& s : sliders)
        {
            // If the legend takes note of a new definition first, the slider's own update must
            // still notice the change and bring the rest into line.
            s->legend.update (false); // the legend's own timer may come first
            s->update (false);
        }
    };

    // Covers each ordered pair, including a type followed by itself; three types would give nine
    // runs. Order matters because leaving a type and returning to it are different transitions.
    for (size_t a = 0; a < types.size(); ++a)
        for (size_t b = 0; b < types.size(); ++b)
        {
            rig.setType (*types[a]);
            for (int i = 0; i < 4; ++i)
                rig.copyDefinition (*types[a], i);
            pollAll();

            // The type id changes first; the slot copies the definitions later, one by one.
            rig.setType (*types[b]);
            // Here the type id is new while all four definitions still belong to the old type, so
            // a slider must not settle on this state for good.
            pollAll();
            for (int i = 0; i < 4; ++i)
            {
                rig.copyDefinition (*types[b], i);
                // Polls after each copy, so the sliders also meet mixed states: after i = 1, two
                // definitions are new and two are old.
                pollAll();
            }
            // Only the settled result is compared; what the sliders show during the in-between
            // polls is left open.
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE (ShownSlider (*sliders[i]) == fresh[b][(size_t) i])
                    << types[a]->name << " then " << types[b]->name << ", slider " << i;
        }
}
