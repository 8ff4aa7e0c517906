// SPDX-License-Identifier: GPL-3.0-or-later
// The lock-free hand-off of a chart that keeps every value: a writer thread against the
// draining one (TSan reports any access the block hand-over fails to order), and a full
// queue that drops and counts rather than grows.
#include "datapath/uValueQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(ValueQueue, EveryValueArrivesInOrderWhileTheReaderDrains) {
    constexpr std::size_t kValues = 1'000'000;
    TValueQueue queue(1024);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (std::size_t i = 0; i < kValues; ++i)
            queue.Push(TTimedValue{double(i), double(i) * 3, std::uint32_t(i % 4)});
        done.store(true);
    });
    std::size_t next = 0;
    bool inOrder = true;
    const auto take = [&](const TTimedValue& v) {
        inOrder =
            inOrder && v.Time == double(next) && v.Value == double(next) * 3 && v.Curve == next % 4;
        ++next;
    };
    while (!done.load())
        if (queue.Drain(take) == 0) std::this_thread::yield();
    writer.join();
    queue.Drain(take);
    EXPECT_EQ(next, kValues);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(queue.Lost(), 0u);
    // Drained, it keeps its current block and one spare.
    EXPECT_LE(queue.MemoryBytes(), 2 * sizeof(TTimedValue) * TValueQueue::kBlockValues + 4096);
}

TEST(ValueQueue, AFullQueueDropsAndCountsAndTakesValuesAgainOnceDrained) {
    TValueQueue queue(2);
    const std::size_t room = 2 * TValueQueue::kBlockValues;
    for (std::size_t i = 0; i < room + 10; ++i)
        EXPECT_EQ(queue.Push(TTimedValue{double(i), 0, 0}), i < room) << i;
    EXPECT_EQ(queue.Lost(), 10u);
    std::vector<double> times;
    EXPECT_EQ(queue.Drain([&](const TTimedValue& v) { times.push_back(v.Time); }), room);
    EXPECT_EQ(times.back(), double(room - 1));
    EXPECT_TRUE(queue.Push(TTimedValue{7, 1, 2}));
    times.clear();
    queue.Drain([&](const TTimedValue& v) { times.push_back(v.Time); });
    EXPECT_EQ(times, std::vector<double>{7});
}

} // namespace
