// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes from a port: framing as a stream or as datagrams, the checks and the
// store of ProcessCommand, the simulation field and the number texts. Besides
// crashes it traps on a framed command that breaks the command form, and on a
// number that does not read back as it was written.
#include "datapath/uBuffer.h"
#include "datapath/uCommand.h"
#include "datapath/uTerminal.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct TFilter : TPortFilterView {
    bool FilterActive() const override { return active; }
    int FilterLow() const override { return low; }
    int FilterHigh() const override { return high; }
    bool active = false;
    int low = 50;
    int high = 999;
};

struct TConsole : TConsoleSink {
    bool Accepting() const override { return true; }
    void Put(std::string_view payload) override { buffer.Put(payload); }
    void Drain() {
        if (!buffer.StartRead()) return;
        std::string text;
        while (buffer.ReadNext(text)) {
            if (text.empty() || (text[0] != 'F' && text[0] != 'S')) __builtin_trap();
        }
    }
    TStringBuffer buffer{100};
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// What the framer hands on always has the command form.
void CheckFramed(std::string_view command) {
    Require(command.size() >= 2 && command.size() <= static_cast<std::size_t>(MaxCommandLength));
    Require(command.front() == '#' && command.back() == ';');
    for (std::size_t i = 1; i + 1 < command.size(); ++i) {
        const char c = command[i];
        Require(c != '#' && c != ';');
        Require(!DropsControlChar(c, command[i - 1]));
    }
}

void CheckNumberRoundTrip(std::string_view text) {
    double value = 0.0;
    if (!ParseNumberText(text, value)) return;
    Require(std::isfinite(value));
    std::string command;
    Require(BuildNumberCommand(5, value, command));
    TCommandParts parts;
    Require(SplitCommand(command, parts) && parts.Channel == 5 && parts.Type == 'F');
    double read = 0.0;
    Require(ParseNumberText(parts.Payload, read));
    if (std::fabs(read) < DBL_MIN) return; // subnormals hold fewer than 15 digits
    std::string again;
    Require(BuildNumberCommand(5, read, again) && again == command);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TTerminal hub;
    static TConsole console;
    hub.SetConsole(&console);
    if (size < 3) return 0;

    // Three leading bytes choose the mode and the port's filter.
    const std::uint8_t mode = data[0];
    TFilter filter;
    filter.active = mode & 1;
    filter.low = data[1] * 4;
    filter.high = data[2] * 4;
    const std::string_view input(reinterpret_cast<const char*>(data + 3), size - 3);

    auto sink = [&](std::string_view command, bool silent) {
        CheckFramed(command);
        hub.ProcessCommand(command, (mode & 4) ? nullptr : &filter, silent);
    };
    TCommandFramer framer;
    if (mode & 2) {
        // Datagrams, cut at 0xFF bytes.
        std::size_t start = 0;
        for (std::size_t i = 0; i <= input.size(); ++i) {
            if (i == input.size() || static_cast<std::uint8_t>(input[i]) == 0xFF) {
                framer.FeedDatagram(input.substr(start, i - start), sink);
                start = i + 1;
            }
        }
    } else {
        // A stream in which 0xFF stands for a read error.
        for (char c : input) {
            if (static_cast<std::uint8_t>(c) == 0xFF)
                framer.DropCommand();
            else
                framer.Feed(c, sink);
        }
    }

    hub.ProcessCommand(input, &filter, mode & 8);
    hub.SimulateReceive(input);
    CheckNumberRoundTrip(input);
    console.Drain();
    return 0;
}
