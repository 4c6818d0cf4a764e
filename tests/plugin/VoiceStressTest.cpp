/*
 * Renders 600 blocks of 256 samples on a second thread while parameters, input audio and MIDI
 * change at random, then checks that the output stayed finite and that processBlock did not
 * allocate after the warm-up. Replacement global new and delete operators feed a shared atomic
 * counter, but only for a thread whose own flag is raised. A scoped object raises that flag just
 * around a processBlock call, so the random automation and MIDI building in the same loop are not
 * counted. The main thread sets everything up first and reads the results only after joining the
 * audio thread.
 */
#include "dsp/engine/FilterVoice.h"
#include "harness/ProcessorHarness.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <thread>
#include <vector>

// Counts the allocations of a thread that armed the counter (the audio thread of a test).
namespace
{
// One flag per thread: while the audio thread is armed, allocations on builder threads or the main
// thread find their own flag false and are not counted.
thread_local bool allocationCounterArmed = false;
std::atomic<long> armedAllocations { 0 };
} // namespace

// Replaces the operator for the whole test program. The default array and nothrow forms forward to
// it, so they are counted too; direct calls to malloc and over-aligned new are not.
void* operator new (std::size_t size)
{
    if (allocationCounterArmed)
        armedAllocations.fetch_add (1, std::memory_order_relaxed);
    // malloc (0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc (size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Has to be replaced together with operator new, because memory from malloc must go back through
// free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
struct ScopedAllocationCount
{
    // Scopes must not be nested: the destructor clears the flag instead of restoring it, so an
    // inner scope would disarm the outer one.
    ScopedAllocationCount() { allocationCounterArmed = true; }
    ~ScopedAllocationCount() { allocationCounterArmed = false; }
};
} // namespace

TEST (VoiceStress, RandomAutomationEveryBlockStaysFiniteWithoutAllocating)
{
    constexpr int blockSize = 256;
    ProcessorHarness h (48000.0, blockSize);
    auto& processor = h.processor();
    auto& params = h.morrowglade().getParams();
    const auto& all = h.morrowglade().getFlatParameterList();
    // Also protects the index distribution below, whose upper bound all.size() - 1 would wrap
    // around for an empty list.
    ASSERT_GT (all.size(), 1000u);

    std::mt19937 rng (1234);

    {
        // The counter sees this thread's allocations while armed.
        const long before = armedAllocations.load();
        {
            // Shows first that the counter works, since a zero at the end would otherwise mean
            // nothing. The random size and the volatile read keep the compiler from removing the
            // vector's allocation.
            ScopedAllocationCount arm;
            std::vector<int> v (1000 + rng() % 10);
            volatile int sink = v[5];
            juce::ignoreUnused (sink);
        }
        ASSERT_GT (armedAllocations.load() - before, 0);
    }

    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_int_distribution<size_t> pick (0, all.size() - 1);

    // Channels 0 and 1 get noise within 0.5 of zero and are the ones checked after rendering;
    // channels 2 and 3 get noise within 0.25.
    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    // A learned controller, and a learn that completes on the audio thread mid-render.
    const auto indexOf = [&] (const juce::String& id)
    {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->paramID == id)
                return (int) i;
        return -1;
    };
    auto& ccManager = h.morrowglade();
    ASSERT_GE (indexOf ("F1  Cutoff"), 0);
    ccManager.setBinding (20, indexOf ("F1  Cutoff"));

    const int numBlocks = 600; // 3.2 s
    long allocations = 0;
    int nonFinite = 0;
    // The callback runs on its own thread, as in a host: the message thread takes other paths (undo).
    std::thread audioThread ([&]
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            // Automation outside the audio callback, as a host thread would.
            for (int k = 0; k < 24; ++k)
            {
                auto* p = all[pick (rng)];
                if (p->paramID.contains ("Selected Filter") && unit (rng) < 0.9f)
                    continue; // a few type changes only: each one builds on the slot's thread
                if (p->paramID == ".Panic")
                    continue;
                p->setValue (unit (rng));
            }
            params.cpuQuality = b % 97 == 50 ? (int) (unit (rng) * 3.0f) : params.cpuQuality;

            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, (unit (rng) - 0.5f) * (ch < 2 ? 1.0f : 0.5f));
            // Blocks 25, 75, 125 and so on carry a NaN and an infinity, so the finite check also
            // covers bad input and the blocks after it.
            if (b % 50 == 25)
            {
                buffer.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
                buffer.setSample (3, 9, std::numeric_limits<float>::infinity());
            }

            midi.clear();
            if (b % 10 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + b % 40, (juce::uint8) 100), 17);
            // Ends the note begun five blocks earlier: block 10 starts note 50, and block 15
            // computes 40 + 10 % 40 = 50 again.
            if (b % 10 == 5)
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (b - 5) % 40), 99);
            if (b % 33 == 0)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, (int) (unit (rng) * 16383)), 3);
            // Pedal, mod wheel, pressure, other channels and the reset controllers.
            if (b % 7 == 3)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, b % 14 == 3 ? 127 : 0), 40);
            if (b % 5 == 1)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (int) (unit (rng) * 127)), 60);
            if (b % 9 == 4)
                midi.addEvent (juce::MidiMessage::channelPressureChange (1, (int) (unit (rng) * 127)), 80);
            if (b % 11 == 6)
                midi.addEvent (juce::MidiMessage::aftertouchChange (1, 40 + b % 40, (int) (unit (rng) * 127)), 90);
            if (b % 13 == 2)
                midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 90), 120);
            if (b % 17 == 8)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, (int) (unit (rng) * 119), (int) (unit (rng) * 127)), 130);
            if (b % 71 == 70)
                midi.addEvent (juce::MidiMessage::allSoundOff (1), 140);
            if (b % 89 == 88)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 150);
            if (b % 3 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, (int) (unit (rng) * 127)), 160);
            if (b == 300)
            {
                ccManager.setLearnTarget (indexOf ("M1  Meta Knob"));
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 64), 170);
            }
            if (b > 300 && b % 4 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, (int) (unit (rng) * 127)), 170);
            if (b % 43 == 21)
            {
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 118, 0), 180);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 119, 5), 181);
            }

            {
                // processBlock is called directly here, so the test takes the callback lock that a
                // plugin wrapper would hold around it.
                const juce::ScopedLock sl (processor.getCallbackLock());
                const bool counted = b >= 100; // after warm-up
                if (counted)
                {
                    // The counter is never reset and already holds the allocations of the
                    // self-check, so only the difference across the call counts.
                    const long before = armedAllocations.load();
                    {
                        ScopedAllocationCount arm;
                        processor.processBlock (buffer, midi);
                    }
                    allocations += armedAllocations.load() - before;
                }
                else
                {
                    processor.processBlock (buffer, midi);
                }
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;

            if (b % 20 == 0)
                std::this_thread::sleep_for (std::chrono::microseconds (200)); // let builder threads run
        }
    });
    // The join makes the thread's writes to the two plain counters visible; reading them earlier
    // would be a data race.
    audioThread.join();

    EXPECT_EQ (nonFinite, 0);
    EXPECT_EQ (allocations, 0);
}
