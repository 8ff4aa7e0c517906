/*
 * Runs one reader and three senders on a shared TPortGate. The reader loops through BeginRead and
 * EndRead with a long hold, while each sender passes BeginSend and EndSend a hundred times with a
 * short hold. A shared count of threads inside records any overlap, and the senders finishing
 * shows the busy reader does not starve them.
 */
#include "ports/uPortGate.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A reader that keeps reading (as a receive thread does) and several senders: never both on
// the device, and every send gets through.
TEST(TPortGateConcurrency, ReadsAndSendsNeverOverlapAndSendsAreNotStarved) {
    TPortGate gate;
    std::atomic<int> onDevice{0};
    std::atomic<bool> overlap{false};
    std::atomic<bool> stop{false};
    auto use = [&](std::chrono::microseconds hold) {
        // fetch_add returns the count from before this thread entered, so any nonzero value means
        // another thread was already inside.
        if (onDevice.fetch_add(1) != 0) overlap = true;
        std::this_thread::sleep_for(hold);
        onDevice.fetch_sub(1);
    };
    std::thread reader([&] {
        while (!stop) {
            gate.BeginRead();
            use(std::chrono::microseconds(200));
            gate.EndRead();
        }
    });
    constexpr int kSenders = 3, kSends = 100;
    std::atomic<int> sent{0};
    std::thread senders[kSenders];
    for (auto& s : senders)
        s = std::thread([&] {
            for (int i = 0; i < kSends; ++i) {
                gate.BeginSend();
                use(std::chrono::microseconds(20));
                gate.EndSend();
                sent.fetch_add(1);
            }
        });
    for (auto& s : senders)
        s.join();
    stop = true;
    reader.join();
    EXPECT_FALSE(overlap.load());
    EXPECT_EQ(sent.load(), kSenders * kSends);
}

} // namespace
