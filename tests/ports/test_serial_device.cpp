// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uSerialDevice.h"

#include "ports/PortTestSupport.h"
#include "ports/PtyPair.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace {

// A port name and the device path it should map to.
struct TPathCase {
    const char* name;
    const char* path;
};

class SerialDevicePathMapping : public testing::TestWithParam<TPathCase> {};

TEST_P(SerialDevicePathMapping, MapsComNamesAndKeepsOthers) {
    EXPECT_EQ(SerialDevicePath(GetParam().name), GetParam().path);
}

// A name of COM followed by a number of at least 1, in any letter case, maps to /dev/ttyS one
// lower: COM5 gives ttyS4, Com12 gives ttyS11. COM0, a bare COM, trailing text, a negative number,
// Unix paths and the empty name come back unchanged.
INSTANTIATE_TEST_SUITE_P(Names, SerialDevicePathMapping,
                         testing::Values(TPathCase{"COM5", "/dev/ttyS4"},
                                         TPathCase{"com1", "/dev/ttyS0"},
                                         TPathCase{"Com12", "/dev/ttyS11"},
                                         TPathCase{"COM0", "COM0"}, TPathCase{"COM", "COM"},
                                         TPathCase{"COM5x", "COM5x"}, TPathCase{"COM-1", "COM-1"},
                                         TPathCase{"/dev/ttyUSB0", "/dev/ttyUSB0"},
                                         TPathCase{"", ""}));

// Opens the device on the slave end of a fresh pseudo-terminal pair. SlaveSettings reads the line
// settings back from the slave into a value-initialized termios.
class TSerialDeviceOnPty : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(device.Open(pty.SlaveName())) << device.LastError();
    }
    termios SlaveSettings() const {
        termios tio{};
        ::tcgetattr(pty.Slave(), &tio);
        return tio;
    }
    TPtyPair pty;
    TSerialDevice device;
};

// What glibc reports for a rate set through termios2 (the kernel's BOTHER).
constexpr speed_t kCustomSpeed = CBAUDEX;

// Requested line settings and the termios values expected after Configure.
struct TLineCase {
    int baud;
    int dataBits;
    char parity;
    int stopBits;
    speed_t speed;
    tcflag_t parityBits; // PARODD | CMSPAR as expected
};

class SerialDeviceSettings : public TSerialDeviceOnPty,
                             public testing::WithParamInterface<TLineCase> {};

// Both speeds must equal the expected value. CSTOPB is set only for two stop bits, since 0 stands
// for one. The parity kind maps N and E to neither bit, O to PARODD, M to PARODD|CMSPAR and S to
// CMSPAR. No hardware or software flow control remains, and no input translation, canonical mode,
// echo, signals or output processing.
TEST_P(SerialDeviceSettings, ConfiguresRawLineWithoutFlowControl) {
    const TLineCase& c = GetParam();
    ASSERT_TRUE(device.Configure(c.baud, c.dataBits, c.parity, c.stopBits));
    EXPECT_EQ(device.LastError(), kSerialOk);
    const termios tio = SlaveSettings();
    EXPECT_EQ(::cfgetospeed(&tio), c.speed);
    EXPECT_EQ(::cfgetispeed(&tio), c.speed);
    EXPECT_EQ(bool(tio.c_cflag & CSTOPB), c.stopBits == 2);
    // A pseudo-terminal forces 8 bits without parity, but keeps the parity kind bits.
    EXPECT_EQ(tio.c_cflag & (PARODD | CMSPAR), c.parityBits);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(tio.c_oflag & OPOST);
}

// 7200 and 250000 have no B constant, so they are expected to read back as the custom speed.
// Lowercase 'e' is accepted like 'E'.
INSTANTIATE_TEST_SUITE_P(Lines, SerialDeviceSettings,
                         testing::Values(TLineCase{300, 8, 'N', 0, B300, 0},
                                         TLineCase{9600, 7, 'E', 2, B9600, 0},
                                         TLineCase{115200, 8, 'O', 0, B115200, PARODD},
                                         TLineCase{460800, 8, 'M', 2, B460800, PARODD | CMSPAR},
                                         TLineCase{921600, 7, 'S', 0, B921600, CMSPAR},
                                         TLineCase{7200, 8, 'N', 0, kCustomSpeed, 0},
                                         TLineCase{250000, 8, 'e', 0, kCustomSpeed, 0}));

// Zero or negative baud, 6 data bits and parity 'X' are each refused with EINVAL. 7 and 8 data
// bits are accepted in the cases above.
TEST_F(TSerialDeviceOnPty, RefusesImpossibleSettings) {
    for (auto [baud, bits, parity] : {std::tuple{0, 8, 'N'}, std::tuple{-9600, 8, 'N'},
                                      std::tuple{9600, 6, 'N'}, std::tuple{9600, 8, 'X'}}) {
        EXPECT_FALSE(device.Configure(baud, bits, parity, 0)) << baud << " " << bits << parity;
        EXPECT_EQ(device.LastError(), EINVAL);
    }
}

// Open puts the terminal into exclusive mode, which TIOCGEXCL on the slave reports as 1.
TEST_F(TSerialDeviceOnPty, OpensExclusively) {
    int exclusive = 0;
    ASSERT_EQ(::ioctl(pty.Slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
}

// CR, LF, 0x01 and 0xff pass through unchanged in both directions. The read loop ends only when a
// 50 timeout expires, which leaves kSerialTimeout as the last error.
TEST_F(TSerialDeviceOnPty, PassesBytesUnchangedBothWays) {
    ASSERT_TRUE(device.Configure(115200, 8, 'N', 0));
    const std::string line = "#5F1;\r\n\x01\xff/#7S\r;";
    ASSERT_TRUE(pty.Send(line));
    std::string got;
    unsigned char byte;
    while (device.ReadByte(byte, 50))
        got += char(byte);
    EXPECT_EQ(got, line);
    EXPECT_EQ(device.LastError(), kSerialTimeout);

    ASSERT_TRUE(device.Write("#1F2;\n#2S\r;"));
    EXPECT_EQ(pty.Receive(), "#1F2;\n#2S\r;");
}

// A 10 ms read must wait at least about that long (9 ms allows for clock granularity) and far less
// than a second. A timeout does not count as a lost device.
TEST_F(TSerialDeviceOnPty, ReadTimesOutAfterItsTimeout) {
    ASSERT_TRUE(device.Configure(115200, 8, 'N', 0));
    unsigned char byte;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(device.ReadByte(byte, 10));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(device.LastError(), kSerialTimeout);
    EXPECT_FALSE(device.Lost());
    EXPECT_GE(waited, std::chrono::milliseconds(9));
    EXPECT_LT(waited, std::chrono::seconds(1));
}

// Closing the master end hangs up the line. Up to ten reads may still hand out the bytes sent
// before that, then reading fails with EIO and the device counts as lost. A later Write fails and
// Lost stays true.
TEST_F(TSerialDeviceOnPty, HangUpIsReportedAsLostDevice) {
    ASSERT_TRUE(device.Configure(115200, 8, 'N', 0));
    ASSERT_TRUE(pty.Send("#1"));
    pty.CloseMaster();
    unsigned char byte;
    // Bytes that arrived before the hang-up may still be handed out first.
    int reads = 0;
    while (device.ReadByte(byte, 10) && ++reads < 10) {
    }
    EXPECT_EQ(device.LastError(), EIO);
    EXPECT_TRUE(device.Lost());
    EXPECT_FALSE(device.Write("#1F1;"));
    EXPECT_TRUE(device.Lost());
}

// A missing path gives ENOENT and a regular file gives ENOTTY, and neither leaves a descriptor
// open. Reading from a device that never opened fails with EBADF.
TEST(TSerialDevice, FailsOnMissingDeviceOrNonTtyWithoutLeaking) {
    const int before = OpenDescriptors();
    TSerialDevice device;
    EXPECT_FALSE(device.Open("/dev/quandor-no-such-device"));
    EXPECT_EQ(device.LastError(), ENOENT);
    EXPECT_FALSE(device.Open("/proc/self/status"));
    EXPECT_EQ(device.LastError(), ENOTTY);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(OpenDescriptors(), before);
    unsigned char byte;
    EXPECT_FALSE(device.ReadByte(byte, 10));
    EXPECT_EQ(device.LastError(), EBADF);
    EXPECT_FALSE(device.Write("x"));
}

// Opening twice keeps a single extra descriptor, and destroying the device releases that one too.
TEST(TSerialDevice, ClosesItsDescriptor) {
    TPtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const int before = OpenDescriptors();
    {
        TSerialDevice device;
        ASSERT_TRUE(device.Open(pty.SlaveName()));
        ASSERT_TRUE(device.Open(pty.SlaveName())); // reopening closes the first one
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// Builds a fake sys and dev tree under a temporary directory named after the process id, cleared
// first in case an earlier run left it behind. Only entries with a device directory, a node in
// dev, and a type other than "0" when a type file exists are listed: ttyS3, ttyACM1 and tty1 are
// left out. Names sort with numbers in natural order, so ttyS2 comes before ttyS10. A missing sys
// root gives an empty list.
TEST(ListSerialDevices, ListsOnlyPresentHardwareInNaturalOrder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("quandor-tty-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path sys = root / "sys", dev = root / "dev";
    // Creates one tty entry: name, whether it has a device directory, its type file text (nullptr
    // for none), and whether a device node is created.
    auto tty = [&](const std::string& name, bool device, const char* type, bool node) {
        fs::create_directories(sys / name);
        if (device) fs::create_directories(sys / name / "device");
        if (type) std::ofstream(sys / name / "type") << type << "\n";
        fs::create_directories(dev);
        if (node) std::ofstream(dev / name).put('\0');
    };
    tty("ttyS10", true, "4", true);
    tty("ttyS2", true, "4", true);
    tty("ttyS3", true, "0", true); // a legacy slot without a chip
    tty("ttyUSB0", true, nullptr, true);
    tty("ttyACM1", true, nullptr, false); // no device node
    tty("tty1", false, nullptr, true);    // virtual console
    tty("ttyACM0", true, nullptr, true);

    const std::string d = dev.string() + "/";
    EXPECT_EQ(ListSerialDevices(sys.string(), dev.string()),
              (std::vector<std::string>{d + "ttyACM0", d + "ttyS2", d + "ttyS10", d + "ttyUSB0"}));
    EXPECT_TRUE(ListSerialDevices((root / "missing").string(), dev.string()).empty());
    fs::remove_all(root);
}

} // namespace
