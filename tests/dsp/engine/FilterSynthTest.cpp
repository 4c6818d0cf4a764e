/*
 * Sends MIDI messages through the synthesiser and checks what reaches the other side: note events
 * logged by a note listener, calls to the MIDI map, and the note manager's state. A SynthRig wires
 * these together; its send puts messages into one block and returns the log of that block alone,
 * while the synth keeps held keys, pedal and bindings from one send to the next. Tests rely on
 * that carry-over, so the order of their sends matters.
 */
#include "core/MidiCCManager.h"
#include "dsp/engine/FilterSynth.h"
#include "params/Params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Records the calls instead of acting on them; learning and controller bindings still run in the
// base class.
struct MidiMapStub : MidiCCManager
{
    void setParameterFromMidi (int index, float value) override { applied.push_back ({ index, value }); }
    void loadPresetAssignedToCC (int, int) override {}
    void loadPresetAssignedToNote (int note) override { presetNotes.push_back (note); }
    void resetAllVoices() override { ++resets; }

    std::vector<std::pair<int, float>> applied;
    std::vector<int> presetNotes;
    int resets = 0;
};

struct Recorder : MidiNoteListener
{
    // Velocity arrives as a fraction of 127 and is rounded back, so the log shows the MIDI number
    // sent.
    void noteOn (int, int note, double velocity) override { log.push_back ("on " + std::to_string (note) + " " + std::to_string ((int) std::lround (velocity * 127))); }
    void noteOff (int) override { log.push_back ("off"); }
    void pitchWheel (int v) override { log.push_back ("wheel " + std::to_string (v)); }
    void modWheel (int v) override { log.push_back ("mod " + std::to_string (v)); }
    void keyPressure (int, int v) override { log.push_back ("key " + std::to_string (v)); }
    void channelPressure (int v) override { log.push_back ("pressure " + std::to_string (v)); }
    void allNotesOff() override { log.push_back ("all off"); }

    std::vector<std::string> log;
};

struct Counter : MidiEventMessenger::Listener
{
    void midiEventReceived (const juce::MidiMessage&) override { ++count; }
    int count = 0;
};

// Declaration order matters: synth is given the addresses of midiMap and params, so they are
// declared before it and outlive it.
struct SynthRig
{
    SynthRig()
    {
        synth.setCurrentPlaybackSampleRate (48000.0);
        synth.getNoteManager().addListener (&recorder);
        synth.addMidiEventListener (&counter);
    }

    ~SynthRig() { synth.removeMidiEventListener (&counter); }

    /** Sends the messages in one block through the synthesiser's render call (no channels: MIDI only). */
    std::vector<std::string> send (std::initializer_list<juce::MidiMessage> messages)
    {
        recorder.log.clear();
        juce::MidiBuffer midi;
        int t = 0;
        // Rising sample positions keep the messages in the order given.
        for (const auto& m : messages)
            midi.addEvent (m, t++);
        juce::AudioBuffer<float> none (0, 64);
        synth.renderNextBlock (none, midi, 0, 64);
        return recorder.log;
    }

    using M = juce::MidiMessage;
    MidiMapStub midiMap;
    Params params;
    FilterSynth synth { &midiMap, &params };
    Recorder recorder;
    Counter counter;
};

using Log = std::vector<std::string>;
using M = juce::MidiMessage;
} // namespace

TEST (FilterSynth, StoresItsNoteManagerInParams)
{
    SynthRig r;
    EXPECT_EQ (r.params.noteManager, &r.synth.getNoteManager());
}

TEST (FilterSynth, LastNotePriorityWithFallback)
{
    SynthRig r;
    EXPECT_EQ (r.send ({ M::noteOn (1, 60, (juce::uint8) 100), M::noteOn (1, 64, (juce::uint8) 90) }), (Log { "on 60 100", "on 64 90" }));
    EXPECT_EQ (r.send ({ M::noteOff (1, 64) }), (Log { "on 60 100" })) << "back to the held key with its velocity";
    EXPECT_EQ (r.send ({ M::noteOff (1, 60) }), (Log { "off" }));

    r.send ({ M::noteOn (1, 60, (juce::uint8) 100), M::noteOn (1, 64, (juce::uint8) 90) });
    EXPECT_EQ (r.send ({ M::noteOff (1, 60) }), Log {}) << "releasing a key that is not sounding sends nothing";
    EXPECT_EQ (r.synth.getNoteManager().slot.note, 64);
    EXPECT_EQ (r.send ({ M::noteOff (1, 64) }), (Log { "off" }));
    // The six sends hold 2 + 1 + 1 + 2 + 1 + 1 = 8 messages, and the listener hears each once,
    // even the note-off that logged nothing.
    EXPECT_EQ (r.counter.count, 8);
}

TEST (FilterSynth, SustainHoldsTheReleaseUntilThePedalGoesUp)
{
    SynthRig r;
    // With the pedal (controller 64) down the note-off logs nothing; the release is sent when the
    // pedal goes up in the next send.
    EXPECT_EQ (r.send ({ M::controllerEvent (1, 64, 127), M::noteOn (1, 60, (juce::uint8) 64), M::noteOff (1, 60) }), (Log { "on 60 64" }));
    EXPECT_EQ (r.send ({ M::controllerEvent (1, 64, 0) }), (Log { "off" }));
}

TEST (FilterSynth, ControllersAllNotesOffAndAllSoundOff)
{
    SynthRig r;
    r.send ({ M::noteOn (1, 60, (juce::uint8) 100) });
    EXPECT_EQ (r.send ({ M::allNotesOff (1) }), (Log { "off" })) << "123 releases the held note";
    EXPECT_EQ (r.synth.getNoteManager().slot.gate, 0.0);
    EXPECT_EQ (r.midiMap.resets, 0);

    r.send ({ M::noteOn (1, 60, (juce::uint8) 100) });
    r.send ({ M::allSoundOff (1) });
    EXPECT_EQ (r.midiMap.resets, 1) << "120 goes to the MIDI-learn table, which resets the voices";

    r.synth.resetNotes();
    // The log was last cleared at the start of the previous send, so the single entry also shows
    // that controller 120 logged no note event.
    EXPECT_EQ (r.recorder.log, (Log { "all off" }));
    EXPECT_TRUE (r.synth.getNoteManager().heldKeys().empty());
}

TEST (FilterSynth, ModWheelLearnAndWheels)
{
    SynthRig r;
    r.midiMap.setLearnTarget (42);
    // The waiting learn target takes the first controller to arrive, number 1, and gets 127 as
    // 1.0; the wheel event still reaches the listener.
    EXPECT_EQ (r.send ({ M::controllerEvent (1, 1, 127) }), (Log { "mod 127" }));
    EXPECT_EQ (r.midiMap.getBinding (1), 42);
    ASSERT_EQ (r.midiMap.applied.size(), 1u);
    EXPECT_EQ (r.midiMap.applied[0].second, 1.0f);

    EXPECT_EQ (r.send ({ M::pitchWheel (1, 0) }), (Log { "wheel 0" }));
    EXPECT_EQ (r.send ({ M::channelPressureChange (1, 33) }), (Log { "pressure 33" }));
    r.send ({ M::noteOn (1, 61, (juce::uint8) 100) });
    // Key pressure passes for the sounding key 61 and is dropped for 62.
    EXPECT_EQ (r.send ({ M::aftertouchChange (1, 61, 20), M::aftertouchChange (1, 62, 21) }), (Log { "key 20" }));
    EXPECT_EQ (r.send ({ M::programChange (1, 3) }), Log {});
}

TEST (FilterSynth, EveryNoteOnReachesThePresetAssignment)
{
    SynthRig r;
    r.synth.getNoteManager().midiChannel = 2;
    EXPECT_EQ (r.send ({ M::noteOn (5, 70, (juce::uint8) 100) }), Log {}) << "other channel: the note is ignored";
    EXPECT_EQ (r.midiMap.presetNotes, (std::vector<int> { 70 }));
}

TEST (FilterSynth, Tuning)
{
    SynthRig r;
    auto& f = r.synth.getNoteManager().noteFrequency;
    EXPECT_NEAR (f[69], 440.0, 1e-9);
    EXPECT_NEAR (f[57], 220.0, 1e-6);

    double ratios[128];
    for (int n = 0; n < 128; ++n)
        ratios[n] = 1.0 + n * 0.01;
    r.synth.setTuning (ratios, 100.0);
    // Base times ratio: 100 * (1.0 + 10 * 0.01) = 110. A null table goes back to the default
    // tuning.
    EXPECT_DOUBLE_EQ (f[10], 110.0);
    r.synth.setTuning (nullptr, 0.0);
    EXPECT_NEAR (f[81], 880.0, 1e-6);
}
