/*
 * Turns the rows of the parameter table into parameter objects and hands them to their groups.
 * Each row is constructed by kind, given the table's range and value, stored in Params, then moved
 * into its group, which owns it from there on. Rows may refer to parameters of earlier rows
 * through Params, so the table's order matters. Links that need the finished set, such as
 * sequencer patterns and filter types, are made after the last row, and registration with the
 * processor comes at the very end.
 */
#include "ParameterBuilder.h"

#include "FilterTypeInfo.h"
#include "ParameterClasses.h"
#include "ParameterRegistration.h"
#include "ParameterRow.h"

#include <typeinfo>

namespace
{
using K = ParamKind;

/** The target a row names (slider, resonance, tempo switch, meta knob), of the class it must be. */
template <typename T>
T& targetOf (const ParameterRow& s, const Params& params)
{
    jassert (s.target != nullptr);
    auto* p = s.target (params, s.index);
    // A target is found only after its own row has been stored, so the table must list it first. A
    // missing target throws the same exception as one of the wrong class, which ends the build
    // instead of leaving a null link.
    if (p == nullptr)
        throw std::bad_cast();
    return dynamic_cast<T&> (*p); // throws on a class mismatch
}

// Serves the classes whose constructor takes name, label, id and default value; the row's id is
// passed on only when it is marked explicit.
template <typename T>
std::unique_ptr<T> plainConstructed (const ParameterRow& s)
{
    return std::make_unique<T> (s.name, s.label, s.explicitId ? s.id : juce::String(), s.defaultValue);
}

template <typename T>
std::unique_ptr<T> withNames (const ParameterRow& s)
{
    auto p = plainConstructed<T> (s);
    p->names = s.texts;
    return p;
}

std::unique_ptr<VelaParamOnOff> onOff (std::unique_ptr<VelaParamOnOff> p, const ParameterRow& s)
{
    // Only a row with exactly two texts replaces the class's own wording, the first being the "on"
    // text.
    if (s.texts.size() == 2)
    {
        p->onText = s.texts[0];
        p->offText = s.texts[1];
    }
    return p;
}

/** Constructs the class of a row with its class-specific members. */
std::unique_ptr<VelaParam> construct (const ParameterRow& s, const ParameterBuildContext& ctx, BuiltParam& built)
{
    auto& params = ctx.params;
    const auto id = s.explicitId ? s.id : juce::String();

    switch (s.kind)
    {
        case K::plain: return plainConstructed<VelaParam> (s);
        case K::onOff: return onOff (plainConstructed<VelaParamOnOff> (s), s);
        case K::panic:
        {
            auto p = std::make_unique<VelaParamPanic> (s.name, s.label, id, s.defaultValue);
            p->onText = s.texts[0];
            p->offText = s.texts[1];
            p->midiManager = ctx.midiManager;
            // The typed pointer travels in built beside the base pointer, so row.store receives it
            // without a cast.
            built.panic = p.get();
            return p;
        }
        case K::selector: return plainConstructed<VelaParamSelector> (s);
        case K::filterAlgorithm:
        {
            auto p = plainConstructed<VelaParamFilterAlgorithm> (s);
            p->names = FilterTypeInfo::typeNames (params);
            // Every step needs a name: with 64 steps and a list of 60 names, four "--" entries are
            // added, and an empty list becomes 64 of them.
            while (p->names.size() < s.steps)
                p->names.add ("--");
            p->slotIndex = s.index.filter;
            p->messenger = ctx.messenger;
            built.algorithm = p.get();
            return p;
        }
        case K::midiSource: return withNames<VelaParamMidiSource> (s);
        case K::quantize: return withNames<VelaParamQuantize> (s);
        case K::followerInput: return withNames<VelaParamFollowerInput> (s);
        case K::pitchDetectorInput: return withNames<VelaParamPitchDetectorInput> (s);
        case K::pitchDetectorRange:
        {
            auto p = withNames<VelaParamPitchDetectorRange> (s);
            p->messenger = ctx.messenger;
            return p;
        }
        case K::metaPolarity:
        {
            auto p = plainConstructed<VelaParamMetaPolarity> (s);
            p->targetKnob = &targetOf<VelaParamMetaKnob> (s, params);
            return p;
        }
        case K::randomGenQuantize: return withNames<VelaParamRandomGenQuantize> (s);
        case K::randomGenRhythmType: return withNames<VelaParamRandomGenRhythmType> (s);
        case K::shapeSequencer: return plainConstructed<VelaParamShapeSequencer> (s);
        case K::shapeSeqNSteps: return plainConstructed<VelaParamShapeSeqNSteps> (s);
        case K::modulationRange:
        {
            auto p = plainConstructed<VelaParamModulationRange> (s);
            p->displayScale = s.displayScale;
            return p;
        }
        case K::modFilterSlider:
        {
            auto p = plainConstructed<VelaParamModFilterSlider> (s);
            p->displayScale = s.displayScale;
            // The slider's row has to come before this one, and its class is checked by the cast.
            p->slider = &targetOf<VelaParamFilther> (s, params);
            return p;
        }
        case K::modFilterFreq:
        {
            auto p = plainConstructed<VelaParamModFilterFreq> (s);
            p->displayScale = s.displayScale;
            // Copies the pointer as it is now, so the slot's type parameter must have been stored
            // before this row is built.
            p->filterType = params.selectedFilter[s.index.filter];
            // The callback keeps the address of Params, not of the context, which is gone once
            // buildParameters returns. Params must therefore outlive the parameter and must not
            // move.
            const Params* record = &params;
            p->modRangeForType = [record] (int typeId) { return FilterTypeInfo::cutoffModDisplayRange (*record, typeId); };
            return p;
        }
        case K::modFilterResonance:
        {
            auto p = plainConstructed<VelaParamModFilterResonance> (s);
            p->resonance = &targetOf<VelaParamFiltherRes> (s, params);
            // The scale comes from the resonance parameter's upper limit, not from the row: a
            // limit of 1.2 gives 12, a limit of 1.0 gives 10. It is worked out here once.
            p->displayScale = std::abs (10.0 * p->resonance->clampHigh());
            return p;
        }
        case K::modSeqRate:
        {
            auto p = plainConstructed<VelaParamModSeqRate> (s);
            p->tempoSync = &targetOf<VelaParam> (s, params);
            // Reads the tempo switch's current value, which applyRow set when that row was built:
            // above zero gives a scale of 1, otherwise 0.
            p->displayScale = p->tempoSync->get() > 0.0 ? 1.0 : 0.0;
            return p;
        }
        case K::modHiRes: return plainConstructed<VelaParamModHiRes> (s);
        case K::stereoMod:
        {
            // Works on a copy of the index because the row is const; side 0 fetches the left depth
            // and side 1 the right. Both must have been stored by earlier rows.
            auto side = s.index;
            side.side = 0;
            auto* left = s.partner (params, side);
            side.side = 1;
            auto* right = s.partner (params, side);
            auto p = std::make_unique<VelaParamStereoMod> (s.name, s.label, left, right, id);
            built.stereo = p.get();
            return p;
        }
        // The last argument is true for a row whose range starts below zero. The default value is
        // not passed, as applyRow sets it afterwards.
        case K::filther: return std::make_unique<VelaParamFilther> (s.name, s.label, id, s.minimum < 0.0);
        case K::filtherAmp18: return std::make_unique<VelaParamFiltherAmp18> (s.name, s.label);
        case K::filtherRes:
        {
            auto p = plainConstructed<VelaParamFiltherRes> (s);
            // Starts without self-resonance; wireFilterTypes later makes the parameter follow the
            // slot's type.
            p->setSelfResonating (false);
            return p;
        }
        case K::frequencyWithTuning:
        {
            auto p = plainConstructed<VelaParamFrequencyWithTuning> (s);
            p->referenceNote = 76;
            p->rangeOctaves = 5.0;
            p->microtuning = ctx.tuning;
            return p;
        }
        case K::phaseBiPolar: return plainConstructed<VelaParamPhaseBiPolar> (s);
        case K::panning: return plainConstructed<VelaParamPanning> (s);
        case K::polarity: return plainConstructed<VelaParamPolarity> (s);
        case K::percent: return plainConstructed<VelaParamPercent> (s);
        case K::envTime: return plainConstructed<VelaParamEnvTime> (s);
        case K::wheel: return plainConstructed<VelaParamWheel> (s);
        case K::followerThresh: return plainConstructed<VelaParamFollowerThresh> (s);
        case K::metaKnob: return plainConstructed<VelaParamMetaKnob> (s);
        case K::oscCoarse: return plainConstructed<VelaParamOscCoarse> (s);
        case K::oscFine: return plainConstructed<VelaParamOscFine> (s);
        case K::randomGenRange: return plainConstructed<VelaParamRandomGenRange> (s);
        case K::randomGenRhythm: return plainConstructed<VelaParamRandomGenRhythm> (s);
        case K::seqSwing: return plainConstructed<VelaParamSeqSwing> (s);
        case K::shapeSeqShape: return plainConstructed<VelaParamShapeSeqShape> (s);
        case K::shapeSeqRate: return std::make_unique<VelaParamShapeSeqRate> (s.name, s.label, &targetOf<VelaParam> (s, params));
        case K::shapeSeqStep:
        {
            auto p = plainConstructed<VelaParamShapeSeqStep> (s);
            // Points at the cell in Params that buildParameters fills once the row's value has
            // been applied.
            p->stepValue = &params.seqStepValues[s.index.slot][s.index.step];
            return p;
        }
    }

    // Reached only by a kind without a case above. Release builds go on with a plain parameter,
    // since the caller dereferences the result without a check.
    jassertfalse;
    return plainConstructed<VelaParam> (s);
}

/** Range, steps, value and flags as the table gives them (the constructors may set some already). */
void applyRow (VelaParam& p, const ParameterRow& s)
{
    // Runs after construction so that the table has the last word over the constructors. The
    // starting value is stored separately from the default, so a row can start away from its
    // default.
    p.setRange (s.minimum, s.maximum);
    p.numSteps = s.steps;
    p.defaultValue = s.defaultValue;
    p.value.store (s.value);
    p.automatable = s.automatable;
    p.metaParameter = s.meta;
}

void createGroups (Params& params)
{
    // The groups must exist before the first row, because each parameter is moved into its group
    // as soon as it is built.
    for (int g = 0; g < ParamGroupInfo::numGroups; ++g)
        ParamGroupInfo::member (params, g) = std::make_unique<juce::AudioProcessorParameterGroup> (
            ParamGroupInfo::groupId (g), ParamGroupInfo::groupName (g), "::");
}

/** Wires each sequencer pattern to its slot's steps and shape once they exist. */
void wireSequencerPatterns (Params& params)
{
    for (int s = 0; s < Params::numModSlots; ++s)
    {
        // A pattern of another class throws std::bad_cast, and the pattern pointer itself must not
        // be null. Steps and shape are copied as raw pointers; the groups keep owning them.
        auto& pattern = dynamic_cast<VelaParamShapeSequencer&> (*params.seqPattern[s]);
        for (int i = 0; i < Params::numSeqSteps; ++i)
            pattern.stepParams[(size_t) i] = params.seqStep[s][i];
        pattern.shapeParam = params.seqShape[s];
    }
}

/** Each slot's type parameter publishes the slot's type, which its four sliders and its resonance
    follow; the type's record is published from the value the row gave it. */
void wireFilterTypes (Params& params)
{
    for (int s = 0; s < Params::numFilterSlots; ++s)
    {
        auto* published = &params.publishedFilterType[s];
        VelaParam* sliders[4] = { params.filterSliderA[s], params.filterSliderB[s], params.filterSliderC[s], params.filterSliderD[s] };
        // The index tells the slider which of the type's four definitions is its own, A to D being
        // 0 to 3. The pointer cast yields null for a missing or different class, and such a slider
        // is skipped rather than throwing.
        for (int i = 0; i < 4; ++i)
            if (auto* slider = dynamic_cast<VelaParamFilther*> (sliders[i]))
                slider->followType (published, i);

        auto* resonance = dynamic_cast<VelaParamFiltherRes*> (params.filterResonance[s]);
        if (resonance != nullptr)
            resonance->followType (published);
        // Publishing comes last, after the sliders and the resonance have been attached to the
        // slot's published type. The resonance passed along may be null.
        if (params.selectedFilter[s] != nullptr)
            params.selectedFilter[s]->publishTo (published, resonance);
    }
}
} // namespace

void buildParameters (ParameterBuildContext ctx)
{
    auto& params = ctx.params;
    createGroups (params);

    for (const auto& row : ParameterTable::creationOrder())
    {
        BuiltParam built;
        auto p = construct (row, ctx, built);
        applyRow (*p, row);
        built.param = p.get();

        // Must follow applyRow, which sets the value read here; otherwise the cell would receive
        // whatever the constructor left.
        if (row.kind == K::shapeSeqStep)
            params.seqStepValues[row.index.slot][row.index.step] = p->get();

        // Storing the pointers now is what lets later rows find this parameter as a target or
        // partner.
        row.store (params, row.index, built);
        ParamGroupInfo::member (params, row.group)->addChild (std::move (p));

        // The move above has emptied p, so the parameter is reached through built.param, which
        // stays valid while the group owns it.
        if (row.locked)
            built.param->setLocked (true);
    }

    // Both steps look parameters up by slot in Params and so need every row to have been stored.
    wireSequencerPatterns (params);
    wireFilterTypes (params);

    for (auto& d : params.randCurrentDivision)
        d = 1;
}

void createParameters (juce::AudioProcessor& processor, ParameterBuildContext context, std::vector<VelaParam*>& flatList,
                       VelaParamUndo& undo)
{
    // The order is fixed: JUCE expects a group's parameters to be complete when the group is added
    // to a processor. The context is passed by value, and its params still refer to the same
    // record afterwards.
    buildParameters (context);
    registerParameters (processor, context.params, flatList, undo);
}
