// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's signal shapes at chosen instants, the commands it sends, its answers and
// its command line.
#include "datapath/uCommand.h"
#include "datapath/uInputFramer.h"
#include "sim/uSimDevice.h"
#include "sim/uSimOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One expected value of a shape at T seconds.
struct TShapeCase {
    TSimShape Shape;
    double T;
    double Expected;
};

// Period 4 s, between 0 and 100.
TEST(SimSignal, ShapesAtKnownInstants) {
    // Each signal below is channel 1, period 4 s, amplitude 50 and offset 50. Sine is
    // 50+50·sin(2πt/4), so t=1 gives 100 and t=3 gives 0. Ramp climbs from 0 to 100 over a period:
    // 3.999 gives 100·3.999/4 = 99.975. Square is 100 in the first half and 0 in the second, and
    // 6.5 wraps to 2.5, which gives 0. The Step cases fit five levels 0, 25, 50, 75 and 100, each
    // held for 0.8 s. For t=-1, the ramp wraps to 3 and gives 75.
    const TShapeCase cases[] = {
        {TSimShape::Sine, 0, 50},
        {TSimShape::Sine, 1, 100},
        {TSimShape::Sine, 3, 0},
        {TSimShape::Sine, 5, 100},
        {TSimShape::Ramp, 0, 0},
        {TSimShape::Ramp, 2, 50},
        {TSimShape::Ramp, 3.999, 99.975},
        {TSimShape::Ramp, 4, 0},
        {TSimShape::Square, 0, 100},
        {TSimShape::Square, 1.99, 100},
        {TSimShape::Square, 2, 0},
        {TSimShape::Square, 6.5, 0},
        {TSimShape::Step, 0, 0},
        {TSimShape::Step, 0.8, 25},
        {TSimShape::Step, 2, 50},
        {TSimShape::Step, 3.3, 100},
        {TSimShape::Step, 3.999, 100},
        {TSimShape::Step, 4.1, 0},
        // Before the start (a clock set back) the shapes continue backwards.
        {TSimShape::Ramp, -1, 75},
    };
    for (const auto& c : cases) {
        TSimSignal s{1, c.Shape, 4, 50, 50};
        TSimNoise noise;
        EXPECT_NEAR(SignalValue(s, c.T, noise), c.Expected, 1e-9)
            << ShapeName(c.Shape) << " at " << c.T;
    }
}

// Amplitude 5 and offset 20 give values in [15, 25]. a and b share seed 42 and are called in
// lockstep, so each pair of draws must match. c, with seed 43, has to differ at least once. The
// bounds 15.1 and 24.9 show that the values reach both edges, and the mean of 20000 draws must lie
// within 0.1 of 20.
TEST(SimSignal, NoiseStaysInRangeSpreadsAndRepeatsWithItsSeed) {
    const TSimSignal s{1, TSimShape::Noise, 1, 5, 20};
    TSimNoise a(42), b(42), c(43);
    double low = 1e9, high = -1e9, sum = 0;
    bool differs = false;
    constexpr int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double v = SignalValue(s, i * 0.01, a);
        ASSERT_EQ(v, SignalValue(s, i * 0.01, b));
        differs |= v != SignalValue(s, i * 0.01, c);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_TRUE(differs);
    EXPECT_GE(low, 15);
    EXPECT_LE(high, 25);
    EXPECT_LT(low, 15.1);
    EXPECT_GT(high, 24.9);
    EXPECT_NEAR(sum / n, 20, 0.1);
}

// The fields are channel:shape:period:amplitude:offset. "999:ramp" gives a period of 10 and an
// offset of 50 by default. The refused specs cover a missing shape, channels 1000 and -1, a
// non-integer channel, an unknown shape, a period of zero or below, a non-numeric amplitude and a
// sixth field.
TEST(SimSignal, SpecsParseWithDefaultsAndRefuseNonsense) {
    TSimSignal s;
    std::string error;
    ASSERT_TRUE(ParseSignalSpec("7:square:2.5:10:-3", s, error)) << error;
    EXPECT_EQ(s.Channel, 7);
    EXPECT_EQ(s.Shape, TSimShape::Square);
    EXPECT_EQ(s.Period, 2.5);
    EXPECT_EQ(s.Amplitude, 10);
    EXPECT_EQ(s.Offset, -3);
    ASSERT_TRUE(ParseSignalSpec("999:ramp", s, error));
    EXPECT_EQ(s.Period, 10);
    EXPECT_EQ(s.Offset, 50);
    for (const char* bad : {"", "3", "1000:sine", "-1:sine", "2.5:sine", "x:sine", "3:saw",
                            "3:sine:0", "3:sine:-1", "3:sine:1:a", "3:sine:1:2:3:4"})
        EXPECT_FALSE(ParseSignalSpec(bad, s, error)) << bad;
}

// The commands of one output, split as the program's framer splits them.
std::vector<std::string> Commands(const std::string& bytes) {
    // The framer's bool argument is ignored; only the command text is kept.
    std::vector<std::string> found;
    TCommandFramer framer;
    framer.FeedDatagram(bytes, [&](std::string_view c, bool) { found.emplace_back(c); });
    return found;
}

// At t=1, channel 5 gives 50+50·sin(π/2) = 100. Channel 6, a ramp with amplitude 1 and offset 0,
// gives -1+2·(1/4) = -0.5. The string channel switches text every second, so t=1 picks "Messung"
// and t=2 picks "Bereit". The console line counts only number commands: after the first tick it
// says 2, although a string was sent as well.
TEST(SimDevice, TickSendsEveryChannelAsCommandsTheProgramReads) {
    TSimConfig config;
    config.Signals = {{5, TSimShape::Sine, 4, 50, 50}, {6, TSimShape::Ramp, 4, 1, 0}};
    config.Strings = {{12, {"Bereit", "Messung"}, 1}};
    config.ConsolePeriod = 1;
    config.ConsoleText = "sim";
    TSimDevice device(config);

    std::string out;
    device.Tick(1.0, out);
    const auto first = Commands(out);
    ASSERT_EQ(first.size(), 4u) << out;
    EXPECT_EQ(first[0], "#5F100;");
    EXPECT_EQ(first[1], "#6F-0.5;");
    EXPECT_EQ(first[2], "#12SMessung;");
    EXPECT_EQ(first[3], "#0Ssim: t=1 s, 2 values sent\r;");
    // Each command must also pass the program's own SplitCommand.
    for (const auto& c : first) {
        TCommandParts parts;
        EXPECT_TRUE(SplitCommand(c, parts)) << c;
    }

    // Within the same second and text: only the numbers.
    out.clear();
    device.Tick(1.5, out);
    // At t=1.5, the sine gives 50+50·sin(0.75π) = 85.355… and the ramp gives -1+2·0.375 = -0.25.
    // An unchanged text is not sent again, and the console line is not yet due.
    EXPECT_EQ(Commands(out), (std::vector<std::string>{"#5F85.3553390593274;", "#6F-0.25;"}));
    // The next second brings the other text and a console line.
    out.clear();
    device.Tick(2.0, out);
    const auto third = Commands(out);
    ASSERT_EQ(third.size(), 4u) << out;
    EXPECT_EQ(third[2], "#12SBereit;");
    // Three ticks of two numbers each make 6.
    EXPECT_EQ(third[3], "#0Ssim: t=2 s, 6 values sent\r;");
    EXPECT_EQ(device.ValuesSent(), 6u);
}

// A console period of 0 means no console line at all, even over 3 s of ticks.
TEST(SimDevice, NoConsoleLineWhenItsPeriodIsZero) {
    TSimConfig config;
    config.Signals = {{1, TSimShape::Square, 1, 1, 0}};
    config.ConsolePeriod = 0;
    TSimDevice device(config);
    std::string out;
    for (int i = 0; i < 30; ++i)
        device.Tick(i * 0.1, out);
    EXPECT_EQ(out.find("#0S"), std::string::npos);
}

struct TAnswerCase {
    std::string Received;
    int Offset;
    std::string Answer;
};

// An answer repeats the command on its channel plus the offset, with the number text as it came.
// The channel is written without leading zeros, so #007 becomes #107. A result past 999 gives no
// answer, an offset of 0 turns answers off, and a negative offset shifts down (150-100 = 50). Two
// commands in one datagram give two answers in order.
TEST(SimDevice, AnswersOnTheChannelPlusOffset) {
    const TAnswerCase cases[] = {
        {"#5F12.3;", 100, "#105F12.3;"},
        {"#5F12,3;", 100, "#105F12,3;"}, // the number text as it came
        {"#7SHallo Welt;", 100, "#107SHallo Welt;"},
        {"#007F1;", 100, "#107F1;"},
        {"#899F1;", 100, "#999F1;"},
        {"#900F1;", 100, ""}, // past channel 999: no answer
        {"#5Fabc;", 100, ""}, // no number
        {"#5X1;", 100, ""},   // no type
        {"#5F1;", 0, ""},     // answers off
        {"#150F2;", -100, "#50F2;"},
        {"#1F1;#2SA;", 10, "#11F1;#12SA;"},
    };
    for (const auto& c : cases) {
        TSimConfig config;
        config.AnswerOffset = c.Offset;
        TSimDevice device(config);
        std::string answers;
        std::vector<std::string> seen;
        device.ReceiveDatagram(c.Received, answers,
                               [&](std::string_view s) { seen.emplace_back(s); });
        EXPECT_EQ(answers, c.Answer) << c.Received;
        // The note callback sees something for each datagram, even those that got no answer.
        EXPECT_FALSE(seen.empty()) << c.Received;
    }
}

// A stream keeps "#3F" after the leading noise until "4.5;" completes it. The answer then uses the
// default offset of 100, and the note gets only the whole command. Datagrams stand alone, so the
// two halves are never joined.
TEST(SimDevice, StreamKeepsAnUnfinishedCommandAndDatagramsDoNot) {
    TSimDevice device(TSimConfig{});
    std::string answers;
    std::vector<std::string> seen;
    auto note = [&](std::string_view s) { seen.emplace_back(s); };
    device.ReceiveStream("noise#3F", answers, note);
    EXPECT_TRUE(answers.empty());
    device.ReceiveStream("4.5;\r\n", answers, note);
    EXPECT_EQ(answers, "#103F4.5;");
    EXPECT_EQ(seen, std::vector<std::string>{"#3F4.5;"});

    answers.clear();
    device.ReceiveDatagram("#3F", answers, note);
    device.ReceiveDatagram("4.5;", answers, note);
    EXPECT_TRUE(answers.empty());
}

TEST(SimOptions, DefaultsAreTheDemoOverUdpBesideTheProgram) {
    TSimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimArgs({}, o, error)) << error;
    EXPECT_TRUE(o.Udp);
    EXPECT_FALSE(o.Pty);
    EXPECT_EQ(o.BindHost + ":" + o.BindPort, "127.0.0.2:15005");
    EXPECT_EQ(o.PeerHost + ":" + o.PeerPort, "127.0.0.1:15005");
    EXPECT_EQ(o.Device.Signals.size(), DemoConfig().Signals.size());
    EXPECT_EQ(o.Device.Strings.size(), DemoConfig().Strings.size());
}

// Any --signal or --string replaces the whole demo set. A string spec is channel, texts split at
// '|' and period. --link turns the pty on with that path. The peer "::1:7" is split at its last
// colon, so an IPv6 host keeps its own colons.
TEST(SimOptions, OwnSignalsReplaceTheDemo) {
    TSimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimArgs({"--signal", "3:noise", "--string", "4:a|b|c:0.5", "--rate", "1000",
                              "--link", "/tmp/x", "--no-udp", "--peer", "::1:7"},
                             o, error))
        << error;
    ASSERT_EQ(o.Device.Signals.size(), 1u);
    EXPECT_EQ(o.Device.Signals[0].Shape, TSimShape::Noise);
    ASSERT_EQ(o.Device.Strings.size(), 1u);
    EXPECT_EQ(o.Device.Strings[0].Texts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(o.Device.Strings[0].Period, 0.5);
    EXPECT_EQ(o.Device.Rate, 1000);
    EXPECT_TRUE(o.Pty);
    EXPECT_EQ(o.PtyLink, "/tmp/x");
    EXPECT_FALSE(o.Udp);
    EXPECT_EQ(o.PeerHost, "::1");
    EXPECT_EQ(o.PeerPort, "7");
}

// --no-udp is accepted here because --tcp gives another link; on its own it is refused.
TEST(SimOptions, TcpAloneIsEnough) {
    TSimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimArgs({"--no-udp", "--tcp", "127.0.0.1:15006"}, o, error)) << error;
    EXPECT_FALSE(o.Udp);
    EXPECT_EQ(o.TcpHost, "127.0.0.1");
    EXPECT_EQ(o.TcpPort, "15006");
}

// Each option line must fail with a message. The refusals cover a zero or missing rate, an unknown
// option and no link left after --no-udp. They also cover ';' in a string text and '#' in the
// console text, the characters that end and begin a command. Addresses without a port, a
// fractional answer offset and a negative duration are refused too.
TEST(SimOptions, RefusesWhatCannotWork) {
    const std::vector<std::vector<std::string>> bad = {
        {"--rate", "0"},
        {"--rate"},
        {"--bogus"},
        {"--no-udp"},
        {"--string", "4:a;b"},
        {"--string", "x:a"},
        {"--console", "a#b"},
        {"--bind", "127.0.0.1"},
        {"--tcp", "127.0.0.1"},
        {"--answer-offset", "1.5"},
        {"--duration", "-1"},
    };
    for (const auto& args : bad) {
        TSimOptions o;
        std::string error;
        EXPECT_FALSE(ParseSimArgs(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

namespace {

struct TFormCase {
    const char* name;
    TInputFormat format;
};

class TSimForms : public testing::TestWithParam<TFormCase> {};

// What the simulator sends in a form is what a port reading that form (or detecting it)
// takes: the same values on the channels, by column or by name.
TEST_P(TSimForms, APortReadingTheFormGetsEveryValue) {
    TSimConfig config;
    config.Signals = {{1, TSimShape::Sine, 10, 50, 50}, {2, TSimShape::Ramp, 8, 50, 50}};
    config.Format = GetParam().format;
    TSimDevice device(config);
    std::string out;
    for (int tick = 0; tick < 3; ++tick)
        device.Tick(1.0 + tick, out);
    for (TInputFormat reading : {GetParam().format, TInputFormat::Detect}) {
        TInputConfig input;
        input.SetFormat(reading);
        TInputFramer framer(input);
        std::vector<std::string> commands;
        framer.FeedStream(out, [&](std::string_view c, bool) { commands.emplace_back(c); });
        ASSERT_GE(commands.size(), 2u);
        std::string expected;
        BuildNumberCommand(1, 50 + 50 * std::sin(2 * M_PI * 3.0 / 10), expected);
        EXPECT_EQ(commands[commands.size() - 2], expected);
        EXPECT_EQ(input.Dropped(), 0u);
    }
}

// Each instance is named after its form.
INSTANTIATE_TEST_SUITE_P(Forms, TSimForms,
                         testing::Values(TFormCase{"Columns", TInputFormat::Columns},
                                         TFormCase{"NameValue", TInputFormat::NameValue},
                                         TFormCase{"Json", TInputFormat::Json}),
                         [](const auto& info) { return std::string(info.param.name); });

// A polling device sends nothing on a tick. "MEAS?" gets no reply until "\r\n" ends the line. Then
// the output holds the answer to #5F1; followed by one column row of 0, the step's lowest level
// (offset 50 minus amplitude 50). A datagram is whole, so "READ" alone is enough to poll.
TEST(SimPolls, OnlyAPollMakesAPollingDeviceSpeak) {
    TSimConfig config;
    config.Signals = {{3, TSimShape::Step, 10, 50, 50}};
    config.Format = TInputFormat::Columns;
    config.PollOnly = true;
    TSimDevice device(config);
    std::string out;
    device.Tick(1.0, out);
    EXPECT_EQ(out, "");
    device.ReceiveStream("MEAS?", out, [](std::string_view) {});
    EXPECT_EQ(out, "");
    device.ReceiveStream("\r\n#5F1;\n", out, [](std::string_view) {});
    EXPECT_EQ(out, "#105F1;0\r\n");
    out.clear();
    device.ReceiveDatagram("READ", out, [](std::string_view) {});
    EXPECT_EQ(out, "0\r\n");
}

} // namespace
