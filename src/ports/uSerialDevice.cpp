// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uSerialDevice.h"

#include "ports/uSerialSpeed.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct TSpeedCode {
    int baud;
    speed_t code;
};

// Rates with their own termios constant. Any other rate goes through SetCustomSerialSpeed in
// Configure.
constexpr TSpeedCode kStandardSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// B0 when the rate has no constant of its own.
speed_t StandardSpeed(int baud) {
    for (const TSpeedCode& s : kStandardSpeeds)
        if (s.baud == baud) return s.code;
    // B0 serves as the "not listed" result because it requests hang-up and is never a usable line
    // rate.
    return B0;
}

// Either case is accepted. Mark and space use CMSPAR, with PARODD selecting mark. Any other
// character returns false, and Configure then fails with EINVAL.
bool ParityFlags(char parity, tcflag_t& flags) {
    switch (parity) {
    case 'N':
    case 'n':
        flags = 0;
        return true;
    case 'E':
    case 'e':
        flags = PARENB;
        return true;
    case 'O':
    case 'o':
        flags = PARENB | PARODD;
        return true;
    case 'M':
    case 'm':
        flags = PARENB | PARODD | CMSPAR;
        return true;
    case 'S':
    case 's':
        flags = PARENB | CMSPAR;
        return true;
    default:
        return false;
    }
}

} // namespace

TSerialDevice::~TSerialDevice() {
    Close();
}

// Publishes the error for other threads and returns false, so a caller can write return Fail(...).
bool TSerialDevice::Fail(int error) {
    lastError_.store(error, std::memory_order_release);
    return false;
}

bool TSerialDevice::IoFail(int error) {
    // What a pulled USB adapter or a hung-up line gives on reading and writing.
    if (error == EIO) lost_.store(true, std::memory_order_release);
    return Fail(error);
}

bool TSerialDevice::Open(const std::string& path) {
    // Closing first releases the exclusive flag on any previously open line.
    Close();
    lost_.store(false, std::memory_order_release);
    // Non-blocking: opening must not wait for modem lines, and no read or write may block.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    // A path that opens but is not a terminal, such as a regular file, fails with ENOTTY.
    if (!::isatty(fd)) {
        ::close(fd);
        return Fail(ENOTTY);
    }
    // Another program opening the same line would steal bytes from us.
    if (::ioctl(fd, TIOCEXCL) != 0) {
        // errno is saved before close, which may overwrite it.
        int error = errno;
        ::close(fd);
        return Fail(error);
    }
    fd_ = fd;
    // Discards any bytes buffered from the previous line.
    bufferPos_ = bufferLen_ = 0;
    lastError_.store(kSerialOk, std::memory_order_release);
    return true;
}

bool TSerialDevice::Configure(int baud, int dataBits, char parity, int stopBits) {
    if (fd_ < 0) return Fail(EBADF);
    tcflag_t parityFlags = 0;
    // Only 7 or 8 data bits are accepted. Any stopBits other than 2 gives one stop bit.
    if (baud <= 0 || (dataBits != 7 && dataBits != 8) || !ParityFlags(parity, parityFlags))
        return Fail(EINVAL);

    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return Fail(errno);
    // Raw input: no CR/LF translation, no software flow control, and no parity checking, marking
    // or stripping.
    tio.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CRTSCTS is cleared, so there is no hardware flow control. CLOCAL makes the line ignore modem
    // control lines.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CREAD | CLOCAL | (dataBits == 7 ? CS7 : CS8) | parityFlags;
    if (stopBits == 2) tio.c_cflag |= CSTOPB;
    // With O_NONBLOCK, VMIN 1 makes an empty read report EAGAIN, so a read of 0 means hang-up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;

    const speed_t code = StandardSpeed(baud);
    // A rate without a constant leaves the speed fields alone here; it is set after tcsetattr
    // through the custom call.
    if (code != B0) {
        ::cfsetispeed(&tio, code);
        ::cfsetospeed(&tio, code);
    }
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return Fail(errno);

    // Drivers keep their old rate instead of failing when they cannot do the new one.
    if (code != B0) {
        termios back{};
        if (::tcgetattr(fd_, &back) != 0) return Fail(errno);
        // A driver that silently kept its old rate fails here with EINVAL.
        if (::cfgetospeed(&back) != code) return Fail(EINVAL);
    } else {
        int actual = 0;
        // For example, baud 250000 allows 5000 off: an actual 253000 passes, 256000 fails. Below
        // 50 baud the integer tolerance is 0, so the rate must be exact.
        if (int error = SetCustomSerialSpeed(fd_, baud, actual)) return Fail(error);
        // A UART divides a clock; more than 2 % off garbles the characters.
        if (std::abs(actual - baud) > baud / 50) return Fail(EINVAL);
    }
    lastError_.store(kSerialOk, std::memory_order_release);
    return true;
}

bool TSerialDevice::ReadByte(unsigned char& byte, int timeoutMs, int wakeFd) {
    // The device is read only once the buffer is used up, so buffered bytes are always handed out
    // first.
    if (bufferPos_ == bufferLen_ && !FillBuffer(timeoutMs, wakeFd)) return false;
    byte = buffer_[bufferPos_++];
    lastError_.store(kSerialOk, std::memory_order_relaxed);
    return true;
}

bool TSerialDevice::FillBuffer(int timeoutMs, int wakeFd) {
    if (fd_ < 0) return IoFail(EBADF);
    bool waited = false;
    // Waits in poll at most once: an empty read after a wait is reported as a timeout, not waited
    // on again.
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
            bufferPos_ = 0;
            bufferLen_ = static_cast<std::size_t>(n);
            return true;
        }
        // Configure's VMIN 1 makes an empty line read EAGAIN, so a read of 0 can only mean
        // hang-up.
        if (n == 0) return IoFail(EIO); // the other side hung up
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return IoFail(errno);
        if (waited) return IoFail(kSerialTimeout);

        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        // An interrupted poll is reported as a timeout, so the caller simply tries again.
        if (ready < 0) return IoFail(errno == EINTR ? kSerialTimeout : errno);
        if (ready == 0) return IoFail(kSerialTimeout);
        const pollfd& pfd = fds[0];
        if (pfd.revents & POLLNVAL) return IoFail(EBADF);
        // Hang-up or error with no data to read marks the device lost through EIO.
        if (!(pfd.revents & POLLIN) && (pfd.revents & (POLLHUP | POLLERR))) return IoFail(EIO);
        // Woken: the caller asks for something else first.
        if (!(pfd.revents & POLLIN)) return IoFail(kSerialTimeout);
        waited = true;
    }
}

bool TSerialDevice::Write(std::string_view data, int writeTimeoutMs) {
    if (fd_ < 0) return IoFail(EBADF);
    std::size_t done = 0;
    // writeTimeoutMs bounds each wait for room, not the whole write: a slow line that keeps taking
    // bytes can take longer overall.
    while (done < data.size()) {
        const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) return IoFail(n == 0 ? EIO : errno);
        pollfd pfd{fd_, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, writeTimeoutMs);
        if (ready < 0 && errno != EINTR) return IoFail(errno);
        if (ready == 0) return IoFail(ETIMEDOUT);
        // A hang-up or error while waiting for room counts as a lost device.
        if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR))) return IoFail(EIO);
    }
    lastError_.store(kSerialOk, std::memory_order_release);
    return true;
}

void TSerialDevice::Close() {
    if (fd_ >= 0) {
        // The flag belongs to the line, not to our descriptor: release it for the next user.
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    fd_ = -1;
    bufferPos_ = bufferLen_ = 0;
}

// Maps COM names in either case to ttyS devices: "com3" becomes /dev/ttyS2. "COM0", "COM1x" and
// "COM" are returned unchanged.
std::string SerialDevicePath(std::string_view portName) {
    if (portName.size() > 3) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        const std::string_view digits = portName.substr(3);
        unsigned number = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (upper(portName[0]) == 'C' && upper(portName[1]) == 'O' && upper(portName[2]) == 'M' &&
            ec == std::errc() && end == digits.data() + digits.size() && number >= 1)
            return "/dev/ttyS" + std::to_string(number - 1);
    }
    return std::string(portName);
}

namespace {

// ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b) {
    // Returns where the trailing run of digits begins; a name with no digits returns its full
    // length.
    auto split = [](const std::string& s) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9')
            --i;
        return i;
    };
    const std::size_t ia = split(a), ib = split(b);
    const int stem = a.compare(0, ia, b, 0, ib);
    if (stem != 0) return stem < 0;
    // With the same stem, fewer digits sort first, so ttyS2 (1 digit) comes before ttyS10 (2
    // digits); equal digit counts compare as text.
    if (a.size() - ia != b.size() - ib) return a.size() - ia < b.size() - ib;
    return a < b;
}

} // namespace

std::vector<std::string> ListSerialDevices(const std::string& sysClassTty,
                                           const std::string& devDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // If the directory cannot be opened, the list is empty; an error partway ends the loop with
    // the names found so far.
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        std::error_code probe;
        // Virtual consoles and pseudo-terminals have no device behind them.
        if (!fs::exists(entry / "device", probe)) continue;
        // serial_core registers every legacy UART slot; type 0 means no chip answered there.
        std::ifstream typeFile(entry / "type");
        std::string type;
        // A missing or unreadable type file keeps the entry; only a type of exactly "0" drops it.
        if (typeFile && std::getline(typeFile, type) && type == "0") continue;
        const std::string name = entry.filename().string();
        // Listed only if a node of the same name exists under devDir.
        if (!fs::exists(fs::path(devDir) / name, probe)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    // The directory is prefixed after sorting, so NaturalLess compares the bare names.
    for (std::string& name : names)
        name = devDir + "/" + name;
    return names;
}

std::string SerialDeviceList() {
    std::string list;
    for (const std::string& name : ListSerialDevices()) {
        // Comma-separated with no trailing comma; with no devices the result is empty.
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}
