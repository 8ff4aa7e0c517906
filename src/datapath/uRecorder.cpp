// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uRecorder.h"

#include "datapath/uLocalTime.h"
#include "project/uFileLoaderText.h"
#include "project/uRegularFile.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The default tick: a steady clock, so a change of the wall clock never bends the record times.
std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// 24 bytes hold the 20 digits of the largest uint64.
void AppendNumber(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Only the last two digits are written: 123 gives "23", and 7 gives "07".
void AppendTwoDigits(std::string& out, int value) {
    out.push_back(char('0' + value / 10 % 10));
    out.push_back(char('0' + value % 10));
}

// Seconds with exactly two decimals, rounded to the nearest hundredth.
void AppendSeconds(std::string& out, std::int64_t ms) {
    // Adding 5 before dividing rounds half up: 1234 ms gives 123 hundredths, "1.23", and 1235
    // gives "1.24"; zero or less gives "0.00".
    const std::uint64_t hundredths = ms <= 0 ? 0 : (std::uint64_t(ms) + 5) / 10;
    AppendNumber(out, hundredths / 100);
    out.push_back('.');
    AppendTwoDigits(out, int(hundredths % 100));
}

} // namespace

std::string RecorderStartLine(const std::tm& t) {
    std::string line = "--- ";
    AppendNumber(line, std::uint64_t(t.tm_mday));
    line.push_back('-');
    // tm_mon counts from 0 and tm_year from 1900, hence the corrections; only the year's last two
    // digits are written.
    AppendNumber(line, std::uint64_t(t.tm_mon + 1));
    line.push_back('-');
    AppendTwoDigits(line, (t.tm_year + 1900) % 100);
    line.push_back(' ');
    AppendTwoDigits(line, t.tm_hour);
    line.push_back(':');
    AppendTwoDigits(line, t.tm_min);
    line.push_back(':');
    AppendTwoDigits(line, t.tm_sec);
    line += " ---\n";
    return line;
}

void AppendRecordLine(std::string& out, const TRecordFormat& format, std::uint32_t number,
                      std::int64_t ms, double value) {
    // Number 3 at 1234 ms reads "3;1.23;<value>;" with Csv and "3 1.23 <value>" without, each
    // ending in a line feed.
    const char separator = format.Csv ? ';' : ' ';
    if (format.Numbering) {
        AppendNumber(out, number);
        out.push_back(separator);
    }
    if (format.TimeStamp) {
        AppendSeconds(out, ms);
        out.push_back(separator);
    }
    fltext::WriteReal(out, value);
    if (!format.Csv) {
        // The plain form has a blank only between fields.
        out.push_back('\n');
        return;
    }
    out += ";\n";
}

// ---------------------------------------------------------------- recorder

TRecorder::TRecorder() : TRecorder(SteadyMs, LocalNow) {}

TRecorder::TRecorder(TTickClock tick, TDateClock date)
    : tick_(std::move(tick)), date_(std::move(date)) {}

TRecorder::~TRecorder() {
    Stop();
}

void TRecorder::Add(double value) {
    std::lock_guard lock(mutex_);
    // Before a start, after Stop or once the writer gave up on a fault, values are dropped without
    // being counted.
    if (!accepting_) return;
    // Read under the lock, so that the times in the file never go back.
    const std::int64_t now = tick_();
    if (pending_.size() >= MaxPending) {
        // The disk has not kept up for a long time: say so rather than grow further.
        fault_.Kind = TRecorderFault::Overrun;
        fault_.Path = path_;
        // An overrun is kept in the fault, but OnFault is not called for it.
        ++fault_.Lost;
        return;
    }
    pending_.push_back({now - startTick_, value});
    // Equality rather than >= wakes the writer once as the queue reaches WakeAt instead of on
    // every later value; otherwise it wakes on its period.
    if (pending_.size() == WakeAt) wake_.notify_one();
}

bool TRecorder::Start(const std::string& path, const TRecordFormat& format) {
    if (Started()) return true;
    // Appending needs both a file this recorder created and the same path; after Restart or on a
    // new path the file is truncated.
    const bool append = fileStarted_ && path == path_;
    int error = 0;
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), error);
    {
        std::lock_guard lock(mutex_);
        path_ = path;
        // path_ is set even on failure, so the fault and the next start refer to this path.
        if (fd < 0) {
            fault_ = {TRecorderFault::CannotCreate, error, path, 0};
            return false;
        }
        fault_ = {};
    }
    fd_ = fd;
    format_ = format;
    const std::int64_t now = tick_();
    // Only a new file restarts the numbering and the time; an append keeps lineCount_ and
    // elapsed_.
    if (!append) {
        fileStarted_ = true;
        lineCount_.store(0);
        elapsed_ = 0;
    }
    text_.clear();
    if (!append && format.Csv) text_ += "sep=;\n";
    text_ += RecorderStartLine(date_());
    // The start line is on disk before the first record can come.
    if (!WriteAll(text_)) {
        CloseFile();
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        // Backdating the start by the time already recorded lets the times go on: 12000 ms
        // recorded before and a restart at tick 50000 give startTick_ 38000, so a value at tick
        // 50010 is stamped 12.01 s.
        startTick_ = now - elapsed_;
        pending_.clear();
        stopping_ = false;
        accepting_ = true;
    }
    // Started() is this thread's joinability, so it stays true until Stop joins, even after the
    // writer returned on a fault.
    writer_ = std::thread([this] { Run(); });
    return true;
}

void TRecorder::Stop() {
    if (!Started()) return;
    {
        std::lock_guard lock(mutex_);
        accepting_ = false;
        stopping_ = true;
        // elapsed_ keeps the recorded time, so an appending start can go on from it.
        elapsed_ = tick_() - startTick_;
    }
    wake_.notify_one();
    // The join waits for the writer's last round, which writes everything handed over before
    // stopping_ was set.
    writer_.join();
    CloseFile();
}

TRecorderFault TRecorder::Fault() const {
    std::lock_guard lock(mutex_);
    return fault_;
}

void TRecorder::Run() {
    std::vector<TRecord> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, std::chrono::milliseconds(WritePeriodMs),
                       [this] { return stopping_ || pending_.size() >= WakeAt; });
        // last is read under the same lock as the swap, and accepting_ went false together with
        // stopping_, so no value can arrive after the last batch.
        const bool last = stopping_;
        // The hand-over keeps the storage of the batch written before: no allocation
        // once both have grown to the rate.
        batch.swap(pending_);
        pending_.clear();
        // Formatting and writing run unlocked, so Add never waits for the disk.
        lock.unlock();
        if (!batch.empty()) {
            Format(batch);
            if (!FileStillAtPath() || !WriteAll(text_)) {
                lock.lock();
                // Nothing more can reach the file; the fault says so.
                accepting_ = false;
                pending_.clear();
                // The thread ends here; Started() stays true until Stop joins it.
                return;
            }
        }
        lock.lock();
        if (last) return;
    }
}

bool TRecorder::FileStillAtPath() {
    struct stat opened {
    }, named{};
    // The same device and inode under the path mean the open file is still the one named; a
    // failing stat, as for a removed file, leads to reopening.
    if (::fstat(fd_, &opened) == 0 && ::stat(path_.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        return true;
    // Removed or replaced: the records go where the user will look for them.
    int error = 0;
    const int fd = OpenRegularFile(path_, O_WRONLY | O_CREAT | O_APPEND, error);
    // On failure the old descriptor stays open in fd_.
    if (fd < 0) {
        Fail(TRecorderFault::CannotCreate, error);
        return false;
    }
    ::close(fd_);
    fd_ = fd;
    // "sep=;" goes first only if the reopened file is empty; the record numbers go on from
    // lineCount_ as before.
    const bool empty = ::fstat(fd_, &named) == 0 && named.st_size == 0;
    std::string start = empty && format_.Csv ? "sep=;\n" : "";
    start += RecorderStartLine(date_());
    return WriteAll(start);
}

void TRecorder::Format(const std::vector<TRecord>& batch) {
    text_.clear();
    // Numbers go on from lineCount_ with a pre-increment, so the first record of a new file is 1;
    // the count is stored before the text is written.
    std::uint32_t number = lineCount_.load(std::memory_order_relaxed);
    for (const TRecord& r : batch)
        AppendRecordLine(text_, format_, ++number, r.Ms, r.Value);
    lineCount_.store(number);
}

bool TRecorder::WriteAll(const std::string& text) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    // write may take less than asked: the loop goes on from where it stopped, retries an
    // interrupted call and counts a write of 0 bytes as a full disk (ENOSPC).
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(TRecorderFault::CannotWrite, n < 0 ? errno : ENOSPC);
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

void TRecorder::Fail(TRecorderFault::TKind kind, int error) {
    {
        std::lock_guard lock(mutex_);
        fault_.Kind = kind;
        fault_.Error = error;
        fault_.Path = path_;
    }
    // OnFault runs after the lock is released, so it may call Fault, which takes the same
    // non-recursive mutex.
    if (OnFault) OnFault();
}

void TRecorder::CloseFile() {
    if (fd_ < 0) return;
    // fd_ becomes -1 even when close fails, so the descriptor is never closed twice; EINTR is not
    // reported.
    if (::close(fd_) != 0 && errno != EINTR) Fail(TRecorderFault::CannotWrite, errno);
    fd_ = -1;
}
