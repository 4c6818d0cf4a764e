/*
 * Shows a one-line caption that names a filter knob for the slot's current filter type. A timer
 * compares the type id with the cached one; on a change the new record's text goes into caption
 * and resized lays it out as glyphs, which paint draws. Subclasses choose only the record field.
 */
#include "FilterCaptions.h"
#include "params/FilterTypeInfo.h"
#include "ui/shell/TextFitting.h"

#include "catalogue/FilterCatalogue.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

MorrowgladeDynamicLabel::MorrowgladeDynamicLabel (VelaParam* typeParam, const FilterCatalogue& c)
    : TimerComponent (30), filterTypeParam (typeParam), catalogue (c)
{
    jassert (filterTypeParam != nullptr);
    setInterceptsMouseClicks (false, false);
}

// Runs from the subclass constructors because updateCaption calls the pure virtual getCaption,
// which the base constructor cannot reach. It lays nothing out; glyphs stays empty until resized
// runs.
void MorrowgladeDynamicLabel::initialise()
{
    cachedTypeId = FilterTypeInfo::typeIdOf (filterTypeParam->get());
    updateCaption();
}

void MorrowgladeDynamicLabel::updateCaption()
{
    // Ids outside the catalogue read its blank record.
    const bool known = cachedTypeId >= 0 && cachedTypeId < FilterCatalogue::numTypeIds;
    caption = getCaption (known ? catalogue.typeForId (cachedTypeId) : catalogue.blankType);
}

void MorrowgladeDynamicLabel::timerCallback()
{
    const int id = FilterTypeInfo::typeIdOf (filterTypeParam->get());
    if (id == cachedTypeId)
        return;
    cachedTypeId = id;
    updateCaption();
    // paint draws the stored glyphs, not caption, so without this the old text would stay on
    // screen.
    resized();
}

void MorrowgladeDynamicLabel::resized()
{
    colourSlots.refreshAll();
    textfit::layOutLine (glyphs, juce::Font (controlDrawing::defaultFontHeight (*this)), caption,
                         getLocalBounds().toFloat(), juce::Justification (justification), true);
    repaint();
}

void MorrowgladeDynamicLabel::paint (juce::Graphics& g)
{
    g.setColour (colourSlots.get (22, 1));
    glyphs.draw (g);
}

//==============================================================================
MorrowgladeFrequencyLabel::MorrowgladeFrequencyLabel (VelaParam* typeParam, const FilterCatalogue& c)
    : MorrowgladeDynamicLabel (typeParam, c)
{
    initialise();
}

juce::String MorrowgladeFrequencyLabel::getCaption (const FilterTypeRecord& record) { return record.firstKnobLabel; }

MorrowgladeResonanceLabel::MorrowgladeResonanceLabel (VelaParam* typeParam, const FilterCatalogue& c)
    : MorrowgladeDynamicLabel (typeParam, c)
{
    initialise();
}

juce::String MorrowgladeResonanceLabel::getCaption (const FilterTypeRecord& record) { return record.secondKnobLabel; }
