#include "ParameterRegistration.h"

#include "ParameterSpec.h"
#include "VelaParam.h"

void registerParameters (juce::AudioProcessor& processor, Params& params, std::vector<VelaParam*>& flatList)
{
    for (int group : ParamGroupInfo::registrationOrder())
        processor.addParameterGroup (std::move (ParamGroupInfo::member (params, group)));

    const juce::String metaKnobName ("Meta Knob");
    for (auto& name : params.metaKnobNames)
        name = metaKnobName;

    flatList.clear();
    for (auto* p : processor.getParameters())
        if (auto* vp = dynamic_cast<VelaParam*> (p))
            flatList.push_back (vp);
}
