// Preset store costs: the start-up scan of 2,000 full preset files, one file parse, a filter update sorted by name (0) and by date (2).
#include "presets/InitPresets.h"
#include "presets/PresetListFilter.h"
#include "presets/VelaPreset.h"
#include "presets/VelaPresetList.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int numFiles = 2000;

// Builds the text of one preset: a copy of the defaults with its own id, name, author, tag and
// parameter values, all but the id determined by the index.
std::string fullPresetText (int index)
{
    // Made once, on the first call; later calls copy the record instead of parsing the default
    // JSON again for each of the 2,000 files.
    static const auto init = presetFromJson (nlohmann::ordered_json::parse (InitPresets::makeText (InitPresets::parameterDefaults(), false)));
    auto preset = init;
    preset.id = makePresetId();
    preset.name = "Preset " + std::to_string (index);
    preset.author = index % 3 == 0 ? "Alice" : "Bob";
    preset.addTag (index % 2 == 0 ? "bass" : "lead");
    // Mixing the id's hash with the index varies the values between parameters and between files,
    // and the remainder keeps them in 0..1: a hash ending in 998 gives 999/999 = 1.0 for index 1
    // and wraps to 0.0 for index 2.
    for (auto& [id, value] : preset.parameters)
        value = static_cast<float> ((std::hash<std::string>() (id) + static_cast<size_t> (index)) % 1000) / 999.0f;
    return presetToText (preset);
}

/** A product folder with numFiles full presets in 20 sub-folders, made once per run. */
const juce::File& benchProductFolder()
{
    // The static initialiser runs on the first call only, so both benchmarks that need the folder
    // share one set of files. It first deletes what an earlier run left.
    static const juce::File folder = []
    {
        auto product = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("morrowglade-bench-presets");
        product.deleteRecursively();
        const auto presets = product.getChildFile ("presets");
        for (int i = 0; i < numFiles; ++i)
        {
            const auto file = presets.getChildFile ("bank" + juce::String (i % 20)).getChildFile ("Preset " + juce::String (i) + ".preset");
            file.getParentDirectory().createDirectory();
            file.replaceWithText (fullPresetText (i));
        }
        return product;
    }();
    return folder;
}

void waitUntilLoaded (VelaPresetList& list)
{
    // Polls in steps of 1 ms, so a measured scan can come out up to about one step too long.
    while (! list.isLoaded())
        juce::Thread::sleep (1);
}
} // namespace

static void BM_PresetScan2000Files (benchmark::State& state)
{
    // Fetched ahead of the loop so that writing the files is not timed.
    const auto& product = benchProductFolder();
    for (auto _ : state)
    {
        // Built and destroyed in every iteration, so the time covers the list's construction, the
        // wait for its scan and its destruction.
        VelaPresetList list (product);
        waitUntilLoaded (list);
        benchmark::DoNotOptimize (list.presets.size());
    }
    state.SetItemsProcessed (state.iterations() * numFiles);
}
BENCHMARK (BM_PresetScan2000Files)->Unit (benchmark::kMillisecond)->Iterations (3);

static void BM_ReadFullPresetText (benchmark::State& state)
{
    const auto text = fullPresetText (1);
    for (auto _ : state)
        benchmark::DoNotOptimize (readPresetText (text));
    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (text.size()));
}
BENCHMARK (BM_ReadFullPresetText)->Unit (benchmark::kMicrosecond);

static void BM_FilterUpdate2000Presets (benchmark::State& state)
{
    // Loaded before the loop, so only update() is timed, and declared before the filter, so it
    // outlives it.
    VelaPresetList list (benchProductFolder());
    waitUntilLoaded (list);
    PresetListFilter filter (list, nullptr);
    filter.searchText = "preset 1";
    filter.sortBy = static_cast<int32_t> (state.range (0));
    for (auto _ : state)
    {
        filter.update();
        benchmark::DoNotOptimize (filter.visiblePresetIds.data());
    }
}
BENCHMARK (BM_FilterUpdate2000Presets)->Arg (0)->Arg (2)->Unit (benchmark::kMicrosecond);
