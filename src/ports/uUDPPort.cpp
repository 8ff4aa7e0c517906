// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uUDPPort.h"

namespace {

// 64 KiB, allocated once per thread, holds any IPv4 UDP payload, so no received datagram is cut to
// fit.
constexpr int MaxDatagram = 65536;

} // namespace

// The framer writes into the port's input. The writer gets kQueueSlots queue slots for sends that
// cannot go out at once.
TUDPThread::TUDPThread(TUDPPort& port)
    : port_(port), framer_(port.Input()), datagram_(std::make_unique<char[]>(MaxDatagram)),
      writer_(kQueueSlots) {}

bool TUDPThread::Open(const std::string& ip, const std::string& port, const std::string& peerIp,
                      const std::string& peerPort) {
    // Only the peer's datagrams are taken.
    if (!socket_.Bind(ip, port) || !socket_.Connect(peerIp, peerPort)) {
        // Bind may already have created the descriptor before Bind or Connect failed, so it is
        // closed here.
        socket_.Close(); // do not keep the local port taken
        return false;
    }
    // Kept so that ReceiveBuffer() can report the size granted without touching the socket.
    port_.receiveBuffer_.store(socket_.SetReceiveBuffer(kReceiveBuffer));
    // The writer starts here, not in Start, so Send works as soon as Connect succeeds. It uses
    // SendNow, which never blocks, and reports losses through the port.
    writer_.Start(
        socket_.Fd(), TPortWriter::TMode::Datagram, [this] { port_.ReportLoss(); },
        [this](const char* data, std::size_t size) { return socket_.SendNow(data, size); });
    return true;
}

void TUDPThread::Start() {
    thread_.Start([this](std::stop_token stop) { Run(std::move(stop)); });
}

void TUDPThread::Stop() {
    // The receive thread stops first, because its wake descriptor interrupts the endless poll in
    // ReceiveOrWake. Only then is the writer stopped.
    thread_.Stop();
    writer_.Stop();
}

void TUDPThread::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        // Asleep until a datagram comes or a stop request wakes it.
        const int length =
            socket_.ReceiveOrWake(datagram_.get(), MaxDatagram, -1, thread_.StopFd());
        if (length >= 0) {
            HandleDatagram(std::string_view(datagram_.get(), std::size_t(length)));
        } else if (socket_.LastError() != kUdpTimeout) {
            // E.g. the peer's port is closed (ICMP): keep listening, without spinning.
            thread_.Pause();
        }
    }
}

void TUDPThread::HandleDatagram(std::string_view datagram) {
    // Byte-by-byte monitoring is done only when a monitor is attached. The framing below runs on
    // every datagram.
    if (port_.Monitored())
        for (char c : datagram)
            port_.MonitorChar(std::uint8_t(c));
    // Each datagram is framed on its own, so a command never spans two datagrams.
    framer_.FeedDatagram(datagram, [this](std::string_view command, bool silent) {
        port_.Deliver(command, silent);
    });
    // The terminal shows where each datagram ended.
    port_.MonitorChar('|');
}

TUDPPort::~TUDPPort() {
    Disconnect();
}

bool TUDPPort::Connect() {
    // An existing connection is kept as it is; no second thread is made.
    if (IsConnected()) return true;
    {
        std::lock_guard lock(threadLock_);
        thread_ = std::make_unique<TUDPThread>(*this);
    }
    std::string ip, port, peerIp, peerPort;
    {
        // The settings are copied under their lock so that Open, which may query a name server,
        // runs without holding it.
        std::lock_guard lock(settingsLock_);
        ip = ip_, port = port_, peerIp = clientIp_, peerPort = clientPort_;
    }
    // Dropped() reads the live writer from now on, so the count kept from the former connection is
    // cleared.
    droppedBefore_ = 0;
    const bool opened = thread_->Open(ip, port, peerIp, peerPort);
    // On failure thread_ stays allocated but unconnected. Start and Send both check IsConnected
    // and do nothing.
    connected_.store(opened);
    UpdateIndicator();
    return opened;
}

void TUDPPort::Start() {
    if (thread_ && IsConnected()) thread_->Start();
}

void TUDPPort::Disconnect() {
    if (!thread_) return;
    thread_->Stop(); // outside the lock, as for the serial port
    std::unique_ptr<TUDPThread> finished;
    {
        std::lock_guard lock(threadLock_);
        connected_.store(false);
        // After this move, Send, Dropped and PeerChanged find no thread. The final dropped count
        // is kept so that Dropped() still reports it after disconnecting.
        finished = std::move(thread_);
        droppedBefore_ = finished->Writer().Dropped();
    }
    // The socket is closed after the lock is released. The thread object is destroyed when
    // finished leaves scope.
    finished->Socket().Close();
}

std::uint64_t TUDPPort::Dropped() const {
    std::lock_guard lock(threadLock_);
    // Gives the live count while a thread exists, otherwise the count saved by the last
    // Disconnect.
    return thread_ ? thread_->Writer().Dropped() : droppedBefore_;
}

void TUDPPort::PeerChanged() {
    std::string peerIp, peerPort;
    {
        std::lock_guard lock(settingsLock_);
        peerIp = clientIp_, peerPort = clientPort_;
    }
    // While disconnected, the new peer is simply read by the next Connect.
    if (!IsConnected()) return; // looked up when connecting
    // Looked up here, on the thread that changed the setting, and outside every lock: a
    // slow name server holds up no sender.
    TUdpAddress peer;
    // A text that names no address, or uses port 0, keeps the socket's former peer.
    if (!TUdpSocket::Lookup(peerIp, peerPort, peer)) return;
    std::lock_guard lock(threadLock_);
    // Checked again under the lock: the port may have disconnected during the lookup.
    if (thread_ && IsConnected()) thread_->SetPeer(peer);
}

bool TUDPPort::Send(std::string_view text) {
    // Holding threadLock_ keeps Disconnect from moving the thread away during the send.
    std::lock_guard lock(threadLock_);
    if (!IsConnected() || !thread_) return false;
    return thread_->Send(text);
}

std::string TUDPPort::Description() const {
    std::lock_guard lock(settingsLock_);
    return "UDP " + clientIp_ + " /" + clientPort_;
}

std::string TUDPPort::Ip() const {
    std::lock_guard lock(settingsLock_);
    return ip_;
}

void TUDPPort::SetIp(const std::string& ip) {
    {
        std::lock_guard lock(settingsLock_);
        ip_ = ip;
    }
    // The local address is read only by Connect, so there is no PeerChanged here.
    SettingsChanged();
}

std::string TUDPPort::Port() const {
    std::lock_guard lock(settingsLock_);
    return port_;
}

void TUDPPort::SetPort(const std::string& port) {
    {
        std::lock_guard lock(settingsLock_);
        port_ = port;
    }
    SettingsChanged();
}

std::string TUDPPort::ClientIp() const {
    std::lock_guard lock(settingsLock_);
    return clientIp_;
}

void TUDPPort::SetClientIp(const std::string& ip) {
    {
        std::lock_guard lock(settingsLock_);
        clientIp_ = ip;
    }
    // The settings lock is released before this call, because PeerChanged takes the same
    // non-recursive mutex again.
    PeerChanged();
    SettingsChanged();
}

std::string TUDPPort::ClientPort() const {
    std::lock_guard lock(settingsLock_);
    return clientPort_;
}

void TUDPPort::SetClientPort(const std::string& port) {
    {
        std::lock_guard lock(settingsLock_);
        clientPort_ = port;
    }
    PeerChanged();
    SettingsChanged();
}

// ---------------------------------------------------------------- the kind

void TUDPPort::Describe(TSchemaOf<TUDPPort>& s) {
    using P = TUDPPort;
    // The own address and port share one text-pair row. "port" is named as its second field and is
    // still declared on its own below.
    s.String("ip", &P::Ip, &P::SetIp)
        .Row(srTextPair, "uinterfacesheet.sintfownaddress", 0)
        .Second("port")
        .Items({"uinterfacesheet.sintfip", "uinterfacesheet.sintfport"});
    s.String("port", &P::Port, &P::SetPort);
    s.String("clientIp", &P::ClientIp, &P::SetClientIp)
        .Row(srTextPair, "uinterfacesheet.sintfremote", 0)
        .Second("clientPort")
        .Items({"uinterfacesheet.sintfip", "uinterfacesheet.sintfport"});
    s.String("clientPort", &P::ClientPort, &P::SetClientPort);
}

std::string TUDPPort::Summary(const TUDPPort& port, const TTextLookup&) {
    return port.Ip() + " /" + port.Port() + " | " + port.ClientIp() + " /" + port.ClientPort() +
           " |";
}
