/*
 * Builds the control panel of one filter slot and replaces it when another slot comes under the
 * selected tab. FiltersUI::update takes the slot from slotToShow, constructs a FilterContainer for
 * it and sizes it, which sets off the panel's layout. The container's constructor gives its
 * controls pointers into the shared Params object, so Params must outlive the panel. Small tables
 * describe modulation destinations and button places, which lets one helper serve several
 * controls. The modulation buttons are also registered with the shared highlighter, and the
 * destructor takes them out again.
 */
#include "ui/filters/FiltersUI.h"

#include "core/Microtuning.h"
#include "dsp/slots/FilterSlotParams.h"
#include "params/Params.h"
#include "params/VelaParamSelectors.h"
#include "ui/artwork/Artwork.h"
#include "ui/modulation/ModulationHighlighter.h"

#include <cmath>

namespace
{
using DV = FilterSlotParams::DisplayValue;

// Hands out the address rather than the number, so whoever holds it can read later values too.
// Side 0 is the left channel; none of the indices is checked.
const double* displayOf (Params& p, DV which, int slot, int side) { return &p.displayValues[which][slot][side]; }

// The order is a contract with FilterVisualParams: cutoff, resonance, then sliders A to D.
// Swapping two entries would still compile but feed the picture the wrong value.
std::array<const double*, FilterVisualParams::numValues> pictureValues (Params& p, int slot)
{
    return { displayOf (p, FilterSlotParams::displayCutoff, slot, 0), displayOf (p, FilterSlotParams::displayResonance, slot, 0),
             displayOf (p, FilterSlotParams::displaySliderA, slot, 0), displayOf (p, FilterSlotParams::displaySliderB, slot, 0),
             displayOf (p, FilterSlotParams::displaySliderC, slot, 0), displayOf (p, FilterSlotParams::displaySliderD, slot, 0) };
}

/** A stereo modulation button on one of the slot's destinations. */
struct Destination
{
    const char* name;
    // A pointer to a member of Params, not to data: the table can be constexpr, and p.*d.depths
    // picks the array out of whichever Params object is passed in.
    Params::FilterDepths Params::*depths;
    Params::FilterStereoModes Params::*modes; // null: the destination has no stereo modes
    // Decides in midSideOf whether the control receives the slot's mid/side parameter or null.
    bool followsMidSide;
};

constexpr Destination cutoffDest { "Cutoff", &Params::filterCutoffMod, &Params::filterCutoffModStereo, true };
constexpr Destination resonanceDest { "Resonance", &Params::filterResonanceMod, &Params::filterResonanceModStereo, true };
// Pan has no stereo modes and no mid/side link, so modesOf and midSideOf both give null for it.
constexpr Destination panDest { "Pan", &Params::filterPanMod, nullptr, false };
constexpr Destination inputDest { "Filter In", &Params::filterInMod, &Params::filterInModStereo, false };
constexpr Destination outputDest { "Filter Out", &Params::filterOutMod, &Params::filterOutModStereo, true };
constexpr Destination wetDest { "Filter Wet", &Params::filterWetMod, &Params::filterWetModStereo, true };
// Indexed by the same 0 to 3 as the tables in sliderParam and the display values in makeSlider;
// reordering one means reordering all three.
constexpr Destination sliderDests[4] = {
    { "Type", &Params::filterSliderAMod, &Params::filterSliderAModStereo, true },
    { "Poles", &Params::filterSliderBMod, &Params::filterSliderBModStereo, true },
    { "Depth", &Params::filterSliderCMod, &Params::filterSliderCModStereo, true },
    { "Bipolar", &Params::filterSliderDMod, &Params::filterSliderDModStereo, true },
};

VelaParam* sliderParam (Params& p, int which, int slot)
{
    // The four arrays are separate members of Params, so this local table is what lets a number
    // choose between them. The index is not checked; the constructor passes 0 to 3.
    VelaParam** const tables[4] = { p.filterSliderA, p.filterSliderB, p.filterSliderC, p.filterSliderD };
    return tables[which][slot];
}

VelaParamStereoMod** modesOf (Params& p, const Destination& d, int slot)
{
    // The null test has to come first, because applying a null member pointer to p is undefined
    // behaviour.
    return d.modes != nullptr ? (p.*d.modes)[slot] : nullptr;
}

VelaParam* midSideOf (Params& p, const Destination& d, int slot) { return d.followsMidSide ? p.filterMidSide[slot] : nullptr; }

// JUCE components can be neither copied nor moved. The button is therefore returned as an unnamed
// temporary, which is constructed directly in the container's member; storing it in a local
// variable first would not compile.
ModulationButton makeButton (Params& p, const Destination& d, int slot)
{
    const auto amounts = ModulationButton::pairsOf ((p.*d.depths)[slot]);
    return ModulationButton (d.name, amounts.data(), Params::numModSlots, p.modPower, p.modSlotColours, p.slotNames, -1,
                             modesOf (p, d, slot), p.liveModValues, midSideOf (p, d, slot));
}

MorrowgladeFilterParameterSlider makeSlider (const FilterPanelDeps& deps, int which, int slot)
{
    auto& p = deps.params;
    const auto& d = sliderDests[which];
    const auto amounts = ModulationButton::pairsOf ((p.*d.depths)[slot]);
    // Relies on the display values of sliders A to D being consecutive in the enum: which = 2 must
    // land on displaySliderC.
    const auto display = (DV) (FilterSlotParams::displaySliderA + which);
    return MorrowgladeFilterParameterSlider (sliderParam (p, which, slot), p.selectedFilter[slot], displayOf (p, display, slot, 0),
                                             displayOf (p, display, slot, 1), d.name, amounts.data(), p.modPower,
                                             p.modSlotColours, modesOf (p, d, slot), p.slotNames, p.liveModValues,
                                             &deps.highlighter, midSideOf (p, d, slot), deps.skin);
}

// Halves are integer divisions. The pan knob, centred on 821, 156 with size 48, gets its top-left
// corner at 797, 132.
juce::Rectangle<int> centredOn (int cx, int cy, int w, int h) { return { cx - w / 2, cy - h / 2, w, h }; }

/** Where a modulation button sits under its control: offset of its top-left from the control's
    centre, its size, and the offset of its depth popup. */
struct ModButtonPlace
{
    int dx, dy, w, h, popupX, popupY;
};

// The differing dy values put both buttons on one row: the cutoff knob's centre y of 105 plus 68
// and the resonance knob's 131 plus 42 both give 173.
constexpr ModButtonPlace cutoffModPlace { -19, 68, 38, 24, 0, 40 };
constexpr ModButtonPlace resonanceModPlace { -19, 42, 38, 24, 0, 40 };
constexpr ModButtonPlace sliderModPlace { -19, 53, 38, 20, 0, 33 }; // input and output
constexpr ModButtonPlace panModPlace { -24, 1, 48, 24, 0, 0 };
constexpr ModButtonPlace wetModPlace { -24, 1, 48, 24, 0, 52 };

// Works from the control's present bounds, so the control must be placed first. The button does
// not follow later moves unless this is called again.
void placeUnder (ModulationButton& button, const juce::Component& control, const ModButtonPlace& place)
{
    const auto b = control.getBounds();
    button.setBounds (b.getX() + b.getWidth() / 2 + place.dx, b.getY() + b.getHeight() / 2 + place.dy, place.w, place.h);
    button.popupOffset = { place.popupX, place.popupY };
}

// Panel layout in the container's logical pixels.
const juce::Rectangle<int> cutoffKnobBounds { 133, 17, 176, 176 };
const juce::Rectangle<int> resonanceKnobBounds { 325, 68, 126, 126 };
// The step equals the width, so the four sliders touch without overlapping: they start at 471,
// 545, 619 and 693, and the last ends at 767.
constexpr int sliderX = 471, sliderStep = 74, sliderY = 23, sliderW = 74, sliderH = 174;
const juce::Rectangle<int> inputSliderBounds { 55, 23, 36, 160 };
const juce::Rectangle<int> outputSliderBounds { 869, 23, 36, 160 };
const juce::Rectangle<int> inputMeterBounds { 1, 55, 21, 77 };
const juce::Rectangle<int> outputMeterBounds { 938, 55, 21, 77 };
const juce::Rectangle<int> midiIndicatorBounds { 6, 147, 11, 7 };
const juce::Rectangle<int> phaseButtonBounds { 809, 102, 24, 24 };
const juce::Rectangle<int> midSideButtonBounds { 844, 101, 26, 26 };
const juce::Rectangle<int> panLabelBounds { 781, 185, 80, 16 };
constexpr int smallKnobX = 821, panY = 156, wetY = 72, smallKnobSize = 48;

// The MIDI indicator's and side-chain meter's glyphs: lit and dim.
constexpr juce::uint32 glyphLit = 0xff4c8aa8, glyphDim = 0x22cbd1e1;

// Stops in a debug build on a bad index. A release build carries on with the nearest valid slot,
// so -1 becomes 0 and the parameter arrays are never indexed out of range.
int checkedSlot (int slot)
{
    jassert (slot >= 0 && slot < Params::numFilterSlots);
    return juce::jlimit (0, Params::numFilterSlots - 1, slot);
}
} // namespace

// The member slot is declared first in the class and so is initialised first. The other
// initialisers index with that clamped member, not with the raw slotIndex; moving its declaration
// down would make them read an unset value.
FilterContainer::FilterContainer (int slotIndex, const FilterPanelDeps& deps)
    : slot (checkedSlot (slotIndex)),
      highlighter (deps.highlighter),
      cutoffKnob (deps.params.filterCutoff[slot], &deps.params.filterCatalogue, deps.params.selectedFilter[slot],
                  displayOf (deps.params, FilterSlotParams::displayCutoff, slot, 0),
                  displayOf (deps.params, FilterSlotParams::displayCutoff, slot, 1), &deps.params.knobRotationFlag,
                  &deps.tuning, false, false),
      cutoffCoarseText (deps.params.filterCutoff[slot], 120.0f),
      cutoffFineText (deps.params.filterCutoff[slot], 12000.0f),
      visuals (*deps.params.selectedFilter[slot], pictureValues (deps.params, slot)),
      resonanceKnob (deps.params.filterResonance[slot], &deps.params.filterCatalogue, deps.params.selectedFilter[slot],
                     displayOf (deps.params, FilterSlotParams::displayResonance, slot, 0),
                     displayOf (deps.params, FilterSlotParams::displayResonance, slot, 1), &deps.params.knobRotationFlag,
                     &deps.tuning, true, true),
      resonanceGlow (displayOf (deps.params, FilterSlotParams::displayResonance, slot, 0)),
      cutoffLegend (deps.params.filterCutoff[slot], deps.params.selectedFilter[slot], &deps.params.filterCatalogue),
      resonanceLegend (deps.params.filterResonance[slot], deps.params.selectedFilter[slot], &deps.params.filterCatalogue),
      sliderA (makeSlider (deps, 0, slot)),
      sliderB (makeSlider (deps, 1, slot)),
      sliderC (makeSlider (deps, 2, slot)),
      sliderD (makeSlider (deps, 3, slot)),
      inputSlider (deps.params.filterIn[slot], displayOf (deps.params, FilterSlotParams::displayIn, slot, 0),
                   displayOf (deps.params, FilterSlotParams::displayIn, slot, 1)),
      inputLegend (deps.params.filterIn[slot], true),
      outputSlider (deps.params.filterOut[slot], displayOf (deps.params, FilterSlotParams::displayOut, slot, 0),
                    displayOf (deps.params, FilterSlotParams::displayOut, slot, 1)),
      outputLegend (deps.params.filterOut[slot], false),
      inputMeter (&deps.params.filterInputLevel[slot][0], &deps.params.filterInputLevel[slot][1],
                  &deps.params.filterInputClip[slot][0], &deps.params.filterInputClip[slot][1]),
      midiIndicator (deps.synth),
      sideChainMeter (&deps.params.voiceDisplay.meterLevel[2], &deps.params.voiceDisplay.meterLevel[3]),
      outputMeter (&deps.params.filterOutputLevel[slot][0], &deps.params.filterOutputLevel[slot][1],
                   &deps.params.filterOutputClip[slot][0], &deps.params.filterOutputClip[slot][1]),
      panKnob (deps.params.filterPan[slot], displayOf (deps.params, FilterSlotParams::displayPan, slot, 0),
               displayOf (deps.params, FilterSlotParams::displayPan, slot, 1), &deps.params.knobRotationFlag, true),
      wetKnob (deps.params.filterWet[slot], displayOf (deps.params, FilterSlotParams::displayWet, slot, 0),
               displayOf (deps.params, FilterSlotParams::displayWet, slot, 1), &deps.params.knobRotationFlag, false),
      phaseButton (deps.params.filterPhase[slot]),
      midSideButton (deps.params.filterMidSide[slot]),
      frequencyLabel (deps.params.selectedFilter[slot], deps.params.filterCatalogue),
      resonanceLabel (deps.params.selectedFilter[slot], deps.params.filterCatalogue),
      cutoffModButton (makeButton (deps.params, cutoffDest, slot)),
      resonanceModButton (makeButton (deps.params, resonanceDest, slot)),
      panModButton (makeButton (deps.params, panDest, slot)),
      inputModButton (makeButton (deps.params, inputDest, slot)),
      outputModButton (makeButton (deps.params, outputDest, slot)),
      wetModButton (makeButton (deps.params, wetDest, slot))
{
    setPaintingIsUnclipped (true);

    // One click on either meter clears every clip lamp of the editor but the side-chain meter's.
    for (auto* meter : { &inputMeter, &outputMeter })
    {
        addSlotClipFlags (*meter, deps.params);
        // Entries 0 and 1 are added here, while sideChainMeter was given level entries 2 and 3.
        meter->addClipFlag (&deps.params.voiceDisplay.meterClip[0]);
        meter->addClipFlag (&deps.params.voiceDisplay.meterClip[1]);
    }

    // Removing the child only detaches it: unitLabel is a member of the text slider and lives on
    // unseen. The suffix set next stands in for it.
    cutoffCoarseText.removeChildComponent (&cutoffCoarseText.unitLabel);
    cutoffCoarseText.valueSuffix = "s";
    cutoffFineText.removeChildComponent (&cutoffFineText.unitLabel);
    cutoffFineText.valueSuffix = "c";
    // Forced, and placed after the suffixes are set, so that the update does not depend on the
    // parameter value having changed.
    cutoffCoarseText.update (true);
    cutoffFineText.update (true);

    // The order of adding is the stacking order, later children lying in front. The picture goes
    // in before the cutoff knob that surrounds it, and the legends and the resonance glow go in
    // after their knobs.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &inputMeter, &midiIndicator, &sideChainMeter,
                                                                        &outputMeter, &phaseButton, &visuals, &cutoffKnob,
                                                                        &cutoffLegend, &resonanceKnob, &resonanceGlow,
                                                                        &resonanceLegend })
        addAndMakeVisible (c);
    // Both legends are of the same class; this call is what sets the resonance one apart.
    resonanceLegend.setResonance (true);

    for (auto* b : modulationButtons())
    {
        b->setSkin (deps.skin); // a null skin leaves the button unskinned
        b->drawBackground = false;
        addAndMakeVisible (b);
    }

    // Added after the modulation buttons, so the pan and wet knobs lie in front of their buttons,
    // which overlap the lower half of those knobs.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &cutoffCoarseText, &cutoffFineText, &midSideButton,
                                                                        &panKnob, &wetKnob, &dryWetLabel })
        addAndMakeVisible (c);
    for (auto* s : parameterSliders())
    {
        addAndMakeVisible (s);
        s->setSliderImages (Artwork::sliderActiveLayer(), Artwork::sliderInactiveLayer());
    }
    for (juce::Component* c : std::initializer_list<juce::Component*> { &frequencyLabel, &resonanceLabel, &inputSlider,
                                                                        &inputLegend, &filterInLabel, &outputSlider,
                                                                        &outputLegend, &filterOutLabel, &panLabel })
        addAndMakeVisible (c);

    // The highlighter now knows these buttons by address, so this must be matched by the removal
    // in the destructor. During a panel swap the old and new panels are both registered for a
    // moment.
    for (auto* b : modulationButtons())
        highlighter.addComponent (b);
}

FilterContainer::~FilterContainer()
{
    // Runs while the buttons still exist, since members are destroyed after the destructor body.
    // The highlighter must therefore outlive the panel.
    for (auto* b : modulationButtons())
        highlighter.removeComponent (b);
}

// Positions are fixed and do not depend on the panel's own size. What matters is the order: knobs
// and sliders are placed before anything that reads their bounds.
void FilterContainer::resized()
{
    auto sliders = parameterSliders();
    for (int i = 0; i < (int) sliders.size(); ++i)
        sliders[(size_t) i]->setBounds (sliderX + sliderStep * i, sliderY, sliderW, sliderH);

    const auto knob = cutoffKnobBounds;
    cutoffKnob.setBounds (knob);
    frequencyLabel.setBounds (knob.getX(), knob.getBottom() + 8, knob.getWidth(), 16);
    cutoffLegend.setBounds (knob);
    // The two fields meet on the knob's centre line at x = 221: coarse covers 191 to 221 and fine
    // 221 to 251.
    cutoffCoarseText.setBounds (knob.getX() + knob.getWidth() / 2 - 30, 164, 30, 13);
    cutoffFineText.setBounds (knob.getX() + knob.getWidth() / 2, 164, 30, 13);

    const auto rknob = resonanceKnobBounds;
    resonanceKnob.setBounds (rknob);
    resonanceLabel.setBounds (rknob.getX(), rknob.getBottom() + 7, rknob.getWidth(), 16);
    resonanceLegend.setBounds (rknob);

    // An inset of 44 on each side of the 176 unit knob leaves an 88 unit square for the picture.
    // The lower bound of 0 keeps the size from going negative if the knob constant is made smaller
    // than the insets.
    visuals.setBounds (knob.getX() + 44, knob.getY() + 44, juce::jmax (0, knob.getWidth() - 88),
                       juce::jmax (0, knob.getHeight() - 88));
    resonanceGlow.setBounds (rknob.getX() + 42, rknob.getY() + 42, juce::jmax (0, rknob.getWidth() - 84),
                             juce::jmax (0, rknob.getHeight() - 84));

    panKnob.setBounds (centredOn (smallKnobX, panY, smallKnobSize, smallKnobSize));
    panLabel.setBounds (panLabelBounds);
    wetKnob.setBounds (centredOn (smallKnobX, wetY, smallKnobSize, smallKnobSize));
    const auto wet = wetKnob.getBounds();
    // Measured from the knob's centre: 72 - 44 gives y = 28, so the 16 unit label ends at 44, just
    // above the knob's top edge at 48.
    dryWetLabel.setBounds (781, wet.getY() + wet.getHeight() / 2 - 44, 80, 16);
    phaseButton.setBounds (phaseButtonBounds);
    midSideButton.setBounds (midSideButtonBounds);

    const auto in = inputSliderBounds;
    inputSlider.setBounds (in);
    // The two legends mirror each other, each overlapping its slider by 2 units: this one spans x
    // 37 to 57 beside a slider starting at 55.
    inputLegend.setBounds (in.getX() - 18, 33, 20, 104);
    filterInLabel.setBounds (in.getX() + in.getWidth() / 2 - 40, 185, 80, 16);

    const auto out = outputSliderBounds;
    outputSlider.setBounds (out);
    outputLegend.setBounds (out.getRight() - 2, 33, 20, 104);
    filterOutLabel.setBounds (out.getX() + out.getWidth() / 2 - 40, 185, 80, 16);

    inputMeter.setBounds (inputMeterBounds);
    outputMeter.setBounds (outputMeterBounds);

    for (auto* c : { &midiIndicator.colourSlots, &sideChainMeter.colourSlots })
    {
        c->setSlotColour (1, 1, juce::Colour (glyphLit));
        c->setSlotColour (1, 2, juce::Colour (glyphDim));
    }
    midiIndicator.setBounds (midiIndicatorBounds);
    // Ten units down from the 7 unit high indicator leaves a gap of 3 between the two glyphs.
    sideChainMeter.setBounds (midiIndicatorBounds.translated (0, 10));

    // Has to stay after the setBounds calls above; on the first layout the controls would
    // otherwise still have empty bounds.
    placeUnder (cutoffModButton, cutoffKnob, cutoffModPlace);
    placeUnder (resonanceModButton, resonanceKnob, resonanceModPlace);
    placeUnder (inputModButton, inputSlider, sliderModPlace);
    placeUnder (outputModButton, outputSlider, sliderModPlace);
    placeUnder (panModButton, panKnob, panModPlace);
    placeUnder (wetModButton, wetKnob, wetModPlace);
}

//==============================================================================
FiltersUI::FiltersUI (const FilterPanelDeps& d, VelaParam* tab, const FilterOrderTable* table)
    : ParamComponent (60), deps (d), selectedTab (tab), orderTable (table)
{
    // Checked in debug builds only; slotToShow copes with either pointer being null.
    jassert (selectedTab != nullptr && orderTable != nullptr);
    setPaintingIsUnclipped (true);
}

FiltersUI::~FiltersUI() = default;

int FiltersUI::slotToShow() const noexcept
{
    // A tab position is rounded and kept inside the table as an order row is.
    const double tab = selectedTab != nullptr ? selectedTab->get() : 0.0;
    // Caps the upper end: if orderFor gave numPositions, the last position would be used.
    const int position = juce::jmin (FilterOrderTable::numPositions - 1, FilterOrderTable::orderFor (tab));
    // Without a table the position itself serves as the slot number.
    return orderTable != nullptr ? orderTable->slotAtPosition (position) : position;
}

bool FiltersUI::update (bool force)
{
    const int slot = slotToShow();
    // Compares slots, not tab positions, so reordering the chain can cause a rebuild while the tab
    // stays put. currentSlot starts at -1, which makes the first call build a panel.
    if (! force && slot == currentSlot)
        return false;

    currentSlot = slot;
    auto next = std::make_unique<FilterContainer> (slot, deps);
    // Detaches the old panel without deleting it; the container pointer still owns it until the
    // next line.
    removeAllChildren();
    container = std::move (next); // the old panel goes only now, after the new one was built
    addAndMakeVisible (*container);
    // A new component has zero size, so giving it a real one triggers its resized(). If this frame
    // has no size yet, the layout waits for FiltersUI::resized.
    container->setBounds (getLocalBounds());
    return true;
}

void FiltersUI::resized()
{
    // There is no panel before the first update.
    if (container != nullptr)
        container->setBounds (getLocalBounds());
}
