/*
 * Draws a slider's scale as clickable rows and keeps the row of the parameter's present value lit.
 * rebuildTicks() turns the definition's labels into ticks, resized() gives these their places,
 * glyphs and triangles, and paint() draws what it finds there, so a rebuild has to be followed by
 * resized(). update() compares both the definition and the value with what it saw last. Pointer
 * movement sets hoverIndex, which a press turns back into a tick and its value.
 */
#include "SliderLegend.h"

#include "params/VelaParamFilterSlot.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/shell/TextFitting.h"

#include <algorithm>
#include <cmath>

namespace
{
// Another kind of parameter yields null, which rebuildTicks() takes as a scale without labels.
std::shared_ptr<const FilterParamDefinition> definitionOf (const VelaParam& p)
{
    if (auto* filther = dynamic_cast<const VelaParamFilther*> (&p))
        return filther->getDefinition();
    return {};
}
} // namespace

MorrowgladeSliderLegend::MorrowgladeSliderLegend (VelaParam* p, bool leftSide)
    : ParamComponent (60), param (p), onLeftSide (leftSide)
{
    jassert (param != nullptr);
    lastValue = (float) param->get();
    rebuildTicks();
}

void MorrowgladeSliderLegend::rebuildTicks()
{
    clearTicks();
    shownDefinition = definitionOf (*param);
    labels = shownDefinition != nullptr ? shownDefinition->tickLabels : juce::StringArray();
    const int n = labels.size();
    // A single label spans no scale, and n - 1 is a divisor below.
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i)
    {
        // A blank label gets no tick but keeps its place on the scale: with "Low", "", "High" on a
        // range of 0 to 1, "High" has the value 1 and the index 1.
        if (labels[i].isEmpty())
            continue;
        auto t = std::make_unique<SliderLegendTick>();
        t->value = (float) ((double) i / (double) (n - 1)) * param->rangeF + param->minimumF;
        t->index = (int) ticks.size();
        t->text = labels[i];
        t->onLeftSide = onLeftSide;
        ticks.push_back (std::move (t));
    }
    // The rows go from the top down, while the indices, given before the reversal, still count
    // from the lowest value.
    std::reverse (ticks.begin(), ticks.end());
}

bool MorrowgladeSliderLegend::definitionChanged() const { return definitionOf (*param) != shownDefinition; }

// The comparison is exact, so a value between two labels lights no row. Indices start at 0, so -1
// matches no tick.
int MorrowgladeSliderLegend::indexForValue (float v) const noexcept
{
    for (const auto& t : ticks)
        if (t->value == v)
            return t->index;
    return -1;
}

const SliderLegendTick* MorrowgladeSliderLegend::tickWithIndex (int index) const noexcept
{
    for (const auto& t : ticks)
        if (t->index == index)
            return t.get();
    return nullptr;
}

void MorrowgladeSliderLegend::resized()
{
    const int n = labels.size();
    if (getWidth() <= 0 || getHeight() <= 0 || ticks.size() < 2 || n < 2)
        return;
    colourSlots.refreshAll();
    const float w = (float) getWidth();
    // Blank labels take up a row too, and 12 px are kept for the height of the last one: 112 px
    // and five labels put the rows at 0, 25, 50, 75 and 100.
    const float spacing = (float) (getHeight() - 12) / (float) (n - 1);
    const juce::Font font (10.0f);

    size_t next = 0;
    // j walks the labels from the top and next walks the ticks, which hold the non-blank labels in
    // the same order.
    for (int j = 0; j < n && next < ticks.size(); ++j)
    {
        if (labels[n - 1 - j].isEmpty())
            continue;
        auto& t = *ticks[next++];
        const auto y = (float) (int) ((float) j * spacing);
        t.bounds = { 0.0f, y, w, 12.0f };
        // Eight pixels on the slider's side stay free for the triangle, which takes four of them.
        t.textArea = { onLeftSide ? 0.0f : 8.0f, y, juce::jmax (0.0f, w - 8.0f), 12.0f };
        // Whole, never cut: a scale label cut short reads as another level.
        textfit::layOutLine (t.glyphs, font, t.text, t.textArea, onLeftSide ? juce::Justification (34) : juce::Justification (33));

        const float yc = y + 6.0f;
        juce::Path tri;
        if (onLeftSide)
            tri.addTriangle (w - 4.0f, yc - 3.0f, w, yc, w - 4.0f, yc + 3.0f);
        else
            tri.addTriangle (4.0f, yc - 3.0f, 0.0f, yc, 4.0f, yc + 3.0f);
        t.marker = tri.createPathWithRoundedCorners (1.5f);
    }
    currentIndex = indexForValue (lastValue);
    repaint();
}

bool MorrowgladeSliderLegend::update (bool force)
{
    // Rows always follow the definition they show, whenever it lands.
    if (definitionChanged())
    {
        rebuildTicks();
        lastValue = (float) param->get();
        resized(); // lays the rows out, lights the value's row and repaints
        return true;
    }

    const auto v = (float) param->get();
    if (! force && v == lastValue)
        return false;
    // Stored even when the lit row stays the same, because resized() looks the row up from it.
    lastValue = v;
    const int i = indexForValue (v);
    // A move between two unlabelled values changes nothing on screen, so even a forced update
    // returns false here.
    if (i == currentIndex)
        return false;
    currentIndex = i;
    return true;
}

void MorrowgladeSliderLegend::paint (juce::Graphics& g)
{
    for (const auto& t : ticks)
    {
        // The current row keeps its own colour while hovered; only the outline below then shows
        // the hover.
        const auto colour = t->index == currentIndex ? colourSlots.get (1, 1)
                            : t->index == hoverIndex ? colourSlots.get (10, 3)
                                                     : colourSlots.get (10, 1);
        g.setColour (colour);
        t->glyphs.draw (g);
        g.setColour (colour.withAlpha (1.0f));
        g.fillPath (t->marker);
        if (t->index == hoverIndex)
        {
            g.setColour (colourSlots.get (1, 1));
            g.strokePath (t->marker, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }
}

int MorrowgladeSliderLegend::indexNearest (float y) const noexcept
{
    int best = -1;
    float bestDistance = 0.0f;
    for (const auto& t : ticks)
    {
        const float d = std::abs (t->bounds.getCentreY() - y);
        if (best < 0 || d < bestDistance)
        {
            best = t->index;
            bestDistance = d;
        }
    }
    return best;
}

void MorrowgladeSliderLegend::setHover (int index)
{
    // Pointer moves within one row cause no repaint.
    if (index == hoverIndex)
        return;
    hoverIndex = index;
    repaint();
}

void MorrowgladeSliderLegend::mouseMove (const juce::MouseEvent& e) { setHover (indexNearest (e.position.y)); }

void MorrowgladeSliderLegend::mouseEnter (const juce::MouseEvent& e) { setHover (indexNearest (e.position.y)); }

void MorrowgladeSliderLegend::mouseExit (const juce::MouseEvent&) { setHover (-1); }

void MorrowgladeSliderLegend::mouseDown (const juce::MouseEvent& e)
{
    // A learn click belongs to MIDI learn; a press without a row (or on an index no row has) does nothing.
    if (clicks::isLearnClick (e))
        return;
    // The press takes the highlighted row rather than its own position. After a rebuild with fewer
    // rows hoverIndex may match no tick, which gives null.
    if (const auto* t = tickWithIndex (hoverIndex))
        param->setRealValueWithGesture (t->value);
}
