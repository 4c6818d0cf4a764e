#pragma once

#include <atomic>
#include <functional>

/** A function run once on the message thread at the next tick of the shared 16 ms timer after any
    thread requested it. Requesting is a lock-free counter increment; several requests between two
    ticks give one run. A request pending at destruction is dropped. */
class SafeAsyncFunction
{
public:
    explicit SafeAsyncFunction (std::function<void()> fn);
    ~SafeAsyncFunction();

    void request() noexcept { requested.fetch_add (1, std::memory_order_release); }

    /** Runs the function when a request arrived since the last run (message thread only). */
    void serviceRequest();

private:
    std::function<void()> function;
    std::atomic<unsigned> requested { 0 };
    unsigned handled = 0;

    SafeAsyncFunction (const SafeAsyncFunction&) = delete;
    SafeAsyncFunction& operator= (const SafeAsyncFunction&) = delete;
};
