// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uPortPoller.h"

#include "datapath/uInputFormat.h"

#include <algorithm>
#include <charconv>
#include <chrono>

std::vector<TPollRequest> TPortPoller::Requests() const {
    std::lock_guard lock(lock_);
    return requests_;
}

void TPortPoller::SetRequests(std::vector<TPollRequest> requests) {
    // Empty requests go first, then periods are held to 10..3600000 ms: 0 becomes 10, and a
    // negative period also becomes 10.
    std::erase_if(requests, [](const TPollRequest& r) { return r.Typed.empty(); });
    for (TPollRequest& r : requests)
        r.PeriodMs = std::clamp(r.PeriodMs, kMinPeriodMs, kMaxPeriodMs);
    std::lock_guard lock(lock_);
    requests_ = std::move(requests);
}

std::string TPortPoller::Text() const {
    std::string out;
    // Requests() copies the table under the lock, so the text comes from one snapshot: {"MEAS?",
    // 500} gives "500 MEAS?".
    for (const TPollRequest& r : Requests()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(r.PeriodMs);
        out += ' ';
        out += EscapeBlanks(r.Typed);
    }
    return out;
}

void TPortPoller::SetText(std::string_view text) {
    std::vector<TPollRequest> requests;
    ForEachWordPair(text, [&](std::string_view period, std::string_view typed) {
        int ms = 0;
        // The whole word must be a number: "5x" or an empty period drops the pair.
        if (std::from_chars(period.data(), period.data() + period.size(), ms).ptr !=
            period.data() + period.size())
            return;
        requests.push_back({UnescapeBlanks(typed), ms});
    });
    SetRequests(std::move(requests));
}

void TPortPoller::Start(std::function<bool(std::string_view)> send) {
    // Stopping first means a restart never leaves two threads running.
    Stop();
    // Run looks up the earliest request without checking for one, so the thread needs at least
    // one.
    if (Requests().empty()) return;
    thread_ = std::jthread(
        [this, send = std::move(send)](std::stop_token stop) { Run(std::move(stop), send); });
}

void TPortPoller::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void TPortPoller::Run(std::stop_token stop, std::function<bool(std::string_view)> send) {
    using Clock = std::chrono::steady_clock;
    struct TDue {
        std::string Bytes;
        std::chrono::milliseconds Period;
        Clock::time_point Next;
    };
    // The table as it was at connect: the page cannot change it while connected.
    std::vector<TDue> due;
    // Every request starts due now, so each is sent once at once.
    const Clock::time_point now = Clock::now();
    for (const TPollRequest& r : Requests())
        due.push_back({DecodeEscapes(r.Typed), std::chrono::milliseconds(r.PeriodMs), now});
    std::unique_lock lock(lock_);
    while (!stop.stop_requested()) {
        auto next = std::min_element(due.begin(), due.end(),
                                     [](const TDue& a, const TDue& b) { return a.Next < b.Next; });
        // The predicate never holds, so the wait returns false both when the due time comes and on
        // a stop request; the next check tells them apart.
        if (!wake_.wait_until(lock, stop, next->Next, [] { return false; })) {
            if (stop.stop_requested()) break;
            // The lock is released while sending, so a slow send does not hold up Requests or
            // SetRequests on other threads.
            lock.unlock();
            send(next->Bytes);
            lock.lock();
            // A late wake-up does not make the requests pile up: the next is a period on.
            next->Next += next->Period;
            // With a period of 500 ms, Next 1000 and a send that ends at 1700, Next becomes 1500,
            // which has passed, so it is set to 2200.
            if (next->Next < Clock::now()) next->Next = Clock::now() + next->Period;
        }
    }
}
