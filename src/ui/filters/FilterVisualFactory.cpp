#include "ui/filters/FilterVisualBase.h"
#include "ui/filters/CabinetPicture.h"
#include "ui/filters/DecimatePicture.h"
#include "ui/filters/FractalPictures.h"
#include "ui/filters/SingleBandCurves.h"
#include "ui/filters/SpacePicture.h"
#include "ui/filters/VowelPicture.h"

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
        case 12: return std::make_unique<VowelVisual>();
        case 19: return std::make_unique<ZazedodedVisual>();
        case 32: return std::make_unique<DecimateVisual>();
        case 33: return std::make_unique<BarberPoleVisual>();
        case 34: return std::make_unique<CoilsVisual>();
        case 35: return std::make_unique<SpaceVisualizer>();
        case 36: return std::make_unique<RaverizerVisual>();
        default: return std::make_unique<EmptyVisualizer>();
    }
}
