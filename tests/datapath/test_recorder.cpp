// SPDX-License-Identifier: GPL-3.0-or-later
// The file recorder's model: the record lines and start lines, creating and appending
// across starts, faults that must be reported, and values from several threads.
#include "datapath/uRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TLines = std::vector<std::string>;

// Converts a 1-based month and a full year to struct tm form (month from 0, year from 1900). Every
// other field is zero.
std::tm Date(int day, int month, int year, int h, int m, int s) {
    std::tm t{};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

// Reads in binary, so line ends reach the test byte for byte.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on '\n'. A trailing line end adds no empty line, and a last line without one still
// counts.
TLines LinesOf(const std::string& path) {
    TLines lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// ---- lines ---------------------------------------------------------------------------

struct TRecordLineCase {
    // The three format flags are, in order, CSV, record number and time, as the cases use them:
    // {true, true, false} gives "1;4.5;".
    const char* name;
    TRecordFormat format;
    std::uint32_t number;
    std::int64_t ms;
    double value;
    const char* line;
};

class TRecordLines : public testing::TestWithParam<TRecordLineCase> {};

// out starts as "x" to prove the line is appended and the text already there is kept.
TEST_P(TRecordLines, HoldTheChosenFields) {
    const TRecordLineCase c = GetParam();
    std::string out = "x";
    AppendRecordLine(out, c.format, c.number, c.ms, c.value);
    EXPECT_EQ(out, std::string("x") + c.line);
}

// Time is milliseconds shown as seconds with two decimals, rounded: 12305 ms is 12.305 and gives
// "12.31". CSV ends every field, the last one too, with ';'. The number 4294967295, the largest
// uint32, is written whole.
INSTANTIATE_TEST_SUITE_P(
    Formats, TRecordLines,
    testing::Values(
        TRecordLineCase{"PlainAll", {false, true, true}, 17, 12300, 4.5, "17 12.30 4.5\n"},
        TRecordLineCase{"PlainValueOnly", {false, false, false}, 17, 12300, 4.5, "4.5\n"},
        TRecordLineCase{"PlainTime", {false, false, true}, 1, 200, -3, "0.20 -3\n"},
        TRecordLineCase{"CsvNumber", {true, true, false}, 1, 0, 4.5, "1;4.5;\n"},
        TRecordLineCase{"CsvAll", {true, true, true}, 3, 1020, 5, "3;1.02;5;\n"},
        TRecordLineCase{"CsvValueOnly", {true, false, false}, 3, 1020, 0.1, "0.1;\n"},
        // Hundredths are rounded; a minute is 60.00 seconds, not 1:00.
        TRecordLineCase{"TimeRounds", {false, false, true}, 1, 12305, 1, "12.31 1\n"},
        TRecordLineCase{"TimeAfterAnHour", {false, false, true}, 1, 3600004, 1, "3600.00 1\n"},
        TRecordLineCase{
            "NumberText", {false, true, false}, 4294967295u, 0, 1.5e-5, "4294967295 1.5E-5\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TRecorderStartLine, DayAndMonthWithoutZerosTwoDigitYear) {
    EXPECT_EQ(RecorderStartLine(Date(7, 3, 2016, 14, 5, 9)), "--- 7-3-16 14:05:09 ---\n");
    EXPECT_EQ(RecorderStartLine(Date(31, 12, 2009, 0, 0, 0)), "--- 31-12-09 00:00:00 ---\n");
}

// ---- starts and stops ----------------------------------------------------------------

class TRecorderFile : public testing::Test {
protected:
    // mkdtemp gives each test its own new folder. A failed ASSERT here stops the test before any
    // recording.
    void SetUp() override {
        char pattern[] = "/tmp/quandor_recorder_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/record.dat";
    }
    // Stopping first lets the recorder finish with the file before the folder is removed.
    void TearDown() override {
        recorder.Stop();
        std::system(("rm -rf " + dir).c_str());
    }
    // Values arrive at the given clock times.
    void Feed(std::initializer_list<std::pair<std::int64_t, double>> values) {
        // tick is set before each Add, so the recorder's clock reads exactly that time for that
        // value.
        for (auto [ms, v] : values) {
            tick = ms;
            recorder.Add(v);
        }
    }
    void StopAt(std::int64_t ms) {
        tick = ms;
        recorder.Stop();
    }

    std::string dir, path;
    // Atomic, so the clock lambda can read it from a thread other than the one setting it.
    std::atomic<std::int64_t> tick{0};
    std::tm date = Date(7, 3, 2016, 14, 5, 9);
    // Declared after tick and date, so both exist when the clock lambdas are made. Tests steer
    // time by assigning to tick and date.
    TRecorder recorder{[this] { return tick.load(); }, [this] { return date; }};
};

// Time counts only while started and adds up across starts. The first start runs from 1000 to
// 2000, i.e. 1000 ms, so the value at 5020, 20 ms after the second start, reads 1.02. Record
// numbers go on too (3), and each start writes its own start line with the date at that moment.
TEST_F(TRecorderFile, NumbersAndTimesGoOnAcrossStarts) {
    tick = 1000;
    ASSERT_TRUE(recorder.Start(path, {false, true, true}));
    Feed({{1200, 4.5}, {1610, 4.75}});
    StopAt(2000);
    // A value that comes while stopped is not recorded.
    Feed({{3000, 99}});
    tick = 5000;
    date = Date(7, 3, 2016, 14, 7, 30);
    ASSERT_TRUE(recorder.Start(path, {false, true, true}));
    Feed({{5020, 5}});
    StopAt(6000);
    EXPECT_EQ(ReadFile(path), "--- 7-3-16 14:05:09 ---\n"
                              "1 0.20 4.5\n"
                              "2 0.61 4.75\n"
                              "--- 7-3-16 14:07:30 ---\n"
                              "3 1.02 5\n");
    // Counts records only; the two start lines are not included.
    EXPECT_EQ(recorder.LineCount(), 3u);
}

TEST_F(TRecorderFile, TwoValuesAtTheSameTimeAreTwoRecords) {
    ASSERT_TRUE(recorder.Start(path, {false, true, true}));
    Feed({{40, 1}, {40, 2}});
    recorder.Stop();
    EXPECT_EQ(LinesOf(path), (TLines{"--- 7-3-16 14:05:09 ---", "1 0.04 1", "2 0.04 2"}));
}

// A CSV file begins with "sep=;". After Restart, the next Start writes the file anew and numbers
// begin at 1 again, and a start on a different path also begins at 1.
TEST_F(TRecorderFile, RestartOrAnotherFileBeginsAfresh) {
    ASSERT_TRUE(recorder.Start(path, {true, true, false}));
    Feed({{0, 1}, {0, 2}});
    recorder.Stop();
    EXPECT_EQ(LinesOf(path), (TLines{"sep=;", "--- 7-3-16 14:05:09 ---", "1;1;", "2;2;"}));

    recorder.Restart();
    ASSERT_TRUE(recorder.Start(path, {true, true, false}));
    Feed({{0, 3}});
    recorder.Stop();
    EXPECT_EQ(LinesOf(path), (TLines{"sep=;", "--- 7-3-16 14:05:09 ---", "1;3;"}));

    // Numbers that went on from another file would make no sense in this one.
    const std::string other = dir + "/other.csv";
    ASSERT_TRUE(recorder.Start(other, {false, true, false}));
    Feed({{0, 4}});
    recorder.Stop();
    EXPECT_EQ(LinesOf(other), (TLines{"--- 7-3-16 14:05:09 ---", "1 4"}));
}

TEST_F(TRecorderFile, EndingWhileStartedWritesEverythingAndCloses) {
    {
        // Destroying the recorder while it is started must still write all 1000 values: the start
        // line plus 1000 lines makes 1001.
        TRecorder owned([] { return std::int64_t(0); }, [this] { return date; });
        ASSERT_TRUE(owned.Start(path, {false, false, false}));
        for (int i = 0; i < 1000; ++i)
            owned.Add(i);
    }
    const TLines lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[1], "0");
    EXPECT_EQ(lines[1000], "999");
}

// The fault stays readable after the failed Start. The Add that follows is ignored because nothing
// is started, and the next successful Start resets Kind to None.
TEST_F(TRecorderFile, AFileThatCannotBeCreatedIsReportedUntilAStartSucceeds) {
    const std::string missing = dir + "/no/such/folder/record.dat";
    EXPECT_FALSE(recorder.Start(missing, {}));
    EXPECT_FALSE(recorder.Started());
    TRecorderFault fault = recorder.Fault();
    EXPECT_EQ(fault.Kind, TRecorderFault::CannotCreate);
    EXPECT_EQ(fault.Error, ENOENT);
    EXPECT_EQ(fault.Path, missing);
    recorder.Add(1); // nowhere to go, and no harm done

    ASSERT_TRUE(recorder.Start(path, {}));
    EXPECT_EQ(recorder.Fault().Kind, TRecorderFault::None);
    Feed({{0, 2}});
    recorder.Stop();
    EXPECT_EQ(LinesOf(path), (TLines{"--- 7-3-16 14:05:09 ---", "1 2"}));
}

// The file may not grow past the limit: writes fail as on a full disk.
class TFileSizeLimit {
public:
    // Lowers only the soft RLIMIT_FSIZE and ignores SIGXFSZ, so a write past the limit fails with
    // EFBIG instead of ending the process. The destructor puts both back. The limit is
    // process-wide and holds for every thread while this object lives.
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

TEST_F(TRecorderFile, AFullDiskIsReported) {
    {
        // Start writes the start line at once and reports the failed write itself, as CannotWrite.
        TFileSizeLimit full(5); // not even the start line fits
        EXPECT_FALSE(recorder.Start(path, {}));
    }
    const TRecorderFault fault = recorder.Fault();
    EXPECT_EQ(fault.Kind, TRecorderFault::CannotWrite);
    EXPECT_EQ(fault.Error, EFBIG);
    EXPECT_EQ(fault.Path, path);
}

TEST_F(TRecorderFile, APathThatNamesNoRegularFileIsRefusedAtOnce) {
    // A FIFO with a reader would take the records; without one the open would wait for
    // ever. Either way it is refused, as are devices and folders.
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened non-blocking, so this open returns at once. With it, an open for
    // writing on the FIFO would not wait, and Start must still refuse.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    for (const std::string& other : {fifo, std::string("/dev/null"), dir}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(recorder.Start(other, {}));
        EXPECT_EQ(recorder.Fault().Kind, TRecorderFault::CannotCreate);
        EXPECT_NE(recorder.Fault().Error, 0);
    }
    ::close(reader);
    EXPECT_FALSE(recorder.Start(fifo, {})) << "without a reader: refused, not waiting";
}

// The start line fits in 100 bytes; the records that follow do not. The failure comes from the
// writer, and the fault is read after Stop and after the limit is lifted.
TEST_F(TRecorderFile, AFileThatFillsUpWhileRecordingIsReported) {
    {
        // The writer's next batch fails as on a full disk.
        TFileSizeLimit full(100);
        ASSERT_TRUE(recorder.Start(path, {}));
        for (int i = 0; i < 100; ++i)
            recorder.Add(i);
        recorder.Stop();
    }

    const TRecorderFault fault = recorder.Fault();
    EXPECT_EQ(fault.Kind, TRecorderFault::CannotWrite);
    EXPECT_EQ(fault.Error, EFBIG);
    EXPECT_EQ(fault.Path, path);
}

// ---- threads -------------------------------------------------------------------------

class TRecorderConcurrency : public TRecorderFile {};

TEST_F(TRecorderConcurrency, EveryValueOfEveryThreadInItsOrder) {
    // Default construction uses the real clocks.
    TRecorder live; // the real clocks
    ASSERT_TRUE(live.Start(path, {true, true, true}));
    constexpr int kPerThread = 100000;
    // Each thread adds its own value range, starting from its offset, so every line can be traced
    // back to its thread.
    auto produce = [&live](double offset) {
        for (int i = 0; i < kPerThread; ++i)
            live.Add(offset + i);
    };
    std::thread a(produce, 0.0), b(produce, 1000000.0);
    a.join();
    b.join();
    live.Stop();
    EXPECT_EQ(live.LineCount(), 2u * kPerThread);

    const TLines lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 2u + 2 * kPerThread);
    double lastA = -1, lastB = -1, lastTime = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        // number;seconds;value;
        std::istringstream fields(lines[i]);
        std::string number, seconds, value;
        std::getline(fields, number, ';');
        std::getline(fields, seconds, ';');
        std::getline(fields, value, ';');
        ASSERT_EQ(number, std::to_string(i - 1));
        const double t = std::stod(seconds), v = std::stod(value);
        EXPECT_GE(t, lastTime);
        lastTime = t;
        double& last = v < 1000000 ? lastA : lastB;
        // The first value of each thread must be its offset, and each later one must be one more
        // than the last, so no value is lost or reordered within a thread.
        ASSERT_EQ(v, last < 0 ? (v < 1000000 ? 0 : 1000000) : last + 1) << lines[i];
        last = v;
    }
    EXPECT_EQ(lastA, kPerThread - 1);
    EXPECT_EQ(lastB, 1000000 + kPerThread - 1);
}

TEST_F(TRecorderConcurrency, WritesWhileStillStarted) {
    TRecorder live;
    ASSERT_TRUE(live.Start(path, {}));
    live.Add(1);
    live.Add(2);
    // The writer needs no stop to write; it wakes by itself.
    bool written = false;
    // Polls for up to 500 × 10 ms, about 5 seconds, for the separator line, the start line and one
    // record.
    for (int i = 0; i < 500 && !written; ++i) {
        written = LinesOf(path).size() == 3;
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(written);
    EXPECT_TRUE(live.Started());
    live.Stop();
}

TEST_F(TRecorderConcurrency, AFileRemovedOrReplacedWhileRecordingIsOpenedAgain) {
    TRecorder live;
    ASSERT_TRUE(live.Start(path, {true, true, false}));
    // Polls the same way, about 5 seconds, until the file has at least count lines.
    const auto waitForLines = [&](std::size_t count) {
        for (int i = 0; i < 500 && LinesOf(path).size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return LinesOf(path);
    };
    live.Add(1);
    ASSERT_EQ(waitForLines(3).size(), 3u); // sep=;, the start line, one record
    ::unlink(path.c_str());
    live.Add(2);
    TLines lines = waitForLines(3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "sep=;");
    EXPECT_TRUE(lines[1].starts_with("--- "));
    EXPECT_EQ(lines[2], "2;2;") << "numbers go on";
    // Replaced by another file (an editor saving it, a rotation): it gets a start line.
    const std::string other = dir + "/other.dat";
    std::ofstream(other) << "kept\n";
    // The replacing file already has content, so "kept" stays first, a start line is appended
    // after it, and no "sep=;" line is written.
    ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
    live.Add(3);
    lines = waitForLines(3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "kept");
    EXPECT_TRUE(lines[1].starts_with("--- "));
    EXPECT_EQ(lines[2], "3;3;");
    live.Stop();
    EXPECT_EQ(live.Fault().Kind, TRecorderFault::None);
}

} // namespace
