#pragma once

#include "dsp/filters/FilterBaseClass.h"

/** Pass-through filter: the slot's initial pair and the class of every type id without an algorithm. */
class BlankFilter : public FilterBaseClass
{
public:
    double process() override
    {
        const double x = *input;
        *output = x;
        return x;
    }

    void reset() override {}
    void updateCoefficients() override {}

    const double* input = &silence;
    double* output = &sink;

private:
    // Unbound instances read silence and write into their own scratch value.
    double silence = 0.0;
    double sink = 0.0;
};
