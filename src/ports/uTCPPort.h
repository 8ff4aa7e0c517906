// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP port: as a client it connects to a device's socket, as a server it listens and
// takes one client at a time. The byte stream is framed like a serial line; commands go
// out whole and in order. A client whose connection drops has lost its device, like an
// unplugged serial adapter; a server that loses its client waits for the next one.
#pragma once

#include "datapath/uCommand.h"
#include "datapath/uInputFramer.h"
#include "ports/uPortKinds.h"
#include "ports/uPortThread.h"
#include "ports/uPortWriter.h"
#include "ports/uPorts.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

class TTCPPort;

enum class TTcpMode { Client = 0, Server = 1 };

// The threads of a TCP port: the receive thread reads and frames, accepts and refuses
// clients in server mode; a writer per connection sends. Neither waits for the other.
class TTCPThread {
public:
    static constexpr int kQueueSlots = 1024;
    // How long a client waits for the far end to answer its connect.
    static constexpr int kConnectTimeoutMs = 1000;
    // A server that cannot take a waiting client (no descriptor left) tries again this
    // much later, and reads its connection meanwhile.
    static constexpr int kAcceptPauseMs = 200;

    TTCPThread(TTCPPort& port, int silenceLimitMs);
    ~TTCPThread();

    // Connects (client) or starts listening (server); false when it cannot.
    bool Open(TTcpMode mode, const std::string& ip, const std::string& port);
    void Start();
    // Stops the threads and closes every socket.
    void Stop();
    bool Running() const { return thread_.Running(); }
    // Never waits for the socket: sent, queued, or dropped and counted. False while no
    // client is connected.
    bool Send(std::string_view text);
    // The connection of a client dropped.
    bool Lost() const;
    bool HasClient() const;
    std::uint64_t Dropped() const;
    // A server that could not take a waiting client the last time it tried.
    bool AcceptFailing() const { return acceptFailing_.load(); }
    // The listening socket's port (server mode).
    int ListenFd() const { return listenFd_; }

private:
    void Run(std::stop_token stop);
    // A server takes a waiting client: it replaces a connection that said nothing for the
    // silence limit (a device that rebooted left it behind), else it is closed.
    void TakeClient();
    // Takes a connection with a writer of its own; false (the socket closed) when no
    // writer can be made, as when the system has no descriptor left.
    bool Adopt(int fd);
    // The connection ended: what was half received is dropped, the socket closed.
    void DropConnection();
    // Reads what the connection has; false when it ended.
    bool ReadConnection();

    TTCPPort& port_;
    TTcpMode mode_ = TTcpMode::Client;
    const int silenceLimitMs_;
    int listenFd_ = -1;
    // Receive thread only: when the connection last delivered bytes; when to accept again.
    std::chrono::steady_clock::time_point lastHeard_;
    std::chrono::steady_clock::time_point acceptAgain_;
    std::atomic<bool> acceptFailing_{false};
    int connectionFd_ = -1; // written by the receive thread only, once running
    std::atomic<bool> lost_{false};
    TInputFramer framer_;
    char buffer_[4096];

    // Guards the writer against a send while the receive thread changes connections.
    mutable std::mutex writerLock_;
    std::unique_ptr<TPortWriter> writer_;
    std::uint64_t droppedBefore_ = 0; // by the connections before this one

    TPortThread thread_; // last: stops before the members it uses go away
};

inline constexpr const char* DefaultTcpIp = "127.0.0.1";
inline constexpr const char* DefaultTcpPort = "15005";
// A server's client that sent nothing for this long gives way to a new one.
inline constexpr int DefaultTcpSilenceLimitMs = 10000;

class TTCPPort : public TQDPort {
public:
    explicit TTCPPort(TPortList& list) : TQDPort(list) {}
    ~TTCPPort() override;

    bool Connect() override;
    void Disconnect() override;
    void Start() override;
    // A client's connection dropped; a server never loses its device.
    bool ConnectionLost() const override;
    std::uint64_t Dropped() const override;
    bool Send(std::string_view text) override;
    // "TCP 127.0.0.1 /15005", "TCP-Server 127.0.0.1 /15005".
    std::string Description() const override;
    static constexpr TPortKind kKind = TPortKind::Tcp;
    TPortKind Kind() const override { return kKind; }
    // Its row in the kind table (uPortKinds): the settings in file order, the box's line.
    static void Describe(TSchemaOf<TTCPPort>& s);
    static std::string Summary(const TTCPPort& port, const TTextLookup& text);

    // A server with a client connected now.
    bool HasClient() const;
    // A server that cannot take a waiting client (out of descriptors) shows it as a link
    // that is down.
    bool LinkUp() const override;
    // Taken at the next connect.
    void SetSilenceLimitMs(int ms) { silenceLimitMs_.store(ms); }
    // The port a server listens on (useful after listening on port "0"); 0 otherwise.
    int ListeningPort() const;

    // Settings, as typed; taken at the next connect. A client connects to ip:port, a server
    // listens there.
    TTcpMode Mode() const;
    void SetMode(TTcpMode mode);
    int ModeNumber() const { return int(Mode()); }
    void SetModeNumber(int mode) { SetMode(mode == 1 ? TTcpMode::Server : TTcpMode::Client); }
    std::string Ip() const;
    void SetIp(const std::string& ip);
    std::string Port() const;
    void SetPort(const std::string& port);

private:
    friend class TTCPThread;

    mutable std::mutex settingsLock_;
    TTcpMode mode_ = TTcpMode::Client;
    std::string ip_ = DefaultTcpIp;
    std::string port_ = DefaultTcpPort;
    std::atomic<int> silenceLimitMs_{DefaultTcpSilenceLimitMs};

    mutable std::mutex threadLock_;
    std::unique_ptr<TTCPThread> thread_;
    std::uint64_t droppedBefore_ = 0;
};
