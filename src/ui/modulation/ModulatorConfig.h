/*
 * Describes the modulator kinds a slot can show as subclasses of one base, so that a caller can
 * name a kind, draw its icon and open its panel without knowing which it is. createConfigs builds
 * a slot's list, and each constructor stores where its parameters and live values are found in
 * Params. The factories pass those locations on whenever a panel is wanted. The configs own none
 * of this data, so Params has to outlive them.
 */
#pragma once

#include "params/Params.h"
#include "ui/modulation/ModulatorUI.h"

#include <memory>
#include <vector>

namespace Modulator
{
/** One modulator kind as one slot offers it: its names, the slot's parameters and live values the
    kind's panels need, the panel factories and the icon. Built once per slot and kind, never changed. */
class Config
{
public:
    // The strings are taken by value and moved into const members, which cannot be assigned
    // afterwards.
    Config (int kind, juce::String name, juce::String id) : kindIndex (kind), displayName (std::move (name)), shortId (std::move (id)) {}
    // Virtual because the configs are deleted through the unique_ptr<Config> that createConfigs
    // returns.
    virtual ~Config() = default;

    // Each call of a factory builds a fresh panel that belongs to the caller; the config keeps no
    // pointer to it.
    virtual std::unique_ptr<UI> createUI() = 0;
    virtual std::unique_ptr<UI> createExpandedUI() = 0;
    virtual std::unique_ptr<UI> createCompactUI() = 0;

    /** The kind's icon scaled (proportions kept) and centred into area; an empty or negative area
        leaves it in its 50 x 50 design box. */
    virtual std::vector<juce::Path> getIcon (juce::Rectangle<float> area) const;

    // Selects the case in kindIcon and equals the config's position in the createConfigs list.
    const int kindIndex;
    const juce::String displayName;
    const juce::String shortId;

    JUCE_DECLARE_NON_COPYABLE (Config)
};

/** The kind's icon in its 50 x 50 design box (empty for a kind number outside 0..7). */
juce::Path kindIcon (int kind);

/** Members most kinds share: what the slot's modulation buttons and knobs need. */
struct SlotShared
{
    // Leads to the entries of all slots, not just one. sharedOf fills the four fields; MetaKnob,
    // Sequencer_V2, Random_V2 and Oscillator_V1 hold such a set.
    VelaParam** powerParams = nullptr;
    float** liveModValues = nullptr;
    std::vector<juce::String>* slotNames = nullptr;
    // A pointer and not a bool, so that a later change of the flag can be seen.
    const bool* knobRotationFlag = nullptr;
};

class MetaKnob : public Config
{
public:
    MetaKnob (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    std::unique_ptr<UI> createExpandedUI() override;
    std::unique_ptr<UI> createCompactUI() override;

    VelaParam *metaKnob, *polarity;
    SharedString* knobName;
    VelaParam *quantize, *glide;
    // A double, whereas the levels and phases of the other kinds are floats.
    const double* liveValue;
    VelaParam** modDepthRow;
    SlotShared shared;
    ModulationSlotColours& colours;
    int slotIndex;

private:
    // Lets the three factories share one argument list and differ only in the panel type.
    template <typename Panel>
    std::unique_ptr<UI> create();
};

class EnvFollower_V1 : public Config
{
public:
    EnvFollower_V1 (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    // There is no separate expanded panel; the call goes through the virtual createUI.
    std::unique_ptr<UI> createExpandedUI() override { return createUI(); }
    std::unique_ptr<UI> createCompactUI() override;

    VelaParam *inputSource, *threshold, *attack, *release;
    const float* liveLevel;
    ModulationSlotColours& colours;
    int slotIndex;
    // Not const, so it can still be changed between construction and the making of a panel.
    bool withOutputChannels = true;
};

class Adsr_V1 : public Config
{
public:
    Adsr_V1 (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    std::unique_ptr<UI> createExpandedUI() override { return createUI(); }
    std::unique_ptr<UI> createCompactUI() override;

    VelaParam *attack, *decay, *sustain, *release, *velocitySensitivity;
    ModulationSlotColours& colours;
    int slotIndex;
};

class Midi_V2 : public Config
{
public:
    Midi_V2 (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    std::unique_ptr<UI> createExpandedUI() override;
    std::unique_ptr<UI> createCompactUI() override;

    VelaParam *source, *glide;
    const bool* knobRotationFlag;
    ModulationSlotColours& colours;
    int slotIndex;
};

class Sequencer_V2 : public Config
{
public:
    Sequencer_V2 (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    std::unique_ptr<UI> createExpandedUI() override;
    std::unique_ptr<UI> createCompactUI() override;

    // The slot's row of step parameters. Its length is not stored here, so code that walks it must
    // know the count.
    VelaParam** steps;
    VelaParam *shape, *retrigger, *tempoSync, *unipolar, *pattern, *rate;
    const float* livePhase;
    VelaParam *swing, *length;
    VelaParam** rateModRow;
    SlotShared shared;
    ModulationSlotColours& colours;
    int slotIndex;

private:
    template <typename Panel>
    std::unique_ptr<UI> create();
};

class Random_V2 : public Config
{
public:
    Random_V2 (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    std::unique_ptr<UI> createExpandedUI() override;
    std::unique_ptr<UI> createCompactUI() override;

    VelaParam *retrigger, *tempoSync, *rate, *glide, *rhythm, *division, *quantize, *range, *unipolar;
    VelaParam** rateModRow;
    SlotShared shared;
    const int* liveDivision;
    ModulationSlotColours& colours;
    int slotIndex;

private:
    template <typename Panel>
    std::unique_ptr<UI> create();
};

class Oscillator_V1 : public Config
{
public:
    Oscillator_V1 (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    std::unique_ptr<UI> createExpandedUI() override;
    std::unique_ptr<UI> createCompactUI() override;

    VelaParam *coarse, *fine, *partial, *glide, *midi, *table, *shape, *formant, *phase, *retrigger, *send, *panSend;
    // Rows belonging to the six parameters of the same stem above; the other six have none.
    VelaParam **coarseModRow, **shapeModRow, **formantModRow, **phaseModRow, **sendModRow, **panSendModRow;
    SlotShared shared;
    ModulationSlotColours& colours;
    int slotIndex;
};

// Its parameters and live values are common to all slots, unlike those of the other kinds, which
// are picked by slot.
class PitchDetector : public Config
{
public:
    PitchDetector (Params&, int slot);
    std::unique_ptr<UI> createUI() override;
    std::unique_ptr<UI> createExpandedUI() override { return createUI(); }
    std::unique_ptr<UI> createCompactUI() override;

    VelaParam *glide, *input, *range;
    const float* liveValue;
    const float* liveFrequency;
    const int* liveNote;
    const int* liveCents;
    const bool* liveActive;
    const bool* knobRotationFlag;
    ModulationSlotColours& colours;
    int slotIndex;
};

/** The eight Configs of one slot in kind order (kindIndex 0..7). */
std::vector<std::unique_ptr<Config>> createConfigs (Params& params, int slot);
} // namespace Modulator
