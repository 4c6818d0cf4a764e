/*
 * Expands compact per-family tables into one flat list of ParameterRow entries, one for each
 * parameter of the plug-in. Names, IDs and labels come from short % templates. The Params field
 * each parameter lands in comes from a store function instantiated from a member pointer, and its
 * place there from a ParamIndex. buildCreationOrder() walks filter slots, output, global depths,
 * modulation slots and closing rows, passing each table entry through expandRow(). The result is
 * built once and kept; hostOrder() returns pointers into it, regrouped by registration order.
 * Table order is therefore significant: moving a row changes both the creation order and the order
 * inside its group.
 */
#include "ParameterRow.h"

#include "VelaParamModulators.h"

#include <algorithm>

namespace
{
//==============================================================================
// Params fields as table entries: one store and one load per member, indexed by the array's shape.

template <typename T> T* pick (const BuiltParam&);
// The primary template has no definition, so a Params field of a pointer type without a
// specialization here fails at link time instead of storing the wrong pointer. The three typed
// variants return null when the builder left that member of BuiltParam unset.
template <> VelaParam* pick<VelaParam> (const BuiltParam& b) { return b.param; }
template <> VelaParamFilterAlgorithm* pick<VelaParamFilterAlgorithm> (const BuiltParam& b) { return b.algorithm; }
template <> VelaParamPanic* pick<VelaParamPanic> (const BuiltParam& b) { return b.panic; }
template <> VelaParamStereoMod* pick<VelaParamStereoMod> (const BuiltParam& b) { return b.stereo; }

// Overload for a single pointer field: the index is ignored, which is why output and closing rows
// can be expanded with an empty ParamIndex.
template <typename T> void putInto (T*& p, const ParamIndex&, const BuiltParam& b) { p = pick<T> (b); }
// The overload is chosen by the array's dimensions, so a field's declaration decides which index
// members are read. This works only while the slot, side and step counts differ: with equal filter
// and modulation slot counts, this overload and the next would have the same signature and no
// longer compile. No index is range-checked, and a member left at -1 would write outside the
// array.
template <typename T> void putInto (T* (&a)[Params::numFilterSlots], const ParamIndex& i, const BuiltParam& b) { a[i.filter] = pick<T> (b); }
template <typename T> void putInto (T* (&a)[Params::numModSlots], const ParamIndex& i, const BuiltParam& b) { a[i.slot] = pick<T> (b); }
template <typename T> void putInto (T* (&a)[Params::numModSlots][Params::numSides], const ParamIndex& i, const BuiltParam& b) { a[i.slot][i.side] = pick<T> (b); }
// Modulation slot by source slot: the destination comes first and the source second, as in
// crossMod and the oscillator depths. Swapping them would still compile, as both dimensions are
// equal.
template <typename T> void putInto (T* (&a)[Params::numModSlots][Params::numModSlots], const ParamIndex& i, const BuiltParam& b) { a[i.slot][i.source] = pick<T> (b); }
template <typename T> void putInto (T* (&a)[Params::numModSlots][Params::numSeqSteps], const ParamIndex& i, const BuiltParam& b) { a[i.slot][i.step] = pick<T> (b); }
template <typename T> void putInto (T* (&a)[Params::numFilterSlots][Params::numModSlots], const ParamIndex& i, const BuiltParam& b) { a[i.filter][i.source] = pick<T> (b); }
template <typename T> void putInto (T* (&a)[Params::numFilterSlots][Params::numModSlots][Params::numSides], const ParamIndex& i, const BuiltParam& b) { a[i.filter][i.source][i.side] = pick<T> (b); }

// Taking the member pointer as a template argument gives each field its own plain function, which
// fits the ParamStore pointer type without captured state. buildCreationOrder() also relies on
// this to recognize one row by its store function.
template <auto Member>
void store (Params& p, const ParamIndex& i, const BuiltParam& b) { putInto (p.*Member, i, b); }

// Loads cover only VelaParam arrays in the four shapes used as a target or partner. Naming a
// single pointer field, a step array or a typed field in load<> does not compile until an overload
// is added.
VelaParam* getFrom (VelaParam* const (&a)[Params::numFilterSlots], const ParamIndex& i) { return a[i.filter]; }
VelaParam* getFrom (VelaParam* const (&a)[Params::numModSlots], const ParamIndex& i) { return a[i.slot]; }
VelaParam* getFrom (VelaParam* const (&a)[Params::numModSlots][Params::numSides], const ParamIndex& i) { return a[i.slot][i.side]; }
// Stereo rows carry side -1, so a caller using one of them as partner has to put 0 or 1 into its
// copy of the index first; -1 would read outside the array.
VelaParam* getFrom (VelaParam* const (&a)[Params::numFilterSlots][Params::numModSlots][Params::numSides], const ParamIndex& i) { return a[i.filter][i.source][i.side]; }

// Reads the field at call time, not when the table is built. In creation order each target or
// partner comes before the rows that name it, so its field can already be filled when those rows
// are built.
template <auto Member>
VelaParam* load (const Params& p, const ParamIndex& i) { return getFrom (p.*Member, i); }

//==============================================================================
// Family rows. Name, ID and label templates expand %P (slot prefix "F1"/"M1"), %n (modulation
// slot digit), %j (source or modulation slot digit), %S (" Left"/" Right") and %i (step number).

enum RowFlags : unsigned
{
    // The flags either pass a property on to ParameterRow or make expandRow() and
    // expandModSlotRow() compute something that a constant in a shared row can't express, such as
    // a default that depends on the slot.
    notAutomatable = 1u << 0,
    lockedAtStart = 1u << 1,
    metaParam = 1u << 2,
    onlyFirstSlotOn = 1u << 3,   // default 1 for the first filter slot, 0 for the others
    defaultIsSlot = 1u << 4,     // default = modulation slot index
    skipOwnSource = 1u << 5,     // no entry with source == slot
    seqStepDefault = 1u << 6,    // default from pattern 0
    wetInitialValue = 1u << 7    // initial value just below 1, default unchanged
};

// One table entry that may stand for many parameters. row() fills the first nine members by
// position, so reordering them changes what its arguments mean. The strings are bare pointers and
// must outlive the tables, which string literals do; expandRow() turns them into juce::String.
struct Row
{
    const char* name;
    const char* id;  // nullptr: the name is the ID
    const char* label;
    ParamKind kind;
    double minimum, maximum, defaultValue;
    int steps;
    ParamStore storeFn;
    unsigned flags = 0;
    std::vector<const char*> texts {};
    double displayScale = 0.0;
    ParamLoad target = nullptr;
    ParamLoad partner = nullptr;
    bool explicitId = false;

    // Sets explicitId even when the ID equals the name, as with " Voice Retrig", so the flag can't
    // be replaced by comparing the two strings.
    Row& withId (const char* i) { id = i; explicitId = true; return *this; }
    // Adds to the flags already set, so several calls accumulate. The with... methods return a
    // reference to the row they are called on, which in the tables is a temporary: it lasts just
    // long enough to be copied into the initializer, so don't keep the reference.
    Row& with (unsigned f) { flags |= f; return *this; }
    Row& withTexts (std::vector<const char*> t) { texts = std::move (t); return *this; }
    Row& withScale (double s) { displayScale = s; return *this; }
    Row& withTarget (ParamLoad l) { target = l; return *this; }
    Row& withPartner (ParamLoad l) { partner = l; return *this; }
};

// Supplies the fields every row needs and leaves the ID null, which means the name serves as ID.
// Here steps is 0 for a continuous range; a choice from 0 to 63 has 64 steps.
Row row (const char* name, const char* label, ParamKind kind, double mn, double mx, double def, int steps, ParamStore s)
{
    return Row { name, nullptr, label, kind, mn, mx, def, steps, s };
}

// The text for on comes first, as ParameterRow::texts expects for switches. This is a
// namespace-scope object that the tables copy on their first use, so creationOrder() must not be
// called from another source file's static initializer, which might run before this one.
const std::vector<const char*> onOffTexts { "On", "Off" };

using K = ParamKind;
using P = Params;

//==============================================================================
const std::vector<Row>& filterSlotRows()
{
    // Without withId() the expanded name is also the stored ID, down to its single or double
    // spaces, so renaming such a row changes the ID that hosts and presets know. The slider rows
    // show the way round it: for the second slot, "F2  Slider C" keeps the ID "F2  Bandwidth".
    // Give a row an explicit ID before changing its name.
    static const std::vector<Row> rows {
        row ("%P Filter Power", "Filter Power", K::onOff, 0, 1, 1, 2, store<&P::filterPower>).withTexts (onOffTexts).with (onlyFirstSlotOn),
        row ("%P Selected Filter", "Selected Filter", K::filterAlgorithm, 0, 63, 0, 64, store<&P::selectedFilter>),
        row ("%P  Filter In", "Filter In", K::filtherAmp18, 0, 1, 0.75, 0, store<&P::filterIn>),
        row ("%P  Cutoff", "%P  Cutoff", K::frequencyWithTuning, 0, 1, 0.5, 0, store<&P::filterCutoff>),
        row ("%P  Resonance", "RES", K::filtherRes, 0, 1.2, 0, 0, store<&P::filterResonance>),
        row ("%P  Slider A", "Type", K::filther, 0, 1, 0, 0, store<&P::filterSliderA>).withId ("%P  Type"),
        row ("%P  Slider B", "Poles", K::filther, 0, 1, 0, 0, store<&P::filterSliderB>).withId ("%P  Poles"),
        row ("%P  Slider C", "Depth", K::filther, 0, 1, 0, 0, store<&P::filterSliderC>).withId ("%P  Bandwidth"),
        row ("%P  Slider D", "Bipolar", K::filther, -1, 1, 0, 0, store<&P::filterSliderD>).withId ("%P  Bipolar"),
        row ("%P  Filter Out", "Filter Out", K::filtherAmp18, 0, 1, 0.75, 0, store<&P::filterOut>),
        row ("%P  Mid Side Mode", "Mid Side Mode", K::onOff, 0, 1, 0, 2, store<&P::filterMidSide>).withTexts (onOffTexts),
        row ("%P  Pan", "Pan", K::panning, -1, 1, 0, 0, store<&P::filterPan>),
        row ("%P  Phase", "Phase", K::polarity, -1, 1, 1, 2, store<&P::filterPhase>),
        row ("%P  Filter Wet", "Filter Wet", K::percent, 0, 1, 0.5, 0, store<&P::filterWet>),
    };
    return rows;
}

/** Depths of one filter slot, per modulation slot %j and side %S. */
const std::vector<Row>& filterDepthRows()
{
    // Each row becomes one parameter per side and modulation slot: with source 3 and the right
    // side, the Slider A row gives the name "F1  Slider A Mod3 Right" and the ID "F1  Type Mod3
    // Right". Targets are looked up with the same index, and their arrays use only its filter
    // member, so a depth follows the control of its own filter slot.
    static const std::vector<Row> rows {
        row ("%P  Cutoff Mod%j%S", "Cutoff Mod%j%S", K::modFilterFreq, -1, 1, 0, 0, store<&P::filterCutoffMod>).withScale (1),
        row ("%P  Resonance Mod%j%S", "Resonance Mod%j", K::modFilterResonance, -1, 1, 0, 0, store<&P::filterResonanceMod>).withScale (10).withTarget (load<&P::filterResonance>),
        row ("%P  Slider A Mod%j%S", "Type Mod%j", K::modFilterSlider, -1, 1, 0, 0, store<&P::filterSliderAMod>).withId ("%P  Type Mod%j%S").withScale (1).withTarget (load<&P::filterSliderA>),
        row ("%P  Slider B Mod%j%S", "Poles Mod%j", K::modFilterSlider, -1, 1, 0, 0, store<&P::filterSliderBMod>).withId ("%P  Poles Mod%j%S").withScale (1).withTarget (load<&P::filterSliderB>),
        row ("%P  Slider C Mod%j%S", "Bandwidth Mod%j", K::modFilterSlider, -1, 1, 0, 0, store<&P::filterSliderCMod>).withId ("%P  Bandwidth Mod%j%S").withScale (1).withTarget (load<&P::filterSliderC>),
        row ("%P  Slider D Mod%j%S", "Bipolar Mod%j", K::modFilterSlider, -1, 1, 0, 0, store<&P::filterSliderDMod>).withId ("%P  Bipolar Mod%j%S").withScale (1).withTarget (load<&P::filterSliderD>),
        row ("%P  Input Mod%j%S", "Input Mod%j", K::modHiRes, -1, 1, 0, 0, store<&P::filterInMod>),
        row ("%P  Output Mod%j%S", "Output Mod%j", K::modHiRes, -1, 1, 0, 0, store<&P::filterOutMod>),
        row ("%P  Pan Mod%j%S", "Pan Mod%j", K::modHiRes, -1, 1, 0, 0, store<&P::filterPanMod>),
        row ("%P  Wet Mod%j%S", "Wet Mod%j", K::modHiRes, -1, 1, 0, 0, store<&P::filterWetMod>),
    };
    return rows;
}

// One three-way stereo mode per filter depth family, except pan, which has depths but no mode row.
// These rows have no %S, because one mode covers the left and right depth together.
const std::vector<Row>& filterStereoRows()
{
    // The lambda returns a Row by value, although the chained calls yield a reference. Declaring a
    // reference return type would leave it pointing at a destroyed temporary.
    auto stereo = [] (const char* name, const char* label, ParamStore s, ParamLoad pair)
    { return row (name, label, K::stereoMod, 0, 2, 0, 3, s).with (metaParam).withPartner (pair); };

    // The store and the partner in a row must name the same family: both are plain function
    // pointers, so the compiler can't notice a mismatch.
    static const std::vector<Row> rows {
        stereo ("%P Cutoff Mod %j Stereo", "Cutoff Mod %j Stereo", store<&P::filterCutoffModStereo>, load<&P::filterCutoffMod>),
        stereo ("%P Resonance Mod %j Stereo", "Resonance Mod %j Stereo", store<&P::filterResonanceModStereo>, load<&P::filterResonanceMod>),
        stereo ("%P Slider A Mod %j Stereo", "Type Mod %j Stereo", store<&P::filterSliderAModStereo>, load<&P::filterSliderAMod>).withId ("%P Type Mod %j Stereo"),
        stereo ("%P Slider B Mod %j Stereo", "Poles Mod %j", store<&P::filterSliderBModStereo>, load<&P::filterSliderBMod>).withId ("%P Poles Mod %j Stereo"),
        stereo ("%P Slider C Mod %j Stereo", "Bandwidth Mod %j", store<&P::filterSliderCModStereo>, load<&P::filterSliderCMod>).withId ("%P Bandwidth Mod %j Stereo"),
        stereo ("%P Slider D Mod %j Stereo", "Bipolar Mod %j", store<&P::filterSliderDModStereo>, load<&P::filterSliderDMod>).withId ("%P Bipolar Mod %j Stereo"),
        stereo ("%P Filter In Mod %j Stereo", " Filter In Mod %j", store<&P::filterInModStereo>, load<&P::filterInMod>),
        stereo ("%P Filter Out Mod %j Stereo", " Filter Out Mod %j", store<&P::filterOutModStereo>, load<&P::filterOutMod>),
        stereo ("%P Filter Wet Mod %j Stereo", " Filter Wet Mod %j", store<&P::filterWetModStereo>, load<&P::filterWetMod>),
    };
    return rows;
}

//==============================================================================
struct GroupedRow
{
    // Filter tables need no group per row, since theirs follows from the filter slot. The other
    // tables mix groups, so each row names its own.
    int group;
    Row r;
};

/** Output parameters before the global depths. */
const std::vector<GroupedRow>& outputRows()
{
    using G = ParamGroupInfo;
    // None of these rows has a placeholder, and their fields are single pointers. A row that needs
    // an index can't go here, as they are expanded with an empty context and index.
    static const std::vector<GroupedRow> rows {
        { G::gui, row (" Selected Tab", "Selected Tab", K::selector, 0, 2, 0, 3, store<&P::selectedTab>).with (notAutomatable) },
        { G::global, row (" Filter Routing", "Routing", K::selector, 0, 4, 0, 5, store<&P::filterRouting>) },
        { G::global, row (" Filter Order", "Filter Order", K::selector, 0, 5, 0, 6, store<&P::filterOrder>) },
        { G::global, row (" Main Out", "Main Out", K::filtherAmp18, 0, 1, 0.75, 0, store<&P::mainOut>) },
        { G::global, row (" Clipping Style", "Clipping Style", K::selector, 0, 2, 0, 3, store<&P::clippingStyle>) },
        { G::global, row (" Wet", "Wet", K::percent, 0, 1, 0.5, 0, store<&P::globalWet>).with (wetInitialValue) },
        { G::global, row (" Power", "Power", K::onOff, 0, 1, 1, 2, store<&P::power>).withId (".Power Btn").withTexts (onOffTexts).with (lockedAtStart) },
    };
    return rows;
}

/** Global depths per modulation slot %n: left pair, right pair, stereo modes. */
const std::vector<GroupedRow>& globalDepthRows()
{
    using G = ParamGroupInfo;
    // Positions matter: buildCreationOrder() takes the first two rows as left, the next two as
    // right and the rest as having no side. Left and right share a store function, so a row moved
    // across these borders would be stored under the wrong side while its name stayed the same.
    static const std::vector<GroupedRow> rows {
        { G::modAmountGlobal, row ("MG Main Out Mod%n Left", "MG Main Out Mod%n Left", K::modHiRes, -1, 1, 0, 0, store<&P::mainOutMod>) },
        { G::modAmountGlobal, row ("MG Wet Mod%n Left", "MG Wet Mod%n Left", K::modHiRes, -1, 1, 0, 0, store<&P::wetMod>) },
        { G::modAmountGlobal, row ("MG Main Out Mod%n Right", "MG Main Out Mod%n Right", K::modHiRes, -1, 1, 0, 0, store<&P::mainOutMod>) },
        { G::modAmountGlobal, row ("MG Wet Mod%n Right", "MG Wet Mod%n Right", K::modHiRes, -1, 1, 0, 0, store<&P::wetMod>) },
        { G::modAmountGlobalStereo, row ("MG Main Out Mod%n Stereo", "MG  Main Out Mod%n", K::stereoMod, 0, 2, 0, 3, store<&P::mainOutModStereo>).with (metaParam).withPartner (load<&P::mainOutMod>) },
        { G::modAmountGlobalStereo, row ("MG Wet Mod%n Stereo", "MG  Wet Mod%n", K::stereoMod, 0, 2, 0, 3, store<&P::wetModStereo>).with (metaParam).withPartner (load<&P::wetMod>) },
    };
    return rows;
}

/** Per-slot rows of one modulation slot; a row with %j repeats for the eight source slots. */
const std::vector<GroupedRow>& modulationSlotRows()
{
    using G = ParamGroupInfo;
    // The list has 25 entries and must keep matching the 0 to 24 range of Rand Quantize; a scale
    // added here needs both quantize rows widened.
    const std::vector<const char*> quantizeScales { "off", "chromatic", "octatonic a", "octatonic b", "major", "minor",
                                                    "melodic", "maj pent", "raag pent", "sus pent", "man pent", "yo pent",
                                                    "min pent", "in pent", "kokin pent", "han pent", "whole tone", "diminished",
                                                    "augmented", "maj triad", "min triad", "sus2", "sus4", "fifths", "octaves" };
    // Meta Quantize offers the same 25 scales plus five switch entries, which gives its range of 0
    // to 29 with 30 steps. Appending them at the end keeps a given index on the same scale in both
    // parameters.
    auto metaScales = quantizeScales;
    for (auto* s : { "switch 6", "switch 5", "switch 4", "switch 3", "switch 2" })
        metaScales.push_back (s);

    // The rows run in this order for every slot, with one exception: oscillator rows containing %j
    // are pulled out and emitted as blocks behind Osc Pan Send. Choice defaults are zero-based
    // positions in the texts, so follower input 4 is "In L+R". The casts from float keep the
    // default at the exact float value, which differs slightly from the double literal.
    static const std::vector<GroupedRow> rows {
        // Slot power and kind, cross-modulation.
        { G::modulators, row ("%P  Mod. Power", "Power", K::onOff, 0, 1, 0, 2, store<&P::modPower>).withTexts (onOffTexts) },
        { G::modulators, row ("%P  Selected Modulator", "Selected Modulator", K::selector, 0, 7, 0, 8, store<&P::selectedModulator>).with (defaultIsSlot) },
        { G::crossMod, row ("Slot %n Mod %j", "X-mod %j", K::modHiRes, -1, 1, 0, 0, store<&P::crossMod>).with (skipOwnSource) },

        // Meta knob.
        { G::metaKnob, row ("%P  Meta Knob", "Meta Knob", K::metaKnob, 0, 1, 0, 0, store<&P::metaKnob>) },
        { G::metaKnob, row ("%P  Meta Polarity", "Polarity", K::metaPolarity, 0, 2, 0, 3, store<&P::metaPolarity>).with (metaParam).withTarget (load<&P::metaKnob>) },
        { G::metaKnob, row ("%P  Meta Quantize", "Quantize", K::quantize, 0, 29, 0, 30, store<&P::metaQuantize>).withTexts (metaScales) },
        { G::metaKnob, row ("%P  Meta Glide", "Glide", K::percent, 0, 1, 0, 0, store<&P::metaGlide>) },
        { G::metaKnob, row ("%P Meta Knob Mod %j", "Meta X-mod%j", K::modHiRes, -1, 1, 0, 0, store<&P::metaKnobMod>) },

        // Envelope follower, envelope, MIDI/CV.
        { G::follower, row ("%P Follower A", "Attack", K::envTime, 0, 1, (double) 0.2f, 0, store<&P::followerAttack>) },
        { G::follower, row ("%P Follower R", "Release", K::envTime, 0, 1, 0.5, 0, store<&P::followerRelease>) },
        { G::follower, row ("%P Follower Thresh", "Threshold", K::followerThresh, 0, 1, 0, 0, store<&P::followerThresh>) },
        { G::follower, row ("%P Follower Input Source", "Input", K::followerInput, 0, 8, 4, 9, store<&P::followerInput>)
                           .withTexts ({ "In L", "In R", "SC L", "SC R", "In L+R", "SC L+R", "Out L", "Out R", "Out L+R" }) },
        { G::adsr, row ("%P Envelope A", "Attack", K::envTime, 0, 1, (double) 0.07f, 0, store<&P::envAttack>) },
        { G::adsr, row ("%P Envelope D", "Decay", K::envTime, 0, 1, 0.5, 0, store<&P::envDecay>) },
        { G::adsr, row ("%P Envelope S", "Sustain", K::percent, 0, 1, 0.5, 0, store<&P::envSustain>) },
        { G::adsr, row ("%P Envelope R", "Release", K::envTime, 0, 1, (double) 0.3f, 0, store<&P::envRelease>) },
        { G::adsr, row ("%P Envelope Vel Sens", "Vel Sens", K::percent, 0, 1, 1, 0, store<&P::envVelSens>) },
        { G::midiCv, row ("%P Midi Source", "Source", K::midiSource, 0, 8, 0, 9, store<&P::midiSource>)
                         .withTexts ({ "Note", "Velocity", "Pitch Wheel", "Mod Wheel", "Aftertouch", "Sidechain L", "Sidechain R", "In L", "In R" }) },
        { G::midiCv, row ("%P Midi Glide", "Glide", K::percent, 0, 1, 0, 0, store<&P::midiGlide>) },

        // Sequencer: pattern first, so stored shapes and steps win on bulk loads.
        { G::sequencer, row ("%P  Seq Pattern", "Pattern", K::shapeSequencer, 0, 100, 0, 101, store<&P::seqPattern>).with (metaParam) },
        { G::sequencer, row ("%P  Seq Tempo", "Tempo", K::onOff, 0, 1, 1, 2, store<&P::seqTempo>).withId ("%P  Seq Sync").withTexts (onOffTexts) },
        { G::sequencer, row ("%P  Seq Rate", "Rate", K::shapeSeqRate, 0, 1, (double) 0.34f, 0, store<&P::seqRate>).withTarget (load<&P::seqTempo>) },
        { G::sequencer, row ("%P  Seq Swing", "Swing", K::seqSwing, -0.9, 0.9, 0, 0, store<&P::seqSwing>) },
        { G::sequencer, row ("%P  Seq Length", "Steps", K::shapeSeqNSteps, 1, 16, 16, 16, store<&P::seqLength>) },
        { G::sequencer, row ("%P  Seq Unipolar", "Unipolar", K::onOff, 0, 1, 0, 2, store<&P::seqUnipolar>).withTexts (onOffTexts) },
        { G::sequencer, row ("%P  Seq Shape", "Shape", K::shapeSeqShape, -1, 1, -1, 0, store<&P::seqShape>) },
        { G::sequencer, row ("%P  Seq Retrig", "Retrig", K::onOff, 0, 1, 0, 2, store<&P::seqRetrig>).withTexts (onOffTexts) },
        { G::sequencerSteps, row ("%P Seq Step%i", "Step %i", K::shapeSeqStep, -1, 1, 0, 0, store<&P::seqStep>).with (seqStepDefault) },
        { G::sequencer, row ("%P Seq Rate Mod %j", "Rate Xmod%j", K::modSeqRate, -1, 1, 0, 0, store<&P::seqRateMod>).withScale (1).withTarget (load<&P::seqTempo>) },

        // Oscillator.
        { G::oscillator, row ("%P  Osc Coarse", "Coarse", K::oscCoarse, -60, 60, 0, 120, store<&P::oscCoarse>) },
        { G::oscillator, row ("%P  Osc Fine", "Fine", K::oscFine, -50, 50, 0, 100, store<&P::oscFine>) },
        { G::oscillator, row ("%P  Osc Partial", "Factor", K::selector, 0, 31, 0, 32, store<&P::oscPartial>) },
        { G::oscillator, row ("%P  Osc Phase", "Phase", K::phaseBiPolar, 0, 1, 0.5, 0, store<&P::oscPhase>) },
        { G::oscillator, row ("%P  Osc Table", "Table", K::percent, 0, 1, 0, 0, store<&P::oscTable>) },
        { G::oscillator, row ("%P  Osc Shape", "Shape", K::percent, 0, 1, 0, 0, store<&P::oscShape>) },
        { G::oscillator, row ("%P  Osc Formant", "Formant", K::percent, 0, 1, 0, 0, store<&P::oscFormant>) },
        { G::oscillator, row ("%P  Osc Glide", "Glide", K::percent, 0, 1, 0, 0, store<&P::oscGlide>) },
        { G::oscillator, row ("%P  Osc Retrigger", "Retrig", K::selector, 0, 2, 0, 3, store<&P::oscRetrigger>) },
        { G::oscillator, row ("%P  Osc MIDI", "MIDI", K::onOff, 0, 1, 1, 2, store<&P::oscMidi>).withTexts (onOffTexts) },
        { G::oscillator, row ("%P  Osc Send", "Audio", K::percent, 0, 1, 0, 0, store<&P::oscSend>) },
        { G::oscillator, row ("%P  Osc Pan Send", "Pan", K::panning, -1, 1, 0, 0, store<&P::oscPanSend>) },
        // One block per source slot: the six depths of source %j together.
        { G::oscillator, row ("%P Osc Coarse Mod %j", "Coarse Xmod%j", K::modulationRange, -1, 1, 0, 0, store<&P::oscCoarseMod>).withScale (120) },
        { G::oscillator, row ("%P Osc Phase Mod %j", "Phase Xmod%j", K::modulationRange, -1, 1, 0, 0, store<&P::oscPhaseMod>).withScale (100) },
        { G::oscillator, row ("%P Osc Shape Mod %j", "Shape Xmod%j", K::modulationRange, -1, 1, 0, 0, store<&P::oscShapeMod>).withScale (100) },
        { G::oscillator, row ("%P Osc Formant Mod %j", "Formant Xmod%j", K::modulationRange, -1, 1, 0, 0, store<&P::oscFormantMod>).withScale (100) },
        { G::oscillator, row ("%P Osc Send Mod %j", "Send Xmod%j", K::modulationRange, -1, 1, 0, 0, store<&P::oscSendMod>).withScale (100) },
        { G::oscillator, row ("%P Osc Pan Send Mod %j", "Pan Send Xmod%j", K::modulationRange, -1, 1, 0, 0, store<&P::oscPanSendMod>).withScale (100) },

        // Random generator.
        { G::random, row ("%P  Rand Retrig", "Retrig", K::onOff, 0, 1, 0, 2, store<&P::randRetrig>).withTexts (onOffTexts) },
        { G::random, row ("%P  Rand Tempo", "Tempo", K::onOff, 0, 1, 1, 2, store<&P::randTempo>).withId ("%P  Rand Sync").withTexts (onOffTexts) },
        { G::random, row ("%P  Rand Rate", "Rate", K::shapeSeqRate, 0, 1, (double) 0.34f, 0, store<&P::randRate>).withTarget (load<&P::randTempo>) },
        { G::random, row ("%P  Rand Glide", "Glide", K::percent, 0, 1, 0, 0, store<&P::randGlide>) },
        { G::random, row ("%P  Rand Rhythm", "Rhythm", K::randomGenRhythm, 0, 1, 0, 0, store<&P::randRhythm>) },
        { G::random, row ("%P  Rand Division", "Division", K::randomGenRhythmType, 0, 4, 0, 5, store<&P::randDivision>)
                         .withTexts ({ "sub", "tuplet", "sub+tup", "complex", "prime" }) },
        { G::random, row ("%P  Rand Quantize", "Quantize", K::randomGenQuantize, 0, 24, 0, 25, store<&P::randQuantize>).withTexts (quantizeScales) },
        { G::random, row ("%P  Rand Range", "Range", K::randomGenRange, 0, 1, 1, 0, store<&P::randRange>) },
        { G::random, row ("%P  Rand Unipolar", "Unipolar", K::onOff, 0, 1, 0, 2, store<&P::randUnipolar>).withTexts (onOffTexts) },
        { G::random, row ("%P Rand Rate Mod %j", "Rate Xmod%j", K::plain, -1, 1, 0, 0, store<&P::randRateMod>) },
    };
    return rows;
}

/** Voice, wheel and panic, then the pitch detector. */
const std::vector<GroupedRow>& closingRows()
{
    using G = ParamGroupInfo;
    // Expanded like the output rows, with empty context and index. For the wheel rows, 0 to 2400
    // inclusive makes 2401 steps, one per whole number. The pitch detector defaults of 4 and 1
    // select "In L+R" and "Mid".
    static const std::vector<GroupedRow> rows {
        { G::global, row (" Voice Retrig", "Voice Retrig", K::onOff, 0, 1, 1, 2, store<&P::voiceRetrig>).withId (" Voice Retrig").withTexts ({ "Legato", "Always" }) },
        { G::global, row (" Voice Glide", "Voice Glide", K::onOff, 0, 1, 1, 2, store<&P::voiceGlide>).withId (" Voice Glide").withTexts ({ "Legato", "Always" }).with (notAutomatable) },
        { G::global, row (" Wheel Up", "Wheel Up", K::wheel, 0, 2400, 200, 2401, store<&P::wheelUp>).with (notAutomatable | lockedAtStart) },
        { G::global, row (" Wheel Down", "Wheel Down", K::wheel, 0, 2400, 1200, 2401, store<&P::wheelDown>).with (notAutomatable | lockedAtStart) },
        { G::global, row (" Panic", "Panic", K::panic, 0, 1, 0, 2, store<&P::panic>).withId (".Panic").withTexts ({ "Stop", "--" }).with (lockedAtStart) },
        { G::pitchDetect, row ("MG Pitch Detector Glide", "Glide", K::percent, 0, 1, 0, 0, store<&P::pitchDetectorGlide>) },
        { G::pitchDetect, row ("MG Pitch Detector Input Src.", "Input", K::pitchDetectorInput, 0, 5, 4, 6, store<&P::pitchDetectorInput>)
                              .withTexts ({ "In L", "In R", "SC L", "SC R", "In L+R", "SC L+R" }) },
        { G::pitchDetect, row ("MG Pitch Detector Range", "Detect", K::pitchDetectorRange, 0, 2, 1, 3, store<&P::pitchDetectorRange>).withTexts ({ "Low", "Mid", "Hi" }) },
        { G::pitchDetect, row ("MG Pitch Detector Boost", "Boost", K::plain, 1, 10, 1, 0, store<&P::pitchDetectorBoost>) },
    };
    return rows;
}

//==============================================================================
struct Context
{
    // Values for the template placeholders. A placeholder whose value was not set expands silently
    // to nothing or to 0, so the loops must fill whatever their rows use.
    juce::String prefix;
    // The digits shown in names count from 1, while the matching ParamIndex members count from 0.
    // Each loop sets both together.
    int slotDigit = 0;
    int sourceDigit = 0;
    juce::String side;
    int stepNumber = 0;
};

// Copies the template character by character and replaces each two-character placeholder. For
// instance "%P Seq Step%i" with prefix "M2" and step 5 becomes "M2 Seq Step5".
juce::String expand (const char* pattern, const Context& c)
{
    juce::String out;
    for (const char* p = pattern; *p != 0; ++p)
    {
        // A % at the very end has no letter after it and is copied as it stands; without this test
        // the loop would step past the terminator.
        if (*p == '%' && p[1] != 0)
        {
            switch (*++p)
            {
                case 'P': out << c.prefix; break;
                case 'n': out << juce::String (c.slotDigit); break;
                case 'j': out << juce::String (c.sourceDigit); break;
                case 'S': out << c.side; break;
                case 'i': out << juce::String (c.stepNumber); break;
                // An unknown letter is kept together with its %, so a mistyped placeholder shows
                // up in the name and, unless the row has its own ID, in the ID too.
                default: out << '%' << *p; break;
            }
        }
        else
        {
            out << *p;
        }
    }
    return out;
}

// Only the name decides whether a row repeats. A %j found just in the ID or label would not make
// it repeat.
bool usesSource (const Row& r) { return juce::String (r.name).contains ("%j"); }
bool usesStep (const Row& r) { return juce::String (r.name).contains ("%i"); }

// Turns one table row into one finished parameter for the given context and index. It does no
// looping: the caller has already chosen slot, source, side and step, and must keep the context
// and index in agreement, because the first shapes the texts and the second decides where the
// pointer is stored.
ParameterRow expandRow (const Row& r, int group, const Context& c, const ParamIndex& index)
{
    ParameterRow s;
    s.name = expand (r.name, c);
    s.explicitId = r.explicitId;
    // The ID is a template too, so an explicit one needs the same placeholders as the name to stay
    // unique across slots, sources and sides.
    s.id = r.id != nullptr ? expand (r.id, c) : s.name;
    s.label = expand (r.label, c);
    s.group = group;
    s.kind = r.kind;
    s.minimum = r.minimum;
    s.maximum = r.maximum;
    s.defaultValue = r.defaultValue;
    s.steps = r.steps;
    s.index = index;
    s.store = r.storeFn;
    s.target = r.target;
    s.partner = r.partner;
    s.displayScale = r.displayScale;
    s.automatable = (r.flags & notAutomatable) == 0;
    s.locked = (r.flags & lockedAtStart) != 0;
    s.meta = (r.flags & metaParam) != 0;
    for (auto* t : r.texts)
        s.texts.add (t);

    // The computed defaults replace the constant copied above. They depend on the index, so each
    // flag belongs only on rows whose loop sets the member it reads.
    if ((r.flags & onlyFirstSlotOn) != 0)
        s.defaultValue = index.filter == 0 ? 1.0 : 0.0;
    // Gives each modulation slot a different starting choice: slot index 0 selects entry 0, slot
    // index 7 entry 7, the last of the eight.
    if ((r.flags & defaultIsSlot) != 0)
        s.defaultValue = (double) index.slot;
    // Maps a pattern value from the range 0 to 1 onto the step's -1 to 1: 0 becomes -1, 0.5
    // becomes 0 and 0.75 becomes 0.5. The step must be set here, since -1 cast to size_t would
    // index far outside the pattern.
    if ((r.flags & seqStepDefault) != 0)
        s.defaultValue = 2.0 * shapeSequencerPatterns()[0][(size_t) index.step] - 1.0;

    // Has to follow the default overrides so that the initial value picks them up. For " Wet" the
    // two then part: the default stays 0.5 while the parameter starts just under 1.
    s.value = s.defaultValue;
    if ((r.flags & wetInitialValue) != 0)
        s.value = 0.9999999776482582;
    return s;
}

/** Expands one modulation-slot row: once, per step, or per source slot. */
void expandModSlotRow (std::vector<ParameterRow>& out, const GroupedRow& g, Context c, ParamIndex index)
{
    // Steps are tested first and end the function, so a name holding both %i and %j would repeat
    // over steps only. The context and index are by-value copies, and nothing set in these loops
    // reaches the caller's next row.
    if (usesStep (g.r))
    {
        for (int i = 0; i < Params::numSeqSteps; ++i)
        {
            c.stepNumber = i + 1;
            index.step = i;
            out.push_back (expandRow (g.r, g.group, c, index));
        }
        return;
    }

    if (! usesSource (g.r))
    {
        out.push_back (expandRow (g.r, g.group, c, index));
        return;
    }

    for (int k = 0; k < Params::numModSlots; ++k)
    {
        // A skipped source leaves a gap instead of shifting the digits: slot 3 gets "Slot 3 Mod 2"
        // and then "Slot 3 Mod 4". The diagonal entries of crossMod are therefore never stored
        // from this table.
        if ((g.r.flags & skipOwnSource) != 0 && k == index.slot)
            continue;
        c.sourceDigit = k + 1;
        index.source = k;
        out.push_back (expandRow (g.r, g.group, c, index));
    }
}

// Defines the creation order by its sequence of loops. With three filter slots and eight
// modulation slots the total is 3 x 246 for the filters, 7 output rows, 48 global depths, 1
// expanded-slot switch, 8 x 141 for the modulation slots and 9 closing rows: 1931, the value of
// expectedCount.
std::vector<ParameterRow> buildCreationOrder()
{
    std::vector<ParameterRow> out;
    // Only avoids reallocations; a table that outgrows expectedCount still expands fully, and
    // nothing here compares the two numbers.
    out.reserve ((size_t) ParameterTable::expectedCount);
    const char* sides[] = { " Left", " Right" };

    // Filter slots: 14 parameters, then per modulation slot the left depths, the right depths
    // and the stereo modes.
    for (int f = 0; f < Params::numFilterSlots; ++f)
    {
        Context c;
        c.prefix = "F" + juce::String (f + 1);
        ParamIndex index;
        index.filter = f;

        for (const auto& r : filterSlotRows())
            out.push_back (expandRow (r, ParamGroupInfo::filterSlotGroup (f), c, index));

        // For filters the modulation slot is the source, so it goes into index.source and
        // index.slot stays -1. Each pass adds 10 left depths, 10 right depths and 9 stereo modes.
        for (int j = 0; j < Params::numModSlots; ++j)
        {
            c.sourceDigit = j + 1;
            index.source = j;
            for (int side = 0; side < Params::numSides; ++side)
            {
                c.side = sides[side];
                index.side = side;
                for (const auto& r : filterDepthRows())
                    out.push_back (expandRow (r, ParamGroupInfo::destinationGroup (f), c, index));
            }
            // Clears what the side loop left behind. Otherwise the stereo rows would carry side 1
            // in their index, as if they belonged to the right channel.
            c.side = {};
            index.side = -1;
            for (const auto& r : filterStereoRows())
                out.push_back (expandRow (r, ParamGroupInfo::stereoModeGroup (f), c, index));
        }
    }

    // Output stage, then the global depths per modulation slot, then the expanded-slot switch.
    for (const auto& g : outputRows())
        out.push_back (expandRow (g.r, g.group, {}, {}));

    // For the global depths the modulation slot goes into index.slot and the %n digit, unlike the
    // filter depths, because these arrays have the modulation slot as their first dimension.
    for (int s = 0; s < Params::numModSlots; ++s)
    {
        Context c;
        c.slotDigit = s + 1;
        for (int i = 0; i < (int) globalDepthRows().size(); ++i)
        {
            const auto& g = globalDepthRows()[(size_t) i];
            ParamIndex index;
            index.slot = s;
            // Derives the side from the row's position: 0 and 1 are left, 2 and 3 right, 4 and 5
            // the stereo modes. Adding a depth to globalDepthRows() means changing these limits as
            // well.
            index.side = i < 2 ? 0 : (i < 4 ? 1 : -1);
            out.push_back (expandRow (g.r, g.group, c, index));
        }
    }

    // Shares the gui group with " Selected Tab". The two are far apart in creation order but end
    // up next to each other in hostOrder().
    out.push_back (expandRow (row (" Expanded Modslot", "Expanded Modslot", K::selector, 0, 7, 0, 8, store<&P::expandedModslot>).with (notAutomatable),
                             ParamGroupInfo::gui, {}, {}));

    // Modulation slots.
    for (int s = 0; s < Params::numModSlots; ++s)
    {
        Context c;
        c.prefix = "M" + juce::String (s + 1);
        c.slotDigit = s + 1;
        ParamIndex index;
        index.slot = s;

        for (const auto& g : modulationSlotRows())
        {
            // The oscillator depths come per source slot as blocks of six.
            if (g.group == ParamGroupInfo::oscillator && usesSource (g.r))
                continue;
            // Handles every row except the oscillator depths: once, per step or per source slot,
            // as its name asks.
            expandModSlotRow (out, g, c, index);

            // Recognizes the Osc Pan Send row by its store function and emits the oscillator
            // depths right after it. The check above drops them at their own place in the table,
            // so if this row were removed or stored through another field, all 48 depths of the
            // slot would vanish without an error.
            if (g.r.storeFn == &store<&P::oscPanSend>)
            {
                // The source is the outer loop and the table the inner one, giving all six depths
                // of source 1, then all six of source 2. expandModSlotRow() would instead give one
                // depth for all eight sources before the next.
                for (int k = 0; k < Params::numModSlots; ++k)
                {
                    c.sourceDigit = k + 1;
                    index.source = k;
                    for (const auto& d : modulationSlotRows())
                        if (d.group == ParamGroupInfo::oscillator && usesSource (d.r))
                            out.push_back (expandRow (d.r, d.group, c, index));
                }
                // Later rows of this slot that have no source must not inherit the last one. The
                // source digit can stay, as rows that print it set it again.
                index.source = -1;
            }
        }
    }

    for (const auto& g : closingRows())
        out.push_back (expandRow (g.r, g.group, {}, {}));

    return out;
}
} // namespace

const std::vector<ParameterRow>& ParameterTable::creationOrder()
{
    // Built on the first call and never changed afterwards, so references and pointers to its rows
    // stay valid until the program shuts down.
    static const std::vector<ParameterRow> rows = buildCreationOrder();
    return rows;
}

// Scans the whole creation order once per group, which keeps creation order inside each group. A
// row whose group is missing from registrationOrder() would be left out, and a group listed twice
// would repeat its rows. The returned vector is a new one on each call, but its pointers refer to
// the shared table.
std::vector<const ParameterRow*> ParameterTable::hostOrder()
{
    std::vector<const ParameterRow*> out;
    const auto& all = creationOrder();
    out.reserve (all.size());
    for (int group : ParamGroupInfo::registrationOrder())
        for (const auto& s : all)
            if (s.group == group)
                out.push_back (&s);
    return out;
}
