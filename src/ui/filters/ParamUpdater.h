/*
 * Polls plain values in memory and calls back when one differs from the value last seen. The base
 * holds the callback and the timer client; the derived constructors record the starting values and
 * then start the timer, so those values are not reported. The watched memory is not owned and must
 * outlive the updater. A value that moves and returns between two ticks goes unnoticed.
 */
#pragma once

#include "core/GlobalTimer.h"

#include <functional>
#include <vector>

/** Polls values on the shared timer and runs a function on the message thread when one moved.
    NaN counts as a change on every tick (an unordered comparison is a difference). */
template <typename T>
class ParamUpdaterBase
{
public:
    /* Starting the timer is left to the derived constructors: a tick during base construction
       would reach the pure virtual checkForChanges. */
    explicit ParamUpdaterBase (std::function<void()> onChangeToUse)
        : onChange (std::move (onChangeToUse)),
          timerClient ([this] { checkForChanges(); }, false)
    {
        jassert (onChange);
    }

    virtual ~ParamUpdaterBase() = default;

    virtual void checkForChanges() = 0;

protected:
    static bool changed (T now, T last) noexcept { return ! (now == last); }

    /** One tear-free read of a value another thread may be writing. */
    static T read (const T* p) noexcept
    {
        T v;
        /* Relaxed order is enough for a single value, but it promises nothing about the order in
           which changes to several values are seen. */
        __atomic_load (p, &v, __ATOMIC_RELAXED);
        return v;
    }

    std::function<void()> onChange;
    GlobalTimerClient timerClient;
};

template <typename T>
class ParamUpdater : public ParamUpdaterBase<T>
{
public:
    ParamUpdater (const T* watchedValue, std::function<void()> onChangeToUse)
        : ParamUpdaterBase<T> (std::move (onChangeToUse)), watched (watchedValue), lastValue (this->read (watchedValue))
    {
        this->timerClient.start();
    }

    void checkForChanges() override
    {
        const T now = this->read (watched);
        if (! this->changed (now, lastValue))
            return;
        lastValue = now;
        this->onChange();
    }

private:
    const T* watched;
    T lastValue;
};

template <typename T>
class MultiParamUpdater : public ParamUpdaterBase<T>
{
public:
    MultiParamUpdater (std::vector<const T*> watchedValues, std::function<void()> onChangeToUse)
        : ParamUpdaterBase<T> (std::move (onChangeToUse)), watched (std::move (watchedValues))
    {
        lastValues.reserve (watched.size());
        for (auto* p : watched)
            lastValues.push_back (this->read (p));
        this->timerClient.start();
    }

    void checkForChanges() override
    {
        bool any = false;
        /* The loop does not stop at the first change. It brings every last value up to date, so
           several moves in one tick give one callback. */
        for (size_t i = 0; i < watched.size(); ++i)
        {
            const T now = this->read (watched[i]);
            if (this->changed (now, lastValues[i]))
            {
                lastValues[i] = now;
                any = true;
            }
        }
        if (any)
            this->onChange();
    }

private:
    std::vector<const T*> watched;
    std::vector<T> lastValues;
};
