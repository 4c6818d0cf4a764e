/*
 * Drains a thread pool before it closes, by queuing a marker job and waiting for it, then turns
 * every write that never started into a reported failure.
 */
#include "presets/WriteJob.h"

#include <memory>
#include <vector>

namespace
{
// Queued last: with one thread, every job before it has finished when it runs.
class EndOfQueueJob : public juce::ThreadPoolJob
{
public:
    explicit EndOfQueueJob (std::shared_ptr<juce::WaitableEvent> reachedToUse)
        : juce::ThreadPoolJob ("End of queue"), reached (std::move (reachedToUse))
    {
    }

    JobStatus runJob() override
    {
        reached->signal();
        return jobHasFinished;
    }

private:
    std::shared_ptr<juce::WaitableEvent> reached; // outlives the wait when the job is dropped
};

struct EveryJob : juce::ThreadPool::JobSelector
{
    bool isJobSuitable (juce::ThreadPoolJob* job) override
    {
        // A running job is waited for, so only unstarted ones are lost. The failure is copied now
        // because the pool may delete the job on removal.
        if (! job->isRunning())
            if (const auto* write = dynamic_cast<const WriteJob*> (job))
                lost.push_back (write->failureIfDropped());
        return true;
    }

    std::vector<WriteFailure> lost;
};
} // namespace

bool WriteJob::finishQueuedJobs (juce::ThreadPool& pool, int timeoutMs)
{
    auto reached = std::make_shared<juce::WaitableEvent>();
    pool.addJob (new EndOfQueueJob (reached), true);
    const bool allRan = reached->wait (timeoutMs);

    EveryJob remaining;
    // False lets the running job finish, and -1 waits for it without limit, so the call can exceed
    // timeoutMs. Reporting comes afterwards, outside the pool's lock.
    pool.removeAllJobs (false, -1, &remaining);
    for (const auto& failure : remaining.lost)
        writeErrors::reportFailure (failure);
    return allRan;
}
