#pragma once

#include "ui/controls/Labels.h"
#include "ui/controls/ModulatorButtons.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/modulation/ModulatorUI.h"
#include "ui/modulation/PitchMeters.h"
#include "ui/modulation/SidechainSelector.h"

namespace Modulator
{
class PitchDetector;

/** The pitch detector panel: the input, the detection range and the glide of the one detector every
    pitch-detector slot shares, with its needle meter. Expanded layout; the compact one derives. */
class PitchDetectorUI : public UI
{
public:
    PitchDetectorUI (int slotIndex, PitchDetector& kind);

    void resized() override;

    ModKnob glideKnob;
    ModTextSlider glideText;
    BasicLabel glideLabel;
    SidechainSelector inputSelector;
    PitchDetectMeter meter;
    ModTextSlider rangeText;
    ModArrowButtons rangeArrows;
    ModTextSlider inputText;
    ModArrowButtons inputArrows;
    ModulationSlotColours& colours;
};

class PitchDetectorUICompact : public PitchDetectorUI
{
public:
    using PitchDetectorUI::PitchDetectorUI;
    void resized() override;
};
} // namespace Modulator
