// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uTCPPort.h"

#include "ports/uTcpSocket.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The silence limit is fixed for this thread's lifetime, so a changed limit only applies from the
// next Connect. The framer delivers into the owning port's input.
TTCPThread::TTCPThread(TTCPPort& port, int silenceLimitMs)
    : port_(port), silenceLimitMs_(silenceLimitMs), framer_(port.Input()) {}

TTCPThread::~TTCPThread() {
    Stop();
}

// mode_ is stored first, so Lost() answers for this mode even when opening fails. A server only
// starts listening here, and its clients come later through the receive thread. A client connects
// here, blocking up to kConnectTimeoutMs, and Adopt gives it its writer before Start, so
// connectionFd_ is set before the receive thread runs.
bool TTCPThread::Open(TTcpMode mode, const std::string& ip, const std::string& port) {
    mode_ = mode;
    if (!thread_.Valid()) return false;
    int error = 0;
    if (mode == TTcpMode::Server) {
        listenFd_ = tcpsocket::Listen(ip, port, error);
        return listenFd_ >= 0;
    }
    const int fd = tcpsocket::ConnectTo(ip, port, kConnectTimeoutMs, error);
    return fd >= 0 && Adopt(fd);
}

void TTCPThread::Start() {
    thread_.Start([this](std::stop_token stop) { Run(std::move(stop)); });
}

// The receive thread is stopped first, so no poll or recv runs on a descriptor while it is being
// closed. Then the connection is closed in an orderly way, and finally the listening socket.
void TTCPThread::Stop() {
    thread_.Stop();
    DropConnection();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

// The writer is built before any state changes. On failure the descriptor is closed here, so
// callers never close it themselves. Resetting the framer keeps leftovers of an earlier connection
// out of the new one. Resetting lastHeard_ gives a fresh connection a full silence limit before
// another client may replace it.
bool TTCPThread::Adopt(int fd) {
    auto writer = std::make_unique<TPortWriter>(kQueueSlots);
    if (!writer->Ready()) {
        ::close(fd);
        return false;
    }
    framer_.Reset();
    lastHeard_ = std::chrono::steady_clock::now();
    writer->Start(fd, TPortWriter::TMode::StreamSocket, [this] { port_.ReportLoss(); });
    // The descriptor and the writer are published together under writerLock_, and only after the
    // writer has started, so Send and HasClient never see one without the other.
    std::lock_guard lock(writerLock_);
    connectionFd_ = fd;
    writer_ = std::move(writer);
    return true;
}

// The writer and descriptor are taken out under the lock. The writer is stopped and the socket
// closed only after the lock is released, so a concurrent Send is not held up by the shutdown.
// With no connection, fd is -1 and CloseGracefully does nothing.
void TTCPThread::DropConnection() {
    std::unique_ptr<TPortWriter> finished;
    int fd;
    {
        std::lock_guard lock(writerLock_);
        finished = std::move(writer_);
        fd = connectionFd_;
        connectionFd_ = -1;
        // Carrying the finished writer's count forward keeps Dropped() a running total across
        // connections.
        if (finished) droppedBefore_ += finished->Dropped();
    }
    // A command cut off by the end of the connection is not handed on as if complete.
    framer_.DropCommand();
    if (finished) finished->Stop();
    tcpsocket::CloseGracefully(fd);
}

// False while no connection has a writer, which for a server means no client is connected.
bool TTCPThread::Send(std::string_view text) {
    std::lock_guard lock(writerLock_);
    return writer_ && writer_->Send(text);
}

// A server is never lost. A client is lost once the receive thread saw its connection end, or once
// its writer reports a failure.
bool TTCPThread::Lost() const {
    if (mode_ != TTcpMode::Client) return false;
    if (lost_.load()) return true;
    std::lock_guard lock(writerLock_);
    return writer_ && writer_->Failed();
}

bool TTCPThread::HasClient() const {
    std::lock_guard lock(writerLock_);
    return writer_ != nullptr;
}

std::uint64_t TTCPThread::Dropped() const {
    std::lock_guard lock(writerLock_);
    return droppedBefore_ + (writer_ ? writer_->Dropped() : 0);
}

// Loops only to retry after EINTR, so each poll wake-up costs one recv. It returns true when bytes
// arrived or nothing is ready yet. For example, an orderly close by the far end gives n == 0,
// which is neither positive nor an error, so the result is false and the caller drops the
// connection.
bool TTCPThread::ReadConnection() {
    for (;;) {
        const ssize_t n = ::recv(connectionFd_, buffer_, sizeof buffer_, 0);
        if (n > 0) {
            lastHeard_ = std::chrono::steady_clock::now();
            const std::string_view chars(buffer_, std::size_t(n));
            // The monitor sees every raw byte, including those of commands the framer has not
            // completed yet.
            if (port_.Monitored())
                for (char c : chars)
                    port_.MonitorChar(std::uint8_t(c));
            // Each complete command goes to Deliver. A partial command stays in the framer until
            // later reads complete it.
            framer_.FeedStream(chars, [this](std::string_view command, bool silent) {
                port_.Deliver(command, silent);
            });
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void TTCPThread::TakeClient() {
    using namespace std::chrono;
    const int fd = tcpsocket::Accept(listenFd_);
    if (fd < 0) {
        // EAGAIN or EWOULDBLOCK means nobody was waiting, and ECONNABORTED means the client gave
        // up. Any other error, such as EMFILE, leaves the client queued.
        const bool waitsStill = errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED;
        // The client stays readable on the listening socket: without a pause this loop
        // would spin until a descriptor is free.
        if (waitsStill) acceptAgain_ = steady_clock::now() + milliseconds(kAcceptPauseMs);
        // LinkUp reports the port as down while this flag is set.
        acceptFailing_.store(waitsStill);
        return;
    }
    acceptFailing_.store(false);
    if (connectionFd_ >= 0) {
        // With the default 10000 ms limit: if the current connection last sent bytes 3 s ago, the
        // newcomer is closed; if it last sent 12 s ago, the old connection is dropped and the
        // newcomer adopted.
        if (steady_clock::now() - lastHeard_ < milliseconds(silenceLimitMs_)) {
            // One client at a time: a second one is told so by an orderly close.
            tcpsocket::CloseGracefully(fd);
            return;
        }
        DropConnection();
    }
    // Taken with the last descriptor, it could not get a writer: closed, and shown like a
    // client that cannot be taken.
    if (!Adopt(fd)) {
        // Pausing here makes a failed adopt wait like a failed accept instead of retrying at once.
        acceptAgain_ = steady_clock::now() + milliseconds(kAcceptPauseMs);
        acceptFailing_.store(true);
    }
}

void TTCPThread::Run(std::stop_token stop) {
    using namespace std::chrono;
    while (!stop.stop_requested()) {
        // Asleep until data or a client comes, or a stop request wakes it; after a failed
        // accept the listening socket rests for a while.
        int timeoutMs = -1;
        // A local -1 makes poll ignore the listening socket until acceptAgain_ passes, because
        // poll skips negative descriptors. The same happens to connectionFd_ while no client is
        // connected.
        int listenFd = listenFd_;
        if (listenFd >= 0 && steady_clock::now() < acceptAgain_) {
            listenFd = -1;
            // duration_cast truncates, so 199.6 ms left gives 199 + 1 = 200 ms. Without the +1,
            // poll could wake just before acceptAgain_ and the loop would spin once more.
            timeoutMs =
                int(duration_cast<milliseconds>(acceptAgain_ - steady_clock::now()).count()) + 1;
        }
        pollfd fds[3] = {
            {thread_.StopFd(), POLLIN, 0}, {connectionFd_, POLLIN, 0}, {listenFd, POLLIN, 0}};
        if (::poll(fds, 3, timeoutMs) < 0) {
            if (errno != EINTR) thread_.Pause();
            continue;
        }
        // A wake-up caused by the stop descriptor ends the loop without touching the sockets.
        if (stop.stop_requested()) break;
        // revents also carries POLLHUP and POLLERR. ReadConnection then tells data from an ended
        // connection.
        if (fds[1].revents && !ReadConnection()) {
            DropConnection();
            // Only a client reports loss; a server keeps listening and waits for its next client.
            if (mode_ == TTcpMode::Client) {
                lost_.store(true);
                port_.ReportLoss();
            }
        }
        if (fds[2].revents) TakeClient();
    }
}

TTCPPort::~TTCPPort() {
    Disconnect();
}

// The settings are copied under settingsLock_ so the thread opens with one consistent set. The
// possibly blocking open runs without threadLock_, so Send, Dropped and the other queries do not
// wait on a connect. droppedBefore_ restarts at zero for the new session. On failure the new
// thread is destroyed and thread_ is left unchanged.
bool TTCPPort::Connect() {
    if (IsConnected()) return true;
    TTcpMode mode;
    std::string ip, port;
    {
        std::lock_guard lock(settingsLock_);
        mode = mode_, ip = ip_, port = port_;
    }
    auto thread = std::make_unique<TTCPThread>(*this, silenceLimitMs_.load());
    const bool opened = thread->Open(mode, ip, port);
    {
        std::lock_guard lock(threadLock_);
        droppedBefore_ = 0;
        if (opened) thread_ = std::move(thread);
    }
    connected_.store(opened);
    UpdateIndicator();
    return opened;
}

// Nothing starts unless Connect succeeded.
void TTCPPort::Start() {
    if (thread_ && IsConnected()) thread_->Start();
}

// Once thread_ is moved out, Send and the queries see no thread. The stopped thread is destroyed
// when the block ends, after the lock is released. droppedBefore_ keeps its final count for
// Dropped() after the disconnect.
void TTCPPort::Disconnect() {
    if (!thread_) return;
    // Outside the lock: the receive thread may be sending on this very port.
    thread_->Stop();
    std::unique_ptr<TTCPThread> finished;
    {
        std::lock_guard lock(threadLock_);
        connected_.store(false);
        finished = std::move(thread_);
        droppedBefore_ = finished->Dropped();
    }
}

bool TTCPPort::ConnectionLost() const {
    std::lock_guard lock(threadLock_);
    return thread_ && thread_->Lost();
}

std::uint64_t TTCPPort::Dropped() const {
    std::lock_guard lock(threadLock_);
    return thread_ ? thread_->Dropped() : droppedBefore_;
}

// Holding threadLock_ keeps Disconnect from destroying the thread while a send is in progress.
bool TTCPPort::Send(std::string_view text) {
    std::lock_guard lock(threadLock_);
    if (!IsConnected() || !thread_) return false;
    return thread_->Send(text);
}

bool TTCPPort::HasClient() const {
    std::lock_guard lock(threadLock_);
    return thread_ && thread_->HasClient();
}

// Without a thread nothing has failed, so the link counts as up.
bool TTCPPort::LinkUp() const {
    std::lock_guard lock(threadLock_);
    return !thread_ || !thread_->AcceptFailing();
}

// A client's ListenFd is -1, for which LocalPort returns 0.
int TTCPPort::ListeningPort() const {
    std::lock_guard lock(threadLock_);
    return thread_ ? tcpsocket::LocalPort(thread_->ListenFd()) : 0;
}

std::string TTCPPort::Description() const {
    std::lock_guard lock(settingsLock_);
    return (mode_ == TTcpMode::Server ? "TCP-Server " : "TCP ") + ip_ + " /" + port_;
}

TTcpMode TTCPPort::Mode() const {
    std::lock_guard lock(settingsLock_);
    return mode_;
}

void TTCPPort::SetMode(TTcpMode mode) {
    {
        std::lock_guard lock(settingsLock_);
        mode_ = mode;
    }
    SettingsChanged();
}

std::string TTCPPort::Ip() const {
    std::lock_guard lock(settingsLock_);
    return ip_;
}

void TTCPPort::SetIp(const std::string& ip) {
    {
        std::lock_guard lock(settingsLock_);
        ip_ = ip;
    }
    SettingsChanged();
}

std::string TTCPPort::Port() const {
    std::lock_guard lock(settingsLock_);
    return port_;
}

void TTCPPort::SetPort(const std::string& port) {
    {
        std::lock_guard lock(settingsLock_);
        port_ = port;
    }
    SettingsChanged();
}

// ---------------------------------------------------------------- the kind

void TTCPPort::Describe(TSchemaOf<TTCPPort>& s) {
    using P = TTCPPort;
    // The mode is stored as the text "client" or "server" and maps to 0 and 1 through ModeNumber.
    // The address row shows ip with port as its second field, and port is registered again below
    // as a setting of its own.
    s.Enum("mode", {"client", "server"}, &P::ModeNumber, &P::SetModeNumber)
        .Row(srChoice, "uinterfacesheet.sintfmode", 0)
        .Items({"uinterfacesheet.sintftcpclient", "uinterfacesheet.sintftcpserver"});
    s.String("ip", &P::Ip, &P::SetIp)
        .Row(srTextPair, "uinterfacesheet.sintfaddress", 0)
        .Second("port")
        .Items({"uinterfacesheet.sintfip", "uinterfacesheet.sintfport"});
    s.String("port", &P::Port, &P::SetPort);
}

std::string TTCPPort::Summary(const TTCPPort& port, const TTextLookup& text) {
    const char* mode =
        port.Mode() == TTcpMode::Server ? "uportbox.stcpserver" : "uportbox.stcpclient";
    return text(mode) + " " + port.Ip() + " /" + port.Port() + " |";
}
