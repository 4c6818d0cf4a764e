/*
 * Opens the depth popup by pressing a stereo or a mono button in a desktop window, then checks its
 * columns, position, dragging and editing. press() polls the button, sends it a mouse press and
 * returns the popup the display now shows, and the tests drive that popup directly. Its sliders
 * are indexed by slot, with null where a slot has no column. Hiding takes the popup out of the
 * display, so each opening needs the pointer from its own press.
 */
#include "ModRig.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/modulation/ModulationDepthPopup.h"
#include "ui/shell/DesktopWindow.h"
#include "ui/shell/PopupDisplay.h"

#include <gtest/gtest.h>

namespace
{
using M = SyntheticMouse;

/** A main window with the popup layer and a panel holding one stereo and one mono button. */
struct Window : juce::Component, PopupDisplayLauncher
{
    // The Component base is built before PopupDisplayLauncher, so the launcher receives a
    // reference to a finished component. The size is set last because it triggers resized(), which
    // places the panel and the buttons.
    explicit Window (ModRig& rig)
        : PopupDisplayLauncher (static_cast<juce::Component&> (*this)),
          stereo ("Cutoff", rig.amounts.data(), ModRig::slots, rig.powers.data(), rig.colours, rig.names, -1,
                  rig.modePtrs.data(), rig.livePtrs.data(), nullptr),
          mono ("X-Mod 3", rig.monoAmounts.data(), ModRig::slots, rig.powers.data(), rig.colours, rig.names, 2,
                rig.livePtrs.data())
    {
        addAndMakeVisible (panel);
        panel.addAndMakeVisible (stereo);
        panel.addAndMakeVisible (mono);
        stereo.popupOffset = { 0, 28 };
        setSize (960, 514);
    }

    void resized() override
    {
        // The panel's offset puts the stereo button at (400, 100) and the mono button at (310,
        // 180) in window coordinates.
        panel.setBounds (300, 80, 400, 200);
        stereo.setBounds (100, 20, 38, 20);
        mono.setBounds (10, 100, 38, 20);
        layOutPopupDisplay();
    }

    juce::Component panel;
    ModulationButton stereo, mono;
};

struct PopupFixture : testing::Test
{
    PopupFixture()
    {
        showOnDesktop (window);
        // The display reads its time from the fixture's counter, so the tests decide how much time
        // passes between presses.
        display.clock = [this] { return now; };
    }

    // This body runs before the members are destroyed, so an open popup goes while the window, the
    // buttons and the parameters still exist.
    ~PopupFixture() override { display.hide(); }

    /** Presses the button; the popup shown afterwards, or null. */
    ModulationPopup* press (ModulationButton& b, int mods = M::left)
    {
        // Each press comes 1000 later on the display's clock, and the poll below shows the button
        // any power values written straight into the rig since the last one.
        now += 1000;
        SyntheticMouse mouse (b);
        b.updater->checkForChanges();
        b.mouseDown (mouse.press (5, 5, mods));
        return display.isShowing() ? dynamic_cast<ModulationPopup*> (display.getCurrentPopup()) : nullptr;
    }

    static std::vector<int> columnSlots (const ModulationPopup& p)
    {
        std::vector<int> slots;
        for (size_t s = 0; s < p.sliders.size(); ++s)
            if (p.sliders[s] != nullptr)
                slots.push_back ((int) s);
        return slots;
    }

    // The order is needed: the window is built from the rig, and display is a reference into the
    // window.
    juce::int64 now = 10000;
    ModRig rig;
    Window window { rig };
    PopupDisplay& display = window.popupDisplay;
};
} // namespace

TEST_F (PopupFixture, PressOpensOneColumnPerPoweredSlotBelowTheButton)
{
    struct Case { std::vector<int> powered; bool mono; std::vector<int> columns; juce::Point<int> size; bool compact;
                  juce::Rectangle<int> close; };
    // Each column adds 45 to the width, on top of 48 when compact (one or two columns) and 24
    // otherwise: 2 * 45 + 48 = 138 and 3 * 45 + 24 = 159. The close button starts 24 from the
    // right edge. Stereo popups are 20 higher than mono ones, as are their columns. Eight powered
    // slots give seven mono columns because slot 2 is excluded.
    const Case cases[] = {
        { { 5 }, false, { 5 }, { 93, 229 }, true, { 69, 4, 16, 16 } },
        { { 0, 1 }, true, { 0, 1 }, { 138, 209 }, true, { 114, 4, 16, 16 } },
        { { 1, 4, 6 }, false, { 1, 4, 6 }, { 159, 229 }, false, { 135, 4, 16, 16 } },
        { { 0, 1, 2, 3, 4, 5, 6, 7 }, true, { 0, 1, 3, 4, 5, 6, 7 }, { 339, 209 }, false, { 315, 4, 16, 16 } },
    };
    for (const auto& c : cases)
    {
        // Power left on by the previous case would add columns to this one.
        for (auto& p : rig.power)
            p->value = 0.0;
        for (int s : c.powered)
            rig.power[(size_t) s]->value = 1.0;

        auto& button = c.mono ? window.mono : window.stereo;
        auto* popup = press (button);
        ASSERT_NE (popup, nullptr) << c.size.x;
        EXPECT_EQ (columnSlots (*popup), c.columns);
        EXPECT_EQ (popup->getWidth(), c.size.x);
        EXPECT_EQ (popup->getHeight(), c.size.y);
        EXPECT_EQ (popup->compact, c.compact);
        EXPECT_EQ (popup->closeButton.getBounds(), c.close);
        EXPECT_EQ (popup->title, button.title);
        EXPECT_EQ (display.getLastPopupName(), button.title);
        EXPECT_EQ (popup->sliders[(size_t) c.columns.front()]->getBounds(),
                   juce::Rectangle<int> (15, 24, 35, c.mono ? 176 : 196));
        EXPECT_EQ (popup->sliders[(size_t) c.columns.front()]->noStereoMode, c.mono);
        EXPECT_TRUE (popup->hasKeyboardFocus (true));

        // Centred below the button, moved by the owner's offset.
        const auto origin = window.getLocalPoint (&button, juce::Point<int> ());
        const auto offset = c.mono ? juce::Point<int> () : button.popupOffset;
        // The integer division rounds toward zero. For the one-column stereo popup (38 - 93) / 2
        // is -27, so it opens at x 400 - 27 = 373 and y 100 + 20 + 28 = 148.
        EXPECT_EQ (popup->getPosition(), origin + juce::Point<int> ((38 - c.size.x) / 2, 20) + offset);
    }
}

TEST_F (PopupFixture, NoPoweredSlotOpensNothingAndTheCloseButtonHides)
{
    EXPECT_EQ (press (window.stereo), nullptr);
    EXPECT_EQ (press (window.stereo, M::right), nullptr);

    // Powered only for the mono button's own (excluded) slot: no column, nothing shown.
    rig.powerOn ({ 2 });
    EXPECT_EQ (press (window.mono), nullptr);
    EXPECT_FALSE (display.isShowing());

    rig.powerOn ({ 4 });
    auto* popup = press (window.stereo);
    ASSERT_NE (popup, nullptr);
    popup->closeButton.triggerClick();
    // triggerClick() only posts a message, so the popup is still open until the message loop has
    // run.
    pumpMessages (30);
    EXPECT_FALSE (display.isShowing());
    EXPECT_EQ (display.getNumChildComponents(), 0);
}

TEST_F (PopupFixture, PopupDragsWithinTheWindow)
{
    rig.powerOn ({ 1, 2 });
    auto* popup = press (window.stereo);
    ASSERT_NE (popup, nullptr);
    ASSERT_EQ (popup->display, &display);
    const auto start = popup->getPosition();

    SyntheticMouse mouse (*popup);
    popup->mouseDown (mouse.press (60, 10));
    popup->mouseDrag (mouse.drag (50, 30));
    EXPECT_EQ (popup->getPosition(), start + juce::Point<int> (-10, 20));
    // The pointer goes far past the edges here, so the expected positions are the limits: 0 on the
    // left, and the window size less the popup size at the bottom right.
    popup->mouseDrag (mouse.drag (-2000, 10));
    EXPECT_EQ (popup->getX(), 0);
    popup->mouseDrag (mouse.drag (5000, 5000));
    EXPECT_EQ (popup->getPosition(), juce::Point<int> (960 - popup->getWidth(), 514 - popup->getHeight()));
}

TEST_F (PopupFixture, EditsReachTheButtonAndSurviveASlotSwitchedOff)
{
    rig.powerOn ({ 2, 6 });
    GestureRecorder rec;
    rig.left[6]->addListener (&rec);
    auto* popup = press (window.stereo);
    ASSERT_NE (popup, nullptr);
    auto& column = *popup->sliders[6];

    SyntheticMouse mouse (column);
    column.mouseDown (mouse.press (10, 84));
    // A column moves by 1/64 of full depth per pixel: 32 pixels up give 0.5 here, and the 16
    // pixels dragged later raise -1.0 to -0.75.
    column.mouseDrag (mouse.drag (10, 52));
    column.mouseUp (mouse.at (10, 52));
    EXPECT_NEAR (rig.left[6]->get(), 0.5, 1e-6);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    window.stereo.updater->checkForChanges();
    EXPECT_TRUE (window.stereo.bars[6].active);

    // Typing keeps the popup open: the closing field hands the focus back to its column.
    column.mouseMove (mouse.at (20, 160));
    column.mouseDoubleClick (mouse.at (20, 160, M::left, 2));
    ASSERT_TRUE (column.editor.hasKeyboardFocus (false));
    // The field takes percent, so -100 becomes a depth of -1.0.
    column.editor.setText ("-100");
    column.textEditorReturnKeyPressed (column.editor);
    pumpMessages (30);
    EXPECT_NEAR (rig.left[6]->get(), -1.0, 1e-6);
    EXPECT_TRUE (display.isShowing());

    // The slot goes off while the popup is open: its column stays and still edits.
    rig.power[6]->value = 0.0;
    window.stereo.updater->checkForChanges();
    EXPECT_FALSE (window.stereo.bars[6].active);
    column.timerCallback();
    column.mouseDown (mouse.press (10, 84));
    column.mouseDrag (mouse.drag (10, 68));
    column.mouseUp (mouse.at (10, 68));
    EXPECT_NEAR (rig.left[6]->get(), -0.75, 1e-6);
    EXPECT_EQ (columnSlots (*popup), (std::vector<int> { 2, 6 }));
    // The recorder is a local of this test while the parameter lives on in the fixture, so it has
    // to be detached before it goes out of scope.
    rig.left[6]->removeListener (&rec);

    // Opened again, the popup has the one powered slot left.
    display.hide();
    auto* again = press (window.stereo);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (columnSlots (*again), (std::vector<int> { 2 }));
}
