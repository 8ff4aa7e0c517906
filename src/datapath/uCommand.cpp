// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uCommand.h"

#include "project/uDecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Only the ASCII digits count, with no locale involved.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Trims the same four blanks that IsBlank accepts; a text of blanks alone comes back empty.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

// Largest magnitude that 15 significant digits can write without the text rounding
// up past the largest double; anything above it is written as this value.
constexpr double LargestWritable = 1.79769313486231e308;
constexpr std::string_view LargestWritableText = "1.79769313486231E+308";

// Longest number text that fits into one command; longer texts cannot be valid.
constexpr std::size_t MaxNumberText = MaxCommandLength;

// Room for "-d.ddddddddddddddE-ddd".
constexpr std::size_t NumberTextRoom = 32;

// Writes into buffer, which must hold NumberTextRoom characters, and returns how many it wrote; no
// terminating zero is added.
std::size_t WriteNumber(double value, char* buffer) {
    // The comparison is also true for -0.0, so this turns a negative zero into a positive one.
    if (value == 0.0) value = 0.0; // no "-0"
    // The sign is kept and the fixed text is copied, 22 characters at most, well inside
    // NumberTextRoom.
    if (std::fabs(value) > LargestWritable) {
        std::size_t n = 0;
        if (value < 0) buffer[n++] = '-';
        for (char c : LargestWritableText)
            buffer[n++] = c;
        return n;
    }
    // With 15 significant digits, 0.1 gives "0.1" and 1e20 gives "1e+20", which the loop below
    // turns into "1E+20".
    const auto result =
        std::to_chars(buffer, buffer + NumberTextRoom, value, std::chars_format::general, 15);
    const std::size_t n = static_cast<std::size_t>(result.ptr - buffer);
    for (std::size_t i = 0; i < n; ++i)
        if (buffer[i] == 'e') buffer[i] = 'E';
    return n;
}

// Twelve characters hold any int with its sign, so to_chars cannot fail here; the range of the
// channel is checked by the callers.
void AppendChannel(std::string& out, int channel) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, channel);
    out.append(digits, result.ptr);
}

} // namespace

bool SplitCommand(std::string_view command, TCommandParts& parts) {
    const std::size_t size = command.size();
    // The first character is never scanned as a digit, so at least one digit must stand before the
    // type letter, and at most three, which keeps the channel within 0..999.
    if (size < 2 || command.front() != '#' || command.back() != ';') return false;

    // The type letter is the first "F" or "S" at index 2, 3 or 4; the final ";"
    // can never be one, so the payload always ends before it.
    std::size_t typePos = 0;
    for (std::size_t i = 2; i <= 4 && i < size; ++i) {
        if (command[i] == 'F' || command[i] == 'S') {
            typePos = i;
            break;
        }
    }
    if (typePos == 0) return false;

    int channel = 0;
    for (std::size_t i = 1; i < typePos; ++i) {
        if (!IsDigit(command[i])) return false;
        channel = channel * 10 + (command[i] - '0');
    }

    parts.Channel = channel;
    parts.Type = command[typePos];
    parts.TypePos = typePos;
    // The type letter can never be the last character, which is the ";", so the length is never
    // negative; "#5F;" gives an empty payload, and "#12S ab;" gives channel 12 and payload " ab".
    parts.Payload = command.substr(typePos + 1, size - typePos - 2);
    return true;
}

bool ParseNumberText(std::string_view text, double& value) {
    text = TrimBlanks(text);
    if (text.empty() || text.size() > MaxNumberText) return false;

    // Grammar first, so that from_chars never sees "inf", "nan" or a partial text.
    std::size_t pos = 0;
    bool negative = false;
    // The sign is read here and applied at the end, so from_chars only ever sees the unsigned
    // digits.
    if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
    const std::size_t mantissaStart = pos;
    pos = SkipDigits(text, pos);
    std::size_t mantissaDigits = pos - mantissaStart;
    std::size_t separator = std::string_view::npos;
    // Only one separator is consumed; a second one leaves pos short of the end, and the check
    // below refuses the text.
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        separator = pos;
        const std::size_t fractionStart = ++pos;
        pos = SkipDigits(text, pos);
        mantissaDigits += pos - fractionStart;
    }
    // A lone sign or a lone separator such as "-" or "," has no digits and is refused.
    if (mantissaDigits == 0) return false;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t exponentStart = pos;
        pos = SkipDigits(text, pos);
        if (pos == exponentStart) return false;
    }
    if (pos != text.size()) return false;

    // from_chars takes neither "+" nor "," and wants "." as the decimal point.
    std::string_view number = text.substr(mantissaStart);
    // This cannot overflow, because number is never longer than the trimmed text, which is at most
    // MaxNumberText long.
    char copy[MaxNumberText];
    if (separator != std::string_view::npos && text[separator] == ',') {
        number.copy(copy, number.size());
        // The separator index counts from the start of the text, so it is shifted to count from
        // the start of number.
        copy[separator - mantissaStart] = '.';
        number = std::string_view(copy, number.size());
    }
    double result = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result,
                                              std::chars_format::general);
    if (end != number.data() + number.size()) return false;
    // A value too small for a double is 0, keeping its sign; one too large stays refused.
    if (error == std::errc::result_out_of_range && DecimalUnderflows(number))
        result = 0.0;
    else if (error != std::errc())
        return false;
    // "-0" gives a negative zero.
    value = negative ? -result : result;
    return true;
}

bool FormatNumberText(double value, std::string& out) {
    out.clear();
    if (!std::isfinite(value)) return false;
    char buffer[NumberTextRoom];
    out.append(buffer, WriteNumber(value, buffer));
    return true;
}

bool BuildNumberCommand(int channel, double value, std::string& out) {
    out.clear();
    // The command is at most 28 characters long: "#", three digits, "F", 22 for the number and
    // ";". That is why no length check is needed, unlike for the text forms.
    if (!std::isfinite(value) || channel < 0 || channel >= ChannelCount) return false;
    char buffer[NumberTextRoom];
    const std::size_t n = WriteNumber(value, buffer);
    out += '#';
    AppendChannel(out, channel);
    out += 'F';
    out.append(buffer, n);
    out += ';';
    return true;
}

bool BuildNumberTextCommand(int channel, std::string_view numberText, std::string& out) {
    out.clear();
    double value = 0;
    if (channel < 0 || channel >= ChannelCount || !ParseNumberText(numberText, value)) return false;
    out += '#';
    AppendChannel(out, channel);
    out += 'F';
    // The text goes out untrimmed. Blanks that ParseNumberText skipped are sent too and count
    // toward the length limit.
    out.append(numberText);
    out += ';';
    if (out.size() <= std::size_t(MaxCommandLength)) return true;
    out.clear();
    return false;
}

// Unlike the overload below, neither the channel nor the length is checked here.
std::string BuildStringCommand(int channel, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    out += '#';
    AppendChannel(out, channel);
    out += 'S';
    out.append(text);
    out += ';';
    return out;
}

bool BuildStringCommand(int channel, std::string_view text, std::string& out) {
    out.clear();
    out += '#';
    AppendChannel(out, channel);
    out += 'S';
    out.append(text);
    out += ';';
    if (out.size() <= std::size_t(MaxCommandLength)) return true;
    out.clear();
    return false;
}

bool IsSendableStringPayload(std::string_view text) {
    return text.find_first_of("#;") == std::string_view::npos;
}

bool ExtractSimulatedCommand(std::string_view fieldText, std::string_view& command, bool& silent) {
    // Only a "#" within the first MaxCommandLength characters counts. For "x/#5F1;" the result is
    // silent with the command "#5F1;".
    fieldText = fieldText.substr(0, MaxCommandLength);
    const std::size_t hash = fieldText.find('#');
    if (hash == std::string_view::npos) return false;
    silent = hash > 0 && fieldText[hash - 1] == '/';
    command = fieldText.substr(hash);
    return true;
}
