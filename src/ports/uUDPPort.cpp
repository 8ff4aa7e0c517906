#include "ports/uUDPPort.h"

namespace {

constexpr int MaxDatagram = 65536;

} // namespace

TUDPThread::TUDPThread(TUDPPort& port)
    : port_(port), datagram_(std::make_unique<char[]>(MaxDatagram)) {}

bool TUDPThread::Open(const std::string& ip, const std::string& port, const std::string& peerIp,
                      const std::string& peerPort) {
    connectedIp_ = peerIp;
    connectedPort_ = peerPort;
    // Connected to its peer for good: only the peer's datagrams are taken.
    if (socket_.Bind(ip, port) && socket_.Connect(peerIp, peerPort)) return true;
    socket_.Close(); // do not keep the local port taken
    return false;
}

void TUDPThread::Start() {
    thread_.Start([this](std::stop_token stop) { Run(std::move(stop)); });
}

bool TUDPThread::Send(std::string_view text) {
    if (thread_.StopRequested()) return false;
    thread_.Gate.BeginSend();
    // The peer may have been changed since; a text that does not parse keeps the former peer,
    // and there is nothing to tell the user.
    port_.PeerAddress(peerIp_, peerPort_);
    if (peerIp_ != connectedIp_ || peerPort_ != connectedPort_) {
        socket_.Connect(peerIp_, peerPort_);
        connectedIp_.assign(peerIp_);
        connectedPort_.assign(peerPort_);
    }
    const bool sent = socket_.Send(text);
    thread_.Gate.EndSend();
    return sent;
}

void TUDPThread::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        thread_.Gate.BeginRead();
        const int length = socket_.Receive(datagram_.get(), MaxDatagram, PortReadTimeoutMs);
        thread_.Gate.EndRead();
        if (length >= 0) {
            HandleDatagram(std::string_view(datagram_.get(), std::size_t(length)));
        } else if (socket_.LastError() != kUdpTimeout) {
            // E.g. the peer's port is closed (ICMP): keep polling, without spinning.
            thread_.Pause(stop);
        }
    }
}

void TUDPThread::HandleDatagram(std::string_view datagram) {
    if (port_.Monitored())
        for (char c : datagram)
            port_.MonitorChar(std::uint8_t(c));
    framer_.FeedDatagram(datagram, [this](std::string_view command, bool silent) {
        port_.Deliver(command, silent);
    });
    // The terminal shows where each datagram ended.
    port_.MonitorChar('|');
}

TFLSet* TUDPPort::EntrySet = nullptr;

TUDPPort::~TUDPPort() {
    Disconnect();
}

bool TUDPPort::Connect() {
    if (IsConnected()) return true;
    {
        std::lock_guard lock(threadLock_);
        thread_ = std::make_unique<TUDPThread>(*this);
    }
    std::string ip, port, peerIp, peerPort;
    {
        std::lock_guard lock(settingsLock_);
        ip = ip_, port = port_, peerIp = clientIp_, peerPort = clientPort_;
    }
    const bool opened = thread_->Open(ip, port, peerIp, peerPort);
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
        finished = std::move(thread_);
    }
    finished->Socket().Close();
}

bool TUDPPort::Send(std::string_view text) {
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
    SettingsChanged();
}

void TUDPPort::PeerAddress(std::string& ip, std::string& port) const {
    std::lock_guard lock(settingsLock_);
    ip.assign(clientIp_);
    port.assign(clientPort_);
}
