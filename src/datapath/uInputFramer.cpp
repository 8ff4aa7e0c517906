// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uInputFramer.h"

#include <charconv>
#include <cstring>

namespace {

// Lines in agreement before "Detect" settles on a stream: the first line after connecting
// may be the tail of one the device was printing.
constexpr int kAgreeingLines = 2;

// Strips the same blanks as the format parsers trim: space, tab, CR and LF.
std::string_view TrimmedLine(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

// A line in the command form starts with "#" or "/#".
bool StartsCommand(std::string_view line) {
    return !line.empty() && (line.front() == '#' || line.starts_with("/#"));
}

} // namespace

// Any previously detected format is reset to Detect, so detection begins again after every change
// of format.
void TInputConfig::SetFormat(TInputFormat format) {
    format_.store(int(format), std::memory_order_relaxed);
    SetDetected(TInputFormat::Detect);
}

TInputFramer::TInputFramer(TInputConfig& config) : config_(config) {}

TInputFramer::~TInputFramer() = default;

// A line that overflowed is counted once as dropped, never handled in part. Either way the buffer
// and the overflow flag are reset for the next line.
void TInputFramer::EndLine(const TSinkRef& sink) {
    if (overlong_)
        config_.CountDropped();
    else
        HandleLine(std::string_view(line_, length_), false, sink);
    length_ = 0;
    overlong_ = false;
}

// Every stream byte passes the command watcher. The stream switches to the command form only after
// SplitCommand accepts a framed command, which the sink has already received.
void TInputFramer::WatchForCommand(char c, const TSinkRef& sink) {
    bool framed = false;
    watcher_.Feed(c, [&](std::string_view command, bool silent) {
        TCommandParts parts;
        if (!SplitCommand(command, parts)) return;
        framed = true;
        sink(command, silent);
    });
    if (!framed) return;
    // A device speaking the command form: from now on its bytes go to the command framer,
    // which starts afresh; the line begun so far was that command.
    config_.SetDetected(TInputFormat::Commands);
    length_ = 0;
    overlong_ = false;
    commands_.Reset();
}

// In the command form the whole datagram goes to the command framer unsplit.
void TInputFramer::HandleDatagram(std::string_view datagram, const TSinkRef& sink) {
    if (config_.Effective() == TInputFormat::Commands) {
        commands_.FeedDatagram(datagram, sink);
        return;
    }
    // A document in one datagram may span lines; the other forms are read line by line.
    const std::string_view trimmed = TrimmedLine(datagram);
    const TInputFormat effective = config_.Effective();
    const bool document = !trimmed.empty() && (trimmed.front() == '{' || trimmed.front() == '[');
    // A datagram starting with "{" or "[" is read as one document, even across line breaks, while
    // the format is JSON or still undetected.
    if (document && (effective == TInputFormat::Json || effective == TInputFormat::Detect)) {
        HandleLine(trimmed, true, sink);
        return;
    }
    // Lines of columns or pairs, one after the other.
    std::size_t pos = 0;
    // Splits on each CR or LF. "a\r\nb" yields "a", an empty line and "b"; HandleLine drops the
    // empty one, and a line longer than kMaxLine is counted as dropped.
    while (pos < datagram.size()) {
        std::size_t end = datagram.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = datagram.size();
        const std::string_view line = datagram.substr(pos, end - pos);
        if (line.size() > kMaxLine)
            config_.CountDropped();
        else
            HandleLine(line, true, sink);
        pos = end + 1;
    }
}

// Returns false unless the format is JSON and the payload is a document. The topic plus "/"
// prefixes the leaf names; a topic too long for the path buffer is counted dropped yet still
// returns true.
bool TInputFramer::HandleMappedDocument(std::string_view topic, int channel,
                                        std::string_view payload, const TSinkRef& sink) {
    if (config_.Effective() != TInputFormat::Json) return false;
    const std::string_view trimmed = TrimmedLine(payload);
    if (trimmed.empty() || (trimmed.front() != '{' && trimmed.front() != '[')) return false;
    char prefix[TJsonReader::kMaxPath];
    if (topic.size() + 1 > sizeof prefix) {
        config_.CountDropped();
        return true;
    }
    std::memcpy(prefix, topic.data(), topic.size());
    prefix[topic.size()] = '/';
    Json(trimmed, std::string_view(prefix, topic.size() + 1), channel, sink);
    return true;
}

// On a stream, detection needs two agreeing lines. For "1,2" then "3,4", the first sets candidate
// Columns with a count of 1 and returns Detect; the second reaches 2 and settles Columns. A
// datagram settles at once, a different candidate restarts the count at 1, and a line that tells
// nothing leaves it unchanged.
TInputFormat TInputFramer::FormatFor(std::string_view line, bool datagram) {
    const TInputFormat effective = config_.Effective();
    if (effective != TInputFormat::Detect) return effective;
    const TInputFormat seen = DetectLineFormat(line);
    if (seen == TInputFormat::Detect) return seen;
    agreeing_ = seen == candidate_ ? agreeing_ + 1 : 1;
    candidate_ = seen;
    if (!datagram && agreeing_ < kAgreeingLines) return TInputFormat::Detect;
    config_.SetDetected(seen);
    return seen;
}

void TInputFramer::HandleLine(std::string_view line, bool datagram, const TSinkRef& sink) {
    line = TrimmedLine(line);
    if (line.empty()) return;
    // The command form is understood whatever the format. While detecting on a stream the
    // watcher has handed such a line on already.
    if (StartsCommand(line)) {
        if (datagram && config_.Effective() == TInputFormat::Detect)
            config_.SetDetected(TInputFormat::Commands);
        if (config_.Effective() != TInputFormat::Detect) commands_.FeedDatagram(line, sink);
        return;
    }
    // Detect here means the line was not used, either before detection settles or because it tells
    // nothing, and it is not counted as dropped.
    switch (FormatFor(line, datagram)) {
    case TInputFormat::Columns:
        Columns(line, sink);
        break;
    case TInputFormat::NameValue:
        NameValues(line, sink);
        break;
    case TInputFormat::Json:
        Json(line, {}, config_.FirstChannel(), sink);
        break;
    case TInputFormat::Commands:
        commands_.FeedDatagram(line, sink);
        break;
    case TInputFormat::Detect:
        break;
    }
}

// Column n goes to channel FirstChannel + n, and columns at or beyond ChannelCount are ignored. A
// line that emitted nothing counts once as dropped.
void TInputFramer::Columns(std::string_view line, const TSinkRef& sink) {
    const char separator = ColumnSeparatorOf(line, config_.Separator());
    const int first = config_.FirstChannel();
    const bool text = config_.TextAsString();
    bool used = false;
    ParseColumns(line, separator, [&](int column, const TInputField& field) {
        const int channel = first + column;
        if (channel < ChannelCount) used = Emit(channel, field, text, sink) || used;
    });
    if (!used) config_.CountDropped();
}

// Text values are skipped unless text is allowed. Each unresolved name counts as dropped, and a
// line that emitted nothing counts once more.
void TInputFramer::NameValues(std::string_view line, const TSinkRef& sink) {
    const int first = config_.FirstChannel();
    const bool text = config_.TextAsString();
    bool used = false;
    ParseNameValues(line, [&](std::string_view name, const TInputField& field) {
        if (!field.IsNumber && !text) return;
        const int channel = config_.Names().Resolve(name, first);
        if (channel < 0)
            config_.CountDropped();
        else
            used = Emit(channel, field, text, sink) || used;
    });
    if (!used) config_.CountDropped();
}

// The reader is created on first use and kept for later documents. Leaves always allow text, but
// empty or unsendable text is skipped, and a failed read counts one drop.
void TInputFramer::Json(std::string_view document, std::string_view prefix, int first,
                        const TSinkRef& sink) {
    if (!json_) json_ = std::make_unique<TJsonReader>();
    // One reference captured, so the callback fits in std::function without allocating.
    struct TLeafContext {
        TInputConfig& Config;
        int First;
        const TSinkRef& Sink;
        TInputFramer& Framer;
    } context{config_, first, sink, *this};
    const bool read = json_->Read(
        document,
        [&context](std::string_view name, const TInputField& field) {
            auto& [config_, first, sink, framer] = context;
            // A text no command can carry takes no channel.
            if (!field.IsNumber && (field.Text.empty() || !IsSendableStringPayload(field.Text)))
                return;
            const int channel = config_.Names().Resolve(name, first);
            if (channel < 0)
                config_.CountDropped();
            else
                framer.Emit(channel, field, true, sink);
        },
        prefix);
    if (!read) config_.CountDropped();
}

// Builds "#<channel><F or S><text>;" in command_; channel 12 with "3.5" gives "#12F3.5;". The
// field's text goes out as received, comma included. Returns false without emitting when the text
// is refused or the command would exceed MaxCommandLength.
bool TInputFramer::Emit(int channel, const TInputField& field, bool textAllowed,
                        const TSinkRef& sink) {
    if (!field.IsNumber &&
        (!textAllowed || field.Text.empty() || !IsSendableStringPayload(field.Text)))
        return false;
    char* out = command_;
    *out++ = '#';
    out = std::to_chars(out, out + 4, channel).ptr;
    *out++ = field.IsNumber ? 'F' : 'S';
    const std::size_t used = std::size_t(out - command_);
    if (used + field.Text.size() + 1 > std::size_t(MaxCommandLength)) return false;
    std::memcpy(out, field.Text.data(), field.Text.size());
    out += field.Text.size();
    *out++ = ';';
    sink(std::string_view(command_, std::size_t(out - command_)), false);
    return true;
}
