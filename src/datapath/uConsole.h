// SPDX-License-Identifier: GPL-3.0-or-later
// The console page's model: channel-0 texts that the receive threads hand over become the
// lines of a bounded view and, while recording, lines of a record file. Nothing here draws;
// the page shows Lines() and the state of the record file.
#pragma once

#include "datapath/uBuffer.h"
#include "datapath/uHubInterfaces.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// The view's text. The last line is the open one that text is appended to.
class TConsoleLines {
public:
    static constexpr std::size_t MaxLines = 201;

    TConsoleLines(); // one empty line

    void Append(std::string_view piece);
    // Opens a new line; when the view is full its first line goes.
    void NewLine();
    // One line holding a single blank.
    void Clear();

    const std::deque<std::string>& Lines() const { return lines_; }
    // The running number of the first line: every line the view ever held has one, so
    // a page can tell which of its lines are gone and which are new.
    std::uint64_t FirstNumber() const { return firstNumber_; }
    // Changes with every change of the lines, so a page redraws only then.
    std::uint64_t Revision() const { return revision_; }

private:
    std::deque<std::string> lines_;
    std::uint64_t firstNumber_ = 0;
    std::uint64_t revision_ = 0;
};

// Why the record file is not written as it should be. Kept until an opening succeeds, so
// the page can show it; the view goes on working meanwhile.
struct TRecordFailure {
    enum TKind { None, CannotOpen, CannotWrite };
    TKind Kind = None;
    int Error = 0;    // errno of the failing call
    std::string Path; // the record file concerned
};

class TConsole : public TConsoleSink {
public:
    // Texts that one 10 ms turn of the run loop can take: a device that writes ten
    // thousand lines a second fills a hundred.
    static constexpr int BufferCapacity = 4096;
    static constexpr const char* DefaultRecordFileName = "ConsoleLog.txt";
    // The local date and time written into the record file's header line.
    using TClock = std::function<std::tm()>;

    TConsole();
    // Drains into the record file and closes it; no receive thread may still put.
    ~TConsole() override;
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;

    // ---- receive threads, one at a time (the hub serialises them)
    // Active or recording.
    bool Accepting() const override;
    void Put(std::string_view payload) override;

    // ---- everything below: GUI thread
    bool Active() const { return active_.load(); }
    void SetActive(bool active) { active_.store(active); }
    bool Recording() const { return recording_.load(); }
    // While started, switching on opens the record file; switching off drains what was
    // received into it first, then closes it.
    void SetRecording(bool recording);

    const std::string& RecordFileName() const { return recordFileName_; }
    // Stored as is; it takes effect at the next opening (the project's settings).
    void SetRecordFileName(std::string_view name) { recordFileName_ = name; }
    // The user picked a file: kept relative to the project folder where it lies there, and
    // the next opening starts the file afresh. Refused (false) while the file is open.
    bool ChooseRecordFile(std::string_view path);
    // The file the next opening writes to.
    std::string RecordPath() const;
    bool FileOpen() const { return file_ != nullptr; }
    // The next opening appends, after an empty line, instead of overwriting.
    bool ContinueFile() const { return continueFile_; }
    const TRecordFailure& Failure() const { return failure_; }

    // The hub connected: opens the record file when recording.
    void Start();
    // The hub disconnected: what was received still reaches the view and the file, then
    // the file is closed.
    void Stop();
    bool Started() const { return started_; }

    // Drains the buffer into the view (when active) and the record file (when recording
    // and open). Returns whether the lines changed.
    bool Flush();
    void Clear() { lines_.Clear(); }
    const std::deque<std::string>& Lines() const { return lines_.Lines(); }
    std::uint64_t FirstNumber() const { return lines_.FirstNumber(); }
    // Changes with every change of the lines, including those made by Stop and
    // SetRecording, which drain the buffer too.
    std::uint64_t Revision() const { return lines_.Revision(); }

    void SetClock(TClock clock) { clock_ = std::move(clock); }

private:
    bool Drain(bool toFile);
    void OpenFile();
    void CloseFile();
    void Write(std::string_view text);
    void FlushFile();
    void Fail(TRecordFailure::TKind kind, int error, std::string_view path);

    std::atomic<bool> active_{false};
    std::atomic<bool> recording_{false};
    TStringBuffer buffer_{BufferCapacity};
    TConsoleLines lines_;
    std::string recordFileName_ = DefaultRecordFileName;
    std::string openPath_;
    std::FILE* file_ = nullptr;
    bool continueFile_ = false;
    bool started_ = false;
    TRecordFailure failure_;
    TClock clock_;
    std::string text_; // reused for every drained item
};
