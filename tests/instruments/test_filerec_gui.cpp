// SPDX-License-Identifier: GPL-3.0-or-later
// The file recorder as the window drives it: every value recorded in order across
// connections, the file complete whichever way the connection ends, faults shown in
// red, and the road over a real UDP port.
#include "support/WindowFixture.h"

#include "app/uRunPage.h"
#include "instruments/uQDFileRec.h"
#include "ports/uUDPPort.h"
#include "ports/uUdpSocket.h"
#include "project/uFileLoader.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace quandor_test;

namespace {

using TLines = std::vector<std::string>;

// Reads the file one line at a time, with the newlines removed. A file that does not exist yields
// an empty list, so the size assertions that follow also catch a file that was never written.
TLines LinesOf(const std::string& path) {
    TLines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Recognises the line that opens each connection's block: triple dashes around a date with one- or
// two-digit day and month and a two-digit year, then a time with seconds. regex_match needs the
// whole line to fit, and the static regex is compiled only once.
bool IsStartLine(const std::string& line) {
    static const std::regex start(R"(--- \d{1,2}-\d{1,2}-\d\d \d\d:\d\d:\d\d ---)");
    return std::regex_match(line, start);
}

// Every test gets its own temporary project folder, so that bare record names land there, and a
// set of recording ports in place of the program's own.
class FileRec : public WindowFixture {
protected:
    // An ASSERT here stops the test if the temporary folder could not be made. The trailing slash
    // matters because RecordPath joins ProjectPath and the name directly, as the path cases below
    // show with ProjectPath + "record.dat".
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        savedPath = TFileLoad::ProjectPath;
        TFileLoad::ProjectPath = dir.path().toStdString() + "/";
        Terminal->SetPorts(&ports);
    }
    // Disconnects first, while the fixture's ports and temporary project path are still in place.
    // The program ports and the saved path are restored only after that.
    void TearDown() override {
        Terminal->Disconnect();
        Terminal->SetPorts(&ProgramPorts());
        TFileLoad::ProjectPath = savedPath;
        WindowFixture::TearDown();
    }
    // The setters take non-const strings, so the arguments are copied into locals first. The
    // recorder is parented to the current sheet, and the test keeps no other owner.
    TQDFileRec* Make(const std::string& source, const std::string& file = "record.dat") {
        auto* r = new TQDFileRec(TSheet::Current());
        std::string s = source, f = file;
        r->SetSourceText(s);
        r->SetFileName(f);
        return r;
    }
    // The connect button is clicked from the run page, which this helper selects first.
    void Connect() {
        SelectPage(piRun);
        form->RunPage->ButtonConnectClick();
        ASSERT_TRUE(Terminal->Connected());
    }
    // Values first..last on #5 from a receiving thread.
    static void Receive(int first, int last) {
        // The commands are processed on a thread of their own, as a port's receiver would deliver
        // them. join() makes sure all first..last values have been handled before the test reads
        // the file.
        std::thread receiver([first, last] {
            for (int i = first; i <= last; ++i)
                Terminal->ProcessCommand("#5F" + std::to_string(i) + ";", nullptr, false);
        });
        receiver.join();
    }
    // The default name matches Make's default file, so Path() points at the file the recorder
    // writes.
    std::string Path(const char* name = "record.dat") const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }

    QTemporaryDir dir;
    std::string savedPath;
    RecordingPorts ports;
};

// Numbering carries on across connections, and each connection opens with a start line. That gives
// 1 + 3 + 1 + 2 = 7 lines. Each row is the number followed by the value of #5*2, so value 3
// becomes "3 6".
TEST_F(FileRec, NumbersGoOnAcrossConnectionsUntilTheValuesAreReset) {
    Make("#5*2");
    Connect();
    Receive(1, 3);
    form->RunPage->ButtonDisconnectClick();
    Connect();
    Receive(4, 5);
    form->RunPage->ButtonDisconnectClick();
    TLines lines = LinesOf(Path());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(IsStartLine(lines[0])) << lines[0];
    EXPECT_TRUE(IsStartLine(lines[4])) << lines[4];
    EXPECT_EQ(TLines(lines.begin() + 1, lines.begin() + 4), (TLines{"1 2", "2 4", "3 6"}));
    EXPECT_EQ(TLines(lines.begin() + 5, lines.end()), (TLines{"4 8", "5 10"}));

    // Values received while disconnected are not recorded; a reset starts the file anew.
    Terminal->SimulateReceive("#5F100;");
    // After a value reset the numbering starts at 1 and the file is started anew. Neither the 100
    // received while disconnected nor the earlier rows remain. Only the start line and "1 12" (6 *
    // 2) are left.
    form->RunPage->ButtonValResetClick();
    Connect();
    Receive(6, 6);
    form->RunPage->ButtonDisconnectClick();
    lines = LinesOf(Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "1 12");
}

// The format is set before Connect, so it applies to this connection. In CSV the separator hint
// comes before the start line. Each row is a timestamp with two decimals, then the value, then a
// trailing semicolon; numbering is switched off.
TEST_F(FileRec, TheChosenFormatTakesEffectAtTheNextConnection) {
    TQDFileRec* r = Make("#5", "");
    r->CsvFormat = true;
    r->TimeStamp = true;
    r->Numbering = false;
    Connect();
    Receive(1, 2);
    form->RunPage->ButtonDisconnectClick();
    // No file name: record.dat in the project's folder.
    const TLines lines = LinesOf(Path());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "sep=;");
    EXPECT_TRUE(IsStartLine(lines[1]));
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\d+\.\d\d;1;)"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(\d+\.\d\d;2;)"))) << lines[3];
}

struct PathCase {
    const char* file;
    const char* path; // "@" stands for the project folder
};

class FileRecPath : public FileRec, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FileRecPath, ABareNameLiesInTheProjectFolder) {
    TQDFileRec* r = Make("#5", GetParam().file);
    std::string expected = GetParam().path;
    // '@' becomes the temporary project path from SetUp. An absolute name stays as it is, and a
    // name with a subfolder is appended below the project folder.
    if (expected.front() == '@') expected = TFileLoad::ProjectPath + expected.substr(1);
    EXPECT_EQ(r->RecordPath(), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, FileRecPath,
                         ::testing::Values(PathCase{"", "@record.dat"},
                                           PathCase{"data.csv", "@data.csv"},
                                           PathCase{"sub/data.txt", "@sub/data.txt"},
                                           PathCase{"/var/x.dat", "/var/x.dat"}));

// ---------------------------------------------------------------- ends of a connection

enum class TEnd { Disconnect, CloseWindow, TermSignal };

class FileRecEnd : public FileRec, public ::testing::WithParamInterface<TEnd> {};

// Every way of ending must leave the start line plus 5000 rows "i i". For the signal case the
// handlers are installed before connecting. The disconnect then happens after raise() returns, so
// the test waits for it.
TEST_P(FileRecEnd, TheFileHoldsEveryValueAfterwards) {
    Make("#5");
    if (GetParam() == TEnd::TermSignal) InstallTerminationHandlers(*form);
    Connect();
    Receive(1, 5000);
    switch (GetParam()) {
    case TEnd::Disconnect:
        form->RunPage->ButtonDisconnectClick();
        break;
    case TEnd::CloseWindow:
        form->close();
        break;
    case TEnd::TermSignal:
        std::raise(SIGTERM);
        ASSERT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
        break;
    }
    EXPECT_FALSE(Terminal->Connected());
    const TLines lines = LinesOf(Path());
    ASSERT_EQ(lines.size(), 5001u);
    for (int i = 1; i <= 5000; ++i)
        ASSERT_EQ(lines[std::size_t(i)], std::to_string(i) + " " + std::to_string(i));
}

// Names each instance of the end test. TermSignal breaks out of the switch and reaches the final
// return, so every value gets a name.
std::string EndName(const ::testing::TestParamInfo<TEnd>& info) {
    switch (info.param) {
    case TEnd::Disconnect:
        return "Disconnect";
    case TEnd::CloseWindow:
        return "CloseWindow";
    case TEnd::TermSignal:
        break;
    }
    return "TermSignal";
}

INSTANTIATE_TEST_SUITE_P(Ends, FileRecEnd,
                         ::testing::Values(TEnd::Disconnect, TEnd::CloseWindow, TEnd::TermSignal),
                         EndName);

// ---------------------------------------------------------------- faults

struct FaultCase {
    const char* name;
    const char* file;
    const char* text; // how the box begins to say it
};

class FileRecFault : public FileRec, public ::testing::WithParamInterface<FaultCase> {};

// The recorder is moved so that the pixel probe at (24, 8) falls on its frame. An unusable file
// must show at connect time: the box is visible although connected, its fill is the fault colour,
// and its label begins with the expected text.
TEST_P(FileRecFault, MarksTheBoxRedAndShowsItWhileConnected) {
    const FaultCase c = GetParam();
    if (std::string(c.file) == "/dev/full" && !QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TQDFileRec* r = Make("#5", c.file);
    r->move(10, 10);
    Connect();
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(r->FaultShown());
    EXPECT_EQ(r->Frame->Fill(), TQDFileRec::kFaultColor);
    EXPECT_TRUE(r->FileLabel->text().startsWith(QString::fromUtf8(c.text)))
        << r->FileLabel->text().toStdString();
    EXPECT_EQ(PixelAt(r, QPoint(24, 8)), TQDFileRec::kFaultColor);
    SaveScreenshot(r, QStringLiteral("filerec_fault_") + QString::fromUtf8(c.name));

    // A file that works again: the mark goes, and so does the box while connected.
    form->RunPage->ButtonDisconnectClick();
    // The file name is changed while disconnected. After reconnecting with a writable file, the
    // fault mark is gone, the box is hidden as usual while connected, and the fill returns to
    // kColor.
    std::string good = "record.dat";
    r->SetFileName(good);
    Connect();
    EXPECT_FALSE(r->FaultShown());
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(r->Frame->Fill(), TQDFileRec::kColor);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileRecFault,
    ::testing::Values(FaultCase{"MissingFolder", "/nonexistent-folder/r.dat", "Nicht anlegbar: "},
                      // A device is no record file: refused at once.
                      FaultCase{"NoRegularFile", "/dev/full", "Nicht anlegbar: "}),
    [](const auto& info) { return std::string(info.param.name); });

// RLIMIT_FSIZE is capped at 100 bytes. SIGXFSZ is ignored so that writing past the cap fails with
// an error instead of ending the process. The 100 rows "i i" alone already exceed 100 bytes.
TEST_F(FileRec, ADiskThatFillsWhileRecordingIsShownAtOnce) {
    TQDFileRec* r = Make("#5");
    Connect();
    EXPECT_FALSE(r->isVisible());
    // The file may not grow past 100 bytes, as on a disk that is full.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Receive(1, 100);
    const bool shown = WaitFor([r] { return r->FaultShown(); }, 5000);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Terminal->Connected());
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(r->FileLabel->text().startsWith(QStringLiteral("Schreibfehler")));
}

// ---------------------------------------------------------------- over a real port

class FileRecUdp : public FileRec {
protected:
    // Switches back to the program's real ports. The listening port number is taken from a probe
    // bound to port 0 and then closed. The UDP port is set to listen there and to answer the peer,
    // and the peer is connected to it.
    void SetUp() override {
        FileRec::SetUp();
        Terminal->SetPorts(&ProgramPorts());
        ASSERT_TRUE(peer.Bind("127.0.0.1", "0"));
        TUdpSocket probe;
        probe.Bind("127.0.0.1", "0");
        const std::string free = std::to_string(probe.LocalPort());
        probe.Close();
        TUDPPort& port = ProgramPorts().AddPort<TUDPPort>();
        port.SetPort(free);
        port.SetClientIp("127.0.0.1");
        port.SetClientPort(std::to_string(peer.LocalPort()));
        ASSERT_TRUE(peer.Connect("127.0.0.1", free));
    }
    void TearDown() override {
        Terminal->Disconnect();
        ProgramPorts().RemoveAll();
        FileRec::TearDown();
    }
    TUdpSocket peer;
};

TEST_F(FileRecUdp, EveryDatagramsValueInOrderAlsoWhenEndedBySignal) {
    Make("#5");
    InstallTerminationHandlers(*form);
    Connect();
    // In bursts that the socket holds, each taken in before the next is sent.
    constexpr int kBurst = 100, kBursts = 50;
    for (int b = 0; b < kBursts; ++b) {
        for (int i = b * kBurst + 1; i <= (b + 1) * kBurst; ++i)
            ASSERT_TRUE(peer.Send("#5F" + std::to_string(i) + ";"));
        const double last = (b + 1) * kBurst;
        ASSERT_TRUE(WaitFor([last] {
            // Channel values are written by the receiving thread, so they are read under the hub
            // lock.
            std::lock_guard lock(Terminal->HubLock);
            return Terminal->Channel(5).Value == last;
        }));
    }
    std::raise(SIGTERM);
    ASSERT_TRUE(WaitFor([] { return !Terminal->Connected(); }));
    const TLines lines = LinesOf(Path());
    ASSERT_EQ(lines.size(), std::size_t(kBurst * kBursts + 1));
    for (int i = 1; i <= kBurst * kBursts; ++i)
        ASSERT_EQ(lines[std::size_t(i)], std::to_string(i) + " " + std::to_string(i));
}

} // namespace
