// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uTcpSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tcpsocket {

namespace {

// Longer host or port texts are rejected with EINVAL rather than truncated.
constexpr std::size_t kMaxText = 255;

// getaddrinfo wants terminated texts.
bool Terminated(std::string_view text, char (&out)[kMaxText + 1]) {
    if (text.empty() || text.size() > kMaxText) return false;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

// The returned list belongs to the caller, who must free it with freeaddrinfo. Resolver failures
// are reported as EADDRNOTAVAIL, since getaddrinfo's own codes are not errno values.
addrinfo* Resolve(std::string_view host, std::string_view port, bool passive, int& error) {
    char h[kMaxText + 1], p[kMaxText + 1];
    if (!Terminated(host, h) || !Terminated(port, p)) {
        error = EINVAL;
        return nullptr;
    }
    addrinfo hints{};
    // IPv4 and IPv6 results are both returned, in the resolver's order.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Numeric ports only: a service name would be a surprise in a port field.
    hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
    addrinfo* found = nullptr;
    if (::getaddrinfo(h, p, &hints, &found) != 0 || !found) {
        error = EADDRNOTAVAIL;
        return nullptr;
    }
    return found;
}

// Every setsockopt result is ignored, so the socket is used even when an option cannot be set.
// With the constants, a silent far end is noticed after 5 + 3 × 2 = 11 seconds.
void Prepare(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A far end that vanished (a device rebooted, a cable pulled) is noticed within
    // kKeepIdleS + kKeepCount * kKeepIntervalS seconds even while nothing is sent, and
    // unanswered data ends the connection after kUserTimeoutMs.
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdleS, sizeof kKeepIdleS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepIntervalS, sizeof kKeepIntervalS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepCount, sizeof kKeepCount);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &kUserTimeoutMs, sizeof kUserTimeoutMs);
}

// Waits for a non-blocking connect to finish; the socket's own error tells the result.
int FinishConnect(int fd, int timeoutMs) {
    // POLLOUT signals the end of a connect whether it succeeded or failed. An interrupted poll is
    // restarted with the full timeoutMs.
    pollfd pfd{fd, POLLOUT, 0};
    int n;
    while ((n = ::poll(&pfd, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (n == 0) return ETIMEDOUT;
    if (n < 0) return errno;
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds 0 after a successful connect, or the connect's own error, such as
    // ECONNREFUSED.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

} // namespace

// Each resolved address is tried in turn until one connects. On total failure, error holds the
// last address's failure. Only the connected socket is prepared.
int ConnectTo(std::string_view host, std::string_view port, int timeoutMs, int& error) {
    addrinfo* found = Resolve(host, port, false, error);
    if (!found) return -1;
    int fd = -1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        // A non-blocking connect normally reports EINPROGRESS. An immediate success skips the
        // wait.
        if (error == EINPROGRESS) error = FinishConnect(fd, timeoutMs);
        if (error == 0) break;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    if (fd >= 0) Prepare(fd);
    return fd;
}

// The first address that both binds and listens wins. With port "0" the system picks the port, and
// LocalPort reads it back.
int Listen(std::string_view ip, std::string_view port, int& error) {
    addrinfo* found = Resolve(ip, port, true, error);
    if (!found) return -1;
    int fd = -1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // A port left in TIME_WAIT by the last session can be taken again at once.
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            error = 0;
            break;
        }
        error = errno;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    return fd;
}

// Only EINTR is retried. Other failures leave errno for the caller, and TakeClient reads it to
// tell "nobody waits" from "cannot take one now".
int Accept(int listenFd) {
    int fd;
    while ((fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) < 0 &&
           errno == EINTR) {
    }
    if (fd >= 0) Prepare(fd);
    return fd;
}

std::uint16_t LocalPort(int fd) {
    sockaddr_storage sa{};
    socklen_t length = sizeof sa;
    if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length) != 0) return 0;
    // The port is converted from network to host byte order. Families other than IPv4 and IPv6
    // give 0.
    if (sa.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&sa)->sin_port);
    if (sa.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&sa)->sin6_port);
    return 0;
}

// Shutting down the write side first sends the far end an end of stream before the descriptor goes
// away.
void CloseGracefully(int fd) {
    if (fd < 0) return;
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

} // namespace tcpsocket
