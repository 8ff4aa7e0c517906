// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uInputFormat.h"

#include "datapath/uCommand.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Strips spaces, tabs, CR and LF from both ends; an all-blank text becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Returns the value of a hexadecimal digit in either case, or -1, which makes DecodeEscapes leave
// a "\x" without two digits as typed.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Every byte from 0x80 up passes, so UTF-8 names are accepted byte by byte along with ASCII
// letters, digits and the listed marks.
bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' || c == '[' || c == ']' ||
           c == '/';
}

} // namespace

// An explicit choice returns its character without looking at the line. Auto scans it: the first
// ";" decides at once, otherwise a tab wins over a comma, and a line with neither splits on
// blanks. For example, "1,2\t3" gives a tab.
char ColumnSeparatorOf(std::string_view line, TColumnSeparator chosen) {
    switch (chosen) {
    case TColumnSeparator::Comma:
        return ',';
    case TColumnSeparator::Semicolon:
        return ';';
    case TColumnSeparator::Tab:
        return '\t';
    case TColumnSeparator::Blank:
        return ' ';
    case TColumnSeparator::Auto:
        break;
    }
    bool tab = false, comma = false;
    for (char c : line) {
        if (c == ';') return ';';
        tab = tab || c == '\t';
        comma = comma || c == ',';
    }
    return tab ? '\t' : comma ? ',' : ' ';
}

TInputField ReadField(std::string_view text) {
    TInputField field;
    field.Text = Trimmed(text);
    field.IsNumber = ParseNumberText(field.Text, field.Number);
    return field;
}

// The checks run in order on the trimmed line: empty, command prefix, document bracket, name:value
// pairs, then columns. The first match wins.
TInputFormat DetectLineFormat(std::string_view line) {
    line = Trimmed(line);
    if (line.empty()) return TInputFormat::Detect;
    if (line.front() == '#' || line.starts_with("/#")) return TInputFormat::Commands;
    if (line.front() == '{' || line.front() == '[') return TInputFormat::Json;
    // A name, then ":" makes a pair; "12:30" alone is no name.
    bool pairs = false;
    // A name counts only if every byte is a name character and at least one is not a digit, and
    // its value must read as a number. "temp:21.5" is a pair; "12:30" is not, because "12" is all
    // digits.
    ParseNameValues(line, [&](std::string_view name, const TInputField& value) {
        bool named = false;
        for (char c : name) {
            if (!IsNameChar(c)) return;
            named = named || !(c >= '0' && c <= '9');
        }
        pairs = pairs || (named && value.IsNumber);
    });
    if (pairs) return TInputFormat::NameValue;
    bool numbers = false;
    // Any field that reads as a number, split by the automatic separator, makes a columns line, so
    // "hello world" stays Detect.
    ParseColumns(line, ColumnSeparatorOf(line, TColumnSeparator::Auto),
                 [&](int, const TInputField& field) { numbers = numbers || field.IsNumber; });
    return numbers ? TInputFormat::Columns : TInputFormat::Detect;
}

// A trailing backslash and an unknown escape are copied as typed. For example, "\x4" at the end
// fails the i + 3 check, so the backslash, "x" and "4" are all kept.
std::string DecodeEscapes(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c != '\\' || i + 1 == typed.size()) {
            out += c;
            continue;
        }
        const char e = typed[i + 1];
        if (e == 'r' || e == 'n' || e == 't' || e == '\\') {
            out += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : '\\';
            ++i;
        } else if (e == 'x' && i + 3 < typed.size() && HexDigit(typed[i + 2]) >= 0 &&
                   HexDigit(typed[i + 3]) >= 0) {
            out += char(HexDigit(typed[i + 2]) * 16 + HexDigit(typed[i + 3]));
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

// Hex digits are written in upper case, DEL becomes "\x7F", and bytes from 0x80 up pass unchanged.
// DecodeEscapes turns any output of this function back into its input.
std::string EncodeEscapes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (u < 32 || u == 127) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// "%" is escaped as well, so a name that already contains "%20" survives the round trip: "a%20"
// becomes "a%2520" and UnescapeBlanks gives "a%20" again.
std::string EscapeBlanks(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == ' ')
            out += "%20";
        else if (c == '%')
            out += "%25";
        else
            out += c;
    }
    return out;
}

// Only the two exact sequences are decoded; any other "%" is copied, and the index skips the two
// bytes consumed after a match.
std::string UnescapeBlanks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 3) == "%20") {
            out += ' ';
            i += 2;
        } else if (text.substr(i, 3) == "%25") {
            out += '%';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
