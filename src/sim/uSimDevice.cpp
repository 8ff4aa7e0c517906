// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/uSimDevice.h"

#include "datapath/uCommand.h"

#include <cmath>
#include <cstdio>
#include <utility>

TSimConfig DemoConfig() {
    TSimConfig config;
    // Channels 1..9 carry numbers in 0..100 of every shape, 10 and 11 carry texts.
    config.Signals = {
        {1, TSimShape::Sine, 10, 50, 50},   {2, TSimShape::Ramp, 8, 50, 50},
        {3, TSimShape::Noise, 1, 5, 50},    {4, TSimShape::Square, 4, 50, 50},
        {5, TSimShape::Step, 10, 50, 50},   {6, TSimShape::Sine, 3, 40, 50},
        {7, TSimShape::Sine, 20, 1, 0},     {8, TSimShape::Square, 2, 0.5, 0.5},
        {9, TSimShape::Ramp, 30, 180, 180},
    };
    config.Strings = {
        {10, {"Bereit", "Messung", "Pause"}, 3},
        {11, {"OK", "Warnung", "OK", "OK"}, 2},
    };
    return config;
}

TSimDevice::TSimDevice(TSimConfig config)
    : config_(std::move(config)), noise_(config_.Seed), shownText_(config_.Strings.size(), -1) {}

void TSimDevice::Tick(double t, std::string& out) {
    lastTick_ = t;
    // lastTick_ is still kept when nothing is sent.
    if (config_.PollOnly) return;
    // Other formats send one line per tick with all numbers and texts. The console line is only
    // sent with commands.
    if (config_.Format != TInputFormat::Commands) {
        ValuesAsLine(t, out);
        return;
    }
    Values(t, out);
    for (std::size_t i = 0; i < config_.Strings.size(); ++i) {
        const TSimString& s = config_.Strings[i];
        if (s.Texts.empty()) continue;
        const double period = s.Period > 0 ? s.Period : 1.0;
        // With a Period of 3 and three texts, t = 10 gives floor(3.33) = 3 and 3 mod 3 = 0, the
        // first text.
        const int index = int(std::fmod(std::floor(t / period), double(s.Texts.size())));
        // A text is sent only when it changes.
        if (index == shownText_[i]) continue;
        if (BuildStringCommand(s.Channel, s.Texts[index], scratch_)) out += scratch_;
        // Set even when the command could not be built, so such a text is not tried again each
        // tick.
        shownText_[i] = index;
    }
    if (config_.ConsolePeriod > 0 && t >= nextConsole_) {
        char line[160];
        // snprintf cuts the text at 159 characters; the \r ends the console line.
        std::snprintf(line, sizeof line, "%s: t=%.0f s, %llu values sent\r",
                      config_.ConsoleText.c_str(), t, (unsigned long long)valuesSent_);
        if (BuildStringCommand(0, line, scratch_)) out += scratch_;
        // Whole periods are added until past t, so after a stall only one line is sent: a period
        // of 5, nextConsole_ 10 and t = 23 give 25.
        while (nextConsole_ <= t)
            nextConsole_ += config_.ConsolePeriod;
    }
}

namespace {

std::string SignalName(const TSimSignal& s) {
    return ShapeName(s.Shape) + std::to_string(s.Channel);
}

std::string TextOf(const TSimString& s, double t) {
    if (s.Texts.empty()) return {};
    const double period = s.Period > 0 ? s.Period : 1.0;
    // The same index as in Tick, so the line formats show the text the command format would.
    return s.Texts[std::size_t(std::fmod(std::floor(t / period), double(s.Texts.size())))];
}

} // namespace

void TSimDevice::Values(double t, std::string& out) {
    if (config_.Format != TInputFormat::Commands) {
        ValuesAsLine(t, out);
        return;
    }
    for (const TSimSignal& signal : config_.Signals) {
        // A value that cannot be built is skipped and not counted in valuesSent_.
        if (!BuildNumberCommand(signal.Channel, SignalValue(signal, t, noise_), scratch_)) continue;
        out += scratch_;
        ++valuesSent_;
    }
}

void TSimDevice::ValuesAsLine(double t, std::string& out) {
    const bool json = config_.Format == TInputFormat::Json;
    const bool named = config_.Format == TInputFormat::NameValue;
    if (json) out += '{';
    bool first = true;
    for (const TSimSignal& signal : config_.Signals) {
        // JSON gives {"<name>":v,...,"status":{"text10":"..."}} with CRLF; NameValue gives
        // <name>:v,... followed by ,text<n>:... pairs; any other format gives bare numbers
        // separated by commas.
        if (!FormatNumberText(SignalValue(signal, t, noise_), scratch_)) continue;
        if (!first) out += ',';
        first = false;
        if (json) out += '"' + SignalName(signal) + "\":";
        if (named) out += SignalName(signal) + ':';
        out += scratch_;
        ++valuesSent_;
    }
    // Texts as pairs or, nested, in JSON; columns hold numbers only.
    if (json && !config_.Strings.empty()) {
        // The comma is written only if a number came before.
        out += first ? "\"status\":{" : ",\"status\":{";
        for (std::size_t i = 0; i < config_.Strings.size(); ++i)
            out += (i ? ",\"text" : "\"text") + std::to_string(config_.Strings[i].Channel) +
                   "\":\"" + TextOf(config_.Strings[i], t) + '"';
        out += '}';
    }
    if (named)
        for (const TSimString& s : config_.Strings)
            out += ",text" + std::to_string(s.Channel) + ':' + TextOf(s, t);
    if (json) out += '}';
    out += "\r\n";
}

bool TSimDevice::LineEnds(char c) {
    if (c != '\n' && c != '\r') {
        // A line is capped at 256 characters; the rest is dropped until the line ends.
        if (line_.size() < 256) line_ += c;
        return false;
    }
    // Only a non-empty line not starting with '#' or '/' counts as a poll; the second byte of CRLF
    // gives an empty line and so no poll.
    const bool poll = !line_.empty() && line_.front() != '#' && line_.front() != '/';
    line_.clear();
    return poll;
}

void TSimDevice::Answer(std::string_view command, std::string& out) const {
    // An AnswerOffset of 0 turns answers off.
    if (config_.AnswerOffset == 0) return;
    TCommandParts parts;
    if (!SplitCommand(command, parts)) return;
    // A command on channel 3 with an offset of +10 is answered on channel 13; a channel outside
    // 0..ChannelCount-1 gets no answer.
    const int channel = parts.Channel + config_.AnswerOffset;
    if (channel < 0 || channel >= ChannelCount) return;
    std::string answer;
    // A number command ('F') is answered with its payload text as a number; every other type is
    // answered as a string.
    if (parts.Type == 'F') {
        if (!BuildNumberTextCommand(channel, parts.Payload, answer)) return;
    } else if (!BuildStringCommand(channel, parts.Payload, answer)) {
        return;
    }
    out += answer;
}

bool SplitHostPort(std::string_view text, std::string& host, std::string& port) {
    // The last colon splits, so "::1:5000" gives host "::1" and port "5000"; an empty host or port
    // is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = std::string(text.substr(0, colon));
    port = std::string(text.substr(colon + 1));
    return true;
}
