/*
 * Turns parameter gestures into undo actions: a gesture's start stores the current value and its
 * end records the old and new values. On the message thread the pair goes straight to the undo
 * manager; on another thread it waits in a fixed queue until drainPendingGestures records it. The
 * two routes keep separate snapshots, so neither overwrites the other's start values. Parameters
 * must be added in host index order, because the index reported with a gesture selects the entry
 * in the lists. Exclusions and groups come after that, since a parameter not yet added is ignored
 * there.
 */
#include "VelaParamUndo.h"

bool VelaParamUndoAction::perform()
{
    // UndoManager calls perform() as soon as the action is handed over, and that call uses up the
    // flag. A later call is a redo and does set the value.
    if (skipFirstPerform)
        skipFirstPerform = false;
    else
        param->setRealValueWithGesture (newValue);
    return true;
}

bool VelaParamUndoAction::undo()
{
    // A gesture raised by this on the message thread is not recorded again, because
    // parameterGestureChanged returns while the manager is undoing or redoing.
    param->setRealValueWithGesture (oldValue);
    return true;
}

//==============================================================================
VelaParamUndo::VelaParamUndo (juce::UndoManager* manager)
    : clock ([] { return (juce::int64) juce::Time::getMillisecondCounterHiRes(); }),
      undoManager (manager),
      pending ((size_t) pendingCapacity)
{
}

VelaParamUndo::~VelaParamUndo()
{
    for (auto* p : parameterList)
        p->removeListener (this);
}

void VelaParamUndo::addParameter (VelaParam* param)
{
    jassert (param != nullptr);
    // The list and the three value stores grow together, so one index fits them all. Sizing them
    // here spares the off-thread path from allocating.
    parameterList.add (param);
    snapshot.add ((float) param->get());
    offThreadSnapshot.push_back ((float) param->get());
    offThreadEnd.push_back ((float) param->get());
    param->addListener (this);
}

void VelaParamUndo::addParameters (const std::vector<VelaParam*>& params)
{
    for (auto* p : params)
        addParameter (p);
}

int VelaParamUndo::indexOf (VelaParam* param) const { return parameterList.indexOf (param); }

void VelaParamUndo::excludeParameter (VelaParam* param)
{
    const int i = indexOf (param);
    if (i >= 0)
        excluded.insert (i);
}

void VelaParamUndo::beginUndoGroup (VelaParam* leader, GroupMembers recorded)
{
    const int k = indexOf (leader);
    if (k < 0)
        return;
    currentGroupKey = k;
    groupLeaders.insert (k);
    // Replaces an earlier group with the same leader. The leader goes first because
    // UndoGroup::records identifies it by that place.
    groups[k] = { { k }, recorded };
}

void VelaParamUndo::addToUndoGroup (VelaParam* param)
{
    const int i = indexOf (param);
    if (i >= 0)
        groups[currentGroupKey].members.push_back (i);
}

//==============================================================================
void VelaParamUndo::beginUndoTransactionIfDue()
{
    const auto now = clock();
    // Measured from the transaction's start, not from the last gesture: with a start at 1000 ms, a
    // gesture end at 1015 joins and one at 1021 opens a new transaction.
    if ((double) (now - lastTransactionMs) * 0.001 > joinSeconds)
    {
        lastTransactionMs = clock();
        undoManager->beginNewTransaction ("changeParam");
    }
}

void VelaParamUndo::record (int index, float oldValue, float newValue)
{
    undoManager->perform (new VelaParamUndoAction (parameterList.getUnchecked (index), oldValue, newValue));
}

void VelaParamUndo::parameterGestureChanged (int index, bool starting)
{
    // As unsigned, a negative index becomes huge, so one comparison rejects both ends.
    if ((unsigned) index >= (unsigned) parameterList.size())
        return;

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        gestureOffMessageThread (index, starting);
        return;
    }

    if (undoManager == nullptr || suspended > 0 || undoManager->isPerformingUndoRedo())
        return;
    if (excluded.count (index) > 0)
        return;

    if (groupLeaders.count (index) > 0)
    {
        const auto& group = groups.find (index)->second;
        if (starting)
        {
            // Members are captured when the leader's gesture starts, before its change can move
            // them.
            for (int m : group.members)
                snapshot.set (m, (float) parameterList.getUnchecked (m)->get());
            return;
        }

        beginUndoTransactionIfDue();
        // The leader is recorded last. Undo runs a transaction backwards, so the leader is
        // restored first and the members' own values then override whatever that did to them.
        for (auto it = group.members.rbegin(); it != group.members.rend(); ++it)
        {
            const float now = (float) parameterList.getUnchecked (*it)->get();
            if (group.records (*it, snapshot[*it], now))
                record (*it, snapshot[*it], now);
        }
        return;
    }

    if (! starting)
    {
        beginUndoTransactionIfDue();
        record (index, snapshot[index], (float) parameterList.getUnchecked (index)->get());
    }
    else
    {
        snapshot.set (index, (float) parameterList.getUnchecked (index)->get());
    }
}

void VelaParamUndo::gestureOffMessageThread (int index, bool starting)
{
    // Runs on the audio thread for MIDI-learned controllers: no allocation, no lock, no undo manager.
    if (excluded.count (index) > 0)
        return;

    const auto groupIt = groupLeaders.count (index) > 0 ? groups.find (index) : groups.end();
    const UndoGroup* group = groupIt != groups.end() ? &groupIt->second : nullptr;
    // A parameter without a group is treated as a range of one member, itself.
    const int* first = group != nullptr ? group->members.data() : &index;
    const int* last = first + (group != nullptr ? group->members.size() : 1);

    if (starting)
    {
        for (auto* m = first; m != last; ++m)
            offThreadSnapshot[(size_t) *m] = (float) parameterList.getUnchecked (*m)->get();
        return;
    }

    // The end values are read once, so the count and the queued actions agree.
    auto recorded = [&] (int m)
    { return group == nullptr || group->records (m, offThreadSnapshot[(size_t) m], offThreadEnd[(size_t) m]); };

    int count = 0;
    for (auto* m = first; m != last; ++m)
    {
        offThreadEnd[(size_t) *m] = (float) parameterList.getUnchecked (*m)->get();
        count += recorded (*m) ? 1 : 0;
    }
    // Checked for the whole group at once, so a group is queued complete or not at all.
    // AbstractFifo keeps one slot free, so at most 1023 entries wait.
    if (pendingFifo.getFreeSpace() < count)
        return; // queue full: this change stays out of the undo history

    for (auto* m = last; m != first;) // members last to first, the leader last
    {
        --m;
        if (! recorded (*m))
            continue;
        // The entry becomes visible to the reader when scope is destroyed at the end of the pass,
        // after the slot has been filled.
        const auto scope = pendingFifo.write (1);
        const int slot = scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2;
        pending[(size_t) slot] = { *m, offThreadSnapshot[(size_t) *m], offThreadEnd[(size_t) *m] };
    }
    drainer.trigger();
}

void VelaParamUndo::drainPendingGestures()
{
    bool began = false;
    while (pendingFifo.getNumReady() > 0)
    {
        PendingAction a {};
        {
            const auto scope = pendingFifo.read (1);
            a = pending[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        }

        // Without a manager the entries are still taken out, so the queue cannot stay full.
        if (undoManager == nullptr)
            continue;
        // The transaction check is made once per drain, so the entries of one drain share a
        // transaction and a group is not split.
        if (! began)
        {
            beginUndoTransactionIfDue();
            began = true;
        }
        record (a.index, a.oldValue, a.newValue);
    }
}
