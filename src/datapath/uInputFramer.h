// SPDX-License-Identifier: GPL-3.0-or-later
// What a port makes of received bytes, in the port's input format: the command form as
// ever, or lines of columns, name:value pairs or JSON, each field turned into the command
// a device speaking the command form would have sent ("#3F12.5;"), so that the hub, the
// channel filter and the terminal page treat it like any other. A line that starts with
// "#" is always read as commands. The framer has the interface of TCommandFramer, so a
// port frames the same way whatever the format; in the command form it is that framer.
#pragma once

#include "datapath/uChannelNames.h"
#include "datapath/uCommand.h"
#include "datapath/uInputFormat.h"
#include "datapath/uJsonInput.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

// A port's input settings, its table of names and its count of input it dropped. The
// page writes the settings while the port is disconnected; the receive thread reads them.
class TInputConfig {
public:
    TInputFormat Format() const { return TInputFormat(format_.load(std::memory_order_relaxed)); }
    // A new format also forgets a detected one.
    void SetFormat(TInputFormat format);
    int FirstChannel() const { return firstChannel_.load(std::memory_order_relaxed); }
    void SetFirstChannel(int channel) { firstChannel_.store(channel, std::memory_order_relaxed); }
    TColumnSeparator Separator() const {
        return TColumnSeparator(separator_.load(std::memory_order_relaxed));
    }
    void SetSeparator(TColumnSeparator s) { separator_.store(int(s), std::memory_order_relaxed); }
    // A column that is no number goes as a text command.
    bool TextAsString() const { return textAsString_.load(std::memory_order_relaxed); }
    void SetTextAsString(bool on) { textAsString_.store(on, std::memory_order_relaxed); }

    // What "Detect" settled on, kept until the format changes; Detect while undecided.
    TInputFormat Detected() const {
        return TInputFormat(detected_.load(std::memory_order_relaxed));
    }
    void SetDetected(TInputFormat f) { detected_.store(int(f), std::memory_order_relaxed); }
    // The format lines are read in now: the chosen one, or the detected one.
    TInputFormat Effective() const {
        const TInputFormat f = Format();
        return f == TInputFormat::Detect ? Detected() : f;
    }

    TChannelNames& Names() { return names_; }
    const TChannelNames& Names() const { return names_; }

    // Lines, documents and names that could not be used: overlong, malformed, no value in
    // them, or no channel left for a new name.
    std::uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }
    void CountDropped() { dropped_.fetch_add(1, std::memory_order_relaxed); }
    void ResetDropped() { dropped_.store(0, std::memory_order_relaxed); }

private:
    std::atomic<int> format_{int(TInputFormat::Commands)};
    std::atomic<int> firstChannel_{1};
    std::atomic<int> separator_{int(TColumnSeparator::Auto)};
    std::atomic<bool> textAsString_{false};
    std::atomic<int> detected_{int(TInputFormat::Detect)};
    std::atomic<std::uint64_t> dropped_{0};
    TChannelNames names_;
};

class TInputFramer {
public:
    // The longest line of columns, pairs or JSON; longer lines are dropped and counted.
    static constexpr std::size_t kMaxLine = 4096;

    explicit TInputFramer(TInputConfig& config);
    ~TInputFramer();

    template <typename Sink> void Feed(char c, Sink&& sink) {
        if (config_.Effective() == TInputFormat::Commands)
            commands_.Feed(c, sink);
        else
            FeedLineChar(c, TSinkRef::Of(sink));
    }

    template <typename Sink> void FeedStream(std::string_view chars, Sink&& sink) {
        if (config_.Effective() == TInputFormat::Commands) {
            commands_.FeedStream(chars, sink);
            return;
        }
        const TSinkRef ref = TSinkRef::Of(sink);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            // Detection may have settled on the command form within these characters.
            if (config_.Effective() == TInputFormat::Commands) {
                commands_.FeedStream(chars.substr(i), sink);
                return;
            }
            FeedLineChar(chars[i], ref);
        }
    }

    // A whole datagram or message: a JSON document, or lines of the other forms.
    template <typename Sink> void FeedDatagram(std::string_view datagram, Sink&& sink) {
        if (config_.Format() == TInputFormat::Commands)
            commands_.FeedDatagram(datagram, sink);
        else
            HandleDatagram(datagram, TSinkRef::Of(sink));
    }

    // A message on a mapped MQTT topic. In the JSON format an object or array is read with
    // its leaves named "topic/path", new names taking channels from channel on; returns
    // false for any other payload, which the caller maps as a plain value.
    template <typename Sink>
    bool FeedMappedDocument(std::string_view topic, int channel, std::string_view payload,
                            Sink&& sink) {
        return HandleMappedDocument(topic, channel, payload, TSinkRef::Of(sink));
    }

    void DropCommand() {
        commands_.DropCommand();
        length_ = 0;
        overlong_ = false;
    }
    void Reset() {
        DropCommand();
        agreeing_ = 0;
    }

private:
    // The caller's sink behind a plain pointer, so the line work need not be a template.
    struct TSinkRef {
        void* Object;
        void (*Call)(void*, std::string_view, bool);
        template <typename S> static TSinkRef Of(S& s) {
            return {
                const_cast<void*>(static_cast<const void*>(&s)),
                [](void* o, std::string_view c, bool silent) { (*static_cast<S*>(o))(c, silent); }};
        }
        void operator()(std::string_view c, bool silent) const { Call(Object, c, silent); }
    };

    void FeedLineChar(char c, const TSinkRef& sink) {
        if (c == '\n' || c == '\r') {
            if (length_ > 0 || overlong_) EndLine(sink);
        } else if (length_ < kMaxLine) {
            line_[length_++] = c;
        } else {
            overlong_ = true;
        }
        if (config_.Format() == TInputFormat::Detect && config_.Detected() == TInputFormat::Detect)
            WatchForCommand(c, sink);
    }

    void EndLine(const TSinkRef& sink);
    void WatchForCommand(char c, const TSinkRef& sink);
    void HandleDatagram(std::string_view datagram, const TSinkRef& sink);
    bool HandleMappedDocument(std::string_view topic, int channel, std::string_view payload,
                              const TSinkRef& sink);
    // One line (or datagram, for JSON) in the effective format; datagram: decide at once.
    void HandleLine(std::string_view line, bool datagram, const TSinkRef& sink);
    // The format to read line in, settling "Detect" when the line tells; Detect: skip it.
    TInputFormat FormatFor(std::string_view line, bool datagram);
    void Columns(std::string_view line, const TSinkRef& sink);
    void NameValues(std::string_view line, const TSinkRef& sink);
    void Json(std::string_view document, std::string_view prefix, int first, const TSinkRef& sink);
    // Hands on "#<channel><type><text>;"; false when it would be longer than a command.
    bool Emit(int channel, const TInputField& field, bool textAllowed, const TSinkRef& sink);

    TInputConfig& config_;
    TCommandFramer commands_;
    TCommandFramer watcher_;            // sees every character while detecting
    std::unique_ptr<TJsonReader> json_; // made for the first document
    char line_[kMaxLine];
    std::size_t length_ = 0;
    bool overlong_ = false;
    TInputFormat candidate_ = TInputFormat::Detect;
    int agreeing_ = 0;
    char command_[MaxCommandLength + 1];
};
