// SPDX-License-Identifier: GPL-3.0-or-later
// The network port: a UDP socket bound to a local address and connected to one peer. Each
// received datagram is framed on its own; each command is sent as one datagram.
#pragma once

#include "datapath/uCommand.h"
#include "datapath/uInputFramer.h"
#include "ports/uPortKinds.h"
#include "ports/uPortThread.h"
#include "ports/uPortWriter.h"
#include "ports/uPorts.h"
#include "ports/uUdpSocket.h"

#include <memory>
#include <mutex>
#include <string>

class TUDPPort;

// The threads of a UDP port, with the socket they share: the receive thread takes the
// datagrams, the writer sends; neither waits for the other.
class TUDPThread {
public:
    // A burst of datagrams waits in the system's receive buffer instead of being dropped.
    static constexpr int kReceiveBuffer = 4 * 1024 * 1024;
    static constexpr int kQueueSlots = 1024;

    explicit TUDPThread(TUDPPort& port);
    ~TUDPThread() { Stop(); }

    TUdpSocket& Socket() { return socket_; }
    // Binds and connects the socket, then starts the writer; false when either fails. A
    // peer's name is looked up here, never while sending.
    bool Open(const std::string& ip, const std::string& port, const std::string& peerIp,
              const std::string& peerPort);
    // The peer changed while connected: taken at once.
    void SetPeer(const TUdpAddress& peer) { socket_.Connect(peer); }
    void Start();
    void Stop();
    bool Running() const { return thread_.Running(); }
    // Never waits for the socket: sent as one datagram, queued, or dropped and counted.
    bool Send(std::string_view text) { return writer_.Send(text); }
    const TPortWriter& Writer() const { return writer_; }

private:
    void Run(std::stop_token stop);
    void HandleDatagram(std::string_view datagram);

    TUDPPort& port_;
    TUdpSocket socket_;
    TInputFramer framer_;
    std::unique_ptr<char[]> datagram_; // the largest UDP payload, allocated once
    TPortWriter writer_;
    TPortThread thread_; // last: stops before the members it uses go away
};

// Local and peer addresses start on the loopback interface, so a new port reaches no network
// before the user chooses addresses. The peer is another loopback address: the port never
// hears its own sends, and a device program on this machine can take port 15005 there.
inline constexpr const char* DefaultUdpIp = "127.0.0.1";
inline constexpr const char* DefaultUdpPeerIp = "127.0.0.2";
inline constexpr const char* DefaultUdpPort = "15005";

class TUDPPort : public TQDPort {
public:
    explicit TUDPPort(TPortList& list) : TQDPort(list) {}
    ~TUDPPort() override;

    bool Connect() override;
    void Disconnect() override;
    void Start() override;
    bool Send(std::string_view text) override;
    // "UDP 127.0.0.1 /15005": the peer.
    std::string Description() const override;
    static constexpr TPortKind kKind = TPortKind::Udp;
    TPortKind Kind() const override { return kKind; }
    // Its row in the kind table (uPortKinds): the settings in file order, the box's line.
    static void Describe(TSchemaOf<TUDPPort>& s);
    static std::string Summary(const TUDPPort& port, const TTextLookup& text);

    std::uint64_t Dropped() const override;
    // The size of receive buffer the system granted at the last connect.
    int ReceiveBuffer() const { return receiveBuffer_.load(); }

    // Settings, as typed. The peer may be changed while connected: it is looked up at once
    // and the next send goes there; a text that does not parse keeps the former peer.
    std::string Ip() const;
    void SetIp(const std::string& ip);
    std::string Port() const;
    void SetPort(const std::string& port);
    std::string ClientIp() const;
    void SetClientIp(const std::string& ip);
    std::string ClientPort() const;
    void SetClientPort(const std::string& port);

private:
    friend class TUDPThread;

    mutable std::mutex settingsLock_;
    std::string ip_ = DefaultUdpIp;
    std::string port_ = DefaultUdpPort;
    std::string clientIp_ = DefaultUdpPeerIp;
    std::string clientPort_ = DefaultUdpPort;

    // The peer changed: take it now when connected.
    void PeerChanged();

    mutable std::mutex threadLock_;
    std::unique_ptr<TUDPThread> thread_;
    std::uint64_t droppedBefore_ = 0;
    std::atomic<int> receiveBuffer_{0};
};
