#pragma once

#include "VelaParam.h"

#include "core/SafeAsyncFunction.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/** One recorded parameter change, in real units. The first perform (made while recording) does
    nothing: the change already happened. */
class VelaParamUndoAction : public juce::UndoableAction
{
public:
    VelaParamUndoAction (VelaParam* p, float oldVal, float newVal) noexcept
        : param (p), oldValue (oldVal), newValue (newVal) {}

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

    VelaParam* param;
    float oldValue;
    float newValue;
    bool skipFirstPerform = true;
};

/** Turns every parameter change gesture into an undoable action. Gesture ends within 20 ms of the
    start of the current transaction join it ("changeParam"). Gestures made off the message thread
    (MIDI-learned controllers on the audio thread) are queued without allocating and recorded on the
    message thread; the undo manager is only ever touched there. */
class VelaParamUndo : public juce::AudioProcessorParameter::Listener
{
public:
    explicit VelaParamUndo (juce::UndoManager* manager = nullptr);
    /** Stops listening; the parameters must still exist. */
    ~VelaParamUndo() override;

    void setUndoManager (juce::UndoManager* manager) noexcept { undoManager = manager; }

    /** Appends a parameter at the next host index, snapshots it and listens to it. */
    void addParameter (VelaParam* param);
    /** addParameter for each, in order. */
    void addParameters (const std::vector<VelaParam*>& params);
    /** Gestures of this parameter are never recorded. */
    void excludeParameter (VelaParam* param);
    /** Which members a group's gesture records besides its leader, which is always recorded. */
    enum class GroupMembers
    {
        all,    ///< every member, moved or not
        changed ///< only the members whose value moved between the gesture's start and end
    };

    /** Starts a group led by this parameter: its gestures record the group as one step. */
    void beginUndoGroup (VelaParam* leader, GroupMembers recorded = GroupMembers::all);
    /** Adds a member to the group begun last. */
    void addToUndoGroup (VelaParam* param);

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** While one exists (message thread), gestures are not recorded: for values set from the
        preferences, which are not part of the undo history. */
    class ScopedSuspend
    {
    public:
        explicit ScopedSuspend (VelaParamUndo& u) : undo (u) { ++undo.suspended; }
        ~ScopedSuspend() { --undo.suspended; }

    private:
        VelaParamUndo& undo;
        JUCE_DECLARE_NON_COPYABLE (ScopedSuspend)
    };

    /** Records the gestures queued off the message thread (runs on the shared timer; public for tests). */
    void drainPendingGestures();

    /** Milliseconds of a monotonic clock; replaceable for tests. */
    std::function<juce::int64()> clock;

    static constexpr double joinSeconds = 0.02;

    juce::Array<VelaParam*> parameterList;
    juce::Array<float> snapshot;
    std::unordered_set<int> excluded;

    struct UndoGroup
    {
        std::vector<int> members; // the leader first
        GroupMembers recorded = GroupMembers::all;

        /** Whether the gesture end records this member, given its value at the start and at the end. */
        bool records (int member, float before, float after) const noexcept
        {
            return recorded == GroupMembers::all || member == members.front() || before != after;
        }
    };

    std::unordered_set<int> groupLeaders;
    std::unordered_map<int, UndoGroup> groups;
    juce::UndoManager* undoManager = nullptr;
    juce::int64 lastTransactionMs = 0;
    int currentGroupKey = -1;

private:
    int suspended = 0;

    struct PendingAction
    {
        int index;
        float oldValue;
        float newValue;
    };

    int indexOf (VelaParam* param) const;
    void beginUndoTransactionIfDue();
    void record (int index, float oldValue, float newValue);
    void gestureOffMessageThread (int index, bool starting);

    std::vector<float> offThreadSnapshot;             // written and read on the one non-message thread
    std::vector<float> offThreadEnd;                  // the same, the values at a gesture's end
    static constexpr int pendingCapacity = 1024;
    std::vector<PendingAction> pending;               // fixed size, filled through the FIFO
    juce::AbstractFifo pendingFifo { pendingCapacity };
    SafeAsyncFunction drainer { [this] { drainPendingGestures(); } };

    JUCE_DECLARE_NON_COPYABLE (VelaParamUndo)
};
