// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uCompareTimer.h"

#include <chrono>
#include <pthread.h>

TCompareTimer::TCompareTimer(TTick onTick) : onTick_(std::move(onTick)) {
    thread_ = std::thread([this] { Run(); });
    pthread_setname_np(thread_.native_handle(), kThreadName);
}

TCompareTimer::~TCompareTimer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::int64_t TCompareTimer::Now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TCompareTimer::SetInterval(std::int32_t ms) {
    std::lock_guard lock(mutex_);
    interval_ = ms < 1 ? 1 : ms;
}

std::int32_t TCompareTimer::Interval() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

void TCompareTimer::SetRunning(bool running) {
    {
        std::lock_guard lock(mutex_);
        if (running_ == running) return;
        running_ = running;
    }
    wake_.notify_all();
}

bool TCompareTimer::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void TCompareTimer::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

void TCompareTimer::Reset() {
    std::lock_guard lock(mutex_);
    accumulated_ = 0;
    nextDue_ = origin_ = Now();
    Share();
}

void TCompareTimer::Share() {
    shared_.store(active_ ? origin_ : -(accumulated_ + 1), std::memory_order_release);
}

double TCompareTimer::ElapsedSeconds() const {
    using namespace std::chrono;
    const std::int64_t shared = shared_.load(std::memory_order_acquire);
    if (shared < 0) return double(-(shared + 1)) / 1000.0;
    const std::int64_t now =
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    return double(now - shared * 1000) / 1e6;
}

std::int64_t TCompareTimer::Elapsed() const {
    std::lock_guard lock(mutex_);
    return active_ ? Now() - origin_ : accumulated_;
}

void TCompareTimer::Run() {
    using namespace std::chrono;
    std::unique_lock lock(mutex_);
    while (!quit_) {
        wake_.wait(lock, [this] { return running_ || quit_; });
        if (quit_) break;
        activeInterval_ = interval_;
        std::int64_t now = Now();
        nextDue_ = now;
        origin_ = now - accumulated_;
        active_ = true;
        Share();
        while (running_ && !quit_) {
            now = Now();
            if (now - nextDue_ >= activeInterval_) {
                nextDue_ += activeInterval_;
                // The time the tick was due: ticks caught up after a sleep or a late wake
                // keep their places one interval apart instead of all taking the time now.
                const std::int64_t elapsed = nextDue_ - origin_;
                // A Wake from here on is not lost: it keeps the thread from sleeping.
                woken_ = false;
                lock.unlock();
                const bool more = onTick_(elapsed);
                lock.lock();
                // Held: asleep until woken, stopped or ended; the ticks due meanwhile are
                // caught up afterwards.
                if (!more) wake_.wait(lock, [this] { return woken_ || !running_ || quit_; });
            } else {
                // Asleep until the next tick is due, or until stopped or ended.
                const auto due = time_point<steady_clock>(milliseconds(nextDue_ + activeInterval_));
                wake_.wait_until(lock, due);
            }
        }
        accumulated_ = now - origin_;
        active_ = false;
        Share();
    }
}
