#include "ModRig.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/modulation/DepthPopupColumn.h"

#include <gtest/gtest.h>

namespace
{
using M = SyntheticMouse;

struct ColumnFixture : testing::Test
{
    static constexpr int slot = 3;

    ColumnFixture()
    {
        rig.powerOn ({ slot });
        left.addListener (&leftRec);
        right.addListener (&rightRec);
        mode.addListener (&modeRec);
    }

    ~ColumnFixture() override
    {
        left.removeListener (&leftRec);
        right.removeListener (&rightRec);
        mode.removeListener (&modeRec);
    }

    std::unique_ptr<ModulationSliderStereo> column (bool mono = false, VelaParam* midSide = nullptr)
    {
        auto c = mono ? std::make_unique<ModulationSliderStereo> (&left, slot, rig.colours, nullptr, nullptr, nullptr, &left, &rig.names)
                      : std::make_unique<ModulationSliderStereo> (&left, slot, rig.colours, &mode, midSide, &rig.live[slot],
                                                                  &right, &rig.names);
        c->setBounds (0, 0, 35, mono ? 176 : 196);
        return c;
    }

    void setMode (int m, ModulationSliderStereo& c)
    {
        mode.value = m;
        c.update (false);
    }

    void clearRecords()
    {
        for (auto* r : { &leftRec, &rightRec, &modeRec })
            *r = {};
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ModRig rig;
    VelaParam& left = *rig.left[slot];
    VelaParam& right = *rig.right[slot];
    VelaParamStereoMod& mode = *rig.modes[slot];
    GestureRecorder leftRec, rightRec, modeRec;
    const std::vector<bool> oneGesture { true, false };
};
} // namespace

TEST_F (ColumnFixture, DragEditsTheDepthUnderThePointerAsOneGesture)
{
    // Dragging a quarter of the 128-pixel area up moves a quarter of the range of 2.
    struct Case { int mode; float x; int mods; double left, right; };
    const Case cases[] = {
        { 0, 10, M::left, 0.5, 0.0 },
        { 0, 30, M::left, 0.5, 0.0 },   // not stereo: the whole area is the one depth
        { 1, 10, M::left, 0.5, 0.0 },
        { 1, 30, M::left, -0.5, 0.0 },  // linked: the right half moves the left depth the other way
        { 2, 30, M::left, 0.0, 0.5 },   // unlinked: the right half is the right depth
        { 2, 30, M::right, 0.0, 0.0 },  // a learn click edits nothing
    };
    auto c = column();
    for (const auto& k : cases)
    {
        left.value = 0.0;
        right.value = 0.0;
        setMode (k.mode, *c);
        clearRecords();
        SyntheticMouse mouse (*c);
        c->mouseDown (mouse.press (k.x, 84, k.mods));
        c->mouseDrag (mouse.drag (k.x, 68, k.mods));
        c->mouseDrag (mouse.drag (k.x, 52, k.mods));
        c->mouseUp (mouse.at (k.x, 52, k.mods));
        EXPECT_NEAR (left.get(), k.left, 1e-6) << k.mode << " " << k.x;
        EXPECT_NEAR (right.get(), k.right, 1e-6) << k.mode << " " << k.x;
        const bool edited = k.mods == M::left;
        const bool onRight = k.mode == 2 && k.x > 17;
        EXPECT_EQ (leftRec.gestures, edited && ! onRight ? oneGesture : std::vector<bool> {}) << k.mode << " " << k.x;
        EXPECT_EQ (rightRec.gestures, edited && onRight ? oneGesture : std::vector<bool> {}) << k.mode << " " << k.x;
    }
}

TEST_F (ColumnFixture, DoubleClickResetsAndWheelStepsTheRightDepth)
{
    auto c = column();
    SyntheticMouse mouse (*c);

    // Unlinked, right half: the default and the last value take turns on the right depth only.
    right.value = 0.3;
    setMode (2, *c);
    c->mouseMove (mouse.at (30, 84));
    c->mouseDoubleClick (mouse.at (30, 84, M::left, 2));
    EXPECT_DOUBLE_EQ (right.get(), 0.0);
    c->mouseDoubleClick (mouse.at (30, 84, M::left, 2));
    EXPECT_NEAR (right.get(), 0.3, 1e-6);
    EXPECT_EQ (rightRec.gestures, (std::vector<bool> { true, false, true, false }));
    EXPECT_TRUE (leftRec.gestures.empty());

    // A depth at its default with no earlier change stays there.
    c->mouseMove (mouse.at (10, 84));
    c->mouseDoubleClick (mouse.at (10, 84, M::left, 2));
    EXPECT_DOUBLE_EQ (left.get(), 0.0);

    // Linked, right half: the wheel moves the left depth the other way, 0.2 of the range per unit.
    clearRecords();
    setMode (1, *c);
    c->mouseMove (mouse.at (30, 84));
    c->mouseWheelMove (mouse.wheelEvent (30, 84, 0, 2000), M::wheel (0.5f));
    c->mouseWheelMove (mouse.wheelEvent (30, 84, 0, 2000), M::wheel (0.5f)); // same time stamp: ignored
    EXPECT_NEAR (left.get(), -0.2, 1e-6);
    EXPECT_EQ (leftRec.gestures, oneGesture);
    c->mouseWheelMove (mouse.wheelEvent (30, 84, M::shift, 3000), M::wheel (-1.0f));
    EXPECT_NEAR (left.get(), -0.16, 1e-6);
}

TEST_F (ColumnFixture, TypedDepthsGoThroughTheParametersOwnTextAndClamp)
{
    auto c = column();
    SyntheticMouse mouse (*c);
    setMode (2, *c);
    EXPECT_EQ (c->editor.getBounds(), juce::Rectangle<int> (7, 148, 26, 15));
    EXPECT_EQ (c->rightEditor.getBounds(), juce::Rectangle<int> (7, 163, 26, 15));

    struct Case { float y; const char* text; const VelaParam* target; double expected; };
    const Case cases[] = {
        { 170, "50", &right, 0.5 },     // percent text of the right depth
        { 155, "-25", &left, -0.25 },
        { 155, "500", &left, 1.0 },     // out of range: clamped
        { 170, "-2000", &right, -1.0 },
    };
    for (const auto& k : cases)
    {
        clearRecords();
        c->mouseMove (mouse.at (20, k.y));
        c->mouseDoubleClick (mouse.at (20, k.y, M::left, 2));
        auto& field = k.y > 163 ? c->rightEditor : static_cast<juce::TextEditor&> (c->editor);
        ASSERT_EQ (field.getParentComponent(), c.get()) << k.text;
        field.setText (k.text);
        c->textEditorReturnKeyPressed (field);
        EXPECT_NEAR (k.target->get(), k.expected, 1e-6) << k.text;
        EXPECT_EQ ((k.target == &left ? leftRec : rightRec).gestures, oneGesture) << k.text;
        EXPECT_EQ (field.getParentComponent(), nullptr) << "the field closes";
    }

    // Escape closes the field without writing.
    c->mouseMove (mouse.at (20, 170));
    c->mouseDoubleClick (mouse.at (20, 170, M::left, 2));
    c->rightEditor.setText ("10");
    c->textEditorEscapeKeyPressed (c->rightEditor);
    EXPECT_DOUBLE_EQ (right.get(), -1.0);
    EXPECT_EQ (c->rightEditor.getParentComponent(), nullptr);
}

TEST_F (ColumnFixture, ModeSwitchCyclesAndTheTextsFollowTheMode)
{
    VelaParam midSide ("F1 Mid Side", "M/S", VelaParam::RangePair { 0.0, 1.0 }, "", 1.0);
    auto c = column (false, &midSide);
    SyntheticMouse mouse (*c);
    left.value = -0.5;
    c->update (false);
    EXPECT_EQ (c->label, "RND 4");
    EXPECT_FALSE (c->twoValues);
    EXPECT_EQ (c->editor.getBounds(), juce::Rectangle<int> (7, 148, 26, 30));

    // The icon: one circle, two overlapping, two touching; three clicks return to the start.
    const float widths[] = { 14.8f, 20.0f, 10.0f };
    for (int i = 0; i < 3; ++i)
    {
        c->mouseDown (mouse.press (20, 188));
        c->mouseUp (mouse.at (20, 188));
        EXPECT_EQ (c->hoveredZone, ModulationSliderStereo::modeSwitch);
        EXPECT_EQ ((int) mode.get(), (i + 1) % 3);
        EXPECT_NEAR (c->modeIcon.getBounds().getWidth(), widths[i], 0.01f) << i;
        if (i == 0)
        {
            // Linked: the right channel mirrors the left, its text without a doubled sign.
            EXPECT_FALSE (c->rightText.startsWith ("--"));
            EXPECT_EQ (c->rightText, c->valueText.substring (1));
            EXPECT_FLOAT_EQ (c->rightValue, 0.5f);
            EXPECT_FLOAT_EQ (c->rightNormalised, 0.75f);
        }
        if (i == 1)
        {
            EXPECT_NEAR (right.get(), 0.5, 1e-6) << "unlinking starts the right depth as the mirror";
            EXPECT_TRUE (c->twoValues && c->midSide) << "letters M and S beside the two values";
        }
    }
    EXPECT_EQ (modeRec.gestures, (std::vector<bool> { true, false, true, false, true, false }));
    EXPECT_EQ (ModulationSliderStereo::negatedText ("0.00"), "0.00");
    EXPECT_EQ (ModulationSliderStereo::negatedText ("12.5"), "-12.5");
}

TEST_F (ColumnFixture, MonoColumnAndTheZeroLine)
{
    auto c = column (true);
    SyntheticMouse mouse (*c);
    EXPECT_TRUE (c->noStereoMode);
    EXPECT_FALSE (c->hasMeter);
    EXPECT_EQ (c->trackRect, juce::Rectangle<float> (1, 21, 33, 126));
    EXPECT_EQ (c->editor.getBounds(), juce::Rectangle<int> (0, 148, 35, 30));
    EXPECT_TRUE (c->modeIcon.isEmpty());
    EXPECT_TRUE (c->allZero);

    c->mouseMove (mouse.at (30, 84));
    EXPECT_EQ (c->hoveredZone, ModulationSliderStereo::leftDepth);
    c->mouseDown (mouse.press (20, 170)); // the value text: a press edits nothing
    c->mouseUp (mouse.at (20, 170));
    EXPECT_EQ (c->hoveredZone, ModulationSliderStereo::upperText);
    EXPECT_TRUE (leftRec.gestures.empty());

    // A depth of 0.005 (0.3 pixels) still draws a one-pixel bar and hides the zero line.
    left.value = 0.005;
    ASSERT_TRUE (c->update (false));
    EXPECT_FALSE (c->allZero);
    EXPECT_EQ (c->leftHalfPath.getBounds().getBottom(), 84.0f);
    EXPECT_FALSE (c->update (false)) << "nothing changed since";

    // A column with the slot's live output keeps a meter strip beside a narrower track.
    rig.live[slot] = -0.5f;
    auto s = column();
    EXPECT_EQ (s->trackRect, juce::Rectangle<float> (6, 21, 28, 126));
    EXPECT_EQ (s->meter.getBounds(), juce::Rectangle<int> (2, 21, 2, 126));
    EXPECT_FLOAT_EQ (s->meter.getShownValue(), -0.5f) << "read at once";
    EXPECT_FLOAT_EQ (c->meter.getShownValue(), 0.0f);
}
