// SPDX-License-Identifier: GPL-3.0-or-later
// Thin layer over a BSD UDP socket (IPv4): bind, choose one peer, receive one datagram
// with a time-out, send one datagram, last error, close. The peer is kept here rather than
// connected in the system, so that it can change while one thread receives and another
// sends: datagrams from anyone else are read and dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kUdpOk = 0;
inline constexpr int kUdpTimeout = -1;

// An IPv4 address and port, looked up once and then used as often as needed.
struct TUdpAddress {
    std::uint32_t Address = 0; // network byte order
    std::uint16_t Port = 0;    // host byte order
};

class TUdpSocket {
public:
    TUdpSocket() = default;
    ~TUdpSocket();
    TUdpSocket(const TUdpSocket&) = delete;
    TUdpSocket& operator=(const TUdpSocket&) = delete;

    // Creates the socket when needed and binds it. Port "0" lets the system choose.
    bool Bind(std::string_view ip, std::string_view port);
    // Sets the only peer: sends go there and only its datagrams are received.
    bool Connect(std::string_view ip, std::string_view port);
    bool Connect(const TUdpAddress& peer);
    // Looks a peer up (a host name through the resolver): slow, so never while sending.
    // False when the text does not name an address and port.
    static bool Lookup(std::string_view ip, std::string_view port, TUdpAddress& peer);
    // One datagram into buffer (longer ones are cut to capacity). Returns its length, or -1 on
    // time-out (LastError kUdpTimeout) or error.
    int Receive(char* buffer, int capacity, int timeoutMs);
    // The same, waiting as long as it takes (timeoutMs -1) or until wakeFd becomes readable;
    // a wake-up returns -1 with LastError kUdpTimeout.
    int ReceiveOrWake(char* buffer, int capacity, int timeoutMs, int wakeFd);
    // Asks the system for a receive buffer of this many bytes, so that a burst waits in it
    // instead of being dropped; returns the size granted.
    int SetReceiveBuffer(int bytes);
    // data as one datagram to the peer.
    bool Send(std::string_view data);
    // One datagram to the peer without waiting: what sendto() returns, errno set on -1
    // (EDESTADDRREQ while there is no peer).
    long SendNow(const char* data, std::size_t size);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    int LastError() const { return lastError_.load(std::memory_order_acquire); }
    std::string LastErrorText() const;
    // The bound local port (useful after binding port 0); 0 when not bound.
    std::uint16_t LocalPort() const;

private:
    bool Fail(int error);
    // Whether a datagram from this sender is to be taken.
    bool FromPeer(const void* sender) const;

    // Address (network order) << 16 | port, with kHasPeer set; 0 while there is none.
    static constexpr std::uint64_t kHasPeer = std::uint64_t(1) << 63;
    std::atomic<std::uint64_t> peer_{0};

    int fd_ = -1;
    int receiveTimeoutMs_ = 0; // the one set on the socket; 0: none yet
    std::atomic<int> lastError_{kUdpOk};
};
