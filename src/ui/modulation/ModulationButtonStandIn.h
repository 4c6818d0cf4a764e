#pragma once

#include "params/ModulationSlotColours.h"
#include "params/VelaParam.h"
#include "ui/filters/ParamUpdater.h"
#include "ui/modulation/ModSlotSkin.h"
#include "ui/modulation/ModulationHighlighter.h"
#include "ui/shell/VelaSkinElement.h"

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

class VelaParamStereoMod;

/** One modulation slot's bar on a modulation button. Every watched pointer of a fresh record reads zero. */
struct ModulationBar
{
    double zero = 0.0;
    const double* amountLeft = &zero;
    const double* amountRight = &zero;
    float depthLeft = 0.0f;
    float depthRight = 0.0f;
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

/** The small depth display beside a modulatable control: one bar per slot that modulates the target.
    This is the plain form (bars and idle mark, no depth popup yet); the full button replaces it with
    the same interface. */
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
    void paint (juce::Graphics&) override;
    void resized() override;
    void skinChanged() override;

    /** The value the watched pointer of a parameter reads (its real value). */
    static const double* watch (const VelaParam* p) noexcept;

    std::vector<ModulationBar> bars; // built once at their final size: the pointers to zero stay valid
    juce::String title;
    bool isMono = false;
    std::vector<StereoAmounts> amountParams;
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
    juce::Point<int> popupOffset;
    bool alignRight = false;
    bool drawBackground = true;
    int barLength = 12;

    /** Recomputes which bars are drawn and where (after a watched value changed, and on resize). */
    void rebuildModulationBars();

private:
    void setUp (int count, VelaParam** powers, std::vector<const double*> watched);

    JUCE_DECLARE_NON_COPYABLE (ModulationButton)
};
