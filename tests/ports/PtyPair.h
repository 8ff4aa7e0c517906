// SPDX-License-Identifier: GPL-3.0-or-later
// A pseudo-terminal for serial tests: the slave is a real tty on which termios applies, the
// master plays the device at the other end of the line.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

class TPtyPair {
public:
    TPtyPair() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        slaveName_ = name;
        // The master side raw too, so bytes pass unchanged in both directions.
        termios tio{};
        ::tcgetattr(master_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(master_, TCSANOW, &tio);
    }
    ~TPtyPair() {
        CloseMaster();
        if (slave_ >= 0) ::close(slave_);
    }
    TPtyPair(const TPtyPair&) = delete;
    TPtyPair& operator=(const TPtyPair&) = delete;

    bool Ok() const { return master_ >= 0 && slave_ >= 0; }
    const std::string& SlaveName() const { return slaveName_; }
    int Slave() const { return slave_; }
    int Master() const { return master_; }

    // The device at the far end sends.
    bool Send(const std::string& bytes) const {
        return ::write(master_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }

    // What the far end received within timeoutMs of silence.
    std::string Receive(int timeoutMs = 200) const {
        std::string got;
        char buffer[512];
        pollfd pfd{master_, POLLIN, 0};
        while (::poll(&pfd, 1, timeoutMs) > 0) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, std::size_t(n));
            timeoutMs = 20;
        }
        return got;
    }

    // Unplugging the device: the slave side sees a hang-up.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
};
