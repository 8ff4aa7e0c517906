// The network port: a UDP socket bound to a local address and connected to one peer. Each
// received datagram is framed on its own; each command is sent as one datagram.
#pragma once

#include "datapath/uCommand.h"
#include "ports/uPortThread.h"
#include "ports/uPorts.h"
#include "ports/uUdpSocket.h"

#include <memory>
#include <mutex>
#include <string>

class TUDPPort;

// The receive thread of a UDP port, with the socket it owns.
class TUDPThread {
public:
    explicit TUDPThread(TUDPPort& port);
    ~TUDPThread() { thread_.Stop(); }

    TUdpSocket& Socket() { return socket_; }
    // Binds and connects the socket; false when either fails.
    bool Open(const std::string& ip, const std::string& port, const std::string& peerIp,
              const std::string& peerPort);
    void Start();
    void Stop() { thread_.Stop(); }
    bool Running() const { return thread_.Running(); }
    // Connects again to the port's current peer settings, then sends the text as one datagram.
    bool Send(std::string_view text);

private:
    void Run(std::stop_token stop);
    void HandleDatagram(std::string_view datagram);

    TUDPPort& port_;
    TUdpSocket socket_;
    TCommandFramer framer_;
    std::unique_ptr<char[]> datagram_; // the largest UDP payload, allocated once
    // Used by the one sender the gate lets through: the peer settings now, and those the
    // socket was last connected with (so a host name is not looked up for every send).
    std::string peerIp_, peerPort_;
    std::string connectedIp_, connectedPort_;
    TPortThread thread_; // last: stops before the members it uses go away
};

// Local and peer addresses start on the loopback interface, so a new port reaches no network
// before the user chooses addresses.
inline constexpr const char* DefaultUdpIp = "127.0.0.1";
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
    TPortKind Kind() const override { return TPortKind::Udp; }
    TFLSet* SettingsSet() const override { return EntrySet; }
    // "QDUDPPORT", once declared (see uPortSets.h).
    static TFLSet* EntrySet;

    // Settings, as typed. The peer may be changed while connected: the next send uses it.
    std::string Ip() const;
    void SetIp(const std::string& ip);
    std::string Port() const;
    void SetPort(const std::string& port);
    std::string ClientIp() const;
    void SetClientIp(const std::string& ip);
    std::string ClientPort() const;
    void SetClientPort(const std::string& port);
    // Copies the peer settings without allocating when the strings have room.
    void PeerAddress(std::string& ip, std::string& port) const;

private:
    friend class TUDPThread;

    mutable std::mutex settingsLock_;
    std::string ip_ = DefaultUdpIp;
    std::string port_ = DefaultUdpPort;
    std::string clientIp_ = DefaultUdpIp;
    std::string clientPort_ = DefaultUdpPort;

    std::mutex threadLock_;
    std::unique_ptr<TUDPThread> thread_;
};
