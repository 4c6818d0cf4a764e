/*
 * Draws per-slot depth bars with a small amount of cached state. The constructors bind each bar to
 * live parameter values and give the same pointers to an updater, whose callback recomputes flags
 * and rectangles and asks for a repaint. Colours are chosen inside paint(), so nothing has to be
 * rebuilt when the skin changes. It defines the same constructors as ModulationButton.cpp, so one
 * program can link only one of the two.
 */
#include "ModulationButtonStandIn.h"

#include "params/VelaParamModDepth.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

static_assert (sizeof (std::atomic<double>) == sizeof (double), "parameter values are watched as plain doubles");

// Takes a non-null parameter and returns a pointer into it, so the parameter must outlive the bars
// and the updater.
const double* ModulationButton::watch (const VelaParam* p) noexcept
{
    return reinterpret_cast<const double*> (&p->value);
}

ModulationButton::ModulationButton (const juce::String& t, const StereoAmounts* amounts, int count, VelaParam** powers,
                                    ModulationSlotColours& c, std::vector<juce::String>& names, int excluded,
                                    VelaParamStereoMod** modes, float** live, VelaParam* midSide)
    : VelaSkinElement<ModSlotSkin> (this), bars ((size_t) juce::jmax (0, count)), title (t), stereoModes (modes),
      midSideParam (midSide), powerParams (powers), liveModValues (live), colours (c), slotNames (names), excludedSlot (excluded)
{
    amountParams.assign (bars.size(), { nullptr, nullptr });
    std::vector<const double*> watched;
    for (int s = 0; s < (int) bars.size(); ++s)
    {
        // A skipped slot keeps its null pair, and its pointers stay on the bar's own zero.
        if (s == excludedSlot || amounts == nullptr)
            continue;
        amountParams[(size_t) s] = amounts[s];
        auto& bar = bars[(size_t) s];
        if (amounts[s][0] != nullptr)
            watched.push_back (bar.amountLeft = watch (amounts[s][0]));
        if (amounts[s][1] != nullptr)
            watched.push_back (bar.amountRight = watch (amounts[s][1]));
    }
    if (stereoModes != nullptr)
        for (int s = 0; s < (int) bars.size(); ++s)
            if (s != excludedSlot && stereoModes[s] != nullptr)
                watched.push_back (bars[(size_t) s].stereoMode = watch (stereoModes[s]));
    setUp (count, powers, std::move (watched));
}

ModulationButton::ModulationButton (const juce::String& t, VelaParam* const* amounts, int count, VelaParam** powers,
                                    ModulationSlotColours& c, std::vector<juce::String>& names, int excluded, float** live)
    : VelaSkinElement<ModSlotSkin> (this), bars ((size_t) juce::jmax (0, count)), title (t), isMono (true),
      powerParams (powers), liveModValues (live), colours (c), slotNames (names), excludedSlot (excluded)
{
    amountParams.assign (bars.size(), { nullptr, nullptr });
    std::vector<const double*> watched;
    for (int s = 0; s < (int) bars.size(); ++s)
        if (s != excludedSlot && amounts != nullptr && amounts[s] != nullptr)
        {
            amountParams[(size_t) s] = { amounts[s], amounts[s] };
            auto& bar = bars[(size_t) s];
            // Both channels read the same depth, so a single entry in the watch list is enough.
            bar.amountLeft = bar.amountRight = watch (amounts[s]);
            watched.push_back (bar.amountLeft);
        }
    setUp (count, powers, std::move (watched));
}

void ModulationButton::setUp (int count, VelaParam** powers, std::vector<const double*> watched)
{
    // Fills in the power pointers while the list is still here; it is moved into the updater
    // below.
    if (powers != nullptr)
        for (int s = 0; s < count; ++s)
            if (s != excludedSlot && powers[s] != nullptr)
                watched.push_back (bars[(size_t) s].power = watch (powers[s]));
    setRepaintsOnMouseActivity (true);
    updater = std::make_unique<MultiParamUpdater<double>> (std::move (watched), [this] { rebuildModulationBars(); });
    // Sets the flags and rectangles at once, without waiting for a watched value to change.
    rebuildModulationBars();
}

void ModulationButton::rebuildModulationBars()
{
    anyPowered = false;
    int n = 0;
    for (auto& bar : bars)
    {
        // Rounds to the nearest mode: 1.0 becomes 1.5 and is cut to 1.
        bar.mode = (int) controlDrawing::sanitised (*bar.stereoMode + 0.5, 0.0f, 2.0f);
        bar.depthLeft = (float) *bar.amountLeft;
        bool nonZero = bar.depthLeft != 0.0f;
        if (bar.mode == 2)
        {
            bar.depthRight = (float) *bar.amountRight;
            nonZero = nonZero || bar.depthRight != 0.0f;
        }
        const bool powered = powerParams == nullptr || *bar.power > 0.5;
        // The bar's distance from the start of the vector is its slot number. Without power
        // parameters every slot counts as powered, so the excluded one has to be left out here by
        // number.
        if (powered && (int) (&bar - bars.data()) != excludedSlot)
            anyPowered = true;
        // A slot whose left depth has no parameter still points at its own zero and stays
        // inactive.
        bar.active = nonZero && powered && bar.amountLeft != &bar.zero;
        n += bar.active ? 1 : 0;
    }

    const float w = (float) getWidth(), h = (float) getHeight();
    const float top = (h - (float) barLength) * 0.5f, half = h * 0.5f - top;
    // Two bars in a width of 40 span 6, so centred they start at 17 and 21; right-aligned they
    // start at 31 and 35.
    float x = alignRight ? w - 4.0f * (float) n - 1.0f : w * 0.5f - (4.0f * (float) n - 2.0f) * 0.5f;
    for (auto& bar : bars)
    {
        if (! bar.active)
            continue;
        bar.trackRect = { x, top, 2.0f, h - 2.0f * top };
        // The stored depth is limited only here, so the activity test above sees the raw value.
        // With barLength 12, depth 0.5 gives d 3.
        const float d = controlDrawing::sanitised (bar.depthLeft, -1.0f, 1.0f) * half;
        // half + top is the vertical centre. In a height of 18, d 3 fills from 6 to 9 and d -3
        // from 9 to 12; the height is at least one pixel, so a tiny depth still shows.
        bar.valueRect = { x, half + top + juce::jmin (-d, 0.0f), 2.0f, juce::jmax (1.0f, std::abs (d)) };
        x += 4.0f;
    }
    repaint();
}

void ModulationButton::resized() { rebuildModulationBars(); }

// paint() reads the skin each time, so there are no stored colours to refresh.
void ModulationButton::skinChanged() {}

void ModulationButton::paint (juce::Graphics& g)
{
    bool any = false;
    for (int s = 0; s < (int) bars.size(); ++s)
    {
        const auto& bar = bars[(size_t) s];
        if (! bar.active)
            continue;
        any = true;
        // Until a skin is set, the slot's first primary colour is used.
        const auto colour = skin != nullptr ? skin->slotColour (s) : colours.setFor (s).primary[0];
        g.setColour (colour.withAlpha (highlighted != 0 ? 0.7f : 0.25f));
        g.fillRect (bar.trackRect);
        g.setColour (highlighted != 0 ? juce::Colours::white : colour);
        g.fillRect (bar.valueRect);
    }
    // The idle mark needs a powered slot and no active bar.
    if (! any && anyPowered)
    {
        const float cx = (float) getWidth() * 0.5f, cy = (float) getHeight() * 0.5f;
        g.setColour (juce::Colour (isMouseOverOrDragging() ? 0x66cbd1e1u : 0x22cbd1e1u));
        for (int i = -1; i <= 1; ++i)
        {
            // The middle stroke is 10 high and the outer two 4 high once the 2 added below is
            // counted; they stand 4 pixels apart around the centre.
            const float len = i == 0 ? 8.0f : 2.0f;
            g.fillRoundedRectangle (cx + 4.0f * (float) i - 1.0f, cy - len * 0.5f - 1.0f, 2.0f, len + 2.0f, 1.0f);
        }
    }
}
