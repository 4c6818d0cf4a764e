/*
 * Draws an ADSR envelope as four joined curve segments, edits it by dragging, and lays the curve
 * out with five sliders in a full or a compact panel. Polling through update() copies the
 * parameters into cachedValues, and updatePaths() turns these into the paths that paint() draws
 * and the zone ends that mouseMove() tests. The pointer's x position picks the hover zone, which
 * decides the parameter that a press, drag or double-click edits. A drag writes to the parameter
 * and not to the cache, so the curve follows once update() has read the new value.
 */
#include "ui/modulation/AdsrUI.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"

AdsrControl::AdsrControl (VelaParam* a, VelaParam* d, VelaParam* s, VelaParam* r, ModulationSlotColours& c, int slot)
    : ParamComponent (60), params { a, d, s, r }, colours (c), slotIndex (slot)
{
    jassert (a != nullptr && d != nullptr && s != nullptr && r != nullptr);
    // Forced, because four parameters at 0 would equal the zero-filled cache and leave the paths
    // unbuilt.
    update (true);
}

VelaParam* AdsrControl::zoneParam (int zone) const noexcept
{
    // The range test has to come first: zone 0 minus 1 would wrap to a huge index in size_t.
    return zone >= 1 && zone <= 4 ? params[(size_t) zone - 1] : nullptr;
}

bool AdsrControl::update (bool force)
{
    std::array<float, 4> now;
    for (size_t i = 0; i < 4; ++i)
        now[i] = controlDrawing::sanitised (params[i]->get(), 0.0f, 1.0f);
    if (! force && now == cachedValues)
        return false;
    cachedValues = now;
    updatePaths();
    return true;
}

void AdsrControl::updatePaths()
{
    for (auto& p : segmentPaths)
        p.clear();
    outline.clear();

    const float w = (float) getWidth(), h = (float) getHeight();
    const auto [a, d, s, r] = cachedValues;
    // Margins of 4 px and the 16 px sustain plateau come off the width and the rest is split in
    // three, with 8 px of each third kept as the stage's minimum length. At 240 px unit is 64: an
    // attack of 0.5 ends at x = 44, and with attack, decay and release at 1 the release ends at
    // 236, on the right margin.
    const float unit = (w - 4.0f - 4.0f - 16.0f) * 0.33333334f - 8.0f;
    const float attackEnd = a * unit + 8.0f + 4.0f;
    const float decayEnd = d * unit + attackEnd + 8.0f;
    const float sustainEnd = decayEnd + 16.0f;
    const float releaseEnd = r * unit + sustainEnd + 8.0f;
    const float bottom = h - 4.0f, sustainY = (h - 8.0f) * (1.0f - s) + 4.0f;
    zoneEnds = { (int) attackEnd, (int) decayEnd, (int) sustainEnd };

    // The control point lies 15% along the attack but already near the top, so the curve climbs
    // steeply and then flattens towards the peak.
    const juce::Point<float> attackControl { (attackEnd - 4.0f) * 0.15f + 4.0f, 0.15f * bottom };
    segmentPaths[0].startNewSubPath (4.0f, bottom);
    segmentPaths[0].quadraticTo (attackControl, { attackEnd, 4.0f });
    segmentPaths[1].startNewSubPath (attackEnd, 4.0f);
    segmentPaths[1].quadraticTo (attackEnd, sustainY, decayEnd, sustainY);
    segmentPaths[2].startNewSubPath (decayEnd, sustainY);
    segmentPaths[2].lineTo (sustainEnd, sustainY);
    segmentPaths[3].startNewSubPath (sustainEnd, sustainY);
    segmentPaths[3].quadraticTo (sustainEnd, bottom, releaseEnd, bottom);

    // Repeats the segments' geometry as one path, which can be closed along the bottom edge. A
    // change to a segment's shape must be made here too.
    outline.startNewSubPath (4.0f, bottom);
    outline.quadraticTo (attackControl, { attackEnd, 4.0f });
    outline.quadraticTo (attackEnd, sustainY, decayEnd, sustainY);
    outline.lineTo (sustainEnd, sustainY);
    outline.quadraticTo (sustainEnd, bottom, releaseEnd, bottom);
    outline.closeSubPath();
}

void AdsrControl::resized()
{
    if (getHeight() <= 0)
        return;
    style.build (colours, slotIndex, (float) getHeight());
    updatePaths();
    repaint();
}

void AdsrControl::paint (juce::Graphics& g)
{
    auto segment = [this] (int i) {
        return EnvelopeCurveStyle::Segment { segmentPaths[(size_t) i], hoverZone == i + 1, cachedValues[(size_t) i] != 0.0f };
    };
    style.paint (g, outline, { segment (3), segment (2), segment (1), segment (0) }, lineThickness);
}

//==============================================================================
void AdsrControl::mouseMove (const juce::MouseEvent& e)
{
    const float x = e.position.x;
    // Counts the zone ends left of the pointer. With ends at 44, 116 and 132, x = 120 has passed
    // two, which gives zone 3, sustain; x = 44 still belongs to the attack.
    hoverZone = 1 + (x > (float) zoneEnds[0] ? 1 : 0) + (x > (float) zoneEnds[1] ? 1 : 0) + (x > (float) zoneEnds[2] ? 1 : 0);
    repaint();
}

void AdsrControl::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void AdsrControl::mouseExit (const juce::MouseEvent&)
{
    hoverZone = 0;
    repaint();
}

void AdsrControl::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    mouseDownPosition = e.position;
    fineDrag = e.mods.isShiftDown();
    // Zones count from 1; the value arrays from 0.
    if (auto* p = zoneParam (hoverZone))
    {
        dragStartValues[(size_t) hoverZone - 1] = cachedValues[(size_t) hoverZone - 1];
        openGesture.begin (*p);
    }
}

void AdsrControl::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE sends mouseDrag instead of mouseMove while a button is held, so hoverZone is still the
    // zone that was pressed.
    auto* p = zoneParam (hoverZone);
    if (clicks::isLearnClick (e) || p == nullptr || ! openGesture.isOpen())
        return;

    if (e.mods.isShiftDown() && ! fineDrag)
    {
        // Re-anchor where shift went down, so the value does not jump.
        fineDrag = true;
        mouseDownPosition = e.position;
        dragStartValues = cachedValues;
    }
    const float factor = fineDrag ? 21.0f : 1.0f;
    const auto i = (size_t) hoverZone - 1;
    const float x = (float) e.x, y = (float) e.y;
    // Sustain subtracts the other way round because y grows downwards. A drag across the full size
    // covers the full range: at 240 px wide, 60 px to the right adds 0.25, or about 0.012 in a
    // fine drag.
    const float v = hoverZone == 3 ? dragStartValues[i] + (mouseDownPosition.y - y) / ((float) getHeight() * factor)
                                   : dragStartValues[i] + (x - mouseDownPosition.x) / ((float) getWidth() * factor);
    p->setRealValueNotifyingHost (ControlGesture::clampTo (v, 0.0f, 1.0f));
}

void AdsrControl::mouseUp (const juce::MouseEvent&) { openGesture.end(); }

void AdsrControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* p = zoneParam (hoverZone))
        openGesture.write (*p, (float) p->defaultValue);
    updatePaths();
}

//==============================================================================
namespace Modulator
{
AdsrUI_V1::AdsrUI_V1 (VelaParam* attack, VelaParam* decay, VelaParam* sustain, VelaParam* release,
                      VelaParam* velocitySensitivity, ModulationSlotColours& colours, int slot)
    : UI (slot), curve (attack, decay, sustain, release, colours, slot), attackSlider (attack, colours, slot),
      decaySlider (decay, colours, slot), sustainSlider (sustain, colours, slot), releaseSlider (release, colours, slot),
      velocitySlider (velocitySensitivity, colours, slot)
{
    velocitySlider.setAlwaysOnTop (true); // it overlaps the curve
    for (auto* c : std::initializer_list<juce::Component*> { &curve, &attackSlider, &decaySlider, &sustainSlider,
                                                             &releaseSlider, &velocitySlider })
        addAndMakeVisible (c);
}

void AdsrUI_V1::resized()
{
    const int w = getWidth(), h = getHeight(), q = w / 4;
    // The curve leaves 47 px for the slider row and the gaps; jmax keeps its size from going
    // negative while the panel is still tiny.
    curve.setBounds (8, 6, juce::jmax (0, w - 16), juce::jmax (0, h - 47));
    attackSlider.setBounds (0, h - 31, q, 26);
    decaySlider.setBounds (q, h - 31, q, 26);
    sustainSlider.setBounds (2 * q, h - 31, q, 26);
    releaseSlider.setBounds (3 * q, h - 31, q, 26);
    velocitySlider.setBounds (3 * q, 8, q, 26);
}

void AdsrUICompact_V1::resized()
{
    // The constructors are inherited, so the captions and the thinner line are set here; repeating
    // this on a later resize changes nothing.
    attackSlider.label = "A";
    decaySlider.label = "D";
    sustainSlider.label = "S";
    releaseSlider.label = "R";
    curve.lineThickness = 1.5f;

    const int w = getWidth(), half = w / 2;
    curve.setBounds (5, 5, juce::jmax (0, w - 10), 57);
    attackSlider.setBounds (0, 70, half, 26);
    decaySlider.setBounds (half, 70, half, 26);
    sustainSlider.setBounds (0, 104, half, 26);
    releaseSlider.setBounds (half, 104, half, 26);
    // Twice the rounded half, not w, so that the right edge lines up with the pairs above: 140 px
    // for a width of 141.
    velocitySlider.setBounds (0, 138, 2 * half, 26);
}
} // namespace Modulator
