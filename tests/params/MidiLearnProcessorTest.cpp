/*
 * Sends controller messages through a real processor block and checks which parameter moves, so
 * learning, binding and the value change are tested as one path. A test arms a target by its index
 * in the flat parameter list, then sends controllers. The first learnable one takes the binding,
 * resets the target to -1 and also applies its own value.
 */
#include "harness/ProcessorHarness.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
class MidiLearnThroughProcessor : public ::testing::Test
{
protected:
    void sendControllers (std::initializer_list<std::pair<int, int>> messages, int channel = 1)
    {
        juce::MidiBuffer midi;
        // Each message gets its own sample offset, 0, 1, 2 and so on, so the block sees them in
        // list order.
        int time = 0;
        for (const auto& [cc, value] : messages)
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, value), time++);
        harness.processBlock (testsignals::silence (2, harness.blockSize()), nullptr, midi);
    }

    VelaParam& param (int index) { return *processor.getFlatParameterList()[(size_t) index]; }

    ProcessorHarness harness { 48000.0, 256 };
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
};
} // namespace

TEST_F (MidiLearnThroughProcessor, LearnedControllerMovesItsParameter)
{
    const int cutoff = 14; // "F1  Cutoff"
    processor.setLearnTarget (cutoff);

    sendControllers ({ { 64, 100 }, { 0, 100 }, { 118, 100 } }); // not learnable: still pending
    EXPECT_EQ (processor.getLearnTarget(), cutoff);

    // Learned on channel 3, yet the channel 1 message below moves the same parameter: the binding
    // depends on the controller number alone.
    sendControllers ({ { 7, 64 } }, 3);
    EXPECT_EQ (processor.getLearnTarget(), -1);
    EXPECT_EQ (processor.getBinding (7), cutoff);
    EXPECT_FLOAT_EQ (param (cutoff).getValue(), 64.0f / 127.0f);

    sendControllers ({ { 7, 127 } });
    EXPECT_FLOAT_EQ (param (cutoff).getValue(), 1.0f);
    sendControllers ({ { 8, 0 } });
    EXPECT_FLOAT_EQ (param (cutoff).getValue(), 1.0f);
}

TEST_F (MidiLearnThroughProcessor, ModWheelLearnsAndRelearningMovesTheBinding)
{
    const int wet = 4; // " Wet"
    processor.setLearnTarget (wet);
    sendControllers ({ { 1, 0 } });
    EXPECT_EQ (processor.getBinding (1), wet);
    EXPECT_FLOAT_EQ (param (wet).getValue(), 0.0f);

    // Learning the same parameter again releases controller 1, so the parameter does not end up
    // with two controllers.
    processor.setLearnTarget (wet);
    sendControllers ({ { 20, 127 } });
    EXPECT_EQ (processor.getBinding (1), -1);
    EXPECT_EQ (processor.getBinding (20), wet);
    EXPECT_FLOAT_EQ (param (wet).getValue(), 1.0f);
}

TEST_F (MidiLearnThroughProcessor, BindingsOutsideTheListChangeNothing)
{
    // 5000 lies past the end of the parameter list and -7 before its start.
    processor.setBinding (9, 5000);
    processor.setBinding (10, -7);
    const auto before = param (0).getValue();
    sendControllers ({ { 9, 127 }, { 10, 127 } });
    EXPECT_EQ (param (0).getValue(), before);
}
