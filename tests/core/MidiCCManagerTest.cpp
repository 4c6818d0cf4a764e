#include "core/ChangeMark.h"
#include "core/MidiCCManager.h"
#include "params/GestureRecorder.h"
#include "params/VelaParam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

namespace
{
/** The processor's side of the table, over a plain parameter list. */
struct TestManager : MidiCCManager
{
    TestManager()
    {
        for (int i = 0; i < 20; ++i)
            params.push_back (std::make_unique<VelaParam> ("P" + juce::String (i), "", "", 0.0));
    }

    void setParameterFromMidi (int index, float v) override
    {
        if ((size_t) (unsigned) index >= params.size())
        {
            ++outOfRange;
            return;
        }
        params[(size_t) index]->setValueWithGesture (v);
    }

    void loadPresetAssignedToCC (int value, int cc118) override { presetCCs.push_back ({ value, cc118 }); }
    void loadPresetAssignedToNote (int note) override { presetNotes.push_back (note); }
    void resetAllVoices() override { events.push_back ("reset"); }

    std::vector<std::unique_ptr<VelaParam>> params;
    std::vector<std::pair<int, int>> presetCCs;
    std::vector<int> presetNotes;
    std::vector<std::string> events;
    int outOfRange = 0;
};

struct MappingListener : MidiCCManager::Listener
{
    void midiMappingChanged (int index) override { told.push_back (index); }
    std::vector<int> told;
};
} // namespace

// Built over memory that held something else: every entry is -1 before anything reads it, so the
// table starts unbound without a read of an unset entry, and its construction changes nothing shown.
TEST (MidiCCManager, StartsUnbound)
{
    struct Bare : MidiCCManager
    {
        void setParameterFromMidi (int, float) override {}
        void loadPresetAssignedToCC (int, int) override {}
        void loadPresetAssignedToNote (int) override {}
    };
    alignas (Bare) unsigned char storage[sizeof (Bare)];
    std::memset (storage, 0x5a, sizeof (storage));
    ChangeMark::take();
    auto* bare = new (storage) Bare();
    EXPECT_FALSE (ChangeMark::take()) << "an unbound table starting unbound is no change";
    for (int cc = 0; cc < 128; ++cc)
        EXPECT_EQ (bare->getBinding (cc), -1) << cc;
    bare->~Bare();

    TestManager m;
    for (int cc = 0; cc < 128; ++cc)
        EXPECT_EQ (m.getBinding (cc), -1);
    EXPECT_EQ (m.getLearnTarget(), -1);
    EXPECT_EQ (m.lastCC118Value.load(), 0);
    EXPECT_EQ (m.getBinding (-1), -1);
    EXPECT_EQ (m.getBinding (128), -1);
}

TEST (MidiCCManager, LearnBindsNextSuitableControllerAndSetsTheParameterAsGesture)
{
    TestManager m;
    MappingListener listener;
    m.addListener (&listener);
    m.addListener (&listener); // set semantics
    GestureRecorder rec;
    m.params[17]->addListener (&rec);

    m.setBinding (3, 17); // an older binding of the same parameter
    m.setLearnTarget (17);
    m.handleControllerMessage (7, 64);

    EXPECT_EQ (m.getBinding (7), 17);
    EXPECT_EQ (m.getBinding (3), -1);
    EXPECT_EQ (m.getLearnTarget(), -1);
    EXPECT_EQ (listener.told, std::vector<int> { 17 });
    EXPECT_FLOAT_EQ ((float) m.params[17]->get(), 64.0f / 127.0f);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ (rec.values.size(), 1u);

    // Bound: later messages set it too, without further learning.
    m.handleControllerMessage (7, 127);
    EXPECT_FLOAT_EQ ((float) m.params[17]->get(), 1.0f);
    EXPECT_EQ (listener.told.size(), 1u);

    m.params[17]->removeListener (&rec);
    m.removeListener (&listener);
}

TEST (MidiCCManager, UnlearnableControllersLeaveTheLearnPending)
{
    TestManager m;
    for (int cc : { 0, 64, 118, 119, 120, 121, 127 })
    {
        m.setLearnTarget (5);
        m.handleControllerMessage (cc, 10);
        EXPECT_EQ (m.getLearnTarget(), 5) << cc;
        EXPECT_EQ (m.getBinding (cc), -1) << cc;
    }
    for (int cc : { 1, 63, 65, 117 })
        EXPECT_TRUE (MidiCCManager::isLearnable (cc)) << cc;
}

TEST (MidiCCManager, FixedMeaningsComeAfterTheBinding)
{
    TestManager m;
    m.handleControllerMessage (120, 0);
    EXPECT_EQ (m.events, std::vector<std::string> { "reset" });

    // A binding written by other means still applies before the fixed meaning.
    m.setBinding (120, 2);
    m.handleControllerMessage (120, 127);
    EXPECT_EQ (m.events.size(), 2u);
    EXPECT_FLOAT_EQ ((float) m.params[2]->get(), 1.0f);

    m.handleControllerMessage (118, 2);
    EXPECT_EQ (m.lastCC118Value.load(), 2);
    m.handleControllerMessage (119, 5);
    ASSERT_EQ (m.presetCCs.size(), 1u);
    EXPECT_EQ (m.presetCCs[0].first, 5);
    EXPECT_EQ (m.lastCC118Value.load(), 2); // 119 does not overwrite it
}

TEST (MidiCCManager, BindingBeyondTheParameterListChangesNothing)
{
    TestManager m;
    m.setBinding (9, 5000);
    m.handleControllerMessage (9, 100);
    EXPECT_EQ (m.outOfRange, 1);
    for (auto& p : m.params)
        EXPECT_EQ (p->get(), 0.0);

    // Out-of-range controller numbers are ignored, never index the table.
    m.handleControllerMessage (-1, 10);
    m.handleControllerMessage (128, 10);
    m.setBinding (500, 3);
    EXPECT_EQ (m.outOfRange, 1);
}

TEST (MidiCCManager, CancelledLearnBindsNothing)
{
    TestManager m;
    m.setLearnTarget (4);
    m.setLearnTarget (-1);
    m.handleControllerMessage (10, 64);
    EXPECT_EQ (m.getBinding (10), -1);
    EXPECT_EQ (m.params[4]->get(), 0.0);
}
