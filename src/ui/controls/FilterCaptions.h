#pragma once

#include "ui/controls/ParamComponent.h"

class FilterCatalogue;
struct FilterTypeRecord;

/** A caption taken from the catalogue record of the filter type selected in a slot; it follows
    type changes (polled at 30 Hz). */
class MorrowgladeDynamicLabel : public TimerComponent
{
public:
    MorrowgladeDynamicLabel (VelaParam* filterTypeParam, const FilterCatalogue& catalogue);

    virtual juce::String getCaption (const FilterTypeRecord& record) = 0;
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Takes the caption of the cached type id's record (the blank record outside 0..63). */
    void updateCaption();

    /** The type id a filter type value names: floor (value + 0.5), -1 when not finite. */
    static int typeIdFor (double value) noexcept;

    VelaParam* const filterTypeParam;
    const FilterCatalogue& catalogue;
    int cachedTypeId = -1;
    juce::String caption;
    int justification = juce::Justification::centred;
    juce::GlyphArrangement glyphs;

protected:
    /** Call from a subclass constructor, once getCaption is in place. */
    void initialise();
};

/** The first knob's caption of the slot's filter type ("CUTOFF", "TIME", ...). */
class MorrowgladeFrequencyLabel : public MorrowgladeDynamicLabel
{
public:
    MorrowgladeFrequencyLabel (VelaParam* filterTypeParam, const FilterCatalogue& catalogue);
    juce::String getCaption (const FilterTypeRecord& record) override;
};

/** The second knob's caption of the slot's filter type ("RESONANCE", ...). */
class MorrowgladeResonanceLabel : public MorrowgladeDynamicLabel
{
public:
    MorrowgladeResonanceLabel (VelaParam* filterTypeParam, const FilterCatalogue& catalogue);
    juce::String getCaption (const FilterTypeRecord& record) override;
};
