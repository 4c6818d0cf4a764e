// Loads the freshly built plug-in bundles the way a host does and checks what the host sees.
#include "../harness/TemporaryHome.h"
#include "../harness/TestWatchdog.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

namespace
{
struct Loaded
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

Loaded loadFirst (std::unique_ptr<juce::AudioPluginFormat> format, const juce::String& identifier, const juce::String& searchPath)
{
    Loaded result;
    if (searchPath.isNotEmpty())
        format->searchPathsForPlugins (juce::FileSearchPath (searchPath), false, false);

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
        return result;

    juce::String error;
    result.instance = format->createInstanceFromDescription (*types[0], 48000.0, 512, error);
    result.format = std::move (format);
    return result;
}

Loaded loadVst3()
{
    const auto bundle = juce::File (MORROWGLADE_VST3_BUNDLE).getFullPathName();
    return loadFirst (std::make_unique<juce::VST3PluginFormat>(), bundle, {});
}

Loaded loadLv2()
{
    // The LV2 world sees only the built bundle, never the plug-ins installed on this machine.
    const auto folder = juce::File (MORROWGLADE_LV2_BUNDLE).getParentDirectory().getFullPathName();
    setenv ("LV2_PATH", folder.toRawUTF8(), 1);
    return loadFirst (std::make_unique<juce::LV2PluginFormat>(), MORROWGLADE_LV2_URI, folder);
}

struct Format
{
    const char* name;
    Loaded (*load)();
};

class HostedPlugin : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        loaded = GetParam().load();
        ASSERT_NE (loaded.instance, nullptr) << "could not load the " << GetParam().name << " bundle";
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    void prepareStereo()
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        plugin().setBusesLayout (layout);
        plugin().prepareToPlay (48000.0, 64);
    }

    Loaded loaded;
};

TEST_P (HostedPlugin, BusesLatencyAndTail)
{
    auto& p = plugin();
    EXPECT_EQ (p.getName(), "Morrowglade");
    ASSERT_GE (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getChannelCountOfBus (false, 0), 2);
    EXPECT_EQ (p.getChannelCountOfBus (true, 0), 2);
    if (std::string (GetParam().name) == "VST3")
    {
        ASSERT_EQ (p.getBusCount (true), 2);
        EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (p.getBus (true, 1)->getName(), "SideChain");
        EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    }
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());

    // Hosts learn the latency from the first processed block (LV2's latency port) or a restart message (VST3).
    prepareStereo();
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 64);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (p.getLatencySamples(), 7);

    // LV2 has no tail property; JUCE's LV2 host always answers 0.
    if (std::string (GetParam().name) == "VST3")
        EXPECT_NEAR (p.getTailLengthSeconds(), 36.0, 1e-6);
}

TEST_P (HostedPlugin, ParameterListMatchesTheProcessor)
{
    // The wrappers add their own parameters (VST3: bypass and MIDI controllers); ours are the rest.
    int own = 0;
    for (auto* param : plugin().getParameters())
    {
        const auto name = param->getName (256);
        const bool wrapperAdded = name == "Bypass" || name.startsWith ("MIDI CC ") || name.startsWith ("MIDI Ch");
        if (! wrapperAdded)
            ++own;
    }
    EXPECT_EQ (own, MORROWGLADE_EXPECTED_PARAMETERS);
}

TEST_P (HostedPlugin, BypassedPathDelaysAnImpulseBySevenSamples)
{
    prepareStereo();
    juce::AudioBuffer<float> buffer (juce::jmax (plugin().getTotalNumInputChannels(), plugin().getTotalNumOutputChannels()), 64);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    juce::MidiBuffer midi;
    // An LV2 instance is bypassed through its bypass port: without it the host runs the normal path.
    if (auto* bypass = plugin().getBypassParameter())
        bypass->setValue (1.0f);
    plugin().processBlockBypassed (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_FLOAT_EQ (buffer.getSample (ch, i), i == 7 ? 1.0f : 0.0f) << "ch " << ch << " i " << i;
}

namespace
{
/** Lets an instance finish its background work (filter builds, preference and preset loads) the way a
    host's first blocks and message loop would, so that a saved state is the settled one. */
void settle (juce::AudioPluginInstance& p)
{
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 64);
    juce::MidiBuffer midi;
    for (int i = 0; i < 40; ++i)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
}
} // namespace

TEST_P (HostedPlugin, StateRoundTrips)
{
    prepareStereo();
    settle (plugin());
    // Move a spread of parameters off their defaults (the wrappers' own parameters excluded).
    auto& params = plugin().getParameters();
    for (int i = 0; i < params.size(); i += 97)
        if (! params[i]->getName (64).startsWith ("MIDI") && params[i]->getName (64) != "Bypass")
            params[i]->setValueNotifyingHost (0.25f);
    settle (plugin());

    juce::MemoryBlock saved;
    plugin().getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto other = GetParam().load();
    ASSERT_NE (other.instance, nullptr);
    other.instance->prepareToPlay (48000.0, 64);
    other.instance->setStateInformation (saved.getData(), (int) saved.getSize());
    settle (*other.instance);

    // The blob carries the capture time, so compare what it restores: every parameter value.
    auto& restored = other.instance->getParameters();
    ASSERT_EQ (restored.size(), params.size());
    int moved = 0;
    for (int i = 0; i < params.size(); ++i)
    {
        EXPECT_NEAR (restored[i]->getValue(), params[i]->getValue(), 1.0e-6) << params[i]->getName (64);
        moved += std::abs (params[i]->getValue() - params[i]->getDefaultValue()) > 1.0e-6 ? 1 : 0;
    }
    EXPECT_GT (moved, 5);
}

TEST_P (HostedPlugin, WritesItsFilesIntoTheTestHome)
{
    prepareStereo();
    settle (plugin());
    const juce::File home (std::getenv ("HOME"));
    ASSERT_TRUE (home.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory))) << home.getFullPathName();
    EXPECT_FALSE (home.findChildFiles (juce::File::findFiles, true, "*.prf").isEmpty()) << "preferences written elsewhere";
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin,
                          testing::Values (Format { "VST3", &loadVst3 }, Format { "LV2", &loadLv2 }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const TemporaryHome home;
    if (! TestWatchdog::install())
        return 2;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
