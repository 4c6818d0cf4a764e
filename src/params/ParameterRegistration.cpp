#include "ParameterRegistration.h"

#include "ParameterRow.h"
#include "VelaParam.h"
#include "VelaParamSelectors.h"
#include "VelaParamUndo.h"

void registerParameters (juce::AudioProcessor& processor, Params& params, std::vector<VelaParam*>& flatList,
                         VelaParamUndo& undo)
{
    for (int group : ParamGroupInfo::registrationOrder())
        processor.addParameterGroup (std::move (ParamGroupInfo::member (params, group)));

    const juce::String metaKnobName ("Meta Knob");
    for (auto& name : params.metaKnobNames)
        name.set (metaKnobName);

    flatList.clear();
    for (auto* p : processor.getParameters())
        if (auto* vp = dynamic_cast<VelaParam*> (p))
            flatList.push_back (vp);

    // Undo index = host index: every parameter of this plug-in is a VelaParam.
    jassert ((int) flatList.size() == processor.getParameters().size());
    undo.addParameters (flatList);

    undo.excludeParameter (params.panic);

    // A type change can bring the slot's resonance down into the type's range: undoing it restores both.
    // A resonance the change left alone is not part of its step (automation written since stays).
    for (int s = 0; s < Params::numFilterSlots; ++s)
    {
        undo.beginUndoGroup (params.selectedFilter[s], VelaParamUndo::GroupMembers::changed);
        undo.addToUndoGroup (params.filterResonance[s]);
    }

    for (int s = 0; s < Params::numModSlots; ++s)
    {
        // Undoing a pattern writes the old pattern's row over every step: each step then needs its own
        // old value back, even one the new pattern left as it was.
        undo.beginUndoGroup (params.seqPattern[s], VelaParamUndo::GroupMembers::all);
        undo.addToUndoGroup (params.seqShape[s]);
        for (auto* step : params.seqStep[s])
            undo.addToUndoGroup (step);
    }
}
