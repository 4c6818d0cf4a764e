#include "FilterBindings.h"

#include "dsp/filters/BlankFilter.h"

namespace
{
// One row per filter class; an id without a row builds the blank filter. A row looks like:
//   { 0, [] (const FilterBuildContext& c) {
//            return filterbindings::makePair<MultiSVF> (c, [] (MultiSVF& f, MultiSVF&, const SlotChannelValues& v, int) {
//                f.input = v.input; f.output = v.output; f.cutoff = v.cutoffNormalised; f.resonance = v.resonance;
//                f.sliderA = v.sliderA; f.sliderB = v.sliderB; f.sliderC = v.sliderC; }); },
//     false, 0 },
// Classes with delay lines set usesDelayPool; the reverb (35) runs at the host rate with policy 1.
const FilterClassBinding bindings[] = {
    { -1, nullptr, false, 0 }, // placeholder so the table is never empty
};
} // namespace

namespace filterbindings
{
const FilterClassBinding* find (int typeId) noexcept
{
    for (const auto& b : bindings)
        if (b.typeId == typeId && b.build != nullptr)
            return &b;
    return nullptr;
}

FilterPair buildBlank (const FilterBuildContext& context)
{
    return makePair<BlankFilter> (context, [] (BlankFilter& f, BlankFilter&, const SlotChannelValues& v, int)
                                  {
                                      f.input = v.input;
                                      f.output = v.output;
                                  });
}
} // namespace filterbindings
