// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uTCPPort.h"

#include "ports/PortTestSupport.h"
#include "ports/uPortKinds.h"
#include "ports/uTcpSocket.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The device's end of a TCP connection, with blocking reads bounded in time.
class TPeer {
public:
    // Owns one socket descriptor and closes it on destruction. The move operations hand the
    // descriptor over and leave the source at -1, so only one object ever closes it.
    explicit TPeer(int fd = -1) : fd_(fd) {}
    ~TPeer() { Close(); }
    TPeer(TPeer&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TPeer& operator=(TPeer&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    bool Open() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // True only if one send takes the whole text. MSG_NOSIGNAL turns writing to a closed peer into
    // an error instead of a SIGPIPE.
    bool Write(std::string_view text) const {
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }
    // What arrives within timeoutMs, up to length bytes; "<end>" when the far end closed.
    std::string Read(std::size_t length, int timeoutMs = 1000) const {
        // Polls for the time left before one shared deadline, so the whole read is bounded even
        // across many small segments. It returns early with whatever arrived once the deadline
        // passes. Each recv asks for no more than is still missing. EAGAIN and EINTR retry; any
        // other error is treated like an orderly close.
        std::string got;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < length) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd pfd{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&pfd, 1, int(left.count())) <= 0) break;
            char buffer[512];
            const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, length - got.size()), 0);
            if (n == 0) return got + "<end>";
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR) continue;
                return got + "<end>";
            }
            got.append(buffer, std::size_t(n));
        }
        return got;
    }

private:
    int fd_;
};

// Connects to the loopback port with a 1000 timeout. A negative descriptor leaves the peer not
// Open.
TPeer ConnectPeer(int port) {
    int error = 0;
    return TPeer(tcpsocket::ConnectTo("127.0.0.1", std::to_string(port), 1000, error));
}

TEST(TTCPPort, NewPortIsALoopbackClient) {
    TPortList list;
    TTCPPort& port = list.AddPort<TTCPPort>();
    EXPECT_EQ(port.Mode(), TTcpMode::Client);
    EXPECT_EQ(port.Ip(), "127.0.0.1");
    EXPECT_EQ(port.Port(), "15005");
    EXPECT_EQ(port.Description(), "TCP 127.0.0.1 /15005");
    port.SetMode(TTcpMode::Server);
    EXPECT_EQ(port.Description(), "TCP-Server 127.0.0.1 /15005");
}

// Listening on "0" yields an ephemeral port, and closing it right away leaves nobody listening
// there. The server port then fails while another socket holds its address, and succeeds once that
// socket is closed.
TEST(TTCPPort, ConnectFailsWhenNobodyListensOrTheAddressIsTaken) {
    TPortList list;
    list.SetHub(nullptr);
    TTCPPort& client = list.AddPort<TTCPPort>();
    // A port that was free a moment ago: nobody listens there.
    int error = 0;
    const int probe = tcpsocket::Listen("127.0.0.1", "0", error);
    const std::string freePort = std::to_string(tcpsocket::LocalPort(probe));
    ::close(probe);
    client.SetPort(freePort);
    EXPECT_FALSE(client.Connect());
    client.SetIp("no such host!");
    EXPECT_FALSE(client.Connect());

    const int taken = tcpsocket::Listen("127.0.0.1", "0", error);
    TTCPPort& server = list.AddPort<TTCPPort>();
    server.SetMode(TTcpMode::Server);
    server.SetPort(std::to_string(tcpsocket::LocalPort(taken)));
    EXPECT_FALSE(server.Connect());
    ::close(taken);
    EXPECT_TRUE(server.Connect());
    server.Disconnect();
}

// One TCP port of the program talking to a device over loopback, in either mode: as a
// client to the device's listening socket, or as a server the device connects to.
class TTcpPortConcurrency : public testing::TestWithParam<TTcpMode> {
protected:
    // Client mode: the test listens on an ephemeral port, the port connects to it, and the
    // connection is accepted by polling. Server mode: the port listens on "0", and the test
    // connects to the port it reports. After StartAll, the server mode waits until the port has
    // taken the client.
    void SetUp() override {
        list.SetHub(&hub);
        list.SetMonitor(&monitor.feed);
        port.SetMode(GetParam());
        int error = 0;
        if (GetParam() == TTcpMode::Client) {
            listener = tcpsocket::Listen("127.0.0.1", "0", error);
            ASSERT_GE(listener, 0);
            port.SetPort(std::to_string(tcpsocket::LocalPort(listener)));
            ASSERT_TRUE(list.ConnectAll());
            ASSERT_TRUE(WaitFor([&] {
                device = TPeer(tcpsocket::Accept(listener));
                return device.Open();
            }));
        } else {
            port.SetPort("0");
            ASSERT_TRUE(list.ConnectAll());
            device = ConnectPeer(port.ListeningPort());
            ASSERT_TRUE(device.Open());
        }
        list.StartAll();
        if (GetParam() == TTcpMode::Server) {
            ASSERT_TRUE(WaitFor([&] { return port.HasClient(); }));
        }
    }
    void TearDown() override {
        list.DisconnectAll();
        if (listener >= 0) ::close(listener);
    }

    // The device writes, then a marker; once the marker is in, everything before it is too.
    void Deliver(std::initializer_list<std::string> pieces) {
        // The 2 ms pauses push each piece into its own segment. Channel 49 carries a rising
        // marker, and since the stream is ordered, seeing the marker's value on the hub means
        // every earlier piece was processed.
        for (const std::string& piece : pieces) {
            ASSERT_TRUE(device.Write(piece));
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // separate segments
        }
        const double marker = ++markers;
        ASSERT_TRUE(device.Write("#49F" + std::to_string(int(marker)) + ";"));
        ASSERT_TRUE(WaitFor([&] { return ChannelValue(hub, 49) == marker; }));
    }

    TTerminal hub;
    TTermLog monitor;
    TPortList list;
    // Initialized from list, so it must stay declared after list.
    TTCPPort& port = list.AddPort<TTCPPort>();
    int listener = -1;
    TPeer device;
    int markers = 0;
};

// Monitoring port 1 sends the raw bytes to the monitor, including the junk "xx" and "/" between
// commands and the marker. Commands split across writes reassemble, and "2,5" reads as 2.5.
TEST_P(TTcpPortConcurrency, FramesTheStreamLikeASerialLine) {
    list.SelectMonitor(1);
    // Commands cut anywhere by the network still arrive whole.
    Deliver({"#1F1;#2F", "2,5;xx#3SHal", "lo;", "/", "#4F7;"});
    list.SelectMonitor(0);
    EXPECT_EQ(ChannelValue(hub, 1), 1.0);
    EXPECT_EQ(ChannelValue(hub, 2), 2.5);
    EXPECT_EQ(ChannelText(hub, 3), "Hallo");
    EXPECT_EQ(ChannelValue(hub, 4), 7.0);
    monitor.Drain();
    EXPECT_EQ(monitor.raw, "#1F1;#2F2,5;xx#3SHallo;/#4F7;#49F1;");
}

// Two hundred commands sent through SendAll must arrive byte for byte in order, read within one
// deadline.
TEST_P(TTcpPortConcurrency, SendsCommandsWholeAndInOrder) {
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        const std::string command = "#7F" + std::to_string(i) + ";";
        EXPECT_TRUE(list.SendAll(command, 7));
        expected += command;
    }
    EXPECT_EQ(device.Read(expected.size()), expected);
}

// The device leaves a command unfinished and closes. A client port reports a lost connection while
// DevicePresent stays true. A server port waits for the next client, drops the unfinished bytes,
// and so the leading ";" does not complete "#5F1": channel 5 ends up at 2 and nothing counts as
// lost.
TEST_P(TTcpPortConcurrency, ADroppedConnectionIsALostDeviceOnlyForAClient) {
    ASSERT_TRUE(device.Write("#5F1"));
    device.Close();
    if (GetParam() == TTcpMode::Client) {
        EXPECT_TRUE(WaitFor([&] { return list.AnyConnectionLost(); }));
        EXPECT_TRUE(port.DevicePresent()) << "the reconnect tries again at once";
        return;
    }
    // The server waits for the next client, which starts with a fresh command.
    ASSERT_TRUE(WaitFor([&] { return !port.HasClient(); }));
    TPeer next = ConnectPeer(port.ListeningPort());
    ASSERT_TRUE(WaitFor([&] { return port.HasClient(); }));
    device = std::move(next);
    Deliver({";#5F2;"});
    EXPECT_EQ(ChannelValue(hub, 5), 2.0);
    EXPECT_FALSE(list.AnyConnectionLost());
}

// DisconnectAll must end two threads, close descriptors so the device sees the end of the stream,
// and make later sends fail.
TEST_P(TTcpPortConcurrency, DisconnectEndsTheThreadsAndTheConnection) {
    const int threads = ThreadCount();
    const int descriptors = OpenDescriptors();
    list.DisconnectAll();
    EXPECT_EQ(ThreadCountSettledAt(threads - 2), threads - 2)
        << "its receive thread and its writer ended";
    EXPECT_LT(OpenDescriptors(), descriptors);
    EXPECT_EQ(device.Read(1), "<end>");
    EXPECT_FALSE(port.Send("#7F1;"));
}

// Names the instances Client and Server.
INSTANTIATE_TEST_SUITE_P(Modes, TTcpPortConcurrency,
                         testing::Values(TTcpMode::Client, TTcpMode::Server), [](const auto& info) {
                             return info.param == TTcpMode::Client ? "Client" : "Server";
                         });

// A second client is closed in an orderly way, so its read ends at once instead of waiting. The
// first client keeps working in both directions.
TEST(TTcpServerConcurrency, RefusesASecondClientAndKeepsTheFirst) {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    TTCPPort& port = list.AddPort<TTCPPort>();
    port.SetMode(TTcpMode::Server);
    port.SetPort("0");
    ASSERT_TRUE(list.ConnectAll());
    list.StartAll();
    TPeer first = ConnectPeer(port.ListeningPort());
    ASSERT_TRUE(WaitFor([&] { return port.HasClient(); }));
    TPeer second = ConnectPeer(port.ListeningPort());
    EXPECT_EQ(second.Read(1), "<end>") << "told by an orderly close, not left hanging";
    ASSERT_TRUE(first.Write("#8F3;"));
    EXPECT_TRUE(WaitFor([&] { return ChannelValue(hub, 8) == 3.0; }));
    EXPECT_TRUE(list.SendAll("#9F1;", 9));
    EXPECT_EQ(first.Read(5), "#9F1;");
    list.DisconnectAll();
}

// A listening server with no client refuses to send.
TEST(TTcpServerConcurrency, SendsNothingWhileNoClientIsThere) {
    TPortList list;
    list.SetHub(nullptr);
    TTCPPort& port = list.AddPort<TTCPPort>();
    port.SetMode(TTcpMode::Server);
    port.SetPort("0");
    ASSERT_TRUE(list.ConnectAll());
    list.StartAll();
    EXPECT_FALSE(port.Send("#9F1;"));
    list.DisconnectAll();
}

// Thirty-two non-blocking connects, with nobody accepting yet, must all complete within 500 ms, so
// the listen queue holds them all. Both an accepted and an outgoing socket must have keepalive on,
// with an idle time of 1..10 seconds.
TEST(TcpSocket, ABurstOfConnectsIsQueuedAtOnceAndEveryConnectionProbesItsPeer) {
    int error = 0;
    const int listener = tcpsocket::Listen("127.0.0.1", "0", error);
    ASSERT_GE(listener, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(tcpsocket::LocalPort(listener));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Nobody accepts yet: a short listen queue would leave connects waiting a second.
    std::vector<pollfd> burst;
    for (int i = 0; i < 32; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        burst.push_back({fd, POLLOUT, 0});
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    int done = 0;
    while (done < int(burst.size()) && std::chrono::steady_clock::now() < deadline) {
        ::poll(burst.data(), burst.size(), 50);
        done = int(std::count_if(burst.begin(), burst.end(),
                                 [](const pollfd& p) { return p.revents & POLLOUT; }));
    }
    EXPECT_EQ(done, 32);

    const int accepted = tcpsocket::Accept(listener);
    const int connected = tcpsocket::ConnectTo(
        "127.0.0.1", std::to_string(tcpsocket::LocalPort(listener)), 1000, error);
    for (const int fd : {accepted, connected}) {
        int on = 0, idle = 0;
        socklen_t length = sizeof on;
        ::getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, &length);
        ::getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &length);
        EXPECT_TRUE(on && idle > 0 && idle <= 10) << "a vanished peer is noticed in seconds";
        ::close(fd);
    }
    for (const pollfd& p : burst)
        ::close(p.fd);
    ::close(listener);
}

// With a 300 ms silence limit, a second client arriving while the first is still within the limit
// is refused. After 400 ms of silence, a new client replaces the old one, whose connection is
// closed, and the new one works in both directions.
TEST(TTcpServerConcurrency, ANewClientReplacesOneThatWasSilentTooLong) {
    TTerminal hub;
    TPortList list;
    list.SetHub(&hub);
    TTCPPort& port = list.AddPort<TTCPPort>();
    port.SetMode(TTcpMode::Server);
    port.SetPort("0");
    port.SetSilenceLimitMs(300);
    ASSERT_TRUE(list.ConnectAll());
    list.StartAll();
    // The rebooted device's old connection: nobody will ever write on it again.
    TPeer stale = ConnectPeer(port.ListeningPort());
    ASSERT_TRUE(WaitFor([&] { return port.HasClient(); }));
    EXPECT_EQ(ConnectPeer(port.ListeningPort()).Read(1), "<end>") << "within the limit";
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    TPeer rebooted = ConnectPeer(port.ListeningPort());
    EXPECT_EQ(stale.Read(1), "<end>");
    ASSERT_TRUE(rebooted.Write("#8F4;"));
    EXPECT_TRUE(WaitFor([&] { return ChannelValue(hub, 8) == 4.0; }));
    EXPECT_TRUE(list.SendAll("#9F1;", 9));
    EXPECT_EQ(rebooted.Read(5), "#9F1;");
    list.DisconnectAll();
}

// CPU time used by the whole process, in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The client socket is created before the descriptor limit is lowered to 64 above the count in use
// and filled with /dev/null descriptors. The kernel still completes the connect. The box must show
// the link as down, and the process must use under 0.15 s of CPU over 500 ms, so no busy retry
// loop runs. Descriptors and the limit are restored before the port is expected to take a client.
TEST(TTcpServerConcurrency, OutOfDescriptorsItRestsShowsItAndTakesAClientLater) {
    // No descriptor left for the client, or one: the client is taken with the last one,
    // and then its writer finds none for its wake-ups (a writer that could never be stopped
    // would hang the disconnect).
    for (const int spare : {0, 1}) {
        SCOPED_TRACE(spare);
        TTerminal hub;
        TPortList list;
        list.SetHub(&hub);
        TTCPPort& port = list.AddPort<TTCPPort>();
        port.SetMode(TTcpMode::Server);
        port.SetPort("0");
        ASSERT_TRUE(list.ConnectAll());
        list.StartAll();
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Every descriptor below a lowered limit taken, as by a process that leaks them.
        rlimit before{};
        ::getrlimit(RLIMIT_NOFILE, &before);
        rlimit low = before;
        low.rlim_cur = rlim_t(OpenDescriptors() + 64);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        std::vector<int> fillers;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            fillers.push_back(fd);
        for (int i = 0; i < spare && !fillers.empty(); ++i) {
            ::close(fillers.back());
            fillers.pop_back();
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(port.ListeningPort()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        const bool shown = WaitFor([&] { return !port.LinkUp(); });
        const double cpu0 = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double cpu = ProcessCpuSeconds() - cpu0;
        for (const int fd : fillers)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &before);
        EXPECT_TRUE(shown) << "the box shows that a client waits in vain";
        EXPECT_LT(cpu, 0.15) << "it rests instead of trying again at once";
        TPeer first(client);
        // With no spare descriptor, the waiting client itself must be taken once descriptors are
        // back. With one spare, a new peer connects and is used instead.
        TPeer device = spare == 0 ? std::move(first) : ConnectPeer(port.ListeningPort());
        EXPECT_TRUE(WaitFor([&] { return port.HasClient() && port.LinkUp(); }));
        ASSERT_TRUE(device.Write("#8F5;"));
        EXPECT_TRUE(WaitFor([&] { return ChannelValue(hub, 8) == 5.0; }));
        list.DisconnectAll();
    }
}

} // namespace
