// Times the LV2 plug-in as a host runs it: 48 kHz, blocks of 512, stereo noise in, the side chain silent,
// the plug-in's own default state (the Init sound). Prints nanoseconds per stereo frame.
// Usage: morrowglade_lv2_host_bench [bundle directory] [rounds]
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int timedBlocks = 2000;
constexpr const char* pluginUri = "https://morrowglade.audio/plugins/morrowglade";

// The plug-in reaches this table through the map feature and the bench calls mapUri directly, so
// both sides use the same number for a URI.
std::map<std::string, LV2_URID> uris;

LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri)
{
    const auto found = uris.find (uri);
    if (found != uris.end())
        return found->second;
    // Ids start at 1 because LV2 keeps 0 for "no id": the first URI meets an empty map and gets 0
    // + 1 = 1, the next gets 2. Entries are never erased, so no id is given out twice.
    const auto id = (LV2_URID) uris.size() + 1;
    uris.emplace (uri, id);
    return id;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string bundle = argc > 1 ? argv[1] : "build/Morrowglade_artefacts/Release/LV2/Morrowglade.lv2";
    // atoi returns 0 for text that is no number; raising that to 1 leaves perFrame with at least
    // one entry for the lowest and the median.
    const int rounds = argc > 2 ? std::max (1, std::atoi (argv[2])) : 5;

    LilvWorld* world = lilv_world_new();
    // The trailing slash makes the URI name a directory, which lilv requires of a bundle.
    LilvNode* bundleUri = lilv_new_file_uri (world, nullptr, (bundle + "/").c_str());
    // Only this bundle is loaded, so an installed copy with the same URI cannot be measured by
    // mistake.
    lilv_world_load_bundle (world, bundleUri);
    LilvNode* uri = lilv_new_uri (world, pluginUri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "no plug-in %s in %s\n", pluginUri, bundle.c_str());
        return 1;
    }

    LV2_URID_Map map { nullptr, mapUri };
    // The options point at these two variables, and their C++ types must match the declared atom
    // types: float for Float, int32_t for Int.
    const float rate = (float) sampleRate;
    const int32_t length = blockSize;
    // Minimum, nominal and maximum are all 512, a promise that runBlock keeps by never running
    // another length. The zeroed entry ends the list.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_PARAMETERS__sampleRate), sizeof rate, mapUri (nullptr, LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof length, mapUri (nullptr, LV2_ATOM__Int), &length },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__minBlockLength), sizeof length, mapUri (nullptr, LV2_ATOM__Int), &length },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (nullptr, LV2_BUF_SIZE__nominalBlockLength), sizeof length, mapUri (nullptr, LV2_ATOM__Int), &length },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &map };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, (void*) options };
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    LilvInstance* instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "the plug-in did not instantiate\n");
        return 1;
    }

    LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
    LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);

    // Audio: the first two inputs carry noise, the others (the side chain) silence.
    const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<std::vector<float>> audio;
    // Sized in full before any port is connected: each control port keeps a pointer to its
    // element, which a reallocation would leave dangling.
    std::vector<float> controls (numPorts, 0.0f);
    // Room for a sequence header and no events. The atom inputs all share this buffer, and the
    // atom outputs all share atomOut.
    alignas (16) static uint8_t atomIn[sizeof (LV2_Atom_Sequence)];
    alignas (16) static uint8_t atomOut[1 << 16];
    std::vector<float*> noisyInputs;
    audio.reserve (numPorts);
    for (uint32_t i = 0; i < numPorts; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        const bool input = lilv_port_is_a (plugin, port, inputClass);
        if (lilv_port_is_a (plugin, port, audioClass))
        {
            audio.emplace_back (blockSize, 0.0f);
            if (input && noisyInputs.size() < 2)
                noisyInputs.push_back (audio.back().data());
            lilv_instance_connect_port (instance, i, audio.back().data());
        }
        else if (lilv_port_is_a (plugin, port, controlClass))
        {
            LilvNode* def = nullptr;
            // Only the default is asked for. A port that declares none leaves def null, which
            // gives 0 here and is harmless to lilv_node_free.
            lilv_port_get_range (plugin, port, &def, nullptr, nullptr);
            controls[i] = def != nullptr ? lilv_node_as_float (def) : 0.0f;
            lilv_node_free (def);
            lilv_instance_connect_port (instance, i, &controls[i]);
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
            lilv_instance_connect_port (instance, i, input ? (void*) atomIn : (void*) atomOut);
    }

    std::vector<std::vector<float>> noise (noisyInputs.size(), std::vector<float> (blockSize));
    // The fixed seed gives the same noise on every run, so timings of different builds compare
    // like with like.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> level (-0.5f, 0.5f);
    for (auto& channel : noise)
        for (auto& x : channel)
            x = level (random);

    const auto runBlock = [&]
    {
        auto* in = (LV2_Atom_Sequence*) atomIn;
        // An atom's size leaves out its own header, so an empty sequence has just the size of its
        // body.
        in->atom = { (uint32_t) sizeof (LV2_Atom_Sequence_Body), mapUri (nullptr, LV2_ATOM__Sequence) };
        in->body = { 0, 0 };
        // Before each run an output atom's size states the room available, here 65536 - 8 = 65528
        // bytes. The plug-in overwrites it with what it wrote, so it has to be set again for every
        // block.
        auto* out = (LV2_Atom*) atomOut;
        *out = { (uint32_t) (sizeof atomOut - sizeof (LV2_Atom)), mapUri (nullptr, LV2_ATOM__Chunk) };
        for (size_t c = 0; c < noisyInputs.size(); ++c)
            std::memcpy (noisyInputs[c], noise[c].data(), sizeof (float) * blockSize);
        lilv_instance_run (instance, blockSize);
    };

    lilv_instance_activate (instance);
    // Warm-up: the slot's filter is built on its own thread; every fade ends.
    for (int b = 0; b < 300; ++b)
    {
        runBlock();
        // The pauses give that thread at least 0.3 s of real time, while the 300 blocks carry 300
        // * 512 / 48000 = 3.2 s of audio for the fades.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    std::vector<double> perFrame;
    for (int r = 0; r < rounds; ++r)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < timedBlocks; ++b)
            runBlock();
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        // A round is 2000 * 512 = 1,024,000 frames, so one lasting 102.4 ms gives 100 ns per
        // frame. The buffer set-up in runBlock is part of the figure.
        perFrame.push_back (elapsed.count() / ((double) timedBlocks * blockSize));
    }
    // Sorting puts the lowest first and the median at size / 2: index 2 of 5 rounds, or the upper
    // of the middle two when the count is even.
    std::sort (perFrame.begin(), perFrame.end());
    std::printf ("LV2 host, Init sound, 48 kHz, block %d: %.1f ns per stereo frame lowest, %.1f median of %d rounds\n",
                 blockSize, perFrame.front(), perFrame[perFrame.size() / 2], rounds);

    // Tear-down runs in reverse: deactivate, free the instance, then the nodes, and last the world
    // they belong to.
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    for (auto* n : { audioClass, controlClass, atomClass, inputClass, uri, bundleUri })
        lilv_node_free (n);
    lilv_world_free (world);
    return 0;
}
