// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated device says and answers, apart from any socket or terminal: the
// commands of one tick, the console line, the cycling strings and the answers to received
// commands. The program around it only moves these bytes.
#pragma once

#include "datapath/uCommand.h"
#include "datapath/uInputFormat.h"
#include "sim/uSimSignal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A string channel cycling through its texts, one text per period.
struct TSimString {
    int Channel = 0;
    std::vector<std::string> Texts;
    double Period = 2.0;
};

struct TSimConfig {
    std::vector<TSimSignal> Signals;
    std::vector<TSimString> Strings;
    double Rate = 20.0;         // ticks per second
    double ConsolePeriod = 1.0; // seconds between console lines on channel 0; 0: none
    std::string ConsoleText = "quandor-sim";
    int AnswerOffset = 100; // a command on channel n is answered on n + this; 0: none
    std::uint64_t Seed = 1;
    // The form of what is sent: commands, or one line a tick of columns, name:value pairs
    // (named after shape and channel, "sine1") or a JSON object.
    TInputFormat Format = TInputFormat::Commands;
    // Sends only when asked: every received line or datagram that is no command is a poll,
    // answered with the values of that moment.
    bool PollOnly = false;
};

// The signals and strings of the demo project, used when none are given.
TSimConfig DemoConfig();

class TSimDevice {
public:
    explicit TSimDevice(TSimConfig config);

    const TSimConfig& Config() const { return config_; }

    // The commands of the tick at time t (seconds since the start): every signal's value,
    // a string whose text changed, and the console line when one is due. Appended to out.
    void Tick(double t, std::string& out);

    // Answers to the received bytes, appended to out; every complete command found is also
    // handed to onReceived (for printing). A stream keeps an unfinished command for the next
    // call; a datagram stands alone.
    template <typename OnReceived>
    void ReceiveStream(std::string_view bytes, std::string& out, OnReceived&& onReceived) {
        framer_.FeedStream(bytes, [&](std::string_view command, bool) {
            onReceived(command);
            Answer(command, out);
        });
        if (!config_.PollOnly) return;
        for (char c : bytes)
            if (LineEnds(c)) onReceived("(poll)"), Values(lastTick_, out);
    }
    template <typename OnReceived>
    void ReceiveDatagram(std::string_view bytes, std::string& out, OnReceived&& onReceived) {
        datagramFramer_.FeedDatagram(bytes, [&](std::string_view command, bool) {
            onReceived(command);
            Answer(command, out);
        });
        if (config_.PollOnly && !bytes.empty() && bytes.front() != '#' && bytes.front() != '/') {
            onReceived("(poll)");
            Values(lastTick_, out);
        }
    }

    // The values at time t in the device's form, with no console line or text changes.
    void Values(double t, std::string& out);

    // The answer to one checked command: the same value or text on channel + AnswerOffset.
    // Nothing when answers are off, the command is malformed or the channel would pass 999.
    void Answer(std::string_view command, std::string& out) const;

    std::uint64_t ValuesSent() const { return valuesSent_; }

private:
    // A stream's line that is no command ended with c: a poll.
    bool LineEnds(char c);
    void ValuesAsLine(double t, std::string& out);

    TSimConfig config_;
    double lastTick_ = 0;
    std::string line_; // of a stream, up to its end, to tell polls from commands
    TSimNoise noise_;
    std::vector<int> shownText_; // per string channel, the index last sent; -1: none yet
    double nextConsole_ = 0;
    std::uint64_t valuesSent_ = 0;
    std::string scratch_;
    TCommandFramer framer_;
    TCommandFramer datagramFramer_;
};

// Cuts a "HOST:PORT" text in two; false when there is no colon or either half is empty.
bool SplitHostPort(std::string_view text, std::string& host, std::string& port);
