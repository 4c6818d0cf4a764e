#pragma once

#include "presets/WriteErrors.h"

#include <juce_core/juce_core.h>

/** A job that carries out a write the user asked for (a preset saved or deleted, favourites, pinned tags,
    preferences). A pool that closes runs it rather than drop it; should it be dropped all the same, it says
    what is lost. */
class WriteJob : public juce::ThreadPoolJob
{
public:
    using juce::ThreadPoolJob::ThreadPoolJob;

    /** What is lost when the job is dropped unrun. Called under the pool's lock: takes no pool lock. */
    virtual WriteFailure failureIfDropped() const = 0;

    /** How long a closing pool waits for the jobs queued on it before it drops the rest. */
    static constexpr int maxCloseWaitMs = 5000;

    /** Lets every job queued on a one-thread pool so far run, for at most timeoutMs; then drops the jobs
        still queued (each write job reports what is lost) and waits for the running one, which is never cut
        short. Returns whether every job ran. */
    static bool finishQueuedJobs (juce::ThreadPool& pool, int timeoutMs = maxCloseWaitMs);
};
