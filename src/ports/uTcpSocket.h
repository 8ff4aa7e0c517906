// SPDX-License-Identifier: GPL-3.0-or-later
// Thin layer over BSD TCP sockets: connect to a host with a time-out, listen on an address,
// accept. Every descriptor it hands out is non-blocking, closes on exec and sends small
// writes at once (a command is a few bytes, and a device waits for it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tcpsocket {

// Keepalive probes on every connection: the first after this much silence, then one
// every interval; after this many unanswered the connection is dead.
inline constexpr int kKeepIdleS = 5;
inline constexpr int kKeepIntervalS = 2;
inline constexpr int kKeepCount = 3;
inline constexpr unsigned kUserTimeoutMs = 15000;

// A connected socket to host:port, or -1 (error set to an errno value, or to ETIMEDOUT
// when nobody answered within timeoutMs). Host names go through the resolver.
int ConnectTo(std::string_view host, std::string_view port, int timeoutMs, int& error);
// A socket listening on ip:port ("0" lets the system choose), or -1 with error set. Its
// queue of waiting connects is the system's largest, so a burst of connects never waits.
int Listen(std::string_view ip, std::string_view port, int& error);
// The next waiting client of a listening socket, or -1 with errno set (EAGAIN: none
// waits; EMFILE and the like: one waits but cannot be taken now).
int Accept(int listenFd);
// The bound local port; 0 when not bound.
std::uint16_t LocalPort(int fd);
// Ends a connection with an orderly close, so the far side reads its end and no reset.
void CloseGracefully(int fd);

} // namespace tcpsocket
