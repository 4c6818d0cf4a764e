/*
 * Shows how strongly each modulation slot drives one target, as a row of small bars. The
 * constructors point each bar at live parameter values and collect the same pointers for the
 * updater, which calls rebuildModulationBars() on a change. That method caches activity flags and
 * geometry, and paint() draws only from this cached state, the gradients from skinChanged() and
 * the icon from rebuildIdleIcon(). Unconnected pointers stay on the bar's own zero, so the rebuild
 * can read them without null tests.
 */
#include "ModulationButton.h"

#include "params/VelaParamModDepth.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/modulation/ModulationDepthPopup.h"

#include <algorithm>
#include <cmath>

static_assert (sizeof (std::atomic<double>) == sizeof (double), "parameter values are watched as plain doubles");

namespace
{
constexpr juce::uint32 missingSlotColour = 0xffff00ffu;
constexpr juce::uint32 excludedBackground = 0x33050506u;
constexpr juce::uint32 idleRgb = 0x00cbd1e1u;
} // namespace

// p must not be null; the constructors and setUp() test before calling. The result points into the
// parameter, which must outlive the button.
const double* ModulationButton::watch (const VelaParam* p) noexcept
{
    return reinterpret_cast<const double*> (&p->value);
}

std::array<ModulationButton::StereoAmounts, 8> ModulationButton::pairsOf (VelaParam* const (&depths)[8][2]) noexcept
{
    std::array<StereoAmounts, 8> pairs {};
    for (size_t slot = 0; slot < pairs.size(); ++slot)
        pairs[slot] = { depths[slot][0], depths[slot][1] };
    return pairs;
}

// The depth pairs are copied into amountParams, so the amounts array may be a temporary such as
// the result of pairsOf(). The modes, powers and live arrays are kept as pointers and must outlive
// the button, as must the colours and names.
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
        // An excluded slot keeps null parameters and zero readings, so its bar can't become
        // active.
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
            // One depth serves both channels, so it is watched once. The stereo mode pointer stays
            // on zero, which keeps a mono bar in mode 0.
            bar.amountLeft = bar.amountRight = watch (amounts[s]);
            watched.push_back (bar.amountLeft);
        }
    setUp (count, powers, std::move (watched));
}

void ModulationButton::setUp (int count, VelaParam** powers, std::vector<const double*> watched)
{
    // The power pointers must join the list before it is moved into the updater below.
    if (powers != nullptr)
        for (int s = 0; s < count; ++s)
            if (s != excludedSlot && powers[s] != nullptr)
                watched.push_back (bars[(size_t) s].power = watch (powers[s]));
    // mouseEnter() and mouseExit() only set highlighted; this makes JUCE repaint when the pointer
    // enters or leaves.
    setRepaintsOnMouseActivity (true);
    skinChanged(); // magenta until a skin is adopted
    updater = std::make_unique<MultiParamUpdater<double>> (std::move (watched), [this] { rebuildModulationBars(); });
    rebuildModulationBars();
}

bool ModulationButton::isSlotPowered (int slot) const noexcept
{
    if (powerParams == nullptr)
        return true;
    // Reads the parameter itself, so an excluded slot reports its real power here although its bar
    // reads zero.
    return slot >= 0 && slot < (int) bars.size() && powerParams[slot] != nullptr && powerParams[slot]->get() > 0.5;
}

//==============================================================================
void ModulationButton::rebuildModulationBars()
{
    anyPowered = false;
    int n = 0;
    for (auto& bar : bars)
    {
        // Adding 0.5 before the cast rounds to the nearest mode: a stored 1.0 becomes 1.5 and is
        // cut to 1.
        bar.mode = (int) controlDrawing::sanitised (*bar.stereoMode + 0.5, 0.0f, 2.0f);
        bar.depthLeft = controlDrawing::sanitised (*bar.amountLeft, -1.0f, 1.0f);
        bool nonZero = bar.depthLeft != 0.0f;
        // The right depth counts only in mode 2; in the other modes a non-zero right value can't
        // make the bar active.
        if (bar.mode == 2)
        {
            bar.depthRight = controlDrawing::sanitised (*bar.amountRight, -1.0f, 1.0f);
            nonZero = nonZero || bar.depthRight != 0.0f;
        }
        const bool powered = powerParams == nullptr || *bar.power > 0.5;
        anyPowered = anyPowered || (powered && powerParams != nullptr);
        bar.active = nonZero && powered;
        n += bar.active ? 1 : 0;
    }
    // Without power parameters there is no switch to consult, so having bars is enough to show the
    // idle mark.
    if (powerParams == nullptr)
        anyPowered = ! bars.empty();

    const float w = (float) getWidth(), h = (float) getHeight();
    // half always comes out as half of barLength. With h 18 and barLength 12, top is 3 and half is
    // 6.
    const float top = (h - (float) barLength) * 0.5f, half = h * 0.5f - top;
    // Bars are 2 wide and start 4 apart, so three span 10. Centred in a width of 40 they start at
    // 15, 19 and 23; right-aligned they start at 27, 31 and 35.
    const float span = 4.0f * (float) n - 2.0f;
    const float x0 = alignRight ? w - 4.0f * (float) n - 1.0f : w * 0.5f - span * 0.5f;

    backgroundPath.clear();
    if (drawBackground)
    {
        const auto area = alignRight ? juce::Rectangle<float> (w - 4.0f * (float) n - 4.0f, 0.0f, 4.0f * (float) n + 4.0f, h)
                                     : juce::Rectangle<float> (0.0f, 0.0f, w, h);
        backgroundPath.addRoundedRectangle (area, 3.0f);
    }
    clipPath.clear();
    // One shape covers the whole row, so only the outer corners of the first and last bars are
    // rounded. With no bars the span would be -2, hence the test.
    if (n > 0)
        clipPath.addRoundedRectangle (x0, top, span, h - 2.0f * top, 1.2f);

    float x = x0;
    for (auto& bar : bars)
    {
        if (! bar.active)
            continue;
        bar.trackRect = { x, top, 2.0f, h - 2.0f * top };
        // Screen y grows downwards, so a positive depth gives a negative offset. Depth 0.5 with
        // half 6 gives -3.
        const float up = -bar.depthLeft * half;
        if (bar.mode < 1)
        {
            float v = up;
            // A depth too small to see is widened to one full pixel in its own direction.
            if (v != 0.0f && std::abs (v) < 1.0f)
                v = v < 0.0f ? -1.0f : 1.0f;
            bar.valueRect = { x, h * 0.5f + juce::jmin (v, 0.0f), 2.0f, std::abs (v) };
        }
        else
        {
            // Linked: the right channel mirrors the left; unlinked: both depths, each drawn upwards when positive.
            const float other = bar.mode == 1 ? -up : -bar.depthRight * half;
            // Including 0 ties the bar to the centre line. Left 0.5 and right -0.25 with half 6
            // give -3 and 1.5, a bar 4.5 high; left 0.5 and right 0.25 give -3 and 0.
            float hi = juce::jmax (up, other, 0.0f), lo = juce::jmin (up, other, 0.0f);
            if (hi < 1.0f && lo > -1.0f && ! (hi == 0.0f && lo == 0.0f))
                lo = -1.0f, hi = 1.0f;
            bar.valueRect = { x, h * 0.5f + lo, 2.0f, hi - lo };
        }
        x += 4.0f;
    }
    repaint();
}

void ModulationButton::rebuildIdleIcon()
{
    const float cx = (float) getWidth() * 0.5f, cy = (float) getHeight() * 0.5f;
    // With barLength 12, a is 4 and b is 1, so the middle line is 8 long and the outer two are 2
    // long before stroking.
    const float a = (float) barLength * 0.5f - 2.0f, b = a - 3.0f;
    juce::Path lines;
    lines.startNewSubPath (cx - 4.0f, cy - b);
    lines.lineTo (cx - 4.0f, cy + b);
    lines.startNewSubPath (cx, cy - a);
    lines.lineTo (cx, cy + a);
    lines.startNewSubPath (cx + 4.0f, cy - b);
    lines.lineTo (cx + 4.0f, cy + b);
    idleIcon = controlDrawing::strokedOutline (lines, 2.0f);
    // Moves the centred icon until its right edge is 4 pixels from the component's. Only resized()
    // rebuilds the icon, so a changed alignRight or barLength shows in it after the next resize.
    if (alignRight)
        idleIcon.applyTransform (juce::AffineTransform::translation (
            (float) getWidth() * 0.5f - idleIcon.getBounds().getWidth() * 0.5f - 4.0f, 0.0f));
}

void ModulationButton::resized()
{
    // The gradients were first built in the constructor at height zero, so their end points must
    // follow each new height; their colours stay as they are.
    const float end = (float) getHeight() - 3.0f;
    for (auto& bar : bars)
        for (auto* g : { &bar.highlightGradient, &bar.normalGradient, &bar.valueGradient })
            g->point2 = { 0.0f, end };
    rebuildIdleIcon();
    rebuildModulationBars();
}

void ModulationButton::skinChanged()
{
    const float end = (float) getHeight() - 3.0f;
    for (int i = 0; i < (int) bars.size(); ++i)
    {
        // Slots past the skin's list, and every slot while no skin is set, get the missing colour.
        const bool known = skin != nullptr && i < skin->getColourCount();
        const auto a = known ? skin->slotColour (i) : juce::Colour (missingSlotColour);
        const auto b = known ? skin->secondSlotColour (i) : juce::Colour (missingSlotColour);
        const auto gradient = [end] (juce::Colour c0, juce::Colour c1) { return juce::ColourGradient (c0, 0.0f, 3.0f, c1, 0.0f, end, false); };
        auto& bar = bars[(size_t) i];
        bar.highlightGradient = gradient (a.withAlpha ((juce::uint8) 0xb2), b.withAlpha ((juce::uint8) 0xb2));
        bar.normalGradient = gradient (a.withAlpha ((juce::uint8) 0x40).withSaturation (0.3f),
                                       b.withAlpha ((juce::uint8) 0x40).withSaturation (0.3f));
        bar.valueGradient = gradient (a, b);
    }
    repaint();
}

void ModulationButton::paint (juce::Graphics& g)
{
    const bool anyActive = std::any_of (bars.begin(), bars.end(), [] (const ModulationBar& b) { return b.active; });
    if (anyActive)
    {
        if (excludedSlot >= 0)
        {
            g.setColour (juce::Colour (excludedBackground));
            g.fillPath (backgroundPath);
        }
        // Limits the clip to the bars; the background above is filled first so that it isn't cut
        // to their shape.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (clipPath);
        for (const auto& bar : bars)
        {
            if (! bar.active)
                continue;
            g.setGradientFill (highlighted == 1 ? bar.highlightGradient : bar.normalGradient);
            g.fillRect (bar.trackRect);
            g.setColour (highlighted == 1 ? juce::Colours::white : bar.valueGradient.getColour (0));
            g.fillRect (bar.valueRect);
        }
        return;
    }
    if (! anyPowered)
        return;

    if (excludedSlot >= 0 && ! useIdleColour)
    {
        g.setColour (juce::Colour (excludedBackground));
        g.fillPath (backgroundPath);
    }
    const bool hot = isMouseOverOrDragging();
    // idleRgb has a zero alpha byte, so the OR supplies the opacity. A custom idleColour keeps its
    // own alpha when hot and is dimmed otherwise.
    if (useIdleColour)
        g.setColour (hot ? idleColour : idleColour.withAlpha ((juce::uint8) 0x54));
    else
        g.setColour (juce::Colour (idleRgb | (hot ? 0x66000000u : 0x22000000u)));
    g.fillPath (idleIcon);
}

void ModulationButton::mouseDown (const juce::MouseEvent&)
{
    // anyPowered is also false for a button without any bars, so powerParams is tested too:
    // without power parameters the popup opens regardless.
    if (powerParams != nullptr && ! anyPowered)
        return;
    ModulationPopup::openFor (*this);
}
