// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uUdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Error codes for address texts that do not parse; kept apart from errno values.
constexpr int kBadAddress = -2;
// Negative values, so they never collide with the positive errno codes stored in the same
// lastError_.
constexpr int kBadPort = -3;

bool ParsePort(std::string_view text, std::uint16_t& port) {
    unsigned value = 0;
    // from_chars into an unsigned rejects a leading sign. "15005x" fails because end stops before
    // the 'x', and "70000" fails the range check. "0" passes here and is refused only by Connect
    // and Lookup.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// Dotted quads directly; host names through the resolver (IPv4 only).
bool ParseAddress(std::string_view ip, in_addr& address) {
    // Longer texts are refused, so the copy always fits in text with room for the terminating NUL
    // that inet_pton and getaddrinfo need.
    if (ip.empty() || ip.size() > 255) return false;
    char text[256];
    std::memcpy(text, ip.data(), ip.size());
    text[ip.size()] = '\0';
    // A dotted quad is taken without any lookup. Only other texts reach the resolver, which may
    // block.
    if (::inet_pton(AF_INET, text, &address) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(text, nullptr, &hints, &found) != 0 || !found) return false;
    // Only the first IPv4 result is used, even when the name resolves to several addresses.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

// The port is checked first, so a bad port fails without a slow name lookup. It returns 0,
// kBadPort or kBadAddress, and the caller passes that code on to Fail.
int MakeAddress(std::string_view ip, std::string_view port, sockaddr_in& sa) {
    sa = sockaddr_in{};
    sa.sin_family = AF_INET;
    std::uint16_t number = 0;
    if (!ParsePort(port, number)) return kBadPort;
    if (!ParseAddress(ip, sa.sin_addr)) return kBadAddress;
    sa.sin_port = htons(number);
    return 0;
}

} // namespace

TUdpSocket::~TUdpSocket() {
    Close();
}

bool TUdpSocket::Fail(int error) {
    lastError_.store(error, std::memory_order_release);
    return false;
}

bool TUdpSocket::Bind(std::string_view ip, std::string_view port) {
    sockaddr_in sa;
    if (int error = MakeAddress(ip, port, sa)) return Fail(error);
    // An already open descriptor is reused, so Bind can be retried on it.
    if (fd_ < 0) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return Fail(errno);
        // A new socket has no SO_RCVTIMEO yet, so the cached time-out is cleared.
        receiveTimeoutMs_ = 0;
    }
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) return Fail(errno);
    lastError_.store(kUdpOk, std::memory_order_release);
    return true;
}

bool TUdpSocket::Connect(std::string_view ip, std::string_view port) {
    if (fd_ < 0) return Fail(EBADF);
    sockaddr_in sa;
    // A text that does not parse leaves the socket with its former peer.
    if (int error = MakeAddress(ip, port, sa)) return Fail(error);
    // Port 0 is valid for Bind but cannot address a peer.
    if (sa.sin_port == 0) return Fail(kBadPort);
    return Connect(TUdpAddress{sa.sin_addr.s_addr, ntohs(sa.sin_port)});
}

bool TUdpSocket::Lookup(std::string_view ip, std::string_view port, TUdpAddress& peer) {
    sockaddr_in sa;
    if (MakeAddress(ip, port, sa) != 0 || sa.sin_port == 0) return false;
    peer.Address = sa.sin_addr.s_addr;
    peer.Port = ntohs(sa.sin_port);
    return true;
}

bool TUdpSocket::Connect(const TUdpAddress& peer) {
    if (fd_ < 0) return Fail(EBADF);
    // Packed as address << 16 | port with bit 63 set. The set bit keeps the value non-zero even
    // for address 0 and port 0, since 0 means no peer. The release store lets the receive and send
    // threads see a new peer without a lock.
    peer_.store(kHasPeer | std::uint64_t(peer.Address) << 16 | peer.Port,
                std::memory_order_release);
    lastError_.store(kUdpOk, std::memory_order_release);
    return true;
}

bool TUdpSocket::FromPeer(const void* sender) const {
    const std::uint64_t peer = peer_.load(std::memory_order_acquire);
    // Without a peer every sender is taken. Close resets the peer, so this holds until the next
    // Connect.
    if (peer == 0) return true;
    const auto* from = static_cast<const sockaddr_in*>(sender);
    return from->sin_family == AF_INET &&
           (std::uint64_t(from->sin_addr.s_addr) << 16 | ntohs(from->sin_port)) ==
               (peer & ~kHasPeer);
}

long TUdpSocket::SendNow(const char* data, std::size_t size) {
    const std::uint64_t peer = peer_.load(std::memory_order_acquire);
    if (peer == 0) {
        errno = EDESTADDRREQ;
        return -1;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // Unpacks the value stored by Connect: bits 16–47 hold the address in network order, the low
    // 16 bits the port.
    sa.sin_addr.s_addr = std::uint32_t((peer & ~kHasPeer) >> 16);
    sa.sin_port = htons(std::uint16_t(peer & 0xFFFF));
    // MSG_DONTWAIT keeps a full send buffer from blocking; the caller sees EAGAIN instead.
    // MSG_NOSIGNAL suppresses SIGPIPE.
    return ::sendto(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
}

int TUdpSocket::Receive(char* buffer, int capacity, int timeoutMs) {
    if (fd_ < 0) {
        Fail(EBADF);
        return -1;
    }
    // A blocking receive with the socket's own time-out: one system call per datagram,
    // whether one is waiting or not.
    int flags = 0;
    if (timeoutMs <= 0) {
        // A zero or negative time-out means a single non-blocking attempt.
        flags = MSG_DONTWAIT; // a time-out of 0 would mean: wait for ever
    } else if (timeoutMs != receiveTimeoutMs_) {
        // setsockopt runs only when the time-out changes. For example, 1500 ms becomes {1 s,
        // 500000 µs} and is cached, so repeat calls with 1500 cost one recvfrom each.
        const timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) {
            Fail(errno);
            return -1;
        }
        receiveTimeoutMs_ = timeoutMs;
    }
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer, static_cast<std::size_t>(capacity), flags,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Datagrams from other senders are consumed and discarded. Each one restarts the wait, so
        // on a blocking socket the total wait can exceed the time-out.
        if (n >= 0 && !FromPeer(&from)) continue; // someone else's: not for this port
        if (n >= 0) {
            lastError_.store(kUdpOk, std::memory_order_relaxed);
            return static_cast<int>(n);
        }
        // An expired SO_RCVTIMEO, an empty non-blocking socket and a signal interruption all
        // report kUdpTimeout.
        Fail(errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kUdpTimeout : errno);
        return -1;
    }
}

int TUdpSocket::ReceiveOrWake(char* buffer, int capacity, int timeoutMs, int wakeFd) {
    if (fd_ < 0) {
        Fail(EBADF);
        return -1;
    }
    for (;;) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        // The socket is drained without blocking first, so datagrams already queued never cost a
        // poll.
        const ssize_t n = ::recvfrom(fd_, buffer, static_cast<std::size_t>(capacity),
                                     MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                                     &fromLength);
        if (n >= 0 && !FromPeer(&from)) continue;
        if (n >= 0) {
            lastError_.store(kUdpOk, std::memory_order_relaxed);
            return static_cast<int>(n);
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail(errno);
            return -1;
        }
        // Sleeps on the socket and the wake descriptor together. The wake descriptor is not
        // drained here; draining is left to whoever signalled it.
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            Fail(errno);
            return -1;
        }
        // A readable or erroring socket loops back to recvfrom, which then returns the datagram or
        // the error. A poll time-out or a readable wake descriptor returns kUdpTimeout.
        if (ready == 0 || !(fds[0].revents & (POLLIN | POLLERR))) {
            Fail(kUdpTimeout);
            return -1;
        }
    }
}

int TUdpSocket::SetReceiveBuffer(int bytes) {
    if (fd_ < 0) return 0;
    // Beyond the system's limit only with the right to raise it; otherwise up to the limit.
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int granted = 0;
    socklen_t length = sizeof granted;
    ::getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &granted, &length);
    return granted;
}

bool TUdpSocket::Send(std::string_view data) {
    if (fd_ < 0) return Fail(EBADF);
    for (int waits = 0;;) {
        const ssize_t n = SendNow(data.data(), data.size());
        if (n >= 0) break;
        if (errno == EINTR) continue;
        // A full send buffer drains quickly; wait a little, never for ever.
        if (errno != EAGAIN || ++waits > 10) return Fail(errno);
        pollfd pfd{fd_, POLLOUT, 0};
        ::poll(&pfd, 1, 10);
    }
    lastError_.store(kUdpOk, std::memory_order_release);
    return true;
}

void TUdpSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Clearing the peer makes a later SendNow fail with EDESTADDRREQ until Connect is called
    // again.
    peer_.store(0, std::memory_order_release);
}

std::string TUdpSocket::LastErrorText() const {
    switch (const int error = LastError()) {
    case kUdpOk:
        return "ok";
    case kUdpTimeout:
        return "receive time-out";
    case kBadAddress:
        return "invalid address";
    case kBadPort:
        return "invalid port";
    default:
        // Positive values are errno codes; the three negative ones have their own texts above.
        return std::strerror(error);
    }
}

std::uint16_t TUdpSocket::LocalPort() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    // A closed socket and a failed getsockname both return 0, the same as "not bound".
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohs(sa.sin_port);
}
