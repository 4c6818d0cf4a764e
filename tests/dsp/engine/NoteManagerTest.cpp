/*
 * Checks how NoteManager turns raw key, pedal, wheel and pressure messages into the events its
 * listeners receive. A fixture registers a listener that writes each call down as text, and every
 * take() returns and clears that log, so an expectation covers just the events since the previous
 * take(). Alongside the log, the tests read the manager's slot, its held keys and its wheel value.
 * The last test needs no listener and looks at the note frequency table alone.
 */
#include "dsp/engine/NoteManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct RecordingListener : MidiNoteListener
{
    std::vector<std::string> events;
    // Velocity is logged as a truncated percentage, so 0.5 reads "50". Truncation can land one
    // lower than expected (0.29 gives 28), so pick test velocities with care.
    void noteOn (int, int note, double velocity) override { events.push_back ("on " + std::to_string (note) + " " + std::to_string ((int) (velocity * 100))); }
    void noteOff (int) override { events.push_back ("off"); }
    void pitchWheel (int v) override { events.push_back ("wheel " + std::to_string (v)); }
    void modWheel (int v) override { events.push_back ("mod " + std::to_string (v)); }
    void keyPressure (int, int v) override { events.push_back ("key " + std::to_string (v)); }
    void channelPressure (int v) override { events.push_back ("chan " + std::to_string (v)); }
    void allNotesOff() override { events.push_back ("all off"); }
};

struct NoteManagerTest : testing::Test
{
    NoteManagerTest() { notes.addListener (&listener); }
    // The destructor body runs before the members are destroyed, so the listener is removed while
    // both it and the manager still exist.
    ~NoteManagerTest() override { notes.removeListener (&listener); }

    std::vector<std::string> take()
    {
        auto e = listener.events;
        listener.events.clear();
        return e;
    }

    NoteManager notes;
    RecordingListener listener;
};

using Events = std::vector<std::string>;
} // namespace

TEST_F (NoteManagerTest, ReleasingTheSoundingKeyFallsBackToTheLatestHeld)
{
    notes.noteOn (1, 60, 0.5);
    notes.noteOn (1, 64, 0.9);
    EXPECT_EQ (take(), (Events { "on 60 50", "on 64 90" }));

    // 64 is sounding and 60 is still held, so the release sends a new note-on for 60 with its
    // original velocity, 0.5, and no "off" in between. The gate therefore stays at 1 until the
    // last key goes.
    notes.noteOff (1, 64);
    EXPECT_EQ (take(), (Events { "on 60 50" }));
    EXPECT_EQ (notes.slot.note, 60);
    EXPECT_EQ (notes.slot.gate, 1.0);

    notes.noteOff (1, 60);
    EXPECT_EQ (take(), (Events { "off" }));
    EXPECT_EQ (notes.slot.gate, 0.0);
}

TEST_F (NoteManagerTest, ReleasingAHeldButSilentKeySendsNothing)
{
    notes.noteOn (1, 60, 0.5);
    notes.noteOn (1, 64, 0.5);
    take();
    notes.noteOff (1, 60);
    EXPECT_TRUE (take().empty());
    EXPECT_EQ (notes.slot.note, 64);

    notes.noteOff (1, 61); // never held
    notes.noteOff (1, 60); // already released
    EXPECT_TRUE (take().empty());
}

TEST_F (NoteManagerTest, SustainDefersTheRelease)
{
    // With the pedal down, the key release is held back and only the "on" is logged; lifting the
    // pedal sends the "off" and empties the held keys.
    notes.setSustain (1, true);
    notes.noteOn (1, 60, 1.0);
    notes.noteOff (1, 60);
    EXPECT_EQ (take(), (Events { "on 60 100" }));
    notes.setSustain (1, false);
    EXPECT_EQ (take(), (Events { "off" }));
    EXPECT_TRUE (notes.heldKeys().empty());
}

TEST_F (NoteManagerTest, PressureOnlyForTheSoundingKey)
{
    notes.noteOn (1, 60, 1.0);
    notes.noteOn (1, 62, 1.0);
    take();
    notes.keyPressure (1, 62, 99);
    notes.keyPressure (1, 60, 50); // held but not sounding
    notes.noteOff (1, 62);
    notes.noteOff (1, 60);
    take();
    notes.keyPressure (1, 60, 10); // released
    // Channel pressure belongs to no key, so it gets through even with nothing held.
    notes.channelPressure (1, 7);
    EXPECT_EQ (take(), (Events { "chan 7" }));
}

TEST_F (NoteManagerTest, ChannelFilterAndReset)
{
    notes.midiChannel = 3;
    notes.noteOn (2, 60, 1.0);
    notes.pitchWheel (2, 100);
    EXPECT_TRUE (take().empty());
    notes.noteOn (3, 60, 1.0);
    notes.pitchWheel (3, 100);
    EXPECT_EQ (take(), (Events { "on 60 100", "wheel 100" }));

    // Reset sends a single "all off" and recentres the wheel at 8192 without logging a wheel
    // event. The slot keeps its last note, 60, with the gate closed.
    notes.reset();
    EXPECT_EQ (take(), (Events { "all off" }));
    EXPECT_EQ (notes.pitchWheelValue, 8192);
    EXPECT_EQ (notes.slot.note, 60);
    EXPECT_EQ (notes.slot.gate, 0.0);

    notes.noteOn (3, 65, 1.0);
    take();
    notes.releaseAll();
    EXPECT_EQ (take(), (Events { "off" }));
    // Nothing sounds any more, so a second call sends no further "off".
    notes.releaseAll();
    EXPECT_TRUE (take().empty());
}

TEST_F (NoteManagerTest, StacksStayBoundedWithoutReleases)
{
    // The modulo keeps note numbers within 0 to 127 however large the limit is. With 50 presses
    // more than the limit and no releases, the held list must stop exactly at it.
    for (int i = 0; i < NoteManager::maxStackedKeys + 50; ++i)
        notes.noteOn (1, i % 128, 1.0);
    EXPECT_EQ ((int) notes.heldKeys().size(), NoteManager::maxStackedKeys);
}

TEST (NoteManagerTuning, EqualTemperamentAndTables)
{
    NoteManager notes;
    EXPECT_NEAR (notes.noteFrequency[69], 440.0, 1e-6);
    // Twelve semitones below 69 halves 440 to 220, and seven above gives 440 * 2^(7/12), about
    // 659.255.
    EXPECT_NEAR (notes.noteFrequency[57], 220.0, 1e-6);
    EXPECT_NEAR (notes.noteFrequency[76], 659.2551138257398, 1e-3);

    double ratios[128];
    for (int n = 0; n < 128; ++n)
        ratios[n] = 1.0 + n * 0.01;
    // Each frequency is the note's ratio times the base: note 100 has ratio 1 + 100 * 0.01 = 2, so
    // 200.
    notes.setTuning (ratios, 100.0);
    EXPECT_DOUBLE_EQ (notes.noteFrequency[0], 100.0);
    EXPECT_DOUBLE_EQ (notes.noteFrequency[100], 200.0);
}
