// SPDX-License-Identifier: GPL-3.0-or-later
// The sampling clock of a chart: a thread that calls OnTick once per interval while it
// runs, with the time elapsed since the last reset. The elapsed time pauses while the
// clock is stopped and goes on from there when it runs again. A late thread calls OnTick
// back to back until it has caught up, so no period is skipped.
//
// Between ticks, and while stopped, the thread sleeps until it is due or woken; it does
// not poll. It ends and is joined when the clock is destroyed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class TCompareTimer {
public:
    // Returns false when the ticks that follow would change nothing until Wake is called:
    // the thread then sleeps without a time-out and catches up when woken.
    using TTick = std::function<bool(std::int64_t elapsedMs)>;
    // The name the thread carries (seen in /proc), to tell sampling threads from others.
    static constexpr const char* kThreadName = "qd-sampler";

    // The thread starts at once, stopped. onTick runs on it.
    explicit TCompareTimer(TTick onTick);
    ~TCompareTimer();
    TCompareTimer(const TCompareTimer&) = delete;
    TCompareTimer& operator=(const TCompareTimer&) = delete;

    // Takes effect at the next start; at least 1 ms.
    void SetInterval(std::int32_t ms);
    std::int32_t Interval() const;
    void SetRunning(bool running);
    bool Running() const;
    // Ends a sleep that OnTick asked for; any thread.
    void Wake();
    // The elapsed time starts again at 0 (now, if running).
    void Reset();
    // The elapsed time now, in milliseconds.
    std::int64_t Elapsed() const;
    // The same in seconds, finer, and without a lock: for a receive thread that stamps
    // each value with its arrival.
    double ElapsedSeconds() const;

private:
    static std::int64_t Now();
    void Run();

    TTick onTick_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::int32_t interval_ = 200;
    std::int32_t activeInterval_ = 200;
    bool running_ = false;
    bool active_ = false; // the thread has seen running_ and set origin_
    bool quit_ = false;
    bool woken_ = false; // Wake was called since the last tick began
    std::int64_t origin_ = 0;
    std::int64_t nextDue_ = 0;
    std::int64_t accumulated_ = 0;
    // For ElapsedSeconds: origin_ while active, else -(accumulated_ + 1).
    std::atomic<std::int64_t> shared_{-1};
    void Share();
    std::thread thread_;
};
