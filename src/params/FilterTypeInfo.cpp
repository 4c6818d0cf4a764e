#include "FilterTypeInfo.h"

#include "Params.h"

namespace FilterTypeInfo
{
juce::StringArray typeNames (const Params& params)
{
    return params.filterCatalogue.typeNames;
}

int cutoffModDisplayRange (const Params& params, int typeId)
{
    return params.filterCatalogue.typeForId (typeId).firstKnobModRange;
}
} // namespace FilterTypeInfo
