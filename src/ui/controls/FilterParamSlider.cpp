/*
 * Draws and operates a filter slot's type-specific slider and the component that frames it. The
 * slider's update() polls the parameter and two live values and caches a position from 0 to 1;
 * updatePaths() turns that cache and the bounds into shapes, which paint() fills. The framing
 * component watches the filter type and the parameter's definition. When either changes it
 * rebuilds its child list, writes the choice count, bipolar flag and thumb mode into the slider,
 * and only then forces a slider update, because updatePaths() reads those fields.
 */
#include "FilterParamSlider.h"
#include "params/FilterTypeInfo.h"

#include "params/VelaParamFilterSlot.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
// The returned pointer is only valid while holder keeps its share of the definition, so callers
// keep holder in scope. A parameter of another class leaves holder empty and returns null.
const FilterParamDefinition* definitionOf (const VelaParam& p, std::shared_ptr<const FilterParamDefinition>& holder)
{
    auto* filther = dynamic_cast<const VelaParamFilther*> (&p);
    holder = filther != nullptr ? filther->getDefinition() : nullptr;
    return holder.get();
}

/** The definition's number of choices (2 or more), else 0. */
int choicesOf (const VelaParam& p)
{
    std::shared_ptr<const FilterParamDefinition> holder;
    const auto* d = definitionOf (p, holder);
    return d != nullptr && d->steps >= 2 ? d->steps : 0;
}

/** p snapped to the nearest of n choices (n >= 2). */
float snapped (float p, int n) noexcept
{
    // Rounds to the nearest choice index, then scales back: with n = 5, 0.3 becomes floor (1.7) =
    // 1, giving 0.25. n = 1 would divide by zero.
    return std::floor (p * (float) (n - 1) + 0.5f) / (float) (n - 1);
}

} // namespace

//==============================================================================
MorrowgladeSlider::MorrowgladeSlider (VelaParam* p, const double* liveA, const double* liveB)
    : BasicControl (p), liveValueA (liveA), liveValueB (liveB), thumbPicture (Artwork::sliderThumb())
{
    jassert (liveValueA != nullptr && liveValueB != nullptr);
    jassert (dynamic_cast<VelaParamFilther*> (p) != nullptr);
    wheelSteps.fineStep = 0.02f;
    wheelSteps.normalStep = 0.2f;
    visibilityChanged();
    // Forced, because the cached live values start at 0 and a first reading of 0 could pass for no
    // change, leaving text and paths unbuilt.
    update (true);
}

// Polls and returns true only when something was rebuilt. The comparison is exact, so the
// slightest change in the value or a live reading rebuilds the paths.
bool MorrowgladeSlider::update (bool force)
{
    const float a = controlDrawing::readLive (liveValueA, 0.0f, 1.0f);
    const float b = controlDrawing::readLive (liveValueB, 0.0f, 1.0f);
    const auto v = (float) param->get();
    if (! force && a == lastLiveA && b == lastLiveB && v == cachedValue)
        return false;

    lastLiveA = a;
    lastLiveB = b;
    cachedValue = v;
    // Maps the parameter's own scale to 0..1: with a minimum of -1 and a range of 2, a value of
    // 0.5 gives 0.75.
    float pos = controlDrawing::sanitised ((v - param->minimumF) / param->rangeF, 0.0f, 1.0f);
    // Puts the thumb exactly on a dot: with 4 choices, 0.4 moves to 1/3. The count comes from the
    // definition here, while updatePaths() uses the choices field set by the owner.
    if (const int n = choicesOf (*param); n >= 2)
        pos = snapped (pos, n);
    cachedNormalisedValue = pos;
    valueText = param->getCurrentValueAsText();
    updatePaths();
    return true;
}

void MorrowgladeSlider::resized()
{
    colourSlots.refreshAll();
    accentColour = colourSlots.get (1, 1);
    outlineColour = juce::Colours::black;
    const int w = getWidth(), h = getHeight();
    if (h < 2)
        return;
    // This box holds the text editor and the painted value text, and its bottom edge ends the hit
    // area. It has to be placed before updatePaths(), which reads that edge.
    editor.setBounds ((w - 32) / 2, h - 40, 32, 14);
    editor.setFont (juce::Font (controlDrawing::defaultFontHeight (*this)));
    updatePaths();
}

void MorrowgladeSlider::updatePaths()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float cx = w * 0.5f;
    // The track takes the middle three quarters of the height left above the lowest 36 px. At a
    // height of 160 the centre is 62, the top 15.5, the bottom 108.5 and the length 93. yFor()
    // depends on these fields, so they are set before its first use.
    centreLine = (h - 36.0f) * 0.5f;
    trackTop = 0.25f * centreLine;
    trackBottom = 1.75f * centreLine;
    trackLength = 1.5f * centreLine;
    const float p = cachedNormalisedValue;
    const int n = choices;
    const float y = yFor (p);

    // The same stroke object is narrowed to 1 px for the live lines below, so the width must be
    // restored on each pass.
    barStroke.setStrokeThickness (6.0f);
    valuePath.clear();
    // With choices there is no value bar, and valuePath ends up holding the live lines alone.
    if (n <= 0)
    {
        if (isBipolar)
        {
            // At exactly 0.5 no bar is drawn; the 1.5 px overshoot below would otherwise leave a
            // stub at the centre.
            if (p != 0.5f)
            {
                // The bar runs from the centre to 1.5 px past the thumb's y, and only that far end
                // is rounded. At a height of 160 and p = 0.75, y is 38.75, so the bar spans 37.25
                // to 62.
                const bool up = p > 0.5f;
                const float end = up ? y - 1.5f : y + 1.5f;
                const float y0 = juce::jmin (end, centreLine), y1 = juce::jmax (end, centreLine);
                valuePath.addRoundedRectangle (cx - 3.0f, y0, 6.0f, y1 - y0, 3.0f, 3.0f, up, up, ! up, ! up);
            }
        }
        else
        {
            juce::Path bar;
            bar.startNewSubPath (cx, trackBottom);
            bar.lineTo (cx, y);
            barStroke.createStrokedPath (valuePath, bar);
        }
    }

    trackRect = { cx - 3.0f, trackTop, 6.0f, trackLength };
    trackPath.clear();
    if (n > 0)
    {
        // Dots are centred on the choice positions: 4 choices on a 93 px track lie 31 px apart. A
        // single choice gets one dot at the top, and the test on n avoids dividing by zero.
        for (int k = 0; k < n; ++k)
            trackPath.addEllipse (cx - 2.0f, trackTop - 2.0f + (n > 1 ? (float) k * trackLength / (float) (n - 1) : 0.0f), 4.0f, 4.0f);
    }
    else
    {
        juce::Path track;
        track.startNewSubPath (cx, trackTop);
        track.lineTo (cx, trackBottom);
        barStroke.createStrokedPath (trackPath, track);
    }
    // Even-odd filling makes a live line that overlaps the bar cut a slit into it, while the part
    // outside the bar is filled. Non-zero winding could make the line vanish inside the bar.
    valuePath.setUsingNonZeroWinding (false);

    thumbPosition = { cx - 17.0f, y - 13.5f };
    // Also after the owner switched the thumb's mode: a new filter type can keep the value.
    const int thumbMode = (thumbStepped ? 1 : 0) + (thumbCentred ? 2 : 0);
    if (p != lastThumbValue || thumbMode != lastThumbMode)
    {
        lastThumbValue = p;
        lastThumbMode = thumbMode;
        // The fill is fixed for choices, peaks at the centre when centred, and otherwise shrinks
        // as the value rises. For p = 0.75 it is 0.2, 0.5 or 0.25 respectively.
        thumbFill = thumbStepped ? 0.2f : thumbCentred ? 1.0f - 2.0f * std::abs (p - 0.5f) : 1.0f - p;
    }

    // The mark is 2 to 18 px wide before its 1 px rounded ends, so it stays inside the 24 px
    // outline. A fill of 0.5 gives 10 px.
    const float k = 16.0f * thumbFill + 2.0f, left = cx - k * 0.5f, right = cx + k * 0.5f;
    thumbBarPath.clear();
    thumbBarPath.startNewSubPath (left, y - 1.0f);
    thumbBarPath.lineTo (right, y - 1.0f);
    thumbBarPath.quadraticTo (right + 1.0f, y - 1.0f, right + 1.0f, y);
    thumbBarPath.quadraticTo (right + 1.0f, y + 1.0f, right, y + 1.0f);
    thumbBarPath.lineTo (left, y + 1.0f);
    thumbBarPath.quadraticTo (left - 1.0f, y + 1.0f, left - 1.0f, y);
    thumbBarPath.quadraticTo (left - 1.0f, y - 1.0f, left, y - 1.0f);
    thumbBarPath.closeSubPath();

    juce::Path outline;
    outline.addRoundedRectangle (cx - 12.0f, y - 8.5f, 24.0f, 17.0f, 4.0f);
    thumbOutlinePath.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (thumbOutlinePath, outline);

    barStroke.setStrokeThickness (1.0f);
    const float lives[2] = { lastLiveA, lastLiveB };
    for (int side = 0; side < 2; ++side)
    {
        const float x = cx + (side == 0 ? -1.5f : 1.5f);
        float e = yFor (lives[side]);
        // With choices a live line ends at the dot nearest the live value, half a pixel towards
        // the thumb. For 4 choices and a live value of 0.4, q is 1/3 and its y 77.5; with the
        // thumb higher up, the line stops at 77.
        if (n >= 2)
        {
            const float q = snapped (lives[side], n);
            e = p > q ? yFor (q) - 0.5f : yFor (q) + 0.5f;
        }
        juce::Path line, stroked;
        line.startNewSubPath (x, y);
        line.lineTo (x, e);
        barStroke.createStrokedPath (stroked, line);
        valuePath.addPath (stroked);
    }

    dragArea = { cx - 6.0f, trackTop - 6.0f, 12.0f, trackLength + 12.0f };
    // Clicks count in the middle 80% of the width, down to the value box: a width of 38 gives 30
    // px starting at x = 4. Anything below that is left to components behind.
    const int hitWidth = (int) (0.8f * w);
    hitArea = { (getWidth() - hitWidth) / 2, 0, hitWidth, editor.getBottom() };
}

bool MorrowgladeSlider::hitTest (int x, int y) { return hitArea.contains (x, y); }

void MorrowgladeSlider::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // The decision is stored because hoverState could change during the drag, and asking again
    // would switch handlers halfway.
    pressSelects = selectsOnPress();
    if (pressSelects)
    {
        // The selector converts y to a position using this top and inverse height, so both are set
        // before it sees the press. The gesture is opened first too, since mouseDrag() ignores
        // drags without an open one.
        const auto area = dragArea.toNearestInt();
        selector.top = (float) area.getY();
        selector.invHeight = area.getHeight() > 0 ? 1.0f / (float) area.getHeight() : 0.0f;
        openGesture.begin (*param);
        selector.mouseDrag (e, *param, false); // the press itself selects
        return;
    }
    pressGesture (*gesture, e, dragArea.toNearestInt());
}

void MorrowgladeSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e) || ! openGesture.isOpen())
        return;
    if (pressSelects)
        selector.mouseDrag (e, *param, false);
    else
        dragGesture (*gesture, e, false);
}

void MorrowgladeSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    applyWheel (e, wheel, wheelSteps);
}

void MorrowgladeSlider::paint (juce::Graphics& g)
{
    const bool hovered = hoverState == 0;
    const auto base = colourSlots.get (6, 1);
    auto track = base.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (base.getAlpha() * 0.65f)));
    if (hovered)
        track = choices > 0 ? colourSlots.get (2, 3) : track.withMultipliedBrightness (0.9f);
    g.setColour (track);
    g.fillPath (trackPath);

    auto top = colourSlots.get (2, 1);
    if (hovered)
        top = top.withMultipliedBrightness (2.0f);
    const auto bottom = colourSlots.get (1, hovered ? 3 : 1);
    // Stored so that the thumb mark below matches the lower end of the bar's gradient; each paint
    // overwrites the colour resized() chose.
    accentColour = bottom;
    // These bounds include the live lines, so the gradient stretches when modulation reaches
    // beyond the bar.
    const auto box = valuePath.getBounds();
    g.setGradientFill (juce::ColourGradient (top, box.getX(), box.getY(), bottom, box.getX(), box.getBottom(), false));
    g.fillPath (valuePath);

    // The picture is scaled to an eighth first and moved second, so thumbPosition is in component
    // pixels.
    if (thumbPicture.isValid())
        g.drawImageTransformed (thumbPicture, juce::AffineTransform::scale (0.125f).translated (thumbPosition), false);

    g.setColour (accentColour);
    g.fillPath (thumbBarPath);
    g.setColour (outlineColour);
    g.fillPath (thumbOutlinePath);

    if (! isTyping())
    {
        g.setColour (isMouseButtonDown() ? colourSlots.get (15, 2) : colourSlots.get (15, hoverState == 1 ? 4 : 2));
        g.setFont (controlDrawing::defaultFontHeight (*this));
        textfit::drawLine (g, getValueText(), editor.getBounds(), juce::Justification::centred, true);
    }
}

//==============================================================================
MorrowgladeFilterParameterSlider::MorrowgladeFilterParameterSlider (
    VelaParam* p, VelaParam* typeParam, const double* liveA, const double* liveB, const juce::String& name,
    const ModulationButton::StereoAmounts* amounts, VelaParam** powerParams, ModulationSlotColours& colours,
    VelaParamStereoMod** stereoModes, std::vector<juce::String>& slotNames, float** liveModValues,
    ModulationHighlighter* h, VelaParam* midSideParam, ModSlotSkin* skin)
    : ParamComponent (60), param (p), filterTypeParam (typeParam), slider (p, liveA, liveB), legend (p, false),
      modulationButton (name, amounts, (int) slotNames.size(), powerParams, colours, slotNames, -1, stereoModes,
                        liveModValues, midSideParam),
      bipolarLayer (Artwork::sliderBipolarMark(), true), highlighter (h)
{
    jassert (param != nullptr && filterTypeParam != nullptr);
    if (skin != nullptr)
        modulationButton.setSkin (skin);
    setPaintingIsUnclipped (true);
    // The highlighter is handed the address of a member, which the destructor withdraws. It
    // therefore has to outlive this component.
    if (highlighter != nullptr)
        highlighter->addComponent (&modulationButton);
    update (true);
}

MorrowgladeFilterParameterSlider::~MorrowgladeFilterParameterSlider()
{
    if (highlighter != nullptr)
        highlighter->removeComponent (&modulationButton);
}

void MorrowgladeFilterParameterSlider::setSliderImages (const juce::Image& activePicture, juce::Image inactivePicture)
{
    activeLayer.image = activePicture;
    inactiveLayer.image = std::move (inactivePicture);
    activeLayer.repaint();
    inactiveLayer.repaint();
    imagesSet = true;
    // The constructor's update ran before any pictures were set and left the inactive layer
    // without bounds, so an inactive slider is arranged again here.
    if (! isActive)
    {
        // Hidden as well as removed, so their polls stop while the type does not use the parameter.
        slider.setVisible (false);
        legend.setVisible (false);
        inactiveLayer.setVisible (true);
        addChildComponent (inactiveLayer);
        inactiveLayer.setBounds (0, 10, 49, 145);
    }
}

bool MorrowgladeFilterParameterSlider::update (bool force)
{
    std::shared_ptr<const FilterParamDefinition> holder;
    const auto* def = definitionOf (*param, holder);
    const int t = FilterTypeInfo::typeIdOf (filterTypeParam->get());
    const int o = def != nullptr ? def->ownerId : -1;
    // shownDefinition keeps the old definition alive, so a new one cannot reuse its address and be
    // mistaken for it.
    if (! force && t == currentTypeId && o == currentOwnerId && holder == shownDefinition)
        return false;

    currentTypeId = t;
    currentOwnerId = o;
    shownDefinition = holder;
    // The children are members, so this detaches them without deleting; the branches below add
    // back only those the type needs.
    removeAllChildren();

    // No definition, or a negative step count, means inactive; 0 is continuous and 2 or more are
    // choices. A count of 1 draws a single dot but keeps the continuous wheel steps.
    const int s = def != nullptr ? def->steps : -1;
    isActive = s >= 0;
    isBipolar = def != nullptr && def->startFloat < 0.0f;
    setInterceptsMouseClicks (isActive, isActive);

    if (! isActive)
    {
        // Hidden as well as removed, so their polls stop while the type does not use the parameter.
        slider.setVisible (false);
        legend.setVisible (false);
        inactiveLayer.setVisible (true);
        addChildComponent (inactiveLayer);
        if (imagesSet)
            inactiveLayer.setBounds (0, 10, 49, 145);
        return true;
    }

    addAndMakeVisible (activeLayer);
    activeLayer.setBounds (8, 11, 38, 145);
    addAndMakeVisible (slider);
    addAndMakeVisible (legend);
    slider.choices = s;
    slider.thumbStepped = s > 0;
    if (s >= 2)
        slider.wheelSteps.setSteps (1, 1, s);
    else
    {
        // The same wheel handler may have served a type with choices before, so step mode is
        // cleared explicitly.
        slider.wheelSteps.stepMode = false;
        slider.wheelSteps.fineStep = 0.02f;
        slider.wheelSteps.normalStep = 0.2f;
    }
    slider.isBipolar = slider.thumbCentred = isBipolar;
    addAndMakeVisible (modulationButton);
    if (isBipolar)
        addAndMakeVisible (bipolarLayer);
    legend.rebuildTicks();
    legend.resized();
    slider.setAlwaysOnTop (true);
    legend.setAlwaysOnTop (true);
    modulationButton.setAlwaysOnTop (true);
    resized();
    // Forced, because the value may be unchanged while the choices and modes set above differ.
    slider.update (true);
    slider.repaint();
    return true;
}

void MorrowgladeFilterParameterSlider::resized()
{
    if (getHeight() <= 0)
        return;
    colourSlots.refreshAll();
    nameFontHeight = controlDrawing::defaultFontHeight (*this);
    slider.setBounds (8, 0, 38, 160);
    legend.setBounds (42, 9, 32, 106);
    // setBounds() calls resized() only when the size changes, so the legend is told explicitly.
    legend.resized();
    modulationButton.setBounds (11, 133, 32, 20);
    modulationButton.popupOffset = { 0, 28 };
    const int w = getWidth();
    // Centred on x = 27, the middle of the slider (8 + 38 / 2): a width of 60 spans -3 to 57. The
    // area can pass the component's edge, which unclipped painting allows.
    nameArea = { 27.0f - (float) w * 0.5f, 158.0f, (float) w, 16.0f };
    bipolarLayer.setBounds (3, 15, 4, 95);
    rebuildName();
}

// Lays the glyphs out once so that paint() only draws them; it must run again whenever the label,
// font height or area changes.
void MorrowgladeFilterParameterSlider::rebuildName()
{
    const auto label = param->getLabel();
    modulationButton.title = label;
    modulationButton.setName (label);
    textfit::layOutLine (nameGlyphs, juce::Font (juce::jlimit (0.1f, 10000.0f, nameFontHeight)), label, nameArea,
                         juce::Justification::centred);
}

void MorrowgladeFilterParameterSlider::paint (juce::Graphics& g)
{
    if (! isActive)
        return;
    g.setColour (colourSlots.get (22, 1));
    nameGlyphs.draw (g);
}
