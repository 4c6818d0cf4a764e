#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

class GlobalTimerClient;

/** The process's one 16 ms user-interface timer; calls every registered client in registration order.
    Owned jointly by its clients through juce::SharedResourcePointer. */
class GlobalTimer : private juce::Timer
{
public:
    static constexpr int periodMs = 16;

    GlobalTimer();
    ~GlobalTimer() override;

    /** Appends a client unless it is already registered. */
    void addClient (GlobalTimerClient* client);
    /** Nulls the client's entry; the next tick compacts the list. */
    void removeClient (GlobalTimerClient* client);

    int getNumClients() const;

    /** Runs one tick now (the timer does this every 16 ms on the message thread). */
    void tick();

private:
    void timerCallback() override { tick(); }

    // Clients may be built or destroyed off the message thread (hosts create processors anywhere),
    // so the list is guarded; the lock is recursive so callbacks may add or remove clients.
    juce::CriticalSection lock;
    std::vector<GlobalTimerClient*> clients;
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
