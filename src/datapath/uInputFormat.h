// SPDX-License-Identifier: GPL-3.0-or-later
// The line forms that boards print besides the command form: numbers in columns
// ("12.5,3.1,0.7"), name:value pairs ("temp:21.5,hum:40", ">temp:21.5") and a guess at
// which form a line is in. Each parser walks one line and hands every field to a
// callback; nothing here allocates or depends on the locale, so the receive threads
// can run them on every line at full speed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a port makes of the bytes it receives. The numbers are the file's order.
enum class TInputFormat : std::int32_t { Commands = 0, Columns, NameValue, Json, Detect };

// Between the columns of a line; Auto picks per line, see ColumnSeparatorOf.
enum class TColumnSeparator : std::int32_t { Auto = 0, Comma, Semicolon, Tab, Blank };

// One field of a line: its text as received and, when it reads as a number, that number.
struct TInputField {
    std::string_view Text;
    double Number = 0;
    bool IsNumber = false;
};

// The separator of line for Auto: ";" before tab before "," before blanks, so that
// "1,5;2,5" reads as two numbers with a decimal comma.
char ColumnSeparatorOf(std::string_view line, TColumnSeparator chosen);

// Reads a field as a number: the command form's number text ("," or "." as decimal point).
// A comma is no decimal point when it is the separator, so the field cannot hold one.
TInputField ReadField(std::string_view text);

// The columns of line, in order: sink(int column, const TInputField&) for every column,
// column 0 first; an empty column is reported with empty text. Blanks around a column are
// dropped unless blanks separate the columns, when runs of them count as one.
template <typename Sink> void ParseColumns(std::string_view line, char separator, Sink&& sink) {
    int column = 0;
    std::size_t pos = 0;
    const bool blanks = separator == ' ';
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    if (blanks)
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
    while (pos <= line.size()) {
        std::size_t end = pos;
        if (blanks) {
            while (end < line.size() && !isBlank(line[end]))
                ++end;
        } else {
            while (end < line.size() && line[end] != separator)
                ++end;
        }
        if (!blanks || end > pos) sink(column++, ReadField(line.substr(pos, end - pos)));
        if (end >= line.size()) break;
        pos = end + 1;
        if (blanks)
            while (pos < line.size() && isBlank(line[pos]))
                ++pos;
    }
}

// The pairs of a name:value line: sink(std::string_view name, const TInputField&). Pairs
// are separated by ",", blanks or tabs, a leading ">" is skipped, and of "name:a:b" the
// last part is the value (a plotter's time stamp before it); a unit after "§" or flags
// after "|" are cut off. Pairs without a name or a ":" are left out.
template <typename Sink> void ParseNameValues(std::string_view line, Sink&& sink) {
    std::size_t pos = 0;
    auto isSeparator = [](char c) { return c == ',' || c == ' ' || c == '\t'; };
    while (pos < line.size() && (line[pos] == '>' || isSeparator(line[pos])))
        ++pos;
    while (pos < line.size()) {
        std::size_t end = pos;
        while (end < line.size() && !isSeparator(line[end]))
            ++end;
        const std::string_view pair = line.substr(pos, end - pos);
        const std::size_t colon = pair.find(':');
        if (colon != std::string_view::npos && colon > 0) {
            std::string_view value = pair.substr(pair.rfind(':') + 1);
            const std::size_t cut = value.find_first_of("|\xC2");
            if (cut != std::string_view::npos) value = value.substr(0, cut);
            sink(pair.substr(0, colon), ReadField(value));
        }
        pos = end;
        while (pos < line.size() && (isSeparator(line[pos]) || line[pos] == '>'))
            ++pos;
    }
}

// The form a single line is in, or Detect when it tells nothing (empty, text only).
TInputFormat DetectLineFormat(std::string_view line);

// A typed request with "\r", "\n", "\t", "\\" and "\xNN" as the bytes they stand for; an
// escape that is none stays as typed.
std::string DecodeEscapes(std::string_view typed);
// The other way, for showing a request: control bytes and "\" written as escapes.
std::string EncodeEscapes(std::string_view bytes);

// A text as one blank-free word of a project-file line: blanks as %20, "%" as %25.
std::string EscapeBlanks(std::string_view text);
std::string UnescapeBlanks(std::string_view word);
// Calls pair(first, second) for each two blank-separated words of a table line as the
// per-port tables write it (the second word still escaped); a lone last word ends it.
template <class F> void ForEachWordPair(std::string_view text, F&& pair) {
    std::size_t pos = 0;
    auto word = [&]() {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ')
            ++pos;
        return text.substr(start, pos - start);
    };
    for (;;) {
        const std::string_view first = word();
        if (first.empty()) break;
        pair(first, word());
    }
}
