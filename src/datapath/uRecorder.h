// SPDX-License-Identifier: GPL-3.0-or-later
// The file recorder's model: every value that reaches it while it is started becomes one
// record line of its file, in order, numbered and time-stamped on request. Receive
// threads only hand values over; a writer thread of the recorder's own writes them out
// in batches, so neither the receive threads nor the window wait for the disk, and no
// value is dropped however fast they come. Nothing here draws: the instrument shows the
// file name and the fault.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How the records are written. Taken at each start; the recorder's settings change only
// while it is stopped.
struct TRecordFormat {
    bool Csv = false;       // ";" after every field, and "sep=;" first in a new file
    bool Numbering = true;  // the record number
    bool TimeStamp = false; // seconds since the file was created, two decimals
};

// Why the file does not hold what it should. Kept until the next start succeeds.
struct TRecorderFault {
    enum TKind { None, CannotCreate, CannotWrite, Overrun };
    TKind Kind = None;
    int Error = 0;          // errno of the failing call
    std::string Path;       // the record file concerned
    std::uint64_t Lost = 0; // Overrun: values that found no room
};

class TRecorder {
public:
    // A wake-up after this long at the latest writes what has come in.
    static constexpr int WritePeriodMs = 400;
    // Once this many values wait, the writer is woken at once.
    static constexpr std::size_t WakeAt = 1 << 16;
    // Values kept while the disk lags behind (16 bytes each); more are counted as lost.
    static constexpr std::size_t MaxPending = std::size_t(1) << 24;

    // Milliseconds of a steady clock; the record times are differences of it.
    using TTickClock = std::function<std::int64_t()>;
    // The local date and time of the start line.
    using TDateClock = std::function<std::tm()>;

    TRecorder();
    TRecorder(TTickClock tick, TDateClock date);
    // Stops: what was handed over is written and the file is closed.
    ~TRecorder();
    TRecorder(const TRecorder&) = delete;
    TRecorder& operator=(const TRecorder&) = delete;

    // ---- any thread
    // One value, stamped with the time of its arrival. Kept only while started.
    void Add(double value);

    // ---- the owner's thread
    // Opens the file and starts writing. The first start, a start after Restart and a
    // start on another path create the file (emptied if it exists); any other start
    // appends, and the record numbers and times go on from where they stopped. Each
    // start writes a start line. False when the file cannot be opened (see Fault) or the
    // path names no regular file (a FIFO, a device, a folder).
    //
    // A file removed or replaced while recording is noticed before the next batch is
    // written: the path is opened again (created when gone) and gets a start line, and
    // the records go on there.
    bool Start(const std::string& path, const TRecordFormat& format);
    // Writes every value handed over before, then closes the file.
    void Stop();
    // The next start creates the file anew. An open file is left as it is.
    void Restart() { fileStarted_ = false; }

    bool Started() const { return writer_.joinable(); }
    // The file was created and the next start appends to it.
    bool FileStarted() const { return fileStarted_; }
    // Records in the file since it was created; exact once stopped.
    std::uint32_t LineCount() const { return lineCount_.load(); }
    TRecorderFault Fault() const;
    // Runs on the writer thread after a fault is kept, so the owner can show it soon; set
    // before Start.
    std::function<void()> OnFault;

private:
    struct TRecord {
        std::int64_t Ms;
        double Value;
    };

    void Run();
    // The open file is still the one at the path, or the path is opened again with a
    // start line; false when that fails (the fault is kept).
    bool FileStillAtPath();
    void Format(const std::vector<TRecord>& batch);
    bool WriteAll(const std::string& text);
    void Fail(TRecorderFault::TKind kind, int error);
    void CloseFile();

    TTickClock tick_;
    TDateClock date_;

    // Guards the hand-over, the writer's wake-up and the fault.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<TRecord> pending_;
    bool accepting_ = false;
    bool stopping_ = false;
    std::int64_t startTick_ = 0;
    TRecorderFault fault_;

    // Written by the writer while started, by the owner otherwise.
    int fd_ = -1;
    std::string path_;
    TRecordFormat format_;
    std::atomic<std::uint32_t> lineCount_{0};
    std::string text_;

    // The owner's.
    bool fileStarted_ = false;
    std::int64_t elapsed_ = 0;
    std::thread writer_;
};

// "--- d-m-yy hh:mm:ss ---": day and month without leading zeros, a two-digit year.
std::string RecorderStartLine(const std::tm& t);
// One record line: the fields the format asks for, ending with a line feed.
void AppendRecordLine(std::string& out, const TRecordFormat& format, std::uint32_t number,
                      std::int64_t ms, double value);
