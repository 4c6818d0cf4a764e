#pragma once

#include <atomic>

class FilterCatalogue;
class PublishedFilterType;
struct TransportInfo;

/** Everything one filter slot reads and writes outside itself, as plain pointers. The processor fills
    it from its parameter record; tests fill it from FilterSlotParams::Storage. Parameter values are
    read whole (relaxed) on the audio thread. */
struct FilterSlotParams
{
    using Value = std::atomic<double>;

    static constexpr int numModSlots = 8;

    /** Depth destinations, in parameter order. */
    enum Depth
    {
        depthIn,
        depthCutoff,
        depthResonance,
        depthSliderA,
        depthSliderB,
        depthSliderC,
        depthSliderD,
        depthOut,
        depthPan,
        depthWet,
        numDepths
    };

    /** Stereo-mode destinations, in parameter order (pan has none). */
    enum Stereo
    {
        stereoIn,
        stereoOut,
        stereoCutoff,
        stereoResonance,
        stereoSliderA,
        stereoSliderB,
        stereoSliderC,
        stereoSliderD,
        stereoWet,
        numStereo
    };

    /** Display values, in the order of the editor's arrays. */
    enum DisplayValue
    {
        displayIn,
        displayCutoff,
        displayResonance,
        displaySliderA,
        displaySliderB,
        displaySliderC,
        displaySliderD,
        displayPan,
        displayWet,
        displayOut,
        numDisplayValues
    };

    const Value* power = nullptr;
    const Value* cutoff = nullptr;
    const Value* resonance = nullptr;
    const Value* slider[4] {};
    const Value* filterIn = nullptr;
    const Value* filterOut = nullptr;
    const Value* midSide = nullptr;
    const Value* pan = nullptr;
    const Value* wet = nullptr;
    const Value* phase = nullptr;
    const Value* depth[numDepths][numModSlots][2] {};
    const Value* stereoMode[numStereo][numModSlots] {};

    /** The slot's type as its type parameter publishes it; null for a slot that keeps its own, published
        by setFilterType from `catalogue` (tests, tools). */
    PublishedFilterType* type = nullptr;

    double* display[numDisplayValues][2] {};
    float* inputLevel[2] {};
    float* outputLevel[2] {};
    bool* inputClip[2] {};
    bool* outputClip[2] {};

    /** For a slot without a published type (null: a catalogue of the slot's own). */
    const FilterCatalogue* catalogue = nullptr;
    const TransportInfo* transport = nullptr;
    /** Frequencies of the 128 MIDI notes under the current tuning; null means standard tuning. */
    const double* noteFrequencies = nullptr;

    /** Owned values for a slot without a parameter record (tests, stand-ins). */
    struct Storage
    {
        Storage();
        /** Points every field of p at this storage. */
        void bind (FilterSlotParams& p);

        Value power { 1.0 }, cutoff { 0.5 }, resonance { 0.0 }, slider[4] { { 0.0 }, { 0.0 }, { 0.0 }, { 0.0 } };
        Value filterIn { 0.75 }, filterOut { 0.75 }, midSide { 0.0 }, pan { 0.0 }, wet { 1.0 }, phase { 1.0 };
        Value depth[numDepths][numModSlots][2];
        Value stereoMode[numStereo][numModSlots];
        double display[numDisplayValues][2] {};
        float inputLevel[2] {}, outputLevel[2] {};
        bool inputClip[2] {}, outputClip[2] {};
    };
};
