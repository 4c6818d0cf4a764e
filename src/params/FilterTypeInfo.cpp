/*
 * Answers with an empty name list and a display range of 1.
 */
#include "FilterTypeInfo.h"

#include "Params.h"

namespace FilterTypeInfo
{
juce::StringArray typeNames (const Params&)
{
    return {};
}

int cutoffModDisplayRange (const Params&, int)
{
    return 1;
}
} // namespace FilterTypeInfo
