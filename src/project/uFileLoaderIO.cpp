// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uFileLoaderIO.h"

#include "project/uFileLoaderText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- TFLFileSystem ----------------------------------------------------------

int TFLFileSystem::Open(const char* path, int flags, mode_t mode) {
    // Each of these methods passes straight to the POSIX call of the same purpose and returns its
    // result, with errno left as that call set it.
    return ::open(path, flags, mode);
}
ssize_t TFLFileSystem::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int TFLFileSystem::Sync(int fd) {
    return ::fsync(fd);
}
int TFLFileSystem::Close(int fd) {
    return ::close(fd);
}
int TFLFileSystem::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int TFLFileSystem::Unlink(const char* path) {
    return ::unlink(path);
}

// One shared instance, created on first use and kept until the program ends.
TFLFileSystem& TFLFileSystem::Posix() {
    static TFLFileSystem posix;
    return posix;
}

// ---- TFLLineReader ----------------------------------------------------------

TFLLineReader::TFLLineReader(std::string_view text) : data_(text) {}

TFLLineReader::TFLLineReader(int fd) : fd_(fd) {}

// Replaces data_ with the next chunk of at most 64 KiB and rewinds pos_. It returns false for a
// reader over text (fd_ below zero), at end of file, or after a read error, which stays in failed_
// so later calls stop as well.
bool TFLLineReader::Fill() {
    if (fd_ < 0 || failed_) return false;
    buffer_.resize(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            data_ = std::string_view(buffer_.data(), std::size_t(n));
            pos_ = 0;
            return true;
        }
        // A read interrupted by a signal is retried; a zero result is end of file and leaves
        // failed_ clear.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed_ = true;
        return false;
    }
}

// A pushed-back line is returned first, as it was stored. Otherwise the line ends at LF or CR and
// holds neither.
bool TFLLineReader::ReadLine(std::string& line) {
    if (hasPushBack_) {
        hasPushBack_ = false;
        line.swap(pushBack_);
        return true;
    }
    line.clear();
    bool any = false;
    for (;;) {
        // any records that some byte was consumed, so a last line without a line end still counts:
        // the text "a" yields "a", then false.
        if (pos_ == data_.size() && !Fill()) return any;
        any = true;
        const std::string_view rest = data_.substr(pos_);
        const auto stop =
            std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t len = std::size_t(stop - rest.begin());
        // Characters past kMaxLineLength are dropped, but the rest of the line is still consumed,
        // so the next call starts on the next line.
        if (line.size() < kMaxLineLength)
            line.append(rest.substr(0, std::min(len, kMaxLineLength - line.size())));
        pos_ += len;
        // No line end is left in this chunk, so the next one is fetched and appending goes on.
        if (stop == rest.end()) continue;
        const char end = data_[pos_++];
        if (end == '\n') return true;
        // After a CR, everything up to and including the next LF belongs to this line.
        for (;;) {
            if (pos_ == data_.size() && !Fill()) return true;
            const std::size_t lf = data_.find('\n', pos_);
            if (lf != std::string_view::npos) {
                pos_ = lf + 1;
                return true;
            }
            pos_ = data_.size();
        }
    }
}

// Only one line is held; a second push before a read replaces the first.
void TFLLineReader::PushBackLine(std::string_view line) {
    pushBack_.assign(line);
    hasPushBack_ = true;
}

// ---- TFLLineWriter ----------------------------------------------------------

void TFLLineWriter::WriteLine(std::string_view text) {
    // Lines collect in buffer_ and go to the sink once kFlushSize is reached; without a sink they
    // only accumulate.
    buffer_.append(fltext::TrimRightControl(text));
    buffer_.push_back('\n');
    if (sink_ && buffer_.size() >= kFlushSize) Flush();
}

// After one sink failure, failed_ stays set: later buffers are discarded unsent and every Flush
// returns false. Without a sink the buffer is kept.
bool TFLLineWriter::Flush() {
    if (!sink_) return !failed_;
    if (!failed_ && !buffer_.empty() && !sink_(buffer_)) failed_ = true;
    buffer_.clear();
    return !failed_;
}

// ---- TFLAtomicFile ----------------------------------------------------------

namespace {

// Keeps the trailing slash, so "dir/x" gives "dir/"; a bare name gives an empty string, which
// Commit reads as the current folder.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// What a new file gets under the process's umask, read without changing it.
mode_t NewFileMode() {
    // 022 is assumed when the status file cannot be read or has no Umask line; the value there is
    // parsed as octal.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "Umask:", 6) == 0)
                mask = mode_t(std::strtoul(line + 6, nullptr, 8));
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// A symbolic link is kept: the file it points to is replaced.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    // Only a path that is itself a link is resolved. If resolution fails, the link's own path is
    // used, and the rename then replaces the link.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

} // namespace

// An uncommitted temporary file is closed and removed, so a failed save leaves the target as it
// was.
TFLAtomicFile::~TFLAtomicFile() {
    if (fd_ >= 0) fs_.Close(fd_);
    if (!temp_.empty() && !committed_) fs_.Unlink(temp_.c_str());
}

bool TFLAtomicFile::Open(const std::string& path) {
    if (path.empty() || fd_ >= 0 || !temp_.empty()) return false;
    target_ = ResolveLink(path);
    // The temporary name does not grow with the project name, so any name that fits the
    // folder also leaves room for it.
    static std::atomic<unsigned> counter{0};
    const std::string dir = DirectoryOf(target_);
    // The pid and a process-wide counter keep names apart. O_EXCL refuses an existing name, and
    // only that collision leads to another try, up to 100.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = dir + ".qndr-save-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter.fetch_add(1)) + ".tmp";
        // Mode 0600 keeps the partial file unreadable to others; Commit sets the final mode.
        const int fd = fs_.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(name);
            break;
        }
        if (errno != EEXIST) return false;
    }
    if (fd_ < 0) return false;
    // Replacing the file must not change who may read it.
    struct stat st {};
    // An existing regular file passes its permission bits to the replacement; otherwise the file
    // gets the mode a new file would get.
    mode_ = ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777
                                                                     : NewFileMode();
    return true;
}

bool TFLAtomicFile::Write(std::string_view data) {
    if (fd_ < 0 || failed_) return false;
    while (!data.empty()) {
        const ssize_t n = fs_.Write(fd_, data.data(), data.size());
        // A short write goes on with the rest. A zero or negative result marks the file failed for
        // good.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

bool TFLAtomicFile::Commit(bool isPrivate) {
    if (fd_ < 0 || failed_ || committed_) return false;
    // fd_ is cleared first, so the destructor never closes the descriptor a second time, whichever
    // path follows. A private file is forced to 0600.
    const int fd = fd_;
    fd_ = -1;
    (void)::fchmod(fd, isPrivate ? 0600 : mode_);
    // Syncing before the rename keeps the target name from pointing at data not yet on disk.
    if (fs_.Sync(fd) != 0) {
        fs_.Close(fd);
        failed_ = true;
        return false;
    }
    // A close can report a failed write, so it is checked before the rename.
    if (fs_.Close(fd) != 0 || fs_.Rename(temp_.c_str(), target_.c_str()) != 0) {
        failed_ = true;
        return false;
    }
    committed_ = true;
    // Make the rename itself durable; the new file is in place either way.
    const std::string dir = DirectoryOf(target_);
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
