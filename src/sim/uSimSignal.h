// SPDX-License-Identifier: GPL-3.0-or-later
// The signal shapes of the device simulator. A signal is a pure function of the time since
// the simulator started, so its values can be checked at chosen instants; only noise draws
// from a generator, which is seeded so that a run can be repeated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TSimShape { Sine, Ramp, Noise, Square, Step };

// Every shape moves between Offset - Amplitude and Offset + Amplitude.
struct TSimSignal {
    int Channel = 1;
    TSimShape Shape = TSimShape::Sine;
    double Period = 10.0; // seconds
    double Amplitude = 50.0;
    double Offset = 50.0;
};

// Number of levels of the step shape within one period.
inline constexpr int SimStepLevels = 5;

// A small generator of its own (xorshift), so the same seed gives the same noise everywhere.
class TSimNoise {
public:
    // A small seed gives tiny first numbers: the first few are passed over.
    explicit TSimNoise(std::uint64_t seed = 1) : state_(seed ? seed : 1) {
        for (int i = 0; i < 8; ++i)
            Next();
    }
    // Uniform in [-1, 1].
    double Next();

private:
    std::uint64_t state_;
};

// The value of the signal t seconds after the start.
double SignalValue(const TSimSignal& signal, double t, TSimNoise& noise);

// "sine", "ramp", ... and back.
bool ParseShape(std::string_view name, TSimShape& shape);
const char* ShapeName(TSimShape shape);

// "CHANNEL:SHAPE[:PERIOD[:AMPLITUDE[:OFFSET]]]", e.g. "3:sine:5:10:0". On failure error says
// what is wrong.
bool ParseSignalSpec(std::string_view spec, TSimSignal& signal, std::string& error);
