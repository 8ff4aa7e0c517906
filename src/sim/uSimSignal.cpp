// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/uSimSignal.h"

#include "datapath/uCommand.h"

#include <cmath>
#include <numbers>
#include <vector>

// xorshift64 with shifts 13, 7 and 17; the constructor keeps the state nonzero, which this update
// needs to never reach zero.
double TSimNoise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // 53 random bits into [0, 1), then onto [-1, 1].
    const double unit = double(state_ >> 11) * (1.0 / 9007199254740992.0);
    // unit lies in [0, 1) in steps of 2^-53, so the result lies in [-1, 1).
    return unit * 2.0 - 1.0;
}

double SignalValue(const TSimSignal& s, double t, TSimNoise& noise) {
    // A period of 0 or below would divide by zero, so 1 second is used instead.
    const double period = s.Period > 0 ? s.Period : 1.0;
    double phase = std::fmod(t / period, 1.0);
    // fmod keeps the sign of t, so a negative time would give a negative phase; it is moved into
    // [0, 1).
    if (phase < 0) phase += 1.0;
    switch (s.Shape) {
    case TSimShape::Sine:
        // With period 10, t = 12.5 gives phase 0.25 and the peak Offset + Amplitude.
        return s.Offset + s.Amplitude * std::sin(2.0 * std::numbers::pi * phase);
    case TSimShape::Ramp:
        // Rises from Offset - Amplitude to just below Offset + Amplitude over one period, then
        // jumps back.
        return s.Offset - s.Amplitude + 2.0 * s.Amplitude * phase;
    case TSimShape::Noise:
        // Ignores t and draws from the shared generator, so noise values depend on how often
        // values are asked for, not on the time.
        return s.Offset + s.Amplitude * noise.Next();
    case TSimShape::Square:
        return phase < 0.5 ? s.Offset + s.Amplitude : s.Offset - s.Amplitude;
    case TSimShape::Step: {
        // The min keeps a phase just below 1 from rounding up into a sixth level.
        const int level = std::min(int(phase * SimStepLevels), SimStepLevels - 1);
        // With the defaults (offset 50, amplitude 50) the five levels are 0, 25, 50, 75 and 100;
        // phase 0.5 gives level 2 and the value 50.
        return s.Offset - s.Amplitude + 2.0 * s.Amplitude * level / (SimStepLevels - 1);
    }
    }
    // Reached only for a value outside the enum's five shapes.
    return s.Offset;
}

namespace {

struct TShapeName {
    TSimShape Shape;
    const char* Name;
};
// The single table for both directions, so ParseShape and ShapeName always agree.
constexpr TShapeName kShapes[] = {{TSimShape::Sine, "sine"},
                                  {TSimShape::Ramp, "ramp"},
                                  {TSimShape::Noise, "noise"},
                                  {TSimShape::Square, "square"},
                                  {TSimShape::Step, "step"}};

// Keeps empty parts: "3::5" gives "3", "" and "5".
std::vector<std::string_view> SplitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return parts;
}

} // namespace

bool ParseShape(std::string_view name, TSimShape& shape) {
    for (const auto& entry : kShapes)
        if (name == entry.Name) {
            shape = entry.Shape;
            return true;
        }
    return false;
}

const char* ShapeName(TSimShape shape) {
    for (const auto& entry : kShapes)
        if (entry.Shape == shape) return entry.Name;
    return "?";
}

bool ParseSignalSpec(std::string_view spec, TSimSignal& signal, std::string& error) {
    const auto parts = SplitColons(spec);
    // Channel and shape are required; three more numbers at most.
    if (parts.size() < 2 || parts.size() > 5) {
        error = "expected CHANNEL:SHAPE[:PERIOD[:AMPLITUDE[:OFFSET]]]: " + std::string(spec);
        return false;
    }
    TSimSignal result;
    double channel = 0;
    if (!ParseNumberText(parts[0], channel) || channel != std::floor(channel) || channel < 0 ||
        channel >= ChannelCount) {
        error = "channel must be 0..999: " + std::string(parts[0]);
        return false;
    }
    result.Channel = int(channel);
    if (!ParseShape(parts[1], result.Shape)) {
        error = "unknown shape (sine, ramp, noise, square, step): " + std::string(parts[1]);
        return false;
    }
    // parts[2], [3] and [4] fill period, amplitude and offset in that order; fields not given keep
    // TSimSignal's defaults.
    double* const numbers[] = {&result.Period, &result.Amplitude, &result.Offset};
    for (std::size_t i = 2; i < parts.size(); ++i)
        if (!ParseNumberText(parts[i], *numbers[i - 2])) {
            error = "not a number: " + std::string(parts[i]);
            return false;
        }
    if (!(result.Period > 0)) {
        error = "the period must be above 0 seconds";
        return false;
    }
    // signal is written only on success, so a failed spec leaves it as it was.
    signal = result;
    return true;
}
