#include "PresetTestSupport.h"

#include "presets/WriteJob.h"

#include <atomic>
#include <thread>

namespace
{
struct CountedWrite : WriteJob
{
    CountedWrite (std::atomic<int>& r, const juce::File& f) : WriteJob ("Write"), runs (r), file (f) {}

    JobStatus runJob() override
    {
        ++runs;
        return jobHasFinished;
    }

    WriteFailure failureIfDropped() const override { return WriteFailure::preferencesNotSaved (file); }

    std::atomic<int>& runs;
    const juce::File file;
};

// Runs until released, longer than the pool is given; notes whether it was asked to stop.
struct SlowJob : juce::ThreadPoolJob
{
    SlowJob (juce::WaitableEvent& s, juce::WaitableEvent& r, std::atomic<bool>& a)
        : juce::ThreadPoolJob ("Slow"), started (s), released (r), askedToStop (a)
    {
    }

    JobStatus runJob() override
    {
        started.signal();
        released.wait (-1);
        askedToStop = shouldExit();
        return jobHasFinished;
    }

    juce::WaitableEvent &started, &released;
    std::atomic<bool>& askedToStop;
};
} // namespace

// The wait is bounded: past it, what is still queued is dropped and says so; the running job is never cut short.
TEST (WriteJob, AClosingPoolRunsWhatItCanAndReportsWhatItDrops)
{
    juce::SharedResourcePointer<WriteErrorRecord> record;
    juce::ThreadPool pool (1);
    std::atomic<int> runs { 0 };
    const juce::File first ("/nonexistent/first.prf"), dropped ("/nonexistent/dropped.prf");

    pool.addJob (new CountedWrite (runs, first), true);
    pool.addJob (new CountedWrite (runs, first), true);
    EXPECT_TRUE (WriteJob::finishQueuedJobs (pool));
    EXPECT_EQ (runs.load(), 2);
    EXPECT_EQ (pool.getNumJobs(), 0);

    // The slow job goes on until the queue behind it is gone, however long the wait takes to give up.
    juce::WaitableEvent started, released;
    std::atomic<bool> askedToStop { true };
    pool.addJob (new SlowJob (started, released, askedToStop), true);
    started.wait (-1);
    pool.addJob (new CountedWrite (runs, dropped), true);
    std::thread releaser ([&]
    {
        while (pool.getNumJobs() > 1) // the slow job alone: the rest is dropped
            std::this_thread::yield();
        released.signal();
    });
    EXPECT_FALSE (WriteJob::finishQueuedJobs (pool, 20));
    releaser.join();
    EXPECT_FALSE (askedToStop.load());
    EXPECT_EQ (runs.load(), 2);
    EXPECT_EQ (pool.getNumJobs(), 0);
    EXPECT_EQ (record->current().failure.file, dropped);
    EXPECT_EQ (record->current().failure.what, "Could not save the preferences");
}
