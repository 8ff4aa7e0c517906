// SPDX-License-Identifier: GPL-3.0-or-later
// Thin layer over a POSIX serial device (termios): open, configure, read one byte with a
// time-out, write, last error, close, list the devices present.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Result codes of LastError() besides the system's errno values.
inline constexpr int kSerialOk = 0;
inline constexpr int kSerialTimeout = -1;

class TSerialDevice {
public:
    TSerialDevice() = default;
    ~TSerialDevice();
    TSerialDevice(const TSerialDevice&) = delete;
    TSerialDevice& operator=(const TSerialDevice&) = delete;

    // Opens the device at path for exclusive use (TIOCEXCL); closes a device opened before.
    bool Open(const std::string& path);
    // Raw mode, no flow control. dataBits 7 or 8; parity N, E, O, M or S; stopBits 2 for two
    // stop bits, anything else for one. Any baud rate the driver accepts unchanged.
    bool Configure(int baud, int dataBits, char parity, int stopBits);
    // One byte, waiting at most timeoutMs (-1: as long as it takes) and, when wakeFd is
    // given, until that descriptor becomes readable. False on time-out or wake-up (LastError
    // kSerialTimeout) or error.
    bool ReadByte(unsigned char& byte, int timeoutMs, int wakeFd = -1);
    // All of data; fails when the device takes nothing for writeTimeoutMs.
    bool Write(std::string_view data, int writeTimeoutMs = 500);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    // The open, non-blocking descriptor; -1 when closed.
    int Fd() const { return fd_; }
    // Error code of the last operation: kSerialOk, kSerialTimeout or an errno value.
    int LastError() const { return lastError_.load(std::memory_order_acquire); }
    // The device went away (EIO, hang-up) since it was opened.
    bool Lost() const { return lost_.load(std::memory_order_acquire); }

private:
    bool Fail(int error);
    bool IoFail(int error);
    bool FillBuffer(int timeoutMs, int wakeFd);

    int fd_ = -1;
    // Bytes already read from the device but not yet handed out: one system call serves many
    // ReadByte calls when data streams in.
    unsigned char buffer_[512];
    std::size_t bufferPos_ = 0;
    std::size_t bufferLen_ = 0;
    std::atomic<int> lastError_{kSerialOk};
    std::atomic<bool> lost_{false};
};

// "COMn" (any letter case, n >= 1) stands for /dev/ttyS(n-1); any other name is the path itself.
std::string SerialDevicePath(std::string_view portName);

// Serial devices that exist on this machine (/dev paths, sorted by name): tty devices backed
// by hardware, without the unused legacy UART slots. The roots are parameters for tests.
std::vector<std::string> ListSerialDevices(const std::string& sysClassTty = "/sys/class/tty",
                                           const std::string& devDir = "/dev");
// The same as one comma-separated text.
std::string SerialDeviceList();
