#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <unordered_set>
#include <vector>

template <typename T>
class TypedListener;

template <typename T>
class TypedBroadcaster;

/** An event without a payload. send from any thread; listeners run once per delivery on the message thread. */
template <>
class TypedBroadcaster<void> : public juce::AsyncUpdater
{
public:
    TypedBroadcaster()
        : updateFunc ([this] { deliver(); })
    {
        listeners.max_load_factor (1.0f);
    }

    ~TypedBroadcaster() override { cancelPendingUpdate(); }

    void sendUpdateAsync() { triggerAsyncUpdate(); }

    void handleAsyncUpdate() override { updateFunc(); }

private:
    friend class TypedListener<void>;

    void deliver();

    std::function<void()> updateFunc;
    std::unordered_set<TypedListener<void>*> listeners;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (TypedBroadcaster)
};

/** An event carrying one bool; a burst of sends delivers only the latest value. */
template <>
class TypedBroadcaster<bool> : private juce::AsyncUpdater
{
public:
    TypedBroadcaster() { listeners.max_load_factor (1.0f); }

    ~TypedBroadcaster() override { cancelPendingUpdate(); }

    void sendUpdateAsync (const bool& value)
    {
        const juce::ScopedLock sl (lock);
        updateFunc = [this, value] { deliver (value); };
        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        std::function<void()> f;
        {
            const juce::ScopedLock sl (lock);
            f = updateFunc;
        }
        if (f)
            f();
    }

private:
    friend class TypedListener<bool>;

    void deliver (bool value);

    std::function<void()> updateFunc;
    std::unordered_set<TypedListener<bool>*> listeners;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (TypedBroadcaster)
};

/** Registers one callback with a broadcaster for exactly its own lifetime.
    Must be destroyed before its broadcaster and never moved. */
template <typename T>
class TypedListener
{
public:
    using Callback = std::conditional_t<std::is_void_v<T>, std::function<void()>, std::function<void (const bool&)>>;

    template <typename Broadcaster>
    TypedListener (Broadcaster& broadcaster, const Callback& cb)
        : callback (cb)
    {
        jassert (callback);
        {
            const juce::ScopedLock sl (broadcaster.lock);
            broadcaster.listeners.insert (this);
        }
        unsubscribe = [&broadcaster, self = this]
        {
            const juce::ScopedLock sl (broadcaster.lock);
            if (auto it = broadcaster.listeners.find (self); it != broadcaster.listeners.end())
                broadcaster.listeners.erase (it);
        };
    }

    ~TypedListener()
    {
        if (unsubscribe)
            unsubscribe();
    }

private:
    friend class TypedBroadcaster<T>;

    Callback callback;
    std::function<void()> unsubscribe;

    JUCE_DECLARE_NON_COPYABLE (TypedListener)
    JUCE_DECLARE_NON_MOVEABLE (TypedListener)
};

namespace detail
{
// Walks a snapshot so a callback that adds or removes listeners cannot invalidate the walk;
// a listener removed meanwhile is skipped.
template <typename Listener, typename Call>
void deliverToListeners (std::unordered_set<Listener*>& listeners, juce::CriticalSection& lock, Call&& call)
{
    std::vector<Listener*> snapshot;
    {
        const juce::ScopedLock sl (lock);
        snapshot.assign (listeners.begin(), listeners.end());
    }
    for (auto* l : snapshot)
    {
        bool stillThere;
        {
            const juce::ScopedLock sl (lock);
            stillThere = listeners.count (l) > 0;
        }
        if (stillThere)
            call (*l);
    }
}
} // namespace detail

inline void TypedBroadcaster<void>::deliver()
{
    detail::deliverToListeners (listeners, lock, [] (TypedListener<void>& l) { l.callback(); });
}

inline void TypedBroadcaster<bool>::deliver (bool value)
{
    detail::deliverToListeners (listeners, lock, [value] (TypedListener<bool>& l) { l.callback (value); });
}
