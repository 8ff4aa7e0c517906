// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text command form shared by devices and program: "#", channel 0..999,
// type letter "F" (number) or "S" (string), payload, ";". This module frames
// received characters into commands, checks and splits them, reads number texts
// and builds outgoing commands. Nothing here allocates per received character or
// depends on the locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A command from "#" to ";" inclusive never holds more characters than this.
constexpr int MaxCommandLength = 255;
constexpr int ChannelCount = 1000;
// Channels below this one are broadcast channels that no port filter removes.
constexpr int FirstFilteredChannel = 50;

// Control-character rule of the framers: true when c is to be dropped. Carriage
// return always stays; line feed stays unless the character stored just before it
// is a carriage return, so CR LF arrives as a single CR.
inline bool DropsControlChar(char c, char previousStored) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 || c == '\r') return false;
    if (c == '\n') return previousStored == '\r';
    return true;
}

// Frames received characters into command texts. One framer per receiving port.
// A stream (serial line) is fed character by character and keeps its state between
// calls; a datagram is framed on its own and never joined with another one.
//
// The sink is any callable taking (std::string_view command, bool silent). The
// command text lives in the framer's fixed buffer and is valid only during the call.
class TCommandFramer {
public:
    // One character of a stream.
    template <typename Sink> void Feed(char c, Sink&& sink) {
        if (Step(c) == TStep::Complete) sink(Command(), silent_);
    }

    // Several characters of the same stream.
    template <typename Sink> void FeedStream(std::string_view chars, Sink&& sink) {
        for (char c : chars)
            Feed(c, sink);
    }

    // One whole datagram: a "#" in its first position is never silent, a command
    // unfinished at its end is dropped, and an overlong command drops the rest.
    template <typename Sink> void FeedDatagram(std::string_view datagram, Sink&& sink) {
        Reset();
        for (char c : datagram) {
            const TStep step = Step(c);
            if (step == TStep::Complete)
                sink(Command(), silent_);
            else if (step == TStep::Overflow)
                break;
        }
        Reset();
    }

    // Forgets an unfinished command, e.g. after a read error or on a stop request,
    // so that it is never completed by characters that arrive later.
    void DropCommand() {
        inCommand_ = false;
        previous_ = ' ';
    }

    // Back to the state of a fresh stream.
    void Reset() { DropCommand(); }

    bool InCommand() const { return inCommand_; }

private:
    enum class TStep { Pending, Complete, Overflow };

    TStep Step(char c) {
        const char previous = previous_;
        previous_ = c;
        if (c == '#') {
            // A "#" always starts afresh; an unfinished command is dropped.
            buffer_[0] = '#';
            length_ = 1;
            silent_ = previous == '/';
            inCommand_ = true;
            return TStep::Pending;
        }
        if (!inCommand_) return TStep::Pending;
        if (DropsControlChar(c, buffer_[length_ - 1])) return TStep::Pending;
        if (length_ == MaxCommandLength) {
            inCommand_ = false;
            return TStep::Overflow;
        }
        buffer_[length_++] = c;
        if (c != ';') return TStep::Pending;
        inCommand_ = false;
        return TStep::Complete;
    }

    std::string_view Command() const { return {buffer_, static_cast<std::size_t>(length_)}; }

    char buffer_[MaxCommandLength] = {};
    int length_ = 0;
    bool inCommand_ = false;
    bool silent_ = false;
    char previous_ = ' ';
};

// A command that passed the form checks, split into its parts. Payload points into
// the checked text: the characters after the type letter up to the final ";".
struct TCommandParts {
    int Channel = 0;
    char Type = 0;           // 'F' or 'S'
    std::size_t TypePos = 0; // index of the type letter in the command text
    std::string_view Payload;
};

// Form checks of a received command: "#" first, ";" last, type letter "F" or "S"
// at the first of the 3rd, 4th and 5th characters that holds one, and only
// decimal digits between "#" and the type letter. The port filter and the number
// conversion are left to the caller.
bool SplitCommand(std::string_view command, TCommandParts& parts);

// Reads a received number text. The first "," or "." is the decimal point; a
// second one makes the text invalid. Apart from leading and trailing blanks the text
// must be a decimal literal: optional sign, digits with an optional fraction and an
// optional exponent. Texts whose value lies outside the range of a double are
// invalid. No locale is involved.
bool ParseNumberText(std::string_view text, double& value);

// Writes a finite number in general form: at most 15 significant digits, "."
// as decimal point, no trailing zeros, exponent form with "E" for very large and
// very small magnitudes. Returns false and leaves out empty for NaN or infinity,
// which no receiver can read.
bool FormatNumberText(double value, std::string& out);

// "#<channel>F<number>;". Returns false (out empty) when the value is not finite or
// the channel is outside 0..999: no receiver could use such a command.
bool BuildNumberCommand(int channel, double value, std::string& out);

// "#<channel>F<numberText>;" with the number text exactly as given, so a typed "12,3"
// goes out as "12,3". Returns false (out empty) when ParseNumberText would not read the
// text, the channel is outside 0..999, or the command would be longer than any receiver
// frames.
bool BuildNumberTextCommand(int channel, std::string_view numberText, std::string& out);

// "#<channel>S<text>;". The text is not escaped: a "#" or ";" in it cuts the
// command short at the receiver.
std::string BuildStringCommand(int channel, std::string_view text);
// The same into out, reusing its memory. Returns false (out empty) when the command
// would be longer than any receiver frames.
bool BuildStringCommand(int channel, std::string_view text, std::string& out);

// True when text can travel as the payload of one string command as it is. A ";" in it
// would end the command early at the receiver, and a "#" would start another command
// there, on a channel of the text's choosing and past the sender's channel filter.
bool IsSendableStringPayload(std::string_view text);

// The receive-simulation field: cut to the command length, drop everything before
// the first "#", silent when the character just before that "#" is "/". Returns
// false when the text holds no "#".
bool ExtractSimulatedCommand(std::string_view fieldText, std::string_view& command, bool& silent);
