#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/StereoLanes.h"

#include <typeinfo>

/** Base of a filter class whose sub-sample is one template, `tick (const Channels&)`, written over
    lanes::OneChannel and lanes::TwoChannels: process runs it on this instance, processStereo on both
    instances of a pair in SIMD lanes (one after the other when the right one is of another class). */
template <typename Derived>
class LaneFilter : public FilterBaseClass
{
public:
    double process() override
    {
        auto& self = static_cast<Derived&> (*this);
        self.tick (lanes::OneChannel<Derived> { self });
        return *self.output;
    }

    void processStereo (FilterBaseClass& right) override
    {
        if (typeid (right) != typeid (Derived))
        {
            FilterBaseClass::processStereo (right);
            return;
        }
        auto& self = static_cast<Derived&> (*this);
        self.tick (lanes::TwoChannels<Derived> { self, static_cast<Derived&> (right) });
    }
};
