#include "GlobalTimer.h"

#include "core/ChangeMark.h"

#include <algorithm>

GlobalTimer::GlobalTimer()
{
    clients.reserve (64);
    startTimer (periodMs);
}

GlobalTimer::~GlobalTimer()
{
    stopTimer();
    // The last client left on another thread while a tick runs here: that tick has nobody left to
    // call, let it finish before the list goes.
    std::unique_lock<std::mutex> l (lock);
    if (ticking && tickThread != std::this_thread::get_id())
        callReturned.wait (l, [this] { return ! ticking; });
}

void GlobalTimer::addClient (GlobalTimerClient* client)
{
    const std::lock_guard<std::mutex> l (lock);
    if (std::find (clients.begin(), clients.end(), client) == clients.end())
        clients.push_back (client);
}

void GlobalTimer::removeClient (GlobalTimerClient* client)
{
    std::unique_lock<std::mutex> l (lock);
    if (auto it = std::find (clients.begin(), clients.end(), client); it != clients.end())
        *it = nullptr;
    // A client that leaves from another thread while it is being called outlives that call.
    if (running == client && tickThread != std::this_thread::get_id())
        callReturned.wait (l, [this, client] { return running != client; });
}

int GlobalTimer::getNumClients() const
{
    const std::lock_guard<std::mutex> l (lock);
    return (int) std::count_if (clients.begin(), clients.end(), [] (auto* c) { return c != nullptr; });
}

void GlobalTimer::displayRefreshed (juce::uint32 now)
{
    lastRefreshMs = now;
    if (! pacedByDisplay)
    {
        pacedByDisplay = true;
        lastActivityMs = now; // full rate for a start
        startTimer (watchPeriodMs); // now only watches for the refreshes to stop
    }
    else
    {
        const auto sinceTick = now - lastDisplayTickMs;
        if (sinceTick < (juce::uint32) minDisplayGapMs)
            return; // a mark waits for the next frame
        const bool idle = now - lastActivityMs >= (juce::uint32) activeHoldMs;
        if (idle && sinceTick < (juce::uint32) idleDisplayGapMs && ! ChangeMark::isSet())
            return;
    }

    // A change from outside is activity: the frames after it tick too, so a poller that runs every
    // other tick (the 30 Hz meters and labels) sees it within two frames.
    if (ChangeMark::isSet())
        lastActivityMs = now;
    lastDisplayTickMs = now;
    tick();
}

void GlobalTimer::displayDetached()
{
    if (! pacedByDisplay)
        return;
    pacedByDisplay = false;
    startTimer (periodMs);
}

void GlobalTimer::timerCallback()
{
    if (pacedByDisplay)
    {
        if (juce::Time::getMillisecondCounter() - lastRefreshMs < (juce::uint32) displayTimeoutMs)
            return;
        // The window went away or its display stopped refreshing.
        pacedByDisplay = false;
        startTimer (periodMs);
    }
    tick();
}

void GlobalTimer::tick()
{
    std::unique_lock<std::mutex> l (lock);
    if (ticking)
        return;
    ticking = true;
    tickThread = std::this_thread::get_id();
    ChangeMark::take(); // every client is polled now; what changes from here on marks the next frame

    // Ends the call and the tick even if a callback throws.
    struct Finish
    {
        GlobalTimer& t;
        std::unique_lock<std::mutex>& l;
        ~Finish()
        {
            if (! l.owns_lock())
                l.lock();
            t.running = nullptr;
            t.clients.erase (std::remove (t.clients.begin(), t.clients.end(), nullptr), t.clients.end());
            t.ticking = false;
            t.callReturned.notify_all();
        }
    } finish { *this, l };

    const size_t n = clients.size();
    for (size_t i = 0; i < n; ++i)
    {
        auto* client = clients[i]; // read afresh: a registration may have moved the storage
        if (client == nullptr || ! client->callback)
            continue;
        running = client;
        l.unlock();
        client->callback();
        l.lock();
        running = nullptr;
        callReturned.notify_all();
    }
}

GlobalTimerClient::GlobalTimerClient (std::function<void()> callbackToUse, bool startNow)
    : callback (std::move (callbackToUse))
{
    if (startNow)
        start();
}

GlobalTimerClient::~GlobalTimerClient()
{
    timer->removeClient (this);
}
