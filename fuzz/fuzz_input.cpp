// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in every input format: lines of columns and pairs, JSON documents, detection,
// streams and datagrams and mapped MQTT documents, through the hub. Besides crashes it traps
// on a command made from a field that breaks the command form and on a table of names that
// outgrows the channels.
#include "datapath/uInputFramer.h"
#include "datapath/uTerminal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckFramed(std::string_view command) {
    TCommandParts parts;
    Require(command.size() >= 2 && command.size() <= std::size_t(MaxCommandLength) + 1);
    Require(command.front() == '#' && command.back() == ';');
    if (SplitCommand(command, parts)) return;
    // No command the hub takes: only a line in the command form hands such a one on, just as
    // the command framer frames it (and the hub drops it); a field never makes one.
    TCommandFramer plain;
    bool same = false;
    plain.FeedDatagram(command, [&](std::string_view c, bool) { same = same || c == command; });
    Require(same);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TTerminal hub;
    if (size < 2) return 0;
    // Two leading bytes choose the format, the first channel, streams or datagrams.
    const std::uint8_t mode = data[0];
    TInputConfig config;
    config.SetFormat(TInputFormat(1 + mode % 4));
    config.SetFirstChannel(1 + data[1] * 4 % 999);
    config.SetSeparator(TColumnSeparator((mode >> 2) % 5));
    config.SetTextAsString(mode & 0x20);
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    TInputFramer framer(config);
    auto sink = [&](std::string_view command, bool silent) {
        CheckFramed(command);
        hub.ProcessCommand(command, nullptr, silent);
    };
    if (mode & 0x40) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= input.size(); ++i) {
            if (i == input.size() || static_cast<std::uint8_t>(input[i]) == 0xFF) {
                const std::string_view part = input.substr(start, i - start);
                if (mode & 0x80)
                    framer.FeedMappedDocument("dev/x", 5, part, sink);
                else
                    framer.FeedDatagram(part, sink);
                start = i + 1;
            }
        }
    } else {
        framer.FeedStream(input, sink);
    }
    Require(config.Names().Entries().size() < std::size_t(ChannelCount));
    return 0;
}
