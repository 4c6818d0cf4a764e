/*
 * Lights one dot per modulation slot by polling the depth values that link it to a filter slot.
 * registerAll() stores pointers to those values in two grids, one for plain destinations and one
 * for type sliders; update() reads them into the lit flags and paint() uses only the flags and
 * cached colours. The tab's position is translated to a filter slot at each update, so reordering
 * needs no new registration.
 */
#include "ui/filters/TabModulationDots.h"

#include "params/ModulationSlotColours.h"
#include "params/Params.h"
#include "params/VelaParamFilterSlot.h"
#include "params/VelaParamModDepth.h"

FilterTabModIndicator::FilterTabModIndicator() : ParamComponent (5)
{
    // Clicks fall through to whatever lies beneath the dots.
    setInterceptsMouseClicks (false, false);
}

// Grows the grid just far enough to hold the cell. newColumn refers to this row alone, so it is
// set again for the same column in another row. A later growth can invalidate the returned
// reference, so use it before calling again.
std::vector<FilterTabModIndicator::Entry>& FilterTabModIndicator::cell (std::vector<std::vector<std::vector<Entry>>>& grid,
                                                                        int row, int column, bool& newColumn)
{
    if ((int) grid.size() < row + 1)
        grid.resize ((size_t) row + 1);
    auto& r = grid[(size_t) row];
    newColumn = (int) r.size() < column + 1;
    if (newColumn)
        r.resize ((size_t) column + 1);
    return r[(size_t) column];
}

void FilterTabModIndicator::addDestination (int row, int column, VelaParam* amount, VelaParam* rightAmount,
                                            VelaParam* stereoMode)
{
    if (row < 0 || column < 0 || amount == nullptr)
        return;

    bool newColumn = false;
    auto& list = cell (destinations, row, column, newColumn);
    if (newColumn)
    {
        // lit only ever grows, while dots and dotColours take exactly column + 1 entries. Each row
        // therefore has to end on the highest column, as it does in registerAll(), which walks the
        // modulation slots in ascending order.
        if ((int) lit.size() < column + 1)
            lit.resize ((size_t) column + 1, false);
        dots.resize ((size_t) column + 1);
        dotColours.resize ((size_t) column + 1);
    }

    const bool stereo = rightAmount != nullptr && stereoMode != nullptr;
    // Entries point into the parameters, which must outlive this component. The shared zero
    // replaces an absent right side, so isActive() needs no null checks; a right amount without a
    // stereo mode is dropped as well.
    list.push_back ({ &amount->value, stereo ? &rightAmount->value : &zero, stereo ? &stereoMode->value : &zero });
    lit[(size_t) column] = false;
    dotCount = (int) lit.size();
}

void FilterTabModIndicator::addSliderDestination (int row, int column, VelaParam* amount, VelaParam* rightAmount,
                                                  VelaParam* stereoMode, VelaParam* slider)
{
    if (row < 0 || column < 0 || amount == nullptr)
        return;

    bool newColumn = false;
    const bool stereo = rightAmount != nullptr && stereoMode != nullptr;
    // This adds no dot, so the column also needs a plain destination. A slider of another type
    // becomes null in the cast, and update() then ignores the entry.
    cell (sliderDestinations, row, column, newColumn)
        .push_back ({ &amount->value, stereo ? &rightAmount->value : &zero, stereo ? &stereoMode->value : &zero,
                      dynamic_cast<VelaParamFilther*> (slider) });
}

void FilterTabModIndicator::registerAll (Params& p, const FilterOrderTable* table, int tab)
{
    slotColours = &p.modSlotColours;
    orderTable = table;
    tabIndex = tab;

    for (int s = 0; s < Params::numFilterSlots; ++s)
        for (int m = 0; m < Params::numModSlots; ++m)
        {
            // New entries start at zero, so a modulation slot without a power parameter reads as
            // switched off.
            if ((int) modulationPowers.size() < m + 1)
                modulationPowers.resize ((size_t) m + 1, &zero);
            if (p.modPower[m] != nullptr)
                modulationPowers[(size_t) m] = &p.modPower[m]->value;

            const auto stereo = [&] (Params::FilterDepths& d, Params::FilterStereoModes& modes)
            { addDestination (s, m, d[s][m][0], d[s][m][1], modes[s][m]); };
            stereo (p.filterInMod, p.filterInModStereo);
            stereo (p.filterCutoffMod, p.filterCutoffModStereo);
            stereo (p.filterResonanceMod, p.filterResonanceModStereo);
            stereo (p.filterOutMod, p.filterOutModStereo);
            addDestination (s, m, p.filterPanMod[s][m][0], nullptr, nullptr);
            stereo (p.filterWetMod, p.filterWetModStereo);

            const auto slider = [&] (Params::FilterDepths& d, Params::FilterStereoModes& modes, VelaParam* param)
            { addSliderDestination (s, m, d[s][m][0], d[s][m][1], modes[s][m], param); };
            slider (p.filterSliderAMod, p.filterSliderAModStereo, p.filterSliderA[s]);
            slider (p.filterSliderBMod, p.filterSliderBModStereo, p.filterSliderB[s]);
            slider (p.filterSliderCMod, p.filterSliderCModStereo, p.filterSliderC[s]);
            slider (p.filterSliderDMod, p.filterSliderDModStereo, p.filterSliderD[s]);
        }

    // The dots can be placed only now that their number and colours are known; an earlier
    // resized() returns at once. The forced update reports true even with no dots, so a repaint
    // follows.
    resized();
    if (update (true))
        repaint();
}

// The right depth counts only in stereo mode 2: with left 0 and right 0.4, mode 1 is inactive and
// mode 2 active.
bool FilterTabModIndicator::Entry::isActive() const noexcept
{
    // A NaN compares unequal to 0, so it counts as set, like any other non-zero depth.
    return amount->load (std::memory_order_relaxed) != 0.0
           || (rightAmount->load (std::memory_order_relaxed) != 0.0 && stereoMode->load (std::memory_order_relaxed) == 2.0);
}

bool FilterTabModIndicator::update (bool force)
{
    if (dotCount <= 0 || orderTable == nullptr)
        return force;

    // Looked up on every call so that the dots follow the filter slot now standing at this tab.
    const int slot = orderTable->slotAtPosition (tabIndex);
    bool changed = false;

    for (int i = 0; i < dotCount; ++i)
    {
        bool on = false;
        const auto* power = i < (int) modulationPowers.size() ? modulationPowers[(size_t) i] : nullptr;

        // A modulation slot that is off leaves its dot dark without scanning its depths.
        if (power != nullptr && power->load (std::memory_order_relaxed) != 0.0)
        {
            if (slot < (int) destinations.size() && i < (int) destinations[(size_t) slot].size())
                for (const auto& e : destinations[(size_t) slot][(size_t) i])
                    on = on || e.isActive();

            // The slider grid is searched only if no plain destination has lit the dot.
            if (! on && slot < (int) sliderDestinations.size() && i < (int) sliderDestinations[(size_t) slot].size())
                for (const auto& e : sliderDestinations[(size_t) slot][(size_t) i])
                    // A type that does not use the slider leaves its step count at -1.
                    on = on || (e.isActive() && e.slider != nullptr && e.slider->getDefinition()->steps >= 0);
        }

        // Only a real change is reported, which spares a repaint when a depth moves between two
        // non-zero values.
        if (lit[(size_t) i] != on)
        {
            lit[(size_t) i] = on;
            changed = true;
        }
    }

    return force || changed;
}

void FilterTabModIndicator::resized()
{
    if (slotColours == nullptr)
        return;

    // Dots are 2 wide and start 6 apart. Eight of them take 6 * 7 + 2 = 44, so in a width of 60
    // the first starts at x = 8.
    const float rowWidth = 6.0f * (float) (dotCount - 1) + 2.0f;
    for (int i = 0; i < dotCount; ++i)
    {
        auto& d = dots[(size_t) i];
        d.clear();
        d.addEllipse (6.0f * (float) i + ((float) getWidth() - rowWidth) / 2.0f, 0.0f, 2.0f, 2.0f);
        // paint() uses this copy, so changed slot colours show only after resized() runs again.
        dotColours[(size_t) i] = slotColours->setFor (i).primary[0];
    }
    offColour = slotColours->backgroundColour;
}

void FilterTabModIndicator::paint (juce::Graphics& g)
{
    for (int i = 0; i < dotCount; ++i)
    {
        g.setColour (lit[(size_t) i] ? dotColours[(size_t) i] : offColour);
        g.fillPath (dots[(size_t) i]);
    }
}
