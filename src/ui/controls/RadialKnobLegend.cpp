/*
 * Spreads a filter type's labels over a 270 degree arc, finds the label under the pointer by its
 * angle and turns a press into a knob value. The poll enters through update(), which reloads the
 * labels and lays them out again when the filter type or the knob's role has changed, and
 * otherwise just follows the value. Layout, pointer lookup and the press share the same even
 * spacing of labels. Their results meet in hoverIndex and valueIndex, which paint() draws on top
 * of the plain labels.
 */
#include "RadialKnobLegend.h"
#include "params/FilterTypeInfo.h"

#include "catalogue/FilterCatalogue.h"
#include "params/VelaParamFilterSlot.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlGesture.h"
#include "ui/controls/KnobGeometry.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
/** How far the mouse ring reaches either side of twelve o'clock. */
constexpr float ringHalfAngle = 2.576106f;
} // namespace

MorrowgladeRadialKnobLegend::MorrowgladeRadialKnobLegend (VelaParam* knob, VelaParam* typeParam, const FilterCatalogue* catalogueToUse)
    : ParamComponent (60), knobParam (knob), filterTypeParam (typeParam), catalogue (catalogueToUse)
{
    jassert (knobParam != nullptr && filterTypeParam != nullptr && catalogue != nullptr);
    currentTypeId = FilterTypeInfo::typeIdOf (filterTypeParam->get());
    loadLabels();
    setRepaintsOnMouseActivity (true);
    // A learn click on the ring learns the knob's parameter, as one on the knob does.
    getProperties().set ("pIndex", knobParam->getParameterIndex());
}

void MorrowgladeRadialKnobLegend::setResonance (bool shouldBeResonance)
{
    isResonance = shouldBeResonance;
    loadLabels();
    // The boxes and the ring still fit the old labels; the next update() sees this flag and lays
    // them out again.
    labelsDirty = true;
}

void MorrowgladeRadialKnobLegend::loadLabels()
{
    // Ids without a record of their own (above 63, or garbage) read the blank record.
    const auto& record = catalogue->typeForId (currentTypeId);
    labels = isResonance ? record.secondKnobTicks : record.firstKnobTicks;
}

double MorrowgladeRadialKnobLegend::scaleTop() const noexcept
{
    // A resonance knob on a parameter of another class falls through to the plain maximum.
    if (isResonance)
        if (auto* res = dynamic_cast<const VelaParamFiltherRes*> (knobParam))
            return res->clampHigh();
    return knobParam->maximum;
}

double MorrowgladeRadialKnobLegend::knobPosition() const noexcept
{
    const double v = knobParam->get();
    if (isResonance && dynamic_cast<const VelaParamFiltherRes*> (knobParam) != nullptr)
        return knobs::positionOf ((float) v, (float) scaleTop());
    // The real value itself serves as the position here, which fits a parameter running from 0 to
    // 1. A NaN let through would differ from lastValue at every poll and repaint without end.
    return std::isfinite (v) ? v : 0.0;
}

//==============================================================================
void MorrowgladeRadialKnobLegend::resized()
{
    if (getHeight() <= 0)
        return;

    colourSlots.refreshAll();
    textColour = colourSlots.get (1, 1);
    secondaryColour = colourSlots.get (10, 1);

    const float w = (float) getWidth(), h = (float) getHeight();
    valueGradient = juce::ColourGradient (textColour.withBrightness (1.0f), 0.0f, 0.0f,
                                          knobs::darkenedFiveSevenths (textColour), w, h, true);
    labelGradient = juce::ColourGradient (juce::Colours::white, labelGradientCentre.x, labelGradientCentre.y,
                                          knobs::darkenedFiveSevenths (secondaryColour), w, h, true);

    centre = { w / 2.0f, h / 2.0f };
    outerRadius = w / 2.0f - 3.0f;
    innerRadius = outerRadius - (isResonance ? 12.0f : 14.0f);
    labelRadius = (outerRadius + innerRadius) / 2.0f;
    startAngle = -0.75f * pi;
    const int n = labels.size();
    // Seven labels are 270 / 6 = 45 degrees apart, from -135 to +135. A single label gets step 0,
    // which avoids a division by zero, and sits at the start angle.
    angleStep = n > 1 ? 1.5f * pi / (float) (n - 1) : 0.0f;

    labelBoxes.clear();
    for (int i = 0; i < n; ++i)
    {
        const auto p = knobs::pointAt (centre, labelRadius, startAngle + (float) i * angleStep);
        labelBoxes.push_back (juce::Rectangle<float> (20.0f, 10.0f).withCentre (p));
    }

    hitPath.clear();
    // The ring is one closed outline: clockwise along the outer edge, then back along the inner
    // edge, with 2 pixels of slack on both.
    hitPath.addCentredArc (centre.x, centre.y, outerRadius + 2.0f, outerRadius + 2.0f, 0.0f, -ringHalfAngle, ringHalfAngle, true);
    // At a width of 38 or less (34 for resonance) no inner edge remains, and closing the path
    // makes the middle part of the hit area too.
    if (const float r = innerRadius - 2.0f; r > 0.0f)
    {
        for (float a = ringHalfAngle; a > -ringHalfAngle; a -= 0.05f)
            hitPath.lineTo (knobs::pointAt (centre, r, a));
        // The loop stops short of the end angle, so the last point is added by itself.
        hitPath.lineTo (knobs::pointAt (centre, r, -ringHalfAngle));
    }
    hitPath.closeSubPath();

    recomputeValueIndex();
    repaint();
}

void MorrowgladeRadialKnobLegend::recomputeValueIndex()
{
    valueIndex = -1;
    const int n = labels.size();
    if (n < 2)
        return;
    // Only an exact match counts: with five labels 0.25 finds label 1, while 0.3 finds none. Both
    // sides are compared as floats, since the knob is set from a float.
    for (int i = n - 1; i >= 0; --i)
        if ((float) i / (float) (n - 1) == (float) lastValue)
        {
            valueIndex = i;
            return;
        }
}

bool MorrowgladeRadialKnobLegend::update (bool force)
{
    const double v = knobPosition();
    const int t = FilterTypeInfo::typeIdOf (filterTypeParam->get());
    if (force || labelsDirty || t != currentTypeId)
    {
        currentTypeId = t;
        loadLabels();
        resized();
        labelsDirty = false;
    }
    // A change of type alone returns false here, because resized() has already asked for the
    // repaint.
    if (! force && v == lastValue)
        return false;
    lastValue = v;
    recomputeValueIndex();
    return true;
}

//==============================================================================
int MorrowgladeRadialKnobLegend::labelIndexAt (juce::Point<float> position) const noexcept
{
    const int n = labels.size();
    if (n == 0)
        return -1;
    const auto p = position.roundToInt().toFloat();
    // With x first and y turned upward, the angle is 0 at twelve o'clock and grows clockwise.
    const float a = std::atan2 (p.x - centre.x, centre.y - p.y);
    // With seven labels, straight up gives 0.5 * 6 + 0.5 = 3.5 and so label 3. The cast cuts
    // toward zero, so a result between -1 and 0 would pass for label 0 without the beforeFirst
    // test.
    const int index = (int) ((a + 0.75f * pi) / (1.5f * pi) * (float) (n - 1) + 0.5f);
    // The ring reaches past both ends of the scale: an angle there names no label.
    const bool beforeFirst = a + 0.75f * pi < -0.5f * angleStep;
    return beforeFirst || index < 0 || index >= n ? -1 : index;
}

void MorrowgladeRadialKnobLegend::mouseMove (const juce::MouseEvent& e)
{
    if (labels.isEmpty())
        return;
    hoverIndex = labelIndexAt (e.position);
    recomputeValueIndex();
    repaint();
}

void MorrowgladeRadialKnobLegend::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void MorrowgladeRadialKnobLegend::mouseExit (const juce::MouseEvent&)
{
    hoverIndex = -1;
    recomputeValueIndex();
    repaint();
}

void MorrowgladeRadialKnobLegend::mouseDown (const juce::MouseEvent& e)
{
    // A learn click belongs to MIDI learn; a press that names no label changes nothing.
    if (clicks::isLearnClick (e))
        return;
    hoverIndex = labelIndexAt (e.position);
    const int n = labels.size();
    // One label spans no scale, and the division by n - 1 below needs at least two.
    if (hoverIndex < 0 || n < 2)
        return;

    const double top = scaleTop();
    // With a top of 1, label 2 of five gives 1 * 2 / 4 = 0.5. Multiplying by the double first
    // keeps the division from being an integer one.
    const auto target = (float) (top * hoverIndex / (n - 1));
    knobParam->setRealValueWithGesture (ControlGesture::clampToParam (target, *knobParam));
    // Read back from the parameter, so the label lights at once and reflects the value actually
    // held.
    lastValue = knobPosition();
    recomputeValueIndex();
    repaint();
}

bool MorrowgladeRadialKnobLegend::hitTest (int x, int y) { return hitPath.contains ((float) x, (float) y); }

void MorrowgladeRadialKnobLegend::paint (juce::Graphics& g)
{
    g.setFont (g.getCurrentFont().withHeight (10.0f));
    // Labels can be reloaded before the next layout; the smaller count keeps both lists in range.
    const int n = juce::jmin (labels.size(), (int) labelBoxes.size());
    const auto drawLabel = [&] (int i) { textfit::drawLine (g, labels[i], labelBoxes[(size_t) i], labelJustification, true); };

    g.setGradientFill (labelGradient);
    for (int i = 0; i < n; ++i)
        drawLabel (i);

    if (hoverIndex >= 0 && hoverIndex < n)
    {
        g.setColour (knobs::liftedTowardWhite (textColour));
        drawLabel (hoverIndex);
    }
    if (valueIndex >= 0 && valueIndex < n)
    {
        // Drawn last, so the value's gradient covers the hover colour when both fall on the same
        // label.
        g.setGradientFill (valueGradient);
        drawLabel (valueIndex);
    }
}
