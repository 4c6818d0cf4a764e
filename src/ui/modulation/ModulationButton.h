#pragma once

#include "params/ModulationSlotColours.h"
#include "params/VelaParam.h"
#include "ui/filters/ParamUpdater.h"
#include "ui/modulation/ModSlotSkin.h"
#include "ui/modulation/ModulationHighlighter.h"
#include "ui/shell/VelaSkinElement.h"

#include <array>
#include <memory>
#include <vector>

class VelaParamStereoMod;

/** One modulation slot's bar on a modulation button. Every watched pointer of a fresh record reads zero. */
struct ModulationBar
{
    double zero = 0.0;
    const double* amountLeft = &zero;
    const double* amountRight = &zero;
    float depthLeft = 0.0f;
    float depthRight = 0.0f; // refreshed only while the slot is unlinked stereo
    const double* power = &zero;
    const double* stereoMode = &zero;
    bool active = false;
    int mode = 0;
    juce::ColourGradient highlightGradient, normalGradient, valueGradient;
    juce::Rectangle<float> trackRect, valueRect;

    ModulationBar() = default;
    ModulationBar (const ModulationBar&) = delete;
    ModulationBar& operator= (const ModulationBar&) = delete;
};

/** The small depth display beside a modulatable control: one bar per powered slot that modulates
    the target, an idle mark when none does, nothing when no slot is powered. A press opens the
    depth popup over the window. Polls its parameters; nothing is pushed to it. */
class ModulationButton : public juce::Component,
                         public VelaSkinElement<ModSlotSkin>,
                         public juce::TooltipClient
{
public:
    using StereoAmounts = std::array<VelaParam*, 2>;

    /** Stereo: per slot a {left, right} depth pair and a stereo mode. */
    ModulationButton (const juce::String& title, const StereoAmounts* amounts, int count, VelaParam** powerParams,
                      ModulationSlotColours& colours, std::vector<juce::String>& slotNames, int excludedSlot,
                      VelaParamStereoMod** stereoModes, float** liveModValues, VelaParam* midSideParam);

    /** Mono: per slot one depth. */
    ModulationButton (const juce::String& title, VelaParam* const* amounts, int count, VelaParam** powerParams,
                      ModulationSlotColours& colours, std::vector<juce::String>& slotNames, int excludedSlot,
                      float** liveModValues);

    ~ModulationButton() override = default;

    juce::String getTooltip() override { return "Modulation"; }
    void mouseEnter (const juce::MouseEvent&) override { highlighted = 1; }
    void mouseExit (const juce::MouseEvent&) override { highlighted = 0; }
    /** Opens the depth popup (any button or modifier) unless no slot is powered. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void skinChanged() override;

    /** A destination's {left, right} depth pair per modulation slot, as the stereo constructor takes them. */
    static std::array<StereoAmounts, 8> pairsOf (VelaParam* const (&depths)[8][2]) noexcept;

    /** The value the watched pointer of a parameter reads (its real value). */
    static const double* watch (const VelaParam* p) noexcept;

    /** Whether slot s is powered now, read from its parameter (every slot without power parameters). */
    bool isSlotPowered (int slot) const noexcept;

    std::vector<ModulationBar> bars; // built once at their final size: the pointers to zero stay valid
    juce::String title;
    bool isMono = false;
    std::vector<StereoAmounts> amountParams; // {left, right}; a mono slot's one depth twice; {null, null} when excluded
    VelaParamStereoMod** stereoModes = nullptr;
    VelaParam* midSideParam = nullptr;
    VelaParam** powerParams = nullptr;
    std::unique_ptr<MultiParamUpdater<double>> updater;
    bool anyPowered = false;
    float** liveModValues = nullptr;
    ModulationSlotColours& colours;
    std::vector<juce::String>& slotNames;
    int excludedSlot = -1;
    int highlighted = 0;
    juce::Path clipPath;
    juce::Path idleIcon;
    juce::Point<int> popupOffset;
    bool useIdleColour = false;
    juce::Colour idleColour;
    bool alignRight = false;
    bool drawBackground = true;
    int barLength = 12;
    juce::Path backgroundPath;

    /** Recomputes which bars are drawn and where (after a watched value changed, and on resize). */
    void rebuildModulationBars();

private:
    void setUp (int count, VelaParam** powers, std::vector<const double*> watched);
    void rebuildIdleIcon();

    JUCE_DECLARE_NON_COPYABLE (ModulationButton)
};
