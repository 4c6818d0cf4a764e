#pragma once

#include <atomic>

/** Process-wide flag: something the editor may show changed outside it (a parameter's value from any
    thread, a value the engine writes for the editor, a shared text, a request for the message thread).
    The shared timer takes it at a display frame and then runs every client, however thinly it paces an
    idle window. Setting it is one release store: no lock, no allocation, safe on the audio thread. */
class ChangeMark
{
public:
    static void set() noexcept { marked.store (true, std::memory_order_release); }

    /** Clears the mark; true when it was set. Acquire: what was stored before set() is seen after. */
    static bool take() noexcept { return marked.exchange (false, std::memory_order_acquire); }

    static bool isSet() noexcept { return marked.load (std::memory_order_relaxed); }

private:
    inline static std::atomic<bool> marked { false };
};
