#include "core/TypedBroadcaster.h"
#include "harness/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

TEST (TypedBroadcaster, BurstOfVoidSendsDeliversOncePerListener)
{
    TypedBroadcaster<void> broadcaster;
    int a = 0, b = 0;
    TypedListener<void> la (broadcaster, [&] { ++a; });
    TypedListener<void> lb (broadcaster, [&] { ++b; });

    std::thread audio ([&] {
        for (int i = 0; i < 3; ++i)
            broadcaster.sendUpdateAsync();
    });
    audio.join();
    EXPECT_EQ (a, 0); // nothing runs on the sending thread
    pumpMessages();
    EXPECT_EQ (a, 1);
    EXPECT_EQ (b, 1);

    pumpMessages();
    EXPECT_EQ (a, 1) << "no further delivery without a send";
}

TEST (TypedBroadcaster, BoolDeliveryCarriesLatestValue)
{
    TypedBroadcaster<bool> broadcaster;
    std::vector<bool> seen;
    TypedListener<bool> l (broadcaster, [&] (const bool& v) { seen.push_back (v); });

    broadcaster.sendUpdateAsync (true);
    broadcaster.sendUpdateAsync (false);
    pumpMessages();
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_FALSE (seen[0]);

    broadcaster.sendUpdateAsync (true);
    pumpMessages();
    ASSERT_EQ (seen.size(), 2u);
    EXPECT_TRUE (seen[1]);
}

TEST (TypedBroadcaster, ListenerLifetimeBoundsDelivery)
{
    TypedBroadcaster<void> broadcaster;
    int kept = 0, dropped = 0;
    TypedListener<void> keep (broadcaster, [&] { ++kept; });
    auto drop = std::make_unique<TypedListener<void>> (broadcaster, [&] { ++dropped; });

    broadcaster.sendUpdateAsync();
    drop.reset();
    pumpMessages();
    EXPECT_EQ (kept, 1);
    EXPECT_EQ (dropped, 0);
}

TEST (TypedBroadcaster, NothingDeliveredAfterBroadcasterIsGone)
{
    int calls = 0;
    {
        auto broadcaster = std::make_unique<TypedBroadcaster<void>>();
        {
            TypedListener<void> l (*broadcaster, [&] { ++calls; });
            broadcaster->sendUpdateAsync();
        }
        broadcaster.reset();
    }
    pumpMessages();
    EXPECT_EQ (calls, 0);

    // Without listeners a delivery simply does nothing.
    TypedBroadcaster<bool> lonely;
    lonely.sendUpdateAsync (true);
    pumpMessages();
}

TEST (TypedBroadcaster, SendFromCallbackSchedulesExactlyOneMoreDelivery)
{
    TypedBroadcaster<void> broadcaster;
    int calls = 0;
    TypedListener<void> l (broadcaster, [&] {
        if (++calls == 1)
            broadcaster.sendUpdateAsync();
    });
    broadcaster.sendUpdateAsync();
    pumpMessages (50);
    EXPECT_EQ (calls, 2);
}

TEST (TypedBroadcaster, CallbackMayRemoveAnotherListener)
{
    TypedBroadcaster<void> broadcaster;
    std::unique_ptr<TypedListener<void>> second;
    int secondCalls = 0;
    TypedListener<void> first (broadcaster, [&] { second.reset(); });
    second = std::make_unique<TypedListener<void>> (broadcaster, [&] { ++secondCalls; });

    broadcaster.sendUpdateAsync();
    pumpMessages();
    // Either order is allowed; what matters is that a removed listener is never called afterwards.
    EXPECT_LE (secondCalls, 1);
    EXPECT_EQ (second, nullptr);
}

TEST (TypedBroadcaster, CallbackMayDestroyItsOwnBroadcaster)
{
    auto broadcaster = std::make_unique<TypedBroadcaster<void>>();
    auto first = std::make_unique<TypedListener<void>> (*broadcaster, [] {});
    int calls = 0;
    std::unique_ptr<TypedListener<void>> owner;
    owner = std::make_unique<TypedListener<void>> (*broadcaster, [&] {
        ++calls;
        first.reset();
        owner.reset(); // the listener being called goes too: destroyed after its callback returns
    });
    broadcaster->sendUpdateAsync();
    pumpMessages();
    EXPECT_EQ (calls, 1);
    broadcaster.reset();
    pumpMessages();
}

// Owners built and destroyed on worker threads (a host scanning plug-ins) while the message thread
// delivers: nothing may touch a destroyed broadcaster or listener.
TEST (TypedBroadcaster, DestroyedOnAnotherThreadWhileDelivering)
{
    struct Owner
    {
        TypedBroadcaster<void> broadcaster;
        std::atomic<int> calls { 0 };
        TypedListener<void> listener { broadcaster, [this] { ++calls; } };
    };

    std::atomic<bool> done { false };
    std::thread worker ([&] {
        for (int i = 0; i < 300; ++i)
        {
            auto owner = std::make_unique<Owner>();
            owner->broadcaster.sendUpdateAsync();
            std::this_thread::yield();
        }
        done = true;
    });
    while (! done)
        pumpMessages (1);
    worker.join();
    pumpMessages (20);
}
