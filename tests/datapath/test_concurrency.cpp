// SPDX-License-Identifier: GPL-3.0-or-later
// A writer thread against a reader thread. These suites also run under TSan, which
// reports any access that the handshake or the hub lock fails to order.
#include "datapath/uBuffer.h"
#include "datapath/uTerminal.h"

#include "datapath/hub_fakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drains on this thread while writer runs on another, until it is done and the
// buffer is empty.
template <typename Buffer, typename Writer, typename Read>
void RunAgainstReader(Buffer& buffer, Writer writer, Read read) {
    // done is set by the writer only after its last put, so seeing it true means every put has
    // already happened.
    std::atomic<bool> done{false};
    std::thread thread([&] {
        writer();
        done.store(true);
    });
    for (;;) {
        // The flag is read before StartRead on purpose: if it were read after a failed StartRead,
        // the writer could put its last items and finish in between, and the loop would break with
        // them still in the buffer.
        const bool finished = done.load();
        if (buffer.StartRead())
            read();
        else if (finished)
            break;
        else
            std::this_thread::yield();
    }
    thread.join();
}

TEST(TBufferConcurrency, CharsArriveCompleteAndInOrder) {
    constexpr int Items = 100000;
    TCharBuffer buffer(Items + 1); // room for all: nothing may be lost
    std::vector<std::uint8_t> received;
    RunAgainstReader(
        buffer,
        [&] {
            // The cast wraps the product, so i = 37 gives 259, stored as 3; values repeat, and the
            // check at the end therefore compares by position.
            for (int i = 0; i < Items; ++i)
                buffer.Put(static_cast<std::uint8_t>(i * 7));
        },
        [&] {
            std::uint8_t c;
            while (buffer.ReadNext(c))
                received.push_back(c);
        });
    ASSERT_EQ(received.size(), static_cast<std::size_t>(Items));
    for (int i = 0; i < Items; ++i)
        ASSERT_EQ(received[i], static_cast<std::uint8_t>(i * 7)) << i;
}

// Text and check value must match: a torn item would mix two puts.
std::string Item(int i) {
    // For i = 5 this gives "5:155". The part after the colon depends on i, so a text mixed from
    // two puts fails the comparison in ReadItem.
    return std::to_string(i) + ":" + std::to_string(i * 31 % 1000003);
}

// Parses the number before the colon, rebuilds the whole item from it and compares, so a torn or
// altered text is reported; EXPECT rather than ASSERT lets the drain go on after a mismatch.
int ReadItem(const std::string& text) {
    const auto colon = text.find(':');
    EXPECT_NE(colon, std::string::npos) << text;
    const int i = std::stoi(text.substr(0, colon));
    EXPECT_EQ(text, Item(i));
    return i;
}

// The parameter is the buffer capacity, instantiated below with 2, 100 and 30001.
class TBufferConcurrencyCapacity : public testing::TestWithParam<int> {};

TEST_P(TBufferConcurrencyCapacity, StringsUntornAndInOrder) {
    constexpr int Items = 30000;
    TStringBuffer buffer(GetParam());
    int last = -1;
    int count = 0;
    RunAgainstReader(
        buffer,
        [&] {
            for (int i = 0; i < Items; ++i)
                buffer.Put(Item(i));
        },
        [&] {
            std::string text;
            while (buffer.ReadNext(text)) {
                const int i = ReadItem(text);
                // Items may be dropped when a small buffer is full, so numbers may skip but must
                // still rise strictly: a repeat or a step back fails.
                ASSERT_GT(i, last);
                last = i;
                ++count;
            }
        });
    // Of the three capacities, only 30001 exceeds the 30000 items. With 2 or 100 the writer can
    // outrun the reader, so only some arrival is required.
    if (GetParam() > Items) {
        EXPECT_EQ(count, Items); // room for all: none lost
    } else {
        EXPECT_GT(count, 0);
    }
}

TEST_P(TBufferConcurrencyCapacity, TextAndFlagStayTogether) {
    constexpr int Items = 30000;
    TStringBoolBuffer buffer(GetParam());
    int last = -1;
    int count = 0;
    RunAgainstReader(
        buffer,
        [&] {
            for (int i = 0; i < Items; ++i)
                buffer.Put(Item(i), i % 2 == 1);
        },
        [&] {
            std::string text;
            bool flag;
            while (buffer.ReadNext(text, flag)) {
                const int i = ReadItem(text);
                // Odd numbers were put with true and even ones with false, so the flag must come
                // from the same put as the text.
                ASSERT_EQ(flag, i % 2 == 1) << text;
                ASSERT_GT(i, last);
                last = i;
                ++count;
            }
        });
    if (GetParam() > Items) {
        EXPECT_EQ(count, Items); // room for all: none lost
    }
}

INSTANTIATE_TEST_SUITE_P(Capacities, TBufferConcurrencyCapacity, testing::Values(2, 100, 30001));

// ---- the hub ------------------------------------------------------------------

TEST(THubConcurrency, ReceiveThreadsStoreValuesInOrder) {
    constexpr int Items = 20000;
    TTerminal hub;
    const TFakeFilter filter(true, 50, 100);
    std::atomic<bool> done{false};
    std::thread portA([&] {
        for (int i = 1; i <= Items; ++i)
            hub.ProcessCommand("#60F" + std::to_string(i) + ";", &filter, false);
    });
    std::thread portB([&] {
        for (int i = 1; i <= Items; ++i)
            hub.ProcessCommand("#7F" + std::to_string(i) + ",5;", &filter, false);
        // Only port B signals done, so sampling may stop while port A still runs; the joins below
        // wait for both.
        done.store(true);
    });
    double lastA = 0, lastB = 0;
    bool ordered = true;
    while (!done.load() && ordered) {
        // Holding HubLock keeps a receive thread from storing between the comparison and the
        // copies, so lastA and lastB are values actually seen together.
        std::lock_guard lock(hub.HubLock);
        ordered = hub.Value(60) >= lastA && hub.Value(7) >= lastB;
        lastA = hub.Value(60);
        lastB = hub.Value(7);
    }
    EXPECT_TRUE(ordered);
    portA.join();
    portB.join();
    EXPECT_EQ(hub.Value(60), Items);
    EXPECT_EQ(hub.Value(7), Items + 0.5);
}

TEST(THubConcurrency, ConsoleTextFromTwoPortsKeepsEachPortsOrder) {
    constexpr int Items = 10000;
    TTerminal hub;
    // Room for both ports' texts plus one, so Drain must see every text.
    TBufferedConsole console(2 * Items + 1);
    hub.SetConsole(&console);
    std::atomic<int> running{2};
    auto port = [&](char name) {
        for (int i = 0; i < Items; ++i)
            hub.ProcessCommand(std::string("#0S") + name + std::to_string(i) + ";", nullptr, false);
        running.fetch_sub(1);
    };
    std::thread a(port, 'a');
    std::thread b(port, 'b');
    int next[2] = {0, 0};
    std::string wrong;
    for (;;) {
        // As in RunAgainstReader, running is read before Drain, so an empty drain after both ports
        // finished means nothing is left.
        const bool finished = running.load() == 0;
        const auto texts = console.Drain();
        for (const auto& text : texts) {
            // The size check keeps text[1] and substr(2) in range; a shorter text gets -1 and is
            // recorded as wrong.
            const int who = text.size() > 2 ? text[1] - 'a' : -1;
            if (text[0] != 'S' || (who != 0 && who != 1) ||
                text.substr(2) != std::to_string(next[who])) {
                // Only the first wrong text is kept for the failure message, and it advances
                // neither per-port counter.
                if (wrong.empty()) wrong = text;
                continue;
            }
            ++next[who];
        }
        if (finished && texts.empty()) break;
    }
    a.join();
    b.join();
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(next[0], Items);
    EXPECT_EQ(next[1], Items);
}

// Ports that notice overlapping sends and sends after closing. Plain fields on
// purpose: only the hub lock orders them.
struct TCountingPorts : THubPorts {
    bool ConnectAll() override { return true; }
    void DisconnectAll() override { closed = true; }
    void StartAll() override {}
    bool AnyConnectionLost() override { return false; }
    // An overlapping call finds inside still true, and a call after DisconnectAll finds closed
    // set; either counts as a fault.
    bool SendAll(std::string_view, int) override {
        if (inside || closed) ++faults;
        inside = true;
        ++sent;
        inside = false;
        return true;
    }
    bool inside = false;
    bool closed = false;
    int sent = 0;
    int faults = 0;
};

TEST(THubConcurrency, SendsFromTwoThreadsAreSerialised) {
    constexpr int Items = 5000;
    TTerminal hub;
    TCountingPorts ports;
    hub.SetPorts(&ports);
    ASSERT_TRUE(hub.Connect());
    auto sender = [&] {
        for (int i = 0; i < Items; ++i)
            hub.SendCommand("#1F1;", 1);
    };
    std::thread a(sender);
    std::thread b(sender);
    a.join();
    b.join();
    // A lost increment of the plain counter would also show here as fewer than 10000 sends.
    EXPECT_EQ(ports.sent, 2 * Items);
    EXPECT_EQ(ports.faults, 0);
}

TEST(THubConcurrency, NoSendReachesPortsOnceDisconnectCloses) {
    TTerminal hub;
    TCountingPorts ports;
    hub.SetPorts(&ports);
    ASSERT_TRUE(hub.Connect());
    std::atomic<bool> stop{false};
    std::atomic<int> attempts{0};
    std::thread sender([&] {
        while (!stop.load()) {
            hub.SendCommand("#60F1;", 60);
            attempts.fetch_add(1);
        }
    });
    // Waits until sends are flowing, so Disconnect lands in the middle of them.
    while (attempts.load() < 100)
        std::this_thread::yield();
    hub.Disconnect();
    const int before = attempts.load();
    // A further 100 attempts after Disconnect returns make sure sends are tried on the closed hub;
    // any that reaches the ports is counted as a fault through closed.
    while (attempts.load() < before + 100)
        std::this_thread::yield();
    stop.store(true);
    sender.join();
    EXPECT_EQ(ports.faults, 0);
    // Shows that sends did reach the ports before the disconnect, so zero faults does not come
    // from no sends at all.
    EXPECT_GT(ports.sent, 0);
}

} // namespace
