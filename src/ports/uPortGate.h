// Keeps the device reads of a port's receive thread and the sends of other threads apart:
// never a read and a write on one device at the same time. Neither side waits for ever: a send
// waits at most for the read in progress (bounded by its time-out), a read at most for the send
// in progress (bounded by the write time-out).
#pragma once

#include <atomic>

class TPortGate {
public:
    // Receive thread, before each device read.
    void BeginRead() {
        for (;;) {
            reading_.store(true);
            if (!sending_.load()) return;
            // A send is under way: step back and let it finish first.
            reading_.store(false);
            reading_.notify_all();
            sending_.wait(true);
        }
    }

    // Receive thread, after each device read.
    void EndRead() {
        reading_.store(false);
        // Only a sender holding the gate waits on reading_; skip the wake-up otherwise.
        if (sending_.load()) reading_.notify_all();
    }

    // Sending thread, before the write.
    void BeginSend() {
        for (;;) {
            bool expected = false;
            if (sending_.compare_exchange_strong(expected, true)) break;
            sending_.wait(true); // another send is under way
        }
        while (reading_.load())
            reading_.wait(true);
    }

    void EndSend() {
        sending_.store(false);
        sending_.notify_all();
    }

private:
    std::atomic<bool> reading_{false};
    std::atomic<bool> sending_{false};
};
