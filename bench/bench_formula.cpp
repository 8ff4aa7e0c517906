// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one formula evaluation, as done for every dependent instrument on every
// received number command.
#include "formula/uInterpreter.h"
#include "formula/uLexer.h"
#include "formula/uParser.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

namespace {

class TBenchChannels : public TChannelValues {
public:
    TBenchChannels() {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = 0.5 + static_cast<double>(i);
    }
    double ChannelValue(int channel) const override {
        return values[static_cast<std::size_t>(channel)];
    }
    std::array<double, 1000> values{};
};

void Interpret(benchmark::State& state, const char* source) {
    TTokenList tokens;
    TIntList channels;
    TUPNList upn;
    TLexer lexer;
    TParser parser;
    if (!lexer.Tokenise(source, tokens, channels) || !parser.Parse(tokens, upn)) {
        state.SkipWithError("formula does not compile");
        return;
    }
    TBenchChannels store;
    TInterpreter interpreter(store);
    double channel1 = 0.0;
    for (auto _ : state) {
        // Vary an input so the work cannot be hoisted out of the loop.
        store.values[1] = channel1;
        channel1 += 1.0;
        benchmark::DoNotOptimize(interpreter.Interpret(upn));
    }
}

} // namespace

BENCHMARK_CAPTURE(Interpret, channel, "#5")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Interpret, linear, "#1*2+1")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Interpret, max_sin, "max(#1;#2;#3)*sin(#4)")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Interpret, if_compare, "if(#1>5;#2;#3)")->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
