#include "GlobalTimer.h"

#include <algorithm>

GlobalTimer::GlobalTimer()
{
    clients.reserve (64);
    startTimer (periodMs);
}

GlobalTimer::~GlobalTimer()
{
    stopTimer();
}

void GlobalTimer::addClient (GlobalTimerClient* client)
{
    const juce::ScopedLock sl (lock);
    if (std::find (clients.begin(), clients.end(), client) == clients.end())
        clients.push_back (client);
}

void GlobalTimer::removeClient (GlobalTimerClient* client)
{
    const juce::ScopedLock sl (lock);
    if (auto it = std::find (clients.begin(), clients.end(), client); it != clients.end())
        *it = nullptr;
}

int GlobalTimer::getNumClients() const
{
    const juce::ScopedLock sl (lock);
    return (int) std::count_if (clients.begin(), clients.end(), [] (auto* c) { return c != nullptr; });
}

void GlobalTimer::tick()
{
    const juce::ScopedLock sl (lock);
    const size_t n = clients.size();
    for (size_t i = 0; i < n; ++i)
    {
        auto* client = clients[i]; // read afresh: a registration may have moved the storage
        if (client != nullptr && client->callback)
            client->callback();
    }
    clients.erase (std::remove (clients.begin(), clients.end(), nullptr), clients.end());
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
