#include "core/ThreadSafeUpdatableValue.h"
#include "harness/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

TEST (ThreadSafeUpdatableValue, LatestValueOfABurstArrivesOnce)
{
    int changes = 0;
    ThreadSafeUpdatableValue<int> value ([&] { ++changes; });
    std::thread worker ([&] {
        value.set (1);
        value.set (2);
        value.set (3);
    });
    worker.join();
    EXPECT_EQ (value.value, 0) << "nothing changes off the message thread";
    pumpMessages();
    EXPECT_EQ (value.value, 3);
    EXPECT_EQ (changes, 1);

    value.set (4);
    pumpMessages();
    EXPECT_EQ (value.value, 4);
    EXPECT_EQ (changes, 2);
}

TEST (ThreadSafeUpdatableValue, WithoutOnChangeNothingIsStored)
{
    ThreadSafeUpdatableValue<int> value;
    value.set (7);
    pumpMessages();
    EXPECT_EQ (value.value, 0);
}
