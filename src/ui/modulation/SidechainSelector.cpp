/*
 * Draws a column of channel boxes, in pairs with a round plus between the two, and lets a press or
 * drag choose the parameter's value. Two numberings are in play: segments count down the screen,
 * values belong to the parameter, and segmentValues maps the first to the second. update() turns
 * the value into six channel flags, which isLit() reads for paint(). resized() builds the paths
 * that paint() fills and the areas that selectAt() tests.
 */
#include "ui/modulation/SidechainSelector.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

namespace
{
/** The channels (In L, In R, SC L, SC R, Out L, Out R) each value uses. */
constexpr bool channelsOf[9][6] = {
    { 1, 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0, 0 }, { 0, 0, 1, 0, 0, 0 }, { 0, 0, 0, 1, 0, 0 }, { 1, 1, 0, 0, 0, 0 },
    { 0, 0, 1, 1, 0, 0 }, { 0, 0, 0, 0, 1, 0 }, { 0, 0, 0, 0, 0, 1 }, { 0, 0, 0, 0, 1, 1 },
};

constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

SidechainSelector::SidechainSelector (VelaParam* p, ModulationSlotColours& c, int slot, bool withOutputs)
    : BasicControl (p), showOutputs (withOutputs), slotIndex (slot), colours (c)
{
    // The texts run in segment order, so they must stay in step with segmentValues: index 1, the
    // first plus, stands for value 4, which uses In L and In R.
    segmentTexts = { "In L", "+", "In R", "SC L", "+", "SC R" };
    if (showOutputs)
        segmentTexts.addArray ({ "Out L", "+", "Out R" });
}

bool SidechainSelector::isLit (int segment) const noexcept
{
    // Three segments share two flags. Segment 5 gives pair 1 and within 2, so it reads flag 2 * 1
    // + 2 / 2 = 3, SC R.
    const int pair = segment / 3, within = segment % 3;
    if (segment < 0 || segment >= numSegments())
        return false;
    if (within == 1)
        return sourceOn[(size_t) (2 * pair)] && sourceOn[(size_t) (2 * pair + 1)];
    return sourceOn[(size_t) (2 * pair + within / 2)];
}

bool SidechainSelector::update (bool force)
{
    const double v = param->get();
    // The limit comes before the cast because converting a double outside the range of int is
    // undefined. A non-finite value becomes -1.
    const int n = std::isfinite (v) ? (int) juce::jlimit (-1.0e6, 1.0e6, std::floor (v + 0.5)) : -1;
    if (! force && n == shownValue)
        return false;
    shownValue = n;
    BasicControl::update (true);
    // A value outside 0 to 8 leaves the previous flags in place, although shownValue has already
    // taken it.
    if (n >= 0 && n < 9)
        for (size_t i = 0; i < 6; ++i)
            sourceOn[i] = channelsOf[n][i];
    return true;
}

//==============================================================================
void SidechainSelector::resized()
{
    segmentPaths.clear();
    segmentAreas.clear();
    const float w = (float) getWidth(), h = (float) getHeight();
    auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel());
    const float corner = lnf != nullptr ? lnf->getCornerSize() : 6.0f;
    const float inner = juce::jmax (w - 8.0f, 0.0f);

    // The outline starts and ends 9.5 either side of the middle of its lower edge, leaving a gap
    // for the arc that bends around the plus.
    juce::Path top = controlDrawing::polyline ({ { w / 2 - 9.5f, 22 }, { 2, 22 }, { 2, 3 }, { w - 2, 3 }, { w - 2, 22 }, { w / 2 + 9.5f, 22 } })
                         .createPathWithRoundedCorners (corner);
    // JUCE measures arc angles clockwise from the top, so this runs from right to left. Its ends
    // lie at 28.65 - 9.5 * cos (pi / 4), about 21.9, which meets the edge at 22.
    top.addCentredArc (w / 2, 28.65f, 9.5f, 9.5f, 0.0f, pi / 4, -pi / 4, false);
    top.closeSubPath();
    juce::Path plus;
    plus.addEllipse (w / 2 - 8, 22, 16, 16);
    juce::Path bottom (top);
    // Maps y to 60 - y, a mirror about the circle's centre at 30: the top box's edges at 3 and 22
    // land at 57 and 38.
    bottom.applyTransform (juce::AffineTransform (1, 0, 0, 0, -1, 20).translated (0, 40));

    const std::array<juce::Path, 3> pairPaths { top, plus, bottom };
    const std::array<juce::Rectangle<float>, 3> pairAreas { juce::Rectangle<float> (4, 4, inner, 16), { 4, 21, inner, 16 }, { 4, 39, inner, 16 } };
    // Paths and areas are pushed together so that one index serves both; each pair sits 61 below
    // the one before.
    for (int pair = 0; pair < numSegments() / 3; ++pair)
        for (size_t k = 0; k < 3; ++k)
        {
            const float dy = 61.0f * (float) pair;
            segmentPaths.push_back (pairPaths[k]);
            segmentPaths.back().applyTransform (juce::AffineTransform::translation (0, dy));
            segmentAreas.push_back (pairAreas[k].translated (0, dy));
        }

    const auto& set = colours.setFor (slotIndex);
    const auto a = set.primary[0], b = set.secondary[0];
    idleFill = a.withAlpha ((juce::uint8) 0x0f);
    outlineGradient = juce::ColourGradient (a, 0, 0, b, 0, h, false);
    auto muted = [] (juce::Colour c) { return c.withSaturation (0.2f).withBrightness (0.7f); };
    textGradient = juce::ColourGradient (muted (a), 0, 0, muted (b), 0, 20, false);
    auto tint = [] (juce::Colour c) { return c.withSaturation (0.3f).withAlpha ((juce::uint8) 0x26); };
    highlightGradient = juce::ColourGradient (tint (a), 0, 0, tint (b), 0, 20, false);
}

void SidechainSelector::paint (juce::Graphics& g)
{
    // Before the first resized() there are no paths, so the smaller count keeps the indexing in
    // range.
    const int count = juce::jmin (numSegments(), (int) segmentPaths.size());
    g.setFont (controlDrawing::defaultFontHeight (*this));
    const juce::PathStrokeType outline (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    auto text = [&] (int i) {
        controlDrawing::drawNarrowedText (g, segmentTexts[i], segmentAreas[(size_t) i].toNearestInt(), juce::Justification::centred);
    };

    for (int i = 0; i < count; ++i)
    {
        if (i % 3 == 1)
            continue;
        const auto& path = segmentPaths[(size_t) i];
        if (isLit (i))
        {
            g.setGradientFill (highlightGradient);
            g.fillPath (path);
            g.setGradientFill (outlineGradient);
            g.strokePath (path, outline);
            text (i);
        }
        else
        {
            g.setColour (idleFill);
            g.fillPath (path);
            g.setGradientFill (textGradient);
            text (i);
        }
    }
    // The circles come in a second pass so that they lie over both boxes of their pair.
    for (int i = 1; i < count; i += 3)
    {
        const auto& circle = segmentPaths[(size_t) i];
        const bool lit = isLit (i);
        if (lit)
            g.setGradientFill (outlineGradient);
        else
            g.setColour (idleFill);
        g.strokePath (circle, outline);
        g.setGradientFill (lit ? outlineGradient : textGradient);
        text (i);
        if (lit)
        {
            g.setGradientFill (highlightGradient);
            g.fillPath (circle);
        }
    }
    if (hoveredSegment >= 0 && hoveredSegment < count)
    {
        g.setGradientFill (highlightGradient);
        g.fillPath (segmentPaths[(size_t) hoveredSegment]);
    }
}

//==============================================================================
void SidechainSelector::mouseMove (const juce::MouseEvent& e)
{
    // Equal bands, one per value: they only approximate the drawn boxes.
    const int m = (int) param->maximum;
    // With a maximum of 8 and a height of 180, y = 100 gives 9 * 100 / 180 = 5. The result can
    // exceed the last segment, so paint() and selectAt() check it before indexing.
    hoveredSegment = getHeight() > 0 ? (m + 1) * e.y / getHeight() : -1;
    repaint();
}

void SidechainSelector::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void SidechainSelector::mouseExit (const juce::MouseEvent&) { hoveredSegment = -1; }

void SidechainSelector::selectAt (const juce::MouseEvent& e)
{
    // In a gap between areas no segment matches, so hoveredSegment keeps its earlier value and
    // that segment is the one written.
    for (size_t i = 0; i < segmentAreas.size(); ++i)
        if (segmentAreas[i].contains (e.position))
            hoveredSegment = (int) i;
    // Only a box that exists is written: a band below the last box selects nothing.
    if (hoveredSegment >= 0 && hoveredSegment < juce::jmin (numSegments(), (int) segmentAreas.size()))
        param->setRealValueNotifyingHost (segmentValues[(size_t) hoveredSegment]);
}

void SidechainSelector::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // The gesture must open before the first write, and mouseDrag() relies on it being open to
    // tell that the press was accepted here.
    openGesture.begin (*param);
    selectAt (e);
}

void SidechainSelector::mouseDrag (const juce::MouseEvent& e)
{
    if (! clicks::isLearnClick (e) && openGesture.isOpen())
        selectAt (e);
}

void SidechainSelector::mouseUp (const juce::MouseEvent& e)
{
    // The value at the release is written inside the gesture, which then ends.
    mouseDrag (e);
    openGesture.end();
}
