#pragma once

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class GlobalTimerClient;

/** The process's one 16 ms user-interface timer; calls every registered client in registration order.
    Owned jointly by its clients through juce::SharedResourcePointer.
    While a window shows the editor, its display's refreshes pace the ticks instead (displayRefreshed):
    nothing is drawn faster than the display refreshes, and an idle editor then wakes once per frame
    rather than once per frame and once per timer period at unrelated phases. When nothing on screen has
    changed for a while (noteActivity), display-paced ticks come at about a third of the rate, except
    that a frame after a ChangeMark (a parameter, a display value or a shared text changed on any
    thread, a SafeAsyncFunction triggered) always ticks and restores the full rate: what arrives from
    outside is polled at the next frame, and by every poller within two. */
class GlobalTimer : private juce::Timer
{
public:
    static constexpr int periodMs = 16;
    /** Paced by a display, ticks are at least this far apart (every frame at 60 Hz, every other at 100-144 Hz). */
    static constexpr int minDisplayGapMs = 12;
    /** The gap while nothing has changed for activeHoldMs (every third frame at 60 Hz, every fifth at 100 Hz). */
    static constexpr int idleDisplayGapMs = 45, activeHoldMs = 1000;
    /** Without a display refresh for this long, the timer takes over again; while paced, the timer only
        wakes every watchPeriodMs to see whether the refreshes stopped (displayDetached says so at once). */
    static constexpr int displayTimeoutMs = 100, watchPeriodMs = 250;

    GlobalTimer();
    ~GlobalTimer() override;

    /** Appends a client unless it is already registered. */
    void addClient (GlobalTimerClient* client);
    /** Nulls the client's entry; the next tick compacts the list. Called on another thread while the
        tick runs this client, it waits for that call to return. */
    void removeClient (GlobalTimerClient* client);

    int getNumClients() const;

    /** Runs one tick now (the timer does this every 16 ms on the message thread) and clears the
        ChangeMark first, so a change made while clients run marks the next frame. A tick started
        from inside a client's callback does nothing. */
    void tick();

    /** Called on the message thread at each refresh of a display that shows the editor (any number of
        windows may call it). Ticks at the first refresh that is minDisplayGapMs past the last
        display-paced tick, and keeps the 16 ms timer quiet until the refreshes stop. */
    void displayRefreshed() { displayRefreshed (juce::Time::getMillisecondCounter()); }
    /** The same at a given time of juce::Time::getMillisecondCounter. */
    void displayRefreshed (juce::uint32 nowMs);

    /** The window whose display paced the ticks went (closed, or left its screen): the 16 ms timer
        takes over now. Another window still showing the editor paces again at its next refresh.
        Message thread. */
    void displayDetached();

    /** Something on screen changed (a repaint): display-paced ticks keep the full rate for activeHoldMs.
        Message thread. */
    void noteActivity() noexcept { noteActivity (juce::Time::getMillisecondCounter()); }
    void noteActivity (juce::uint32 nowMs) noexcept { lastActivityMs = nowMs; }

    bool isPacedByDisplay() const noexcept { return pacedByDisplay; }
    /** How often the timer itself wakes now: periodMs, or watchPeriodMs while a display paces the ticks. */
    using juce::Timer::getTimerInterval;

private:
    void timerCallback() override;

    // Pacing state, message thread only.
    bool pacedByDisplay = false;
    juce::uint32 lastDisplayTickMs = 0, lastRefreshMs = 0, lastActivityMs = 0;

    // Clients may be built or destroyed off the message thread (hosts create processors anywhere),
    // so the list is guarded. The lock is never held while a client runs: callbacks tell the host
    // about parameters, and a host may hold its own lock while it creates or destroys an instance.
    // Entries are only nulled during a tick, so a tick's indices stay valid while the lock is free.
    mutable std::mutex lock;
    std::condition_variable callReturned;
    std::vector<GlobalTimerClient*> clients;
    GlobalTimerClient* running = nullptr; // the client being called
    bool ticking = false;
    std::thread::id tickThread;
};

/** A member object whose callback the shared timer calls on every tick once registered. */
class GlobalTimerClient
{
public:
    explicit GlobalTimerClient (std::function<void()> callbackToUse, bool startNow = true);
    ~GlobalTimerClient();

    /** Registers with the shared timer (for owners that finish their set-up first). */
    void start() { timer->addClient (this); }

    juce::SharedResourcePointer<GlobalTimer> timer;
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (GlobalTimerClient)
    JUCE_DECLARE_NON_MOVEABLE (GlobalTimerClient)
};
