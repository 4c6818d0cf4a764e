#pragma once

#include "core/ChangeMark.h"
#include "core/GlobalTimer.h"

#include <atomic>
#include <cstdint>

/** A function that any thread (the audio thread included) may request; it runs once on the message
    thread at the next timer tick, however many requests arrived since the last run. */
class SafeAsyncFunction
{
public:
    explicit SafeAsyncFunction (std::function<void()> functionToRun)
        : function (std::move (functionToRun)),
          timer ([this] { check(); })
    {
        jassert (function);
    }

    /** Wait-free and allocation-free; marks the shared timer so that the next display frame runs it. */
    void trigger() noexcept
    {
        requested.fetch_add (1, std::memory_order_release);
        ChangeMark::set();
    }

    bool isPending() const noexcept { return requested.load (std::memory_order_acquire) != handled; }

    /** Leaves the timer early; once this returns the function is never called again. For owners
        whose function reads state that goes before this member does. */
    void stop() { timer.timer->removeClient (&timer); }

private:
    void check()
    {
        const auto r = requested.load (std::memory_order_acquire);
        if (r == handled)
            return;
        handled = r; // before the call, so a trigger made inside it runs once more
        function();
    }

    std::atomic<std::uint32_t> requested { 0 };
    std::uint32_t handled = 0;
    std::function<void()> function;
    GlobalTimerClient timer;
};
