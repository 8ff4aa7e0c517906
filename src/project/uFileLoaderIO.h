// SPDX-License-Identifier: GPL-3.0-or-later
// Line input and output of project files: a line reader with the line-end rules and a
// one-line push-back, a buffered line writer, and a file that replaces the project
// atomically so a failed save never damages the old file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The system calls a save goes through; tests replace single calls to inject failures.
// Each call behaves like its POSIX namesake (-1 and errno on failure).
class TFLFileSystem {
public:
    virtual ~TFLFileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    static TFLFileSystem& Posix();
};

class TFLLineReader {
public:
    // Longer lines keep their first kMaxLineLength bytes; the rest is dropped, so a file
    // without line ends cannot take unbounded memory.
    static constexpr std::size_t kMaxLineLength = std::size_t(1) << 20;

    explicit TFLLineReader(std::string_view text);
    explicit TFLLineReader(int fd); // reads from fd, which stays the caller's

    // A line ends at the first CR or LF; the rest up to and including the next LF is
    // skipped, so CR LF files read the same. False at the end of the input.
    bool ReadLine(std::string& line);
    // The next ReadLine returns this line again.
    void PushBackLine(std::string_view line);
    bool Failed() const { return failed_; }

private:
    bool Fill();

    int fd_ = -1;
    std::string buffer_;
    std::string_view data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    bool hasPushBack_ = false;
    std::string pushBack_;
};

class TFLLineWriter {
public:
    using TSink = std::function<bool(std::string_view)>;

    // Without a sink, everything written stays in Text().
    explicit TFLLineWriter(TSink sink = {}) : sink_(std::move(sink)) {}

    // Writes the text without its trailing characters below 0x21, then LF.
    void WriteLine(std::string_view text);
    // Hands the buffered text to the sink; false once any hand-over failed.
    bool Flush();
    bool Failed() const { return failed_; }
    const std::string& Text() const { return buffer_; }
    std::string TakeText() { return std::move(buffer_); }
    // A secret (a saved password) was written: the file is for its owner's eyes only.
    bool HoldsSecret = false;

private:
    static constexpr std::size_t kFlushSize = 64 * 1024;
    TSink sink_;
    std::string buffer_;
    bool failed_ = false;
};

// Writes a temporary file beside the target and renames it over the target on Commit.
// Until then the target is untouched; a file not committed is removed.
class TFLAtomicFile {
public:
    explicit TFLAtomicFile(TFLFileSystem& fs) : fs_(fs) {}
    ~TFLAtomicFile();
    TFLAtomicFile(const TFLAtomicFile&) = delete;
    TFLAtomicFile& operator=(const TFLAtomicFile&) = delete;

    bool Open(const std::string& path);
    bool Write(std::string_view data);
    // Flushes to the disk, closes and renames over the target. False on any failure.
    // The file gets the mode of the file it replaces, or the mode the umask gives a new
    // one; a private file is 0600 either way. Until then the temporary file is 0600.
    bool Commit(bool isPrivate = false);

private:
    TFLFileSystem& fs_;
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    mode_t mode_ = 0644;
    bool failed_ = false;
    bool committed_ = false;
};
