/*
 * Drives the oscillator's panel and its display with synthetic mouse events and compares the
 * parameters of one slot with the expected values. The display container shows a waveform or a
 * noise picture depending on the table parameter, and clicks step through shapes while drags
 * change them. Values written straight into a parameter reach a control through update(), which
 * the tests call by hand. Recorders on the parameters tell a value change apart from a change
 * gesture. The path functions are tested without any component.
 */
#include "PanelRig.h"
#include "ui/modulation/ModulatorConfig.h"
#include "ui/modulation/OscillatorPanel.h"

namespace
{
using M = SyntheticMouse;

// The pointers are read from params, which the base class has ready before these members are
// initialised; slot has to stay first because the others index with it.
struct OscTest : PanelRig
{
    const int slot = 3;
    VelaParam* const table = params.oscTable[slot];
    VelaParam* const shape = params.oscShape[slot];
    VelaParam* const coarse = params.oscCoarse[slot];
    VelaParam* const fine = params.oscFine[slot];
    VelaParam* const phase = params.oscPhase[slot];

    // Index 6 is the oscillator in the config list. The list is destroyed on return, so the panel
    // has to work without the config that made it.
    std::unique_ptr<Modulator::OscillatorUI_V1> make (bool compact)
    {
        auto configs = Modulator::createConfigs (params, slot);
        auto ui = compact ? configs[6]->createCompactUI() : configs[6]->createExpandedUI();
        return std::unique_ptr<Modulator::OscillatorUI_V1> (dynamic_cast<Modulator::OscillatorUI_V1*> (ui.release()));
    }

    // The braces build the container directly in the caller's variable, which is needed because a
    // component cannot be copied.
    OscDisplayContainer container() { return { params.modSlotColours, slot, table, coarse, shape, phase }; }
};
} // namespace

TEST_F (OscTest, ClickOnEitherHalfStepsThroughThePresetShapesAndNoise)
{
    auto box = container();
    box.setBounds (0, 0, 82, 51);
    SyntheticMouse mouse (*box.getDisplay());

    struct Case
    {
        double table, shape;
        bool right;
        double newTable, newShape;
    };
    // The stops are shapes 0, 0.25, 0.5, 0.75 and 0.875 on table 0, then noise, which is table 1
    // with shape 0. A click goes to the next stop strictly beyond the current shape, so 0.1 steps
    // right to 0.25 and left to 0. Past 0.875 comes noise, and from noise the ring closes at
    // either end.
    const Case cases[] = {
        { 0, 0.0, true, 0, 0.25 },     { 0, 0.25, true, 0, 0.5 },    { 0, 0.5, true, 0, 0.75 },
        { 0, 0.75, true, 0, 0.875 },   { 0, 0.875, true, 1, 0.0 },   { 0, 0.95, true, 1, 0.0 },
        { 1, 0.4, true, 0, 0.0 },      { 0, 0.1, true, 0, 0.25 },    { 0, 0.875, false, 0, 0.75 },
        { 0, 0.75, false, 0, 0.5 },    { 0, 0.25, false, 0, 0.0 },   { 0, 0.1, false, 0, 0.0 },
        { 0, 0.0, false, 1, 0.0 },     { 1, 0.3, false, 0, 0.875 },  { 0, 1.0, false, 0, 0.875 },
    };
    for (const auto& c : cases)
    {
        table->value = c.table;
        shape->value = c.shape;
        // The halves of the 82-pixel box meet at 41, so 60 is on the right and 20 on the left.
        const float x = c.right ? 60.0f : 20.0f;
        box.mouseMove (mouse.at (x, 20));
        box.mouseUp (mouse.at (x, 20));
        EXPECT_DOUBLE_EQ (table->get(), c.newTable) << c.table << " " << c.shape << " " << c.right;
        EXPECT_DOUBLE_EQ (shape->get(), c.newShape) << c.table << " " << c.shape << " " << c.right;
    }

    // Each write is one whole gesture; a learn click and the release of a drag step nothing.
    table->value = 0.0;
    shape->value = 0.5;
    ScopedRecorder rec (*shape);
    box.mouseMove (mouse.at (60, 20));
    box.mouseUp (mouse.at (60, 20));
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    box.mouseUp (mouse.at (60, 20, M::right));
    mouse.press (60, 20);
    box.mouseUp (mouse.drag (60, 30, 0));
    // Only the first click counted, from 0.5 to 0.75; one more step would have moved the shape on.
    EXPECT_DOUBLE_EQ (shape->get(), 0.75);
}

TEST_F (OscTest, ShapeDragOnTheWaveformIsOneGestureAndTheTableSwapsThePicture)
{
    table->value = 0.0;
    shape->value = 0.5;
    auto box = container();
    box.setBounds (0, 0, 82, 51);
    auto* wave = dynamic_cast<OscillatorXYDisplaySlider*> (box.getDisplay());
    ASSERT_NE (wave, nullptr);
    SyntheticMouse mouse (*wave);
    {
        // The table is recorded as well, because a drag on the waveform must not switch to noise.
        ScopedRecorder shapeRec (*shape), tableRec (*table);
        wave->mouseDown (mouse.press (40, 30));
        wave->mouseDrag (mouse.drag (40, 20));
        wave->mouseDrag (mouse.drag (40, 10));
        wave->mouseUp (mouse.at (40, 10));
        // 20 px of a 51 px area at a quarter of the speed.
        EXPECT_NEAR (shape->get(), 0.5 + 0.25 * 20.0 / 51.0, 1e-4);
        EXPECT_EQ (shapeRec.gestures, (std::vector<bool> { true, false }));
        EXPECT_TRUE (tableRec.values.empty());
    }
    // A right-button press neither drags nor opens a gesture.
    ScopedRecorder rec (*shape);
    wave->mouseDown (mouse.press (40, 30, M::right));
    wave->mouseDrag (mouse.drag (40, 0, M::right));
    wave->mouseUp (mouse.at (40, 0));
    EXPECT_TRUE (rec.gestures.empty());

    table->value = 1.0; // automation: the next poll swaps in the noise picture
    box.update (false);
    // The display is fetched again because the noise picture is a different component from the
    // waveform.
    auto* noise = dynamic_cast<NoiseDisplaySlider*> (box.getDisplay());
    ASSERT_NE (noise, nullptr);
    EXPECT_EQ (noise->getBounds(), box.getLocalBounds());

    // On the noise, right raises coarse and up raises shape, both scaled by the width.
    coarse->value = 0.0;
    shape->value = 0.2;
    SyntheticMouse noiseMouse (*noise);
    ScopedRecorder coarseRec (*coarse);
    noise->mouseDown (noiseMouse.press (40, 30));
    // 8.2 of 82 pixels is a tenth: coarse rises by 0.1 of its 120 semitones, to 12, and shape from
    // 0.2 to 0.3. Dividing the vertical move by the height of 51 would give about 0.36.
    noise->mouseDrag (noiseMouse.drag (40 + 8.2f, 30 - 8.2f));
    noise->mouseUp (noiseMouse.at (48, 22));
    EXPECT_NEAR (coarse->get(), 0.1 * 120.0, 1e-3);
    EXPECT_NEAR (shape->get(), 0.3, 1e-5);
    EXPECT_EQ (coarseRec.gestures, (std::vector<bool> { true, false }));
}

TEST_F (OscTest, WaveAndNoisePicturesFollowTheirValues)
{
    // The pulse narrows to 5 % of a cycle at full shape: the top run after each rise is that wide.
    const float w = 82.0f, h = 51.0f, iw = w - oscPictures::lineThickness;
    // One cycle spans iw pixels, the width less the line thickness, so the pulse widths are
    // fractions of iw. The 0.275 lies halfway between half a cycle and 5 %.
    for (auto [s, width] : { std::pair { 1.0f, 0.05f }, std::pair { 0.875f, 0.275f } })
    {
        const auto p = oscPictures::wavePath (w, h, s, 1.0f); // shifted by one cycle left
        juce::Path::Iterator it (p);
        std::vector<juce::Point<float>> points;
        while (it.next())
            points.push_back ({ it.x1, it.y1 });
        // Points 3 and 4 (after the lead-in) are the first pulse's top corner and drop.
        EXPECT_NEAR (points[3].x - points[2].x, width * iw, 1e-3) << s;
    }
    // Phase 0 and 1 give the same picture inside the window; 0.25 moves it by half a cycle.
    auto visible = [&] (float phase) {
        // Pixels are compared instead of paths, since two paths may differ outside the window and
        // still look the same.
        juce::Image img (juce::Image::ARGB, 82, 51, true);
        juce::Graphics g (img);
        g.setColour (juce::Colours::white);
        g.fillPath (oscPictures::wavePath (w, h, 0.5f, phase));
        return img;
    };
    const auto a = visible (0.0f), b = visible (1.0f), c = visible (0.25f);
    int same = 0, shifted = 0;
    // Two columns at each edge are left out, which leaves the 78 that have to match.
    for (int x = 2; x < 80; ++x)
    {
        same += a.getPixelAt (x, 10).getAlpha() == b.getPixelAt (x, 10).getAlpha() ? 1 : 0;
        shifted += a.getPixelAt (x, 10).getAlpha() == c.getPixelAt (x, 10).getAlpha() ? 1 : 0;
    }
    EXPECT_EQ (same, 78);
    EXPECT_LT (shifted, 70);

    // Degenerate sizes draw without failing.
    EXPECT_TRUE (oscPictures::wavePath (1.0f, 2.0f, 0.3f, 0.5f).getBounds().getHeight() >= 0.0f);

    // Noise: fixed for equal values, loud where coarse points, another pattern for another phase.
    const auto n1 = oscPictures::noiseLine (200, 40, 0.25f, 0.8f, 0.5f);
    const auto n2 = oscPictures::noiseLine (200, 40, 0.25f, 0.8f, 0.5f);
    EXPECT_EQ (n1.toString(), n2.toString());
    EXPECT_NE (n1.toString(), oscPictures::noiseLine (200, 40, 0.25f, 0.8f, 0.6f).toString());
    juce::Path::Iterator it (n1);
    // Starting below zero lets the first point count even if it lies on the centre line at y 20,
    // half the height of 40.
    float loudX = 0.0f, loudest = -1.0f;
    while (it.next())
        if (std::abs (it.y1 - 20.0f) > loudest)
        {
            loudest = std::abs (it.y1 - 20.0f);
            loudX = it.x1;
        }
    EXPECT_NEAR (loudX, 0.25f * 200.0f, 25.0f);
}

TEST_F (OscTest, PitchTextShowsAndTakesCoarseAndFineAsOnePitch)
{
    // With coarse at 0 the minus sign can come only from fine, so -30 cents has to read as -0.30.
    const std::tuple<double, double, const char*> shown[] = { { 12, 50, "12.50" }, { 0, -30, "-0.30" }, { -60, 0, "-60.00" } };
    for (const auto& [c, f, text] : shown)
        EXPECT_EQ (PitchTextSlider::pitchText (c, f), text);

    auto panel = make (true);
    panel->setBounds (0, 0, 98, 190);
    auto& pitch = panel->pitchText;
    EXPECT_EQ (pitch.label, "Pitch");

    struct Typed
    {
        const char* text;
        double coarse, fine;
    };
    // The text is split at the nearest semitone, so 12.7 becomes 13 less 30 cents, and 100 is
    // limited to 60. The rows run in order: the last two hold no number and must leave the -3.25
    // of the row before.
    const Typed typed[] = { { "12.7", 13, -30 }, { "100", 60, 0 }, { "-3.25", -3, -25 }, { "abc", -3, -25 }, { "", -3, -25 } };
    for (const auto& t : typed)
    {
        ScopedRecorder coarseRec (*coarse), fineRec (*fine);
        const bool writes = juce::String (t.text).containsAnyOf ("0123456789");
        pitch.applyTypedPitch (t.text);
        EXPECT_DOUBLE_EQ (coarse->get(), t.coarse) << t.text;
        EXPECT_DOUBLE_EQ (fine->get(), t.fine) << t.text;
        // The host hears the new values, but without a change gesture: typing records no undo step.
        EXPECT_EQ (coarseRec.values.empty(), ! writes) << t.text;
        EXPECT_EQ (fineRec.values.empty(), ! writes) << t.text;
        EXPECT_TRUE (coarseRec.gestures.empty()) << t.text;
        EXPECT_TRUE (fineRec.gestures.empty()) << t.text;
    }
    pitch.update (false);
    EXPECT_EQ (pitch.getValueText(), "-3.25");

    // Shift-drag moves the whole pitch in cents; the release ends both gestures.
    ScopedRecorder coarseRec (*coarse), fineRec (*fine);
    SyntheticMouse mouse (pitch);
    pitch.mouseDown (mouse.press (20, 20, M::left | M::shift));
    pitch.mouseDrag (mouse.drag (20, 10, M::left | M::shift)); // 10 of 200 px at 1 %: 0.06 semitones
    pitch.mouseUp (mouse.at (20, 10));
    // The pitch goes from -3.25 to -3.19, which splits into -3 and -19 cents.
    EXPECT_DOUBLE_EQ (coarse->get(), -3.0);
    EXPECT_NEAR (fine->get(), -19.0, 0.01);
    // Coarse ends where it began but still gets its begin and end, since a drag may carry the
    // pitch across a semitone.
    EXPECT_EQ (coarseRec.gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ (fineRec.gestures, (std::vector<bool> { true, false }));
}

TEST_F (OscTest, SwitchesStepAndWrap)
{
    auto panel = make (false);
    panel->setBounds (0, 0, 258, 190);
    const std::tuple<ModIconTextButton*, VelaParam*, double, double> presses[] = {
        { &panel->retriggerSwitch, params.oscRetrigger[slot], 2, 0 }, { &panel->retriggerSwitch, params.oscRetrigger[slot], 1, 2 },
        { &panel->midiSwitch, params.oscMidi[slot], 1, 0 },           { &panel->noiseSwitch, table, 1, 0 },
        { &panel->noiseSwitch, table, 0, 1 } };
    for (const auto& [button, param, before, after] : presses)
    {
        param->value = before;
        // The value was written behind the button's back, so the forced update makes it current
        // before the press, which acts on mouse down.
        button->update (true);
        SyntheticMouse mouse (*button);
        button->mouseDown (mouse.press (5, 5));
        EXPECT_DOUBLE_EQ (param->get(), after) << button->text << " " << before;
    }
    EXPECT_EQ (panel->midiSwitch.text, "MIDI");
    EXPECT_EQ (panel->midiSwitch.layoutStyle, 1);
    EXPECT_TRUE (panel->retriggerSwitch.isAlwaysOnTop());
}

TEST_F (OscTest, LayoutsPlaceEveryControlAndOpenEveryPopupAtOneHeight)
{
    for (bool compact : { false, true })
    {
        auto panel = make (compact);
        ASSERT_NE (panel, nullptr);
        panel->setBounds (0, 0, compact ? 98 : 258, 190);
        expectChildrenInside (*panel, compact ? "compact" : "expanded");
        for (auto* b : { &panel->pitchDepth, &panel->shapeDepth, &panel->phaseDepth, &panel->sendDepth, &panel->panDepth })
        {
            EXPECT_FALSE (b->getBounds().isEmpty()) << b->title;
            // The popup opens under the button, moved by its offset: 232 px above the panel's top.
            EXPECT_EQ (b->getBottom() + b->popupOffset.y, -232) << b->title << " compact " << compact;
        }
        // Slot 3 counts from zero, while the titles count from one.
        EXPECT_EQ (panel->pitchDepth.title, "PITCH4");
        EXPECT_EQ (panel->sendDepth.title, "AMP4");
        if (compact)
        {
            EXPECT_EQ (panel->display.getBounds(), juce::Rectangle<int> (8, 8, 82, 38));
            EXPECT_EQ (panel->pitchText.getBounds(), juce::Rectangle<int> (0, 70, 49, 26));
            EXPECT_EQ (panel->retriggerSwitch.getBounds(), juce::Rectangle<int> (41, 112, 18, 18));
            // Controls that a layout does not use keep empty bounds, which is how they stay out of
            // sight; the expanded layout does the same with the combined pitch text.
            for (auto* k : { &panel->coarseKnob, &panel->shapeKnob, &panel->panKnob })
                EXPECT_TRUE (k->getBounds().isEmpty());
        }
        else
        {
            EXPECT_EQ (panel->display.getBounds(), juce::Rectangle<int> (8, 8, 82, 51));
            EXPECT_EQ (panel->coarseKnob.getBounds(), juce::Rectangle<int> (113, 6, 30, 30));
            EXPECT_EQ (panel->panText.getBounds(), juce::Rectangle<int> (200, 138, 48, 26));
            EXPECT_EQ (panel->midiSwitch.getBounds(), juce::Rectangle<int> (208, 70, 32, 32));
            EXPECT_EQ (panel->noiseSwitch.layoutStyle, 1);
            EXPECT_TRUE (panel->pitchText.getBounds().isEmpty());
            EXPECT_TRUE (panel->sendKnob.mutedColours && panel->panText.mutedColours);
        }
    }

    // The coarse text moves in whole semitones.
    auto panel = make (false);
    panel->setBounds (0, 0, 258, 190);
    coarse->value = 0.0;
    SyntheticMouse mouse (panel->coarseText);
    panel->coarseText.mouseDown (mouse.press (20, 20));
    panel->coarseText.mouseDrag (mouse.drag (20, 7));
    panel->coarseText.mouseUp (mouse.at (20, 7));
    // The exact step is left open: the value has to be whole and above zero.
    EXPECT_EQ (coarse->get(), std::floor (coarse->get()));
    EXPECT_GT (coarse->get(), 0.0);
}
