#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

template <typename T>
class TypedListener;

template <typename T>
class TypedBroadcaster;

namespace detail
{
/** What a broadcaster shares with its pending delivery. It outlives the broadcaster until the message
    thread has let go of it, so a broadcaster may be destroyed on any thread while a delivery runs. */
template <typename T>
struct BroadcastCore : juce::AsyncUpdater
{
    using Listener = TypedListener<T>;

    ~BroadcastCore() override { cancelPendingUpdate(); }

    void handleAsyncUpdate() override
    {
        bool value = false;
        {
            const juce::ScopedLock sl (lock);
            if (! open)
                return;
            value = latest;
        }
        deliver (value);
    }

    // Walks a snapshot so a callback that adds or removes listeners cannot invalidate the walk; a listener
    // removed meanwhile is skipped, and one removed on another thread during its own callback waits for it.
    void deliver (bool value)
    {
        std::vector<Listener*> snapshot;
        {
            const juce::ScopedLock sl (lock);
            snapshot.assign (listeners.begin(), listeners.end());
            ++depth;
        }
        for (auto* l : snapshot)
        {
            {
                const juce::ScopedLock sl (lock);
                if (listeners.count (l) == 0)
                    continue;
                calling = l;
                callingThread = juce::Thread::getCurrentThreadId();
            }
            if constexpr (std::is_void_v<T>)
            {
                juce::ignoreUnused (value);
                l->callback();
            }
            else
            {
                l->callback (value);
            }
            const juce::ScopedLock sl (lock);
            calling = nullptr;
        }
        const juce::ScopedLock sl (lock);
        --depth;
    }

    void remove (Listener* l)
    {
        for (const auto me = juce::Thread::getCurrentThreadId();; std::this_thread::yield())
        {
            const juce::ScopedLock sl (lock);
            listeners.erase (l);
            if (calling != l || callingThread == me)
                return;
        }
    }

    bool isDelivering()
    {
        const juce::ScopedLock sl (lock);
        return depth > 0;
    }

    std::unordered_set<Listener*> listeners;
    juce::CriticalSection lock;
    Listener* calling = nullptr;
    juce::Thread::ThreadID callingThread = {};
    int depth = 0;
    bool latest = false;
    bool open = true;
};

/** Drops a core where no delivery can be running: on the message thread, after any delivery in progress
    (a callback may destroy the broadcaster that called it). */
template <typename T>
void releaseCore (std::unique_ptr<BroadcastCore<T>> core)
{
    {
        const juce::ScopedLock sl (core->lock);
        core->open = false;
    }
    core->cancelPendingUpdate();

    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || (mm->isThisTheMessageThread() && ! core->isDelivering()))
        return;

    std::shared_ptr<BroadcastCore<T>> shared (std::move (core));
    juce::MessageManager::callAsync ([shared]() mutable { shared.reset(); });
}
} // namespace detail

/** An event without a payload. send from any thread; listeners run once per delivery on the message thread.
    May be destroyed on any thread (its listeners must be gone first). */
template <>
class TypedBroadcaster<void>
{
public:
    TypedBroadcaster() { core->listeners.max_load_factor (1.0f); }
    ~TypedBroadcaster() { detail::releaseCore (std::move (core)); }

    void sendUpdateAsync() { core->triggerAsyncUpdate(); }
    void cancelPendingUpdate() { core->cancelPendingUpdate(); }

private:
    friend class TypedListener<void>;

    std::unique_ptr<detail::BroadcastCore<void>> core = std::make_unique<detail::BroadcastCore<void>>();

    JUCE_DECLARE_NON_COPYABLE (TypedBroadcaster)
};

/** An event carrying one bool; a burst of sends delivers only the latest value. */
template <>
class TypedBroadcaster<bool>
{
public:
    TypedBroadcaster() { core->listeners.max_load_factor (1.0f); }
    ~TypedBroadcaster() { detail::releaseCore (std::move (core)); }

    void sendUpdateAsync (const bool& value)
    {
        {
            const juce::ScopedLock sl (core->lock);
            core->latest = value;
        }
        core->triggerAsyncUpdate();
    }

    void cancelPendingUpdate() { core->cancelPendingUpdate(); }

private:
    friend class TypedListener<bool>;

    std::unique_ptr<detail::BroadcastCore<bool>> core = std::make_unique<detail::BroadcastCore<bool>>();

    JUCE_DECLARE_NON_COPYABLE (TypedBroadcaster)
};

/** Registers one callback with a broadcaster for exactly its own lifetime.
    Must be destroyed before its broadcaster and never moved. */
template <typename T>
class TypedListener
{
public:
    using Callback = std::conditional_t<std::is_void_v<T>, std::function<void()>, std::function<void (const bool&)>>;

    TypedListener (TypedBroadcaster<T>& broadcaster, const Callback& cb)
        : callback (cb), core (broadcaster.core.get())
    {
        jassert (callback);
        const juce::ScopedLock sl (core->lock);
        core->listeners.insert (this);
    }

    ~TypedListener() { core->remove (this); }

private:
    friend struct detail::BroadcastCore<T>;

    Callback callback;
    detail::BroadcastCore<T>* core;

    JUCE_DECLARE_NON_COPYABLE (TypedListener)
    JUCE_DECLARE_NON_MOVEABLE (TypedListener)
};
