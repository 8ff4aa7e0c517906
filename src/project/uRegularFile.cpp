// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string& path, int flags, int& error) {
    // Not blocking: a FIFO with nobody at the other end would wait here for ever.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = 0;
    return fd;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& data, int& error) {
    data.clear();
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || std::size_t(info.st_size) > maxBytes) {
        ::close(fd);
        error = EFBIG;
        return false;
    }
    data.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // shorter than it was a moment ago: what was there
        done += std::size_t(n);
    }
    data.resize(done);
    ::close(fd);
    return true;
}
