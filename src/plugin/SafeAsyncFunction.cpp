#include "SafeAsyncFunction.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <vector>

namespace
{
/** The one 16 ms timer shared by every SafeAsyncFunction; created by its first client, deleted with its last. */
class GlobalTimer : private juce::Timer
{
public:
    static void add (SafeAsyncFunction* f)
    {
        const juce::ScopedLock sl (lock());
        if (instance() == nullptr)
            instance() = new GlobalTimer();
        instance()->clients.push_back (f);
    }

    static void remove (SafeAsyncFunction* f)
    {
        const juce::ScopedLock sl (lock());
        auto* t = instance();
        if (t == nullptr)
            return;
        t->clients.erase (std::remove (t->clients.begin(), t->clients.end(), f), t->clients.end());
        if (t->clients.empty())
        {
            instance() = nullptr;
            delete t;
        }
    }

private:
    GlobalTimer() { startTimer (16); }
    ~GlobalTimer() override { stopTimer(); }

    void timerCallback() override
    {
        // Recursive lock: a function may create or destroy clients; walk by index over a snapshot.
        const juce::ScopedLock sl (lock());
        const auto snapshot = clients;
        for (auto* c : snapshot)
        {
            if (instance() != this)
                return; // the last client went away during the walk
            if (std::find (clients.begin(), clients.end(), c) != clients.end())
                c->serviceRequest();
        }
    }

    static GlobalTimer*& instance()
    {
        static GlobalTimer* t = nullptr;
        return t;
    }

    static juce::CriticalSection& lock()
    {
        static juce::CriticalSection cs;
        return cs;
    }

    std::vector<SafeAsyncFunction*> clients;
};
} // namespace

SafeAsyncFunction::SafeAsyncFunction (std::function<void()> fn)
    : function (std::move (fn))
{
    GlobalTimer::add (this);
}

SafeAsyncFunction::~SafeAsyncFunction() { GlobalTimer::remove (this); }

void SafeAsyncFunction::serviceRequest()
{
    const auto now = requested.load (std::memory_order_acquire);
    if (now != handled)
    {
        handled = now;
        if (function)
            function();
    }
}
