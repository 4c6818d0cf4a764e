#pragma once

#include "VelaParam.h"

#include "core/SafeAsyncFunction.h"

#include <functional>

class VelaParamFilther;
class VelaParamFiltherRes;

/** A modulation depth (-1..1) shown on a curve that is cubic near zero, times a display scale. */
class VelaParamModulationRange : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    /** The scale both text directions use. */
    virtual double getDisplayScale() const { return displayScale; }

    double displayScale = 100.0;

    /** 16 r^3 inside (-0.25, 0.25), else r; single precision. */
    static float displayCurve (float r) noexcept;
    /** Inverse of displayCurve in double. */
    static double inverseDisplayCurve (double b) noexcept;
};

/** Depth of a type-specific slider: scaled by the slider's current definition span. */
class VelaParamModFilterSlider : public VelaParamModulationRange
{
public:
    using VelaParamModulationRange::VelaParamModulationRange;

    double getDisplayScale() const override;

    VelaParamFilther* slider = nullptr;
};

/** Depth of a cutoff: scaled by the first-knob modulation range of the slot's current type. */
class VelaParamModFilterFreq : public VelaParamModulationRange
{
public:
    using VelaParamModulationRange::VelaParamModulationRange;

    double getDisplayScale() const override;

    /** The catalogue's first-knob modulation range for a type id (its blank record outside 0..63). */
    std::function<int (int typeId)> modRangeForType;
    VelaParam* filterType = nullptr;
};

/** Depth of a resonance: scaled by 10 x the resonance's current upper limit. */
class VelaParamModFilterResonance : public VelaParamModulationRange
{
public:
    using VelaParamModulationRange::VelaParamModulationRange;

    double getDisplayScale() const override;

    VelaParamFiltherRes* resonance = nullptr;
};

/** Depth of a sequencer rate: 25 when tempo-synced, else 120. */
class VelaParamModSeqRate : public VelaParamModulationRange
{
public:
    using VelaParamModulationRange::VelaParamModulationRange;

    double getDisplayScale() const override;

    VelaParam* tempoSync = nullptr;
};

/** A depth shown in percent on the cubic curve, entirely in single precision. */
class VelaParamModHiRes : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Stereo mode of a depth pair (0 mono, 1 linked, 2 unlinked). Choosing unlinked starts the right
    depth as the mirror of the left one. */
class VelaParamStereoMod : public VelaParam
{
public:
    /** Range 0..2, value and default 0, 3 steps, meta. An empty parameterID means the name. */
    VelaParamStereoMod (const juce::String& name, const juce::String& label, VelaParam* leftDepth, VelaParam* rightDepth,
                        const juce::String& parameterID);

    void setValue (float newValue) override;
    /** Takes the mode without re-deriving the right depth, which the preset holds. */
    void setValueInBulk (float newValue) override { VelaParam::setValue (newValue); }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;

    VelaParam* leftAmount = nullptr;
    VelaParam* rightAmount = nullptr;
    SafeAsyncFunction notifyHost;
};
