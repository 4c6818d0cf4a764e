/*
 * Maps a filter type id to a newly made picture object, which the caller owns. MorrowgladeVisuals
 * rounds the type parameter to an id, asks for the picture here and hands it to a new
 * FilterVisualPainter, whose worker thread then renders with it. Because each call makes a
 * separate object, two painters never share one picture's paths and fields.
 */
#include "ui/filters/CabinetPicture.h"
#include "ui/filters/CombPictures.h"
#include "ui/filters/DecimatePicture.h"
#include "ui/filters/DelayPictures.h"
#include "ui/filters/FilterVisualBase.h"
#include "ui/filters/FractalPictures.h"
#include "ui/filters/MultiBandCurves.h"
#include "ui/filters/SingleBandCurves.h"
#include "ui/filters/SpacePicture.h"
#include "ui/filters/VowelPicture.h"

std::unique_ptr<FilterVisualBase> makeFilterVisual (int typeId)
{
    // The numbers must match the type parameter's rounded values: 6.4 becomes 6 and picks
    // SimpleEqVisualizer. They have gaps, so they can't be treated as consecutive indices.
    switch (typeId)
    {
        case 0: return std::make_unique<SVFVisualizer>();
        case 1: return std::make_unique<LadderVisualizer>();
        case 2: return std::make_unique<EvilVisualizer>();
        case 3: return std::make_unique<ButterVisualizer>();
        case 4: return std::make_unique<BrickwallVisualizer>();
        case 6: return std::make_unique<SimpleEqVisualizer>();
        case 7: return std::make_unique<ClearGlassVisualizer>();
        case 8: return std::make_unique<RipplesVisualizer>();
        case 9: return std::make_unique<DoubleSlitVisualizer>();
        case 10: return std::make_unique<ContraryBandsVisualizer>();
        case 12: return std::make_unique<VowelVisual>();
        case 16: return std::make_unique<PhaserVisualizer>();
        case 19: return std::make_unique<ZazedodedVisual>();
        case 24: return std::make_unique<CombVisual>();
        case 25: return std::make_unique<HiCombVisual>();
        case 26: return std::make_unique<RobocombVisual>();
        case 27: return std::make_unique<StringsVisual>();
        case 32: return std::make_unique<DecimateVisual>();
        case 33: return std::make_unique<BarberPoleVisual>();
        case 34: return std::make_unique<CoilsVisual>();
        case 35: return std::make_unique<SpaceVisualizer>();
        case 36: return std::make_unique<RaverizerVisual>();
        case 41: return std::make_unique<GranularTempoDelayVisual>();
        case 42: return std::make_unique<PingPongVisual>();
        case 45: return std::make_unique<PitchDelayVisual>();
        case 46: return std::make_unique<ReverseDelayVisual>();
        // Takes the gaps such as 5 and 11, and the -1 that typeIdFor gives for a non-finite or
        // out-of-range value, so the result is never null.
        default: return std::make_unique<EmptyVisualizer>();
    }
}
