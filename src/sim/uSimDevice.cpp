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
    for (const TSimSignal& signal : config_.Signals) {
        if (!BuildNumberCommand(signal.Channel, SignalValue(signal, t, noise_), scratch_)) continue;
        out += scratch_;
        ++valuesSent_;
    }
    for (std::size_t i = 0; i < config_.Strings.size(); ++i) {
        const TSimString& s = config_.Strings[i];
        if (s.Texts.empty()) continue;
        const double period = s.Period > 0 ? s.Period : 1.0;
        const int index = int(std::fmod(std::floor(t / period), double(s.Texts.size())));
        if (index == shownText_[i]) continue;
        if (BuildStringCommand(s.Channel, s.Texts[index], scratch_)) out += scratch_;
        shownText_[i] = index;
    }
    if (config_.ConsolePeriod > 0 && t >= nextConsole_) {
        char line[160];
        std::snprintf(line, sizeof line, "%s: t=%.0f s, %llu values sent\r",
                      config_.ConsoleText.c_str(), t, (unsigned long long)valuesSent_);
        if (BuildStringCommand(0, line, scratch_)) out += scratch_;
        while (nextConsole_ <= t)
            nextConsole_ += config_.ConsolePeriod;
    }
}

void TSimDevice::Answer(std::string_view command, std::string& out) const {
    if (config_.AnswerOffset == 0) return;
    TCommandParts parts;
    if (!SplitCommand(command, parts)) return;
    const int channel = parts.Channel + config_.AnswerOffset;
    if (channel < 0 || channel >= ChannelCount) return;
    std::string answer;
    if (parts.Type == 'F') {
        if (!BuildNumberTextCommand(channel, parts.Payload, answer)) return;
    } else if (!BuildStringCommand(channel, parts.Payload, answer)) {
        return;
    }
    out += answer;
}

bool SplitHostPort(std::string_view text, std::string& host, std::string& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = std::string(text.substr(0, colon));
    port = std::string(text.substr(colon + 1));
    return true;
}
