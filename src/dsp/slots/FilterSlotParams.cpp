/*
 * Lets a filter slot run without a parameter record: Storage owns the values, and bind aims a
 * FilterSlotParams at them. The storage must outlive the bound pointers and stay at its address.
 */
#include "FilterSlotParams.h"

FilterSlotParams::Storage::Storage()
{
    // Before C++20 a default-constructed std::atomic holds no defined value, and these arrays have
    // no initializers in the class.
    for (auto& d : depth)
        for (auto& k : d)
            for (auto& v : k)
                v.store (0.0);
    for (auto& s : stereoMode)
        for (auto& v : s)
            v.store (0.0);
}

// Leaves type, catalogue, transport and noteFrequencies as p had them.
void FilterSlotParams::Storage::bind (FilterSlotParams& p)
{
    p.power = &power;
    p.cutoff = &cutoff;
    p.resonance = &resonance;
    for (int i = 0; i < 4; ++i)
        p.slider[i] = &slider[i];
    p.filterIn = &filterIn;
    p.filterOut = &filterOut;
    p.midSide = &midSide;
    p.pan = &pan;
    p.wet = &wet;
    p.phase = &phase;
    for (int d = 0; d < numDepths; ++d)
        for (int k = 0; k < numModSlots; ++k)
            for (int s = 0; s < 2; ++s)
                p.depth[d][k][s] = &depth[d][k][s];
    for (int d = 0; d < numStereo; ++d)
        for (int k = 0; k < numModSlots; ++k)
            p.stereoMode[d][k] = &stereoMode[d][k];
    for (int d = 0; d < numDisplayValues; ++d)
        for (int c = 0; c < 2; ++c)
            p.display[d][c] = &display[d][c];
    for (int c = 0; c < 2; ++c)
    {
        p.inputLevel[c] = &inputLevel[c];
        p.outputLevel[c] = &outputLevel[c];
        p.inputClip[c] = &inputClip[c];
        p.outputClip[c] = &outputClip[c];
    }
}
