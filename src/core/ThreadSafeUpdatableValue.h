#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs the most recently posted function on the message thread. */
class LambdaAsyncUpdater : public juce::AsyncUpdater
{
public:
    ~LambdaAsyncUpdater() override { cancelPendingUpdate(); }

    /** Any thread: replaces the pending function and requests an update. */
    void post (std::function<void()> f)
    {
        const juce::ScopedLock sl (lock);
        pending = std::move (f);
        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        const juce::ScopedLock sl (lock);
        if (pending)
            pending();
    }

private:
    juce::CriticalSection lock;
    std::function<void()> pending;
};

/** A value any thread may set and the message thread owns: the latest value set before the
    message thread runs is stored there, then onChange runs once. */
template <typename T>
class ThreadSafeUpdatableValue
{
public:
    explicit ThreadSafeUpdatableValue (std::function<void()> onChangeToUse = {}) : onChange (std::move (onChangeToUse)) {}

    void set (T newValue)
    {
        if (! onChange)
            return;
        updater.post ([this, v = std::move (newValue)] {
            value = v;
            if (onChange)
                onChange();
        });
    }

    /** Message thread only. */
    void setOnChange (std::function<void()> f) { onChange = std::move (f); }

    T value {};

private:
    std::function<void()> onChange;
    LambdaAsyncUpdater updater;
};
