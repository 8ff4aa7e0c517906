// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/uLexer.h"

#include "formula/uFormulaTables.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNumberChar(char c) {
    return IsDigit(c) || c == '.' || c == ',';
}
bool IsQuote(char c) {
    return c == '\'' || c == '"';
}
char ToLowerAscii(char c) {
    // Only ASCII letters change; UTF-8 bytes pass through and so never match a function name.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (ToLowerAscii(text[i]) != lowerPrefix[i]) return false;
    return true;
}

template <typename T> bool ConvertWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    // The whole text must be consumed, so "12a" fails, and out-of-range input fails through the
    // error code.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// A run of digits and separators at least one digit long, starting with a digit.
bool LexNumber(std::string_view run, TTokenList& tokens) {
    // Either separator marks a real number; "1,5" is read as 1.5.
    const std::size_t sep = run.find_first_of(".,");
    if (sep == std::string_view::npos) {
        std::int32_t value = 0;
        if (!ConvertWhole(run, value)) return false; // beyond the 32-bit range
        tokens.Emplace<TIntToken>(value);
        return true;
    }
    // A second separator, as in "1.2.3", is a BadNumber fault.
    if (run.find_first_of(".,", sep + 1) != std::string_view::npos) return false;
    std::string text(run);
    // from_chars understands only a dot, so a comma is replaced in a copy.
    text[sep] = '.';
    double value = 0.0;
    if (!ConvertWhole(std::string_view(text), value)) return false;
    tokens.Emplace<TRealToken>(value);
    return true;
}

// pos is on the opening quote; on success it ends after the closing one.
bool LexString(std::string_view src, std::size_t& pos, TTokenList& tokens) {
    std::string text;
    // Either quote character closes the text, whichever quote opened it.
    for (std::size_t i = pos + 1; i < src.size(); ++i) {
        const char c = src[i];
        if (IsQuote(c)) {
            // A quote preceded by "/" is kept as text instead of closing it: 'a/'b' holds a'b.
            if (src[i - 1] != '/') {
                tokens.Emplace<TStringToken>(std::move(text));
                pos = i + 1;
                return true;
            }
            text.back() = c; // the escaping "/" is dropped
        } else {
            text.push_back(c);
        }
    }
    // The source ended inside the text.
    return false;
}

} // namespace

bool TLexer::Tokenise(std::string_view source, TTokenList& tokens, TIntList& channels) {
    Ok = false;
    Empty = false;
    Fault = TFormulaFault::None;
    FaultAt = 0;

    std::size_t len = source.size();
    // Only trailing bytes below 33 are cut; the cast keeps UTF-8 bytes, negative when char is
    // signed, from being cut.
    while (len > 0 && static_cast<unsigned char>(source[len - 1]) < 33)
        --len;
    if (len == 0) {
        Empty = true;
        Fault = TFormulaFault::Empty;
        return false;
    }
    const std::string_view src = source.substr(0, len);

    std::size_t p = 0;
    std::size_t start = 0;
    // Count of tokens whose Start and End are already set.
    int placed = 0;
    const auto fail = [&](TFormulaFault fault) {
        Fault = fault;
        FaultAt = start;
        return false;
    };
    for (;;) {
        // The token made in the last round learns where it lies.
        for (; placed < tokens.Count(); ++placed) {
            tokens[placed]->Start = start;
            tokens[placed]->End = p;
        }
        // Only blanks and tabs separate tokens; another control character inside the text ends as
        // UnknownName.
        while (p < src.size() && (src[p] == ' ' || src[p] == '\t'))
            ++p;
        start = p;
        if (p >= src.size()) {
            Ok = true;
            return true;
        }
        const char c = src[p];
        const std::string_view rest = src.substr(p);

        if (IsDigit(c)) {
            std::size_t end = p;
            while (end < src.size() && IsNumberChar(src[end]))
                ++end;
            // A number runs on to the first byte that is neither digit nor separator, so "2x"
            // gives 2 and then fails on x.
            if (!LexNumber(src.substr(p, end - p), tokens)) return fail(TFormulaFault::BadNumber);
            p = end;
            continue;
        }

        if (c == '#') {
            std::size_t end = p + 1;
            while (end < src.size() && IsDigit(src[end]))
                ++end;
            if (end == p + 1) return fail(TFormulaFault::BadChannel);
            int channel = 0;
            // Fails when the digits overflow int, e.g. #99999999999.
            if (!ConvertWhole(src.substr(p + 1, end - p - 1), channel))
                return fail(TFormulaFault::BadChannel);
            // #999 is the last channel; leading zeros are accepted, so #007 reads channel 7.
            if (channel >= kChannelCount) return fail(TFormulaFault::BadChannel);
            tokens.Emplace<TChannelToken>(channel);
            // Repeated references are listed once each: #7+#7 adds 7 twice.
            channels.Add(channel);
            p = end;
            continue;
        }

        // Only a single quote opens a string; a double quote here ends as UnknownName.
        if (c == '\'') {
            if (!LexString(src, p, tokens)) return fail(TFormulaFault::OpenString);
            continue;
        }

        bool found = false;
        for (const TOperatorEntry& op : OperatorTable()) {
            // Case-sensitive and first match wins; the table order puts "==" before "=" and "<="
            // before "<".
            if (rest.starts_with(op.Name)) {
                tokens.Emplace<TOperatorToken>(op.Number, op.Impl);
                p += op.Name.size();
                found = true;
                break;
            }
        }
        if (found) continue;

        // No check that the name ends here: "sinx" is sin followed by an error.
        for (const TFunctionEntry& fn : FunctionTable()) {
            // Names match in any case: SIN and Sin both become sin.
            if (StartsWithNoCase(rest, fn.Name)) {
                tokens.Emplace<TFunctionToken>(fn.Number, fn.Impl);
                p += fn.Name.size();
                found = true;
                break;
            }
        }
        if (!found) return fail(TFormulaFault::UnknownName);
    }
}
