// SPDX-License-Identifier: GPL-3.0-or-later
// quandor-sim: a device without hardware. Sends its signals at a fixed rate over UDP and a
// pseudo-terminal, prints and answers what it receives, and stops cleanly on Ctrl+C.
#include "ports/uTcpSocket.h"
#include "ports/uUdpSocket.h"
#include "sim/uSimDevice.h"
#include "sim/uSimMqtt.h"
#include "sim/uSimOptions.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Only the signal handler sets this; the main loop reads it each round. A volatile sig_atomic_t is
// what a handler may write.
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
}

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the wait returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // Ignored so that a write to a peer that has gone returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

// The pseudo-terminal: the simulator is the master side. It keeps the slave open itself,
// so the master does not fail while no program has the device open.
class TPty {
public:
    ~TPty() { Close(); }

    bool Open(std::string& error) {
        char name[PATH_MAX] = {};
        // openpty writes the slave's device path into name, which becomes path_ once setup is
        // done.
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            error = std::strerror(errno);
            return false;
        }
        termios tio{};
        // Raw mode on both sides passes bytes unchanged: no echo, no line editing, no CR/LF
        // translation.
        for (int fd : {master_, slave_}) {
            ::tcgetattr(fd, &tio);
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        path_ = name;
        return true;
    }

    // A symlink at link to the device; an existing symlink there is replaced, anything else
    // is left alone.
    bool Link(const std::string& link, std::string& error) {
        struct stat info {};
        // lstat looks at the link itself, not at what it points to, so a dangling symlink is still
        // found and replaced.
        if (::lstat(link.c_str(), &info) == 0) {
            if (!S_ISLNK(info.st_mode)) {
                error = link + " exists and is no symlink";
                return false;
            }
            ::unlink(link.c_str());
        }
        if (::symlink(path_.c_str(), link.c_str()) != 0) {
            error = link + ": " + std::strerror(errno);
            return false;
        }
        link_ = link;
        return true;
    }

    // Bytes that no reader takes are dropped rather than waited for: a device does not stop.
    void Write(const std::string& bytes) {
        // The result is not checked, so a short write loses the rest of the bytes as well.
        if (master_ >= 0 && !bytes.empty()) [[maybe_unused]]
            auto n = ::write(master_, bytes.data(), bytes.size());
    }

    void Close() {
        if (!link_.empty()) {
            // Only our own link goes.
            char target[PATH_MAX] = {};
            // readlink does not end the text with a zero, so its length n is used. A link that now
            // points elsewhere is left in place.
            const ssize_t n = ::readlink(link_.c_str(), target, sizeof target - 1);
            if (n > 0 && path_ == std::string(target, std::size_t(n))) ::unlink(link_.c_str());
            link_.clear();
        }
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
        // Set back to -1 so that a second Close, such as the destructor's, closes nothing twice.
        master_ = slave_ = -1;
    }

    int Master() const { return master_; }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string link_;
};

// One TCP client at a time; a second one is closed at once, as the program's own server
// port does. What the client cannot take at once is dropped, like a device would.
class TTcpServer {
public:
    ~TTcpServer() {
        if (client_ >= 0) tcpsocket::CloseGracefully(client_);
        if (listen_ >= 0) ::close(listen_);
    }
    bool Open(const std::string& host, const std::string& port, std::string& error) {
        int code = 0;
        listen_ = tcpsocket::Listen(host, port, code);
        // Listen reports failure through code, an errno value, which strerror turns into text.
        if (listen_ < 0) error = std::strerror(code);
        return listen_ >= 0;
    }
    int ListenFd() const { return listen_; }
    int Client() const { return client_; }
    void TakeClient() {
        // A failed accept leaves the current client as it is.
        const int fd = tcpsocket::Accept(listen_);
        if (fd < 0) return;
        if (client_ >= 0) {
            tcpsocket::CloseGracefully(fd);
            return;
        }
        client_ = fd;
        std::printf("TCP: client connected\n");
    }
    void Drop() {
        if (client_ < 0) return;
        tcpsocket::CloseGracefully(client_);
        client_ = -1;
        std::printf("TCP: client gone\n");
    }
    void Write(std::string_view bytes) {
        if (client_ < 0 || bytes.empty()) return;
        // MSG_DONTWAIT keeps send from blocking and MSG_NOSIGNAL keeps it from raising SIGPIPE. A
        // full buffer (EAGAIN) only loses these bytes; any other error drops the client.
        if (::send(client_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0 &&
            errno != EAGAIN && errno != EWOULDBLOCK)
            Drop();
    }

private:
    int listen_ = -1;
    int client_ = -1;
};

void PrintReceived(const char* via, std::string_view command) {
    // command need not end with a zero byte, so %.*s prints exactly its size.
    std::printf("received (%s): %.*s\n", via, int(command.size()), command.data());
}

} // namespace

int main(int argc, char** argv) {
    TSimOptions options;
    std::string error;
    // argv[0], the program name, is not passed to the parser.
    if (!ParseSimArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "quandor-sim: %s\n", error.c_str());
        // Exit status 2 means bad arguments; a port that cannot be opened gives 1.
        return 2;
    }
    if (options.Help) {
        std::fputs(SimHelpText, stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("quandor-sim %s\n", QUANDOR_VERSION);
        return 0;
    }
    // Line buffering shows each message at once, even when stdout is a pipe or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The handlers are installed before any wait, so Ctrl+C interrupts ppoll and the loop sees
    // stopRequested.
    InstallStopHandlers();

    TUdpSocket udp;
    if (options.Udp) {
        if (!udp.Bind(options.BindHost, options.BindPort) ||
            !udp.Connect(options.PeerHost, options.PeerPort)) {
            std::fprintf(stderr, "quandor-sim: UDP %s:%s -> %s:%s: %s\n", options.BindHost.c_str(),
                         options.BindPort.c_str(), options.PeerHost.c_str(),
                         options.PeerPort.c_str(), udp.LastErrorText().c_str());
            return 1;
        }
        std::printf("UDP: listening on %s:%s, sending to %s:%s\n", options.BindHost.c_str(),
                    options.BindPort.c_str(), options.PeerHost.c_str(), options.PeerPort.c_str());
    }
    TPty pty;
    if (options.Pty) {
        if (!pty.Open(error)) {
            std::fprintf(stderr, "quandor-sim: pseudo-terminal: %s\n", error.c_str());
            return 1;
        }
        std::printf("Pseudo-terminal: %s\n", pty.Path().c_str());
        if (!options.PtyLink.empty()) {
            if (!pty.Link(options.PtyLink, error)) {
                std::fprintf(stderr, "quandor-sim: %s\n", error.c_str());
                return 1;
            }
            std::printf("Link: %s -> %s\n", options.PtyLink.c_str(), pty.Path().c_str());
        }
    }

    TTcpServer tcp;
    if (!options.TcpPort.empty()) {
        if (!tcp.Open(options.TcpHost, options.TcpPort, error)) {
            std::fprintf(stderr, "quandor-sim: TCP %s:%s: %s\n", options.TcpHost.c_str(),
                         options.TcpPort.c_str(), error.c_str());
            return 1;
        }
        std::printf("TCP: listening on %s:%s\n", options.TcpHost.c_str(), options.TcpPort.c_str());
    }

    TSimMqtt mqtt;
    if (!options.MqttPort.empty()) {
        if (!mqtt.Open(options.MqttHost, options.MqttPort, options.MqttTopic, error)) {
            std::fprintf(stderr, "quandor-sim: MQTT %s:%s: %s\n", options.MqttHost.c_str(),
                         options.MqttPort.c_str(), error.c_str());
            return 1;
        }
        std::printf("MQTT: publishing on %s, listening on %s\n", options.MqttTopic.c_str(),
                    TSimMqtt::kListenTopic);
    }

    TSimDevice device(options.Device);
    for (const TSimSignal& s : device.Config().Signals)
        std::printf("Channel %d: %s, period %g s, %g..%g\n", s.Channel, ShapeName(s.Shape),
                    s.Period, s.Offset - s.Amplitude, s.Offset + s.Amplitude);
    for (const TSimString& s : device.Config().Strings)
        std::printf("Channel %d: %zu texts, one per %g s\n", s.Channel, s.Texts.size(), s.Period);
    std::printf("%g values a second per channel; answers on channel n%+d. Ctrl+C stops.\n",
                device.Config().Rate, device.Config().AnswerOffset);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // With a Rate of 20, a tick is due every 0.05 s.
    const double tickSeconds = 1.0 / device.Config().Rate;
    std::uint64_t tick = 0;
    std::string out, answers;
    // One 64 KiB buffer serves every read from UDP, TCP and the pseudo-terminal.
    std::vector<char> buffer(65536);
    // verbose("udp") yields a callback that prints a received command with that name unless Quiet
    // is set.
    const auto verbose = [&](const char* via) {
        return [&options, via](std::string_view command) {
            if (!options.Quiet) PrintReceived(via, command);
        };
    };

    while (!stopRequested) {
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        // A Duration of zero or less runs until a signal.
        if (options.Duration > 0 && now >= options.Duration) break;
        // Each tick's due time is counted from the start, so delays in the loop do not add up into
        // drift.
        double due = double(tick) * tickSeconds;
        if (now >= due) {
            // After a stall (suspended terminal, loaded machine) start afresh instead of
            // sending the missed ticks in one burst.
            if (now - due > 1.0) tick = std::uint64_t(now / tickSeconds);
            out.clear();
            device.Tick(double(tick) * tickSeconds, out);
            ++tick;
            // Each open output gets the same bytes of the tick.
            if (udp.IsOpen() && !out.empty()) udp.SendNow(out.data(), out.size());
            pty.Write(out);
            tcp.Write(out);
            mqtt.Publish(out);
            // MQTT has no descriptor in the poll set, so its messages are fetched only on ticks,
            // and each is answered in its own publish.
            for (const std::string& message : mqtt.TakeReceived()) {
                answers.clear();
                device.ReceiveDatagram(message, answers, verbose("mqtt"));
                mqtt.Publish(answers);
            }
            // Back to the top without waiting, so ticks less than a second late are sent one after
            // the other.
            continue;
        }

        // Four slots: UDP, the pseudo-terminal master, the listening socket and the TCP client.
        pollfd fds[4];
        int count = 0;
        if (udp.IsOpen()) fds[count++] = {udp.Fd(), POLLIN, 0};
        if (pty.Master() >= 0) fds[count++] = {pty.Master(), POLLIN, 0};
        if (tcp.ListenFd() >= 0) fds[count++] = {tcp.ListenFd(), POLLIN, 0};
        if (tcp.Client() >= 0) fds[count++] = {tcp.Client(), POLLIN, 0};
        // The time left is split into seconds and nanoseconds; 1.25 s gives {1, 250000000}. now is
        // below due here, so neither part is negative.
        const timespec wait{time_t(due - now), long((due - now - double(time_t(due - now))) * 1e9)};
        // On a timeout or a signal (EINTR) the loop starts again, so it checks stopRequested and
        // sends the due tick.
        if (::ppoll(fds, nfds_t(count), &wait, nullptr) <= 0) continue;

        answers.clear();
        for (int i = 0; i < count; ++i) {
            // A client that hung up may report only that, and must still be dropped.
            const short wanted = fds[i].fd == tcp.Client() ? POLLIN | POLLHUP | POLLERR : POLLIN;
            if (!(fds[i].revents & wanted)) continue;
            if (fds[i].fd == udp.Fd()) {
                int n;
                // Datagrams are read until Receive returns a negative value; the answers to all of
                // them go out in one datagram.
                while ((n = udp.Receive(buffer.data(), int(buffer.size()), 0)) >= 0)
                    device.ReceiveDatagram({buffer.data(), std::size_t(n)}, answers,
                                           verbose("udp"));
                if (udp.IsOpen() && !answers.empty()) udp.SendNow(answers.data(), answers.size());
            } else if (fds[i].fd == tcp.ListenFd()) {
                tcp.TakeClient();
            } else if (fds[i].fd == tcp.Client()) {
                std::string tcpAnswers;
                // One recv each time the socket is ready; data left unread makes the next ppoll
                // report the client again.
                const ssize_t n = ::recv(tcp.Client(), buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    // n of 0 means the client closed; EAGAIN and EINTR keep it.
                    if (n == 0 || (errno != EAGAIN && errno != EINTR)) tcp.Drop();
                    continue;
                }
                // TCP input is a byte stream, so commands may span reads; the answers go back only
                // to this client.
                device.ReceiveStream({buffer.data(), std::size_t(n)}, tcpAnswers, verbose("tcp"));
                tcp.Write(tcpAnswers);
            } else {
                std::string ptyAnswers;
                ssize_t n;
                // The master is non-blocking, so the reads stop with -1 once it is drained.
                while ((n = ::read(pty.Master(), buffer.data(), buffer.size())) > 0)
                    device.ReceiveStream({buffer.data(), std::size_t(n)}, ptyAnswers,
                                         verbose("pty"));
                pty.Write(ptyAnswers);
            }
            // Cleared after each descriptor, so no answers are sent twice.
            answers.clear();
        }
    }
    std::printf("Stopped after %.1f s, %llu values sent.\n",
                std::chrono::duration<double>(Clock::now() - start).count(),
                (unsigned long long)device.ValuesSent());
    return 0;
}
