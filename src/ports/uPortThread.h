// What the receive threads of both port kinds share: a stoppable thread, the read/send gate,
// and a pause that ends early on a stop request.
#pragma once

#include "ports/uPortGate.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

// Device reads wait at most this long, so a stop request is noticed in time.
inline constexpr int PortReadTimeoutMs = 10;

class TPortThread {
public:
    TPortThread() = default;
    ~TPortThread() { Stop(); }
    TPortThread(const TPortThread&) = delete;
    TPortThread& operator=(const TPortThread&) = delete;

    // Runs body on a new thread until Stop. Created suspended: nothing runs before this.
    void Start(std::function<void(std::stop_token)> body) {
        if (thread_.joinable() || stop_.stop_requested()) return;
        thread_ = std::thread([this, body = std::move(body)] { body(stop_.get_token()); });
    }
    // Asks the thread to end and waits for it.
    void Stop() {
        stop_.request_stop();
        if (thread_.joinable()) thread_.join();
    }
    bool StopRequested() const { return stop_.stop_requested(); }
    bool Running() const { return thread_.joinable(); }

    // After a device error: wait a little before the next read, but not past a stop request.
    void Pause(const std::stop_token& stop) {
        std::unique_lock lock(pauseLock_);
        pauseWake_.wait_for(lock, stop, std::chrono::milliseconds(PortReadTimeoutMs),
                            [] { return false; });
    }

    TPortGate Gate;

private:
    std::stop_source stop_;
    std::thread thread_;
    std::mutex pauseLock_;
    std::condition_variable_any pauseWake_;
};
