// SPDX-License-Identifier: GPL-3.0-or-later
// Requests a port sends on its own while connected, for devices that answer only when
// asked ("MEAS?\r\n" every 500 ms). One thread per polling port sleeps until the next
// request is due; a port without requests starts none.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct TPollRequest {
    std::string Typed; // as typed, with "\r", "\n" and "\xNN" escapes
    int PeriodMs = 1000;
    bool operator==(const TPollRequest&) const = default;
};

class TPortPoller {
public:
    static constexpr int kMinPeriodMs = 10;
    static constexpr int kMaxPeriodMs = 3600 * 1000;

    ~TPortPoller() { Stop(); }

    std::vector<TPollRequest> Requests() const;
    // Requests with an empty text are left out and periods held to the limits.
    void SetRequests(std::vector<TPollRequest> requests);

    // The table as one line of the project file: "500 MEAS?\r\n 1000 READ%201", blanks and
    // "%" in a request written as %20 and %25.
    std::string Text() const;
    void SetText(std::string_view text);

    // Sends each request once at once and then every period until Stop. send is called on
    // the poller's thread.
    void Start(std::function<bool(std::string_view)> send);
    void Stop();

private:
    void Run(std::stop_token stop, std::function<bool(std::string_view)> send);

    mutable std::mutex lock_;
    std::vector<TPollRequest> requests_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};
