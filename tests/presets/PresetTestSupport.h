#pragma once

#include "harness/MessagePump.h"
#include "harness/TemporaryHome.h"
#include "presets/PresetFiles.h"
#include "presets/PresetImportTarget.h"
#include "presets/VelaPreset.h"
#include "presets/VelaPresetList.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

/** Runs the message loop until the list's pool has no jobs left (and posted hand-offs ran), however long
    a loaded machine takes. */
inline void waitForJobs (VelaPresetList& list)
{
    pumpUntil ([&list] { return list.getNumJobs() == 0; });
    pumpMessages (10);
}

/** Holds a pool's one thread, so that what is queued meanwhile waits behind it: until release() or the
    object goes, or for at most holdMs (a stand-in for a slow job while the test thread is busy elsewhere). */
class PoolHold
{
public:
    /** Queues the holding job and returns once it runs. */
    explicit PoolHold (juce::ThreadPool& pool, int holdMs = -1)
    {
        pool.addJob (new HoldJob (state, holdMs), true);
        state->running.wait (-1);
    }

    ~PoolHold() { release(); }

    void release() { state->released.signal(); }

private:
    struct State
    {
        juce::WaitableEvent running, released;
    };

    struct HoldJob : juce::ThreadPoolJob
    {
        HoldJob (std::shared_ptr<State> s, int ms) : juce::ThreadPoolJob ("Hold"), state (std::move (s)), holdMs (ms) {}

        JobStatus runJob() override
        {
            state->running.signal();
            state->released.wait (holdMs);
            return jobHasFinished;
        }

        std::shared_ptr<State> state;
        const int holdMs;
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

/** Collects what an import job hands over. */
struct ImportCollector : PresetImportTarget
{
    void addImportedPresets (std::vector<std::unique_ptr<VelaPreset>> presets) override
    {
        ++handOvers;
        for (auto& p : presets)
            received.push_back (std::move (p));
    }

    int handOvers = 0;
    std::vector<std::unique_ptr<VelaPreset>> received;
};

/** A preset with a few of every kind of field. */
inline VelaPreset makeSamplePreset (const std::string& name)
{
    VelaPreset p (name);
    p.author = "Tester";
    p.description = "Line one\nLine \"two\" \u00e9";
    p.parameters = { { " Wet", 0.34f }, { "F1 Cutoff", 0.5f }, { "F10", 0.0f }, { "F2", 1.0f }, { "M1 Mod. Power", 0.25f } };
    p.metadata = { { "knobName0", "Meta Knob" }, { "knobName1", "Sweep \u00fc" } };
    p.tags = { "bass", "dark", "my presets" };
    p.dateCreated = localTimeFromSeconds (1703291174);
    p.dateModified = localTimeFromSeconds (1703295530);
    return p;
}

/** The text as UTF-16 little-endian bytes after a byte-order mark (characters of the basic plane only). */
inline std::string utf16LittleEndian (const std::string& utf8)
{
    std::string bytes = "\xFF\xFE";
    for (const auto c : juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size())))
    {
        EXPECT_LT (c, 0x10000);
        bytes += static_cast<char> (c & 0xFF);
        bytes += static_cast<char> ((c >> 8) & 0xFF);
    }
    return bytes;
}

inline std::string readFile (const juce::File& f)
{
    juce::MemoryBlock mb;
    f.loadFileAsData (mb);
    return std::string (static_cast<const char*> (mb.getData()), mb.getSize());
}
