#include "FilterPictureChecks.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <typeinfo>

using namespace pictures;

namespace
{
/** The picture class of every type id that has one; every other id shows the empty picture. */
const std::map<int, std::string> pictureClasses {
    { 0, "SVFVisualizer" },
    { 1, "LadderVisualizer" },
    { 2, "EvilVisualizer" },
    { 3, "ButterVisualizer" },
    { 4, "BrickwallVisualizer" },
    { 6, "SimpleEqVisualizer" },
    { 7, "ClearGlassVisualizer" },
    { 8, "RipplesVisualizer" },
    { 9, "DoubleSlitVisualizer" },
    { 10, "ContraryBandsVisualizer" },
    { 12, "VowelVisual" },
    { 16, "PhaserVisualizer" },
    { 19, "ZazedodedVisual" },
    { 24, "CombVisual" },
    { 25, "HiCombVisual" },
    { 26, "RobocombVisual" },
    { 27, "StringsVisual" },
    { 32, "DecimateVisual" },
    { 33, "BarberPoleVisual" },
    { 34, "CoilsVisual" },
    { 35, "SpaceVisualizer" },
    { 36, "RaverizerVisual" },
    { 41, "GranularTempoDelayVisual" },
    { 42, "PingPongVisual" },
    { 45, "PitchDelayVisual" },
    { 46, "ReverseDelayVisual" },
};

/** Pictures that check their own input: nothing drawn without an area or from non-finite fields. */
const std::set<int> guardedIds { 8, 9, 16, 24, 25, 26, 27, 41, 42, 45, 46 };

std::string classNameOf (const FilterVisualBase& visual)
{
    int status = 0;
    char* name = abi::__cxa_demangle (typeid (visual).name(), nullptr, nullptr, &status);
    std::string result = status == 0 ? name : typeid (visual).name();
    std::free (name);
    return result;
}

std::string expectedClass (int id)
{
    const auto it = pictureClasses.find (id);
    return it == pictureClasses.end() ? "EmptyVisualizer" : it->second;
}

constexpr float nanValue = std::numeric_limits<float>::quiet_NaN();
constexpr float infValue = std::numeric_limits<float>::infinity();

struct Setting
{
    const char* what;
    Knobs knobs;
};

/** Defaults of every filter slot, the ends of every range, and values the engine should never send. */
const Setting settings[] = {
    { "defaults", { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f } },
    { "all 0", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "all 1", { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    { "beyond the ranges", { 1e9f, 1e9f, 1e9f, 1e9f, 1e9f, 1e9f } },
    { "below the ranges", { -1e9f, -1e9f, -1e9f, -1e9f, -1e9f, -1e9f } },
    { "NaN", { nanValue, nanValue, nanValue, nanValue, nanValue, nanValue } },
    { "infinite", { infValue, -infValue, infValue, -infValue, infValue, -infValue } },
};
} // namespace

TEST (FilterPictures, EveryTypeIdDrawsItsPictureFiniteAtDefaultsAndExtremes)
{
    // Ids outside the type range and undefined ids show the empty picture.
    for (int id = -2; id <= 70; ++id)
    {
        const auto visual = makeFilterVisual (id);
        ASSERT_NE (visual, nullptr);
        const auto expected = expectedClass (id);
        EXPECT_EQ (classNameOf (*visual), expected) << "id " << id;
        const bool hasPicture = expected != "EmptyVisualizer";

        for (const auto& setting : settings)
        {
            // A painter wider than high, so width and height differ.
            const auto rendered = renderChecked (*visual, snapshotFor (setting.knobs, 124.0f, 100.0f, 2.0f));
            EXPECT_EQ (rendered.nonFinite, 0) << "id " << id << ", " << setting.what;
            ASSERT_TRUE (rendered.image.isValid());
            const int drawn = drawnPixels (rendered.image);
            if (hasPicture)
                EXPECT_GT (drawn, 200) << "id " << id << ", " << setting.what;
            else
                EXPECT_EQ (drawn, 0) << "id " << id << ", " << setting.what;
        }
    }
}

TEST (FilterPictures, PaintersTooSmallToDrawInStayFinite)
{
    // Down to painters of 8 pixels and less, whose drawing area has no size at all.
    struct Size
    {
        float w, h;
        bool hasArea;
    };
    const Size sizes[] = { { 12.0f, 12.0f, true }, { 9.0f, 30.0f, true },  { 8.0f, 30.0f, false },
                           { 30.0f, 8.0f, false }, { 8.0f, 8.0f, false },  { 4.0f, 4.0f, false },
                           { 1.0f, 1.0f, false } };
    for (int id = 0; id < 64; ++id)
    {
        const auto visual = makeFilterVisual (id);
        for (const auto& size : sizes)
            for (const auto& setting : settings)
            {
                const auto rendered = renderChecked (*visual, snapshotFor (setting.knobs, size.w, size.h, 2.0f));
                EXPECT_EQ (rendered.nonFinite, 0) << "id " << id << " at " << size.w << " x " << size.h << ", " << setting.what;
                if (! size.hasArea && guardedIds.count (id) > 0)
                    EXPECT_EQ (drawnPixels (rendered.image), 0) << "id " << id << " at " << size.w << " x " << size.h;
            }
    }
}

TEST (FilterPictures, RowsAndCombsAndDelaysFedNonFiniteFieldsDrawNothing)
{
    // The painter sanitises its snapshots; these pictures also refuse one it did not sanitise.
    FilterVisualSnapshot raw;
    raw.width = 124.0f;
    raw.height = 100.0f;
    raw.mainColour = juce::Colours::red;
    for (const int id : guardedIds)
    {
        const auto visual = makeFilterVisual (id);
        for (size_t v = 0; v < raw.values.size(); ++v)
        {
            raw.values = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
            raw.values[v] = nanValue;
            const auto rendered = renderChecked (*visual, raw);
            EXPECT_EQ (rendered.nonFinite, 0) << "id " << id << ", value " << v;
            EXPECT_EQ (drawnPixels (rendered.image), 0) << "id " << id << ", value " << v;
        }
    }
}
