#include "ui/filters/FilterVisualBase.h"
#include "ui/filters/SingleBandCurves.h"

std::unique_ptr<FilterVisualBase> makeFilterVisual (int typeId)
{
    switch (typeId)
    {
        case 0: return std::make_unique<SVFVisualizer>();
        case 1: return std::make_unique<LadderVisualizer>();
        case 2: return std::make_unique<EvilVisualizer>();
        case 3: return std::make_unique<ButterVisualizer>();
        case 4: return std::make_unique<BrickwallVisualizer>();
        case 6: return std::make_unique<SimpleEqVisualizer>();
        case 7: return std::make_unique<ClearGlassVisualizer>();
        case 10: return std::make_unique<ContraryBandsVisualizer>();
        default: return std::make_unique<EmptyVisualizer>();
    }
}
