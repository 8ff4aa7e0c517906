// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uFileLoaderText.h"

#include "project/uDecimalText.h"

#include <charconv>
#include <cstring>

namespace fltext {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only A to Z are lowered, whatever the C locale; every other byte, those from 0x80 up included,
// stays as it is.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Parses the whole text as an integer of type T in the given base.
template <typename T> bool ReadWhole(std::string_view text, T& value, int base = 10) {
    // from_chars takes no blanks and no plus, and ptr must reach the end, so " 12", "+12" and
    // "12a" all fail, as does a number outside T's range; value changes only on success.
    if (text.empty()) return false;
    T v{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v, base);
    if (ec != std::errc{} || ptr != end) return false;
    value = v;
    return true;
}

// The text after `tag` up to the next blank or the end; npos-safe.
bool FindPart(std::string_view text, std::string_view tag, std::string_view& part) {
    // The first place the tag occurs anywhere in the text is used. Example: in `name="A" size=12
    // color=$FF`, tag "size=" gives "12"; with no blank after it the part runs to the end.
    const std::size_t pos = text.find(tag);
    if (pos == std::string_view::npos) return false;
    std::string_view rest = text.substr(pos + tag.size());
    part = rest.substr(0, rest.find(' '));
    return true;
}

// Optional minus and at least one digit starting at `pos`; returns the end or npos.
std::size_t SignedDigitsEnd(std::string_view text, std::size_t pos) {
    // Example: "x=-12 y=3" from 2 skips the minus at 2, takes the digits at 3 and 4 and returns 5;
    // "x=- y=3" gives npos.
    if (pos < text.size() && text[pos] == '-') ++pos;
    if (pos >= text.size() || !IsDigit(text[pos])) return std::string_view::npos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return pos;
}

} // namespace

void WriteInteger(std::string& out, std::int32_t value) {
    // 16 bytes hold the longest int32 text, "-2147483648" (11 characters), so to_chars cannot fail
    // and ec is not looked at.
    char buf[16];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, ptr);
}

bool ReadInteger(std::string_view text, std::int32_t& value) {
    return ReadWhole(text, value);
}

void WriteReal(std::string& out, double value) {
    char buf[40];
    // 15 significant digits: 1.0 / 3 writes as "0.333333333333333"; 40 bytes hold any such text,
    // so ec is not looked at.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    (void)ec;
    // to_chars gives "1.5e+20" / "1e-05"; the file form is "1.5E20" / "1E-5".
    for (const char* p = buf; p != ptr; ++p) {
        if (*p != 'e') {
            out.push_back(*p);
            continue;
        }
        out.push_back('E');
        ++p;
        if (p != ptr && *p == '-')
            out.push_back(*p++);
        else if (p != ptr && *p == '+')
            ++p;
        // Leading exponent zeros go, yet p + 1 < ptr keeps the last digit, so the exponent never
        // comes out empty; the exponent ends the text, hence the break.
        while (p + 1 < ptr && *p == '0')
            ++p;
        out.append(p, std::size_t(ptr - p));
        break;
    }
}

// Example: " 1,5e3\t" is trimmed to "1,5e3", its comma becomes a point and it reads 1500; in
// "1,5.2" the second separator stays, from_chars stops there and the text is refused.
bool ReadReal(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty()) return false;
    std::string s(text);
    const std::size_t sep = s.find_first_of(",.");
    if (sep != std::string::npos) s[sep] = '.';
    const std::size_t start = s[0] == '+' ? 1 : 0; // from_chars takes a minus but no plus
    // digitsAt is the character after the one sign allowed: "+-5" and "-inf" fail the check below
    // because a minus or a letter stands there.
    const std::size_t digitsAt = (start == 0 && s[0] == '-') ? 1 : start;
    // Only digits or a point may follow the sign: no "inf", "nan", no second sign.
    if (digitsAt >= s.size() || !(IsDigit(s[digitsAt]) || s[digitsAt] == '.')) return false;
    double v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data() + start, end, v, std::chars_format::general);
    // ptr is tested first: out of range still sets ptr past the whole number, so trailing text is
    // refused either way. DecimalUnderflows gets the text from digitsAt on, without its sign.
    if (ptr != end) return false;
    // Too small for a double: 0 with its sign. Too large stays refused.
    if (ec == std::errc::result_out_of_range &&
        DecimalUnderflows(std::string_view(s).substr(digitsAt)))
        v = s[0] == '-' ? -0.0 : 0.0;
    else if (ec != std::errc{})
        return false;
    value = v;
    return true;
}

void WriteBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// Example: "trueish" reads true; "True" and " true" are refused.
bool ReadBool(std::string_view text, bool& value) {
    if (text.starts_with("true")) {
        value = true;
        return true;
    }
    if (text.starts_with("false")) {
        value = false;
        return true;
    }
    return false;
}

void WriteColor(std::string& out, TColor value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back('$');
    // Shifts from 28 down to 0 take the nibbles high to low: 0x00FF8000 writes "$00FF8000".
    for (int shift = 28; shift >= 0; shift -= 4)
        out.push_back(kHex[(value >> shift) & 0xF]);
}

bool ReadColor(std::string_view text, TColor& value) {
    if (!text.empty() && text.front() == '$') {
        text.remove_prefix(1);
        // The character check refuses a sign, which from_chars would otherwise take for a signed
        // type; "$" alone leaves an empty text that ReadWhole refuses. Lower-case hex is accepted.
        for (char c : text)
            if (!IsDigit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
        return ReadWhole(text, value, 16);
    }
    // Decimal digits only: "16711680" reads, "-1" is refused.
    for (char c : text)
        if (!IsDigit(c)) return false;
    return ReadWhole(text, value);
}

void WriteIntXY(std::string& out, std::int32_t x, std::int32_t y) {
    out += "x=";
    WriteInteger(out, x);
    out += " y=";
    WriteInteger(out, y);
}

bool ReadIntXY(std::string_view text, std::int32_t& x, std::int32_t& y) {
    // "x" and one unexamined character (normally "="), then the x number; one separator
    // (normally a blank), "y", one unexamined character, then the y number. Anything
    // after the y number is ignored.
    if (text.empty() || text[0] != 'x') return false;
    // Reading starts at 2, past "x" and the unexamined character. Example "x=-3 y=7": xEnd is 4,
    // text[5] is 'y', yStart is 7, yEnd is 8, giving x -3 and y 7.
    const std::size_t xEnd = SignedDigitsEnd(text, 2);
    if (xEnd == std::string_view::npos || xEnd >= text.size()) return false;
    if (xEnd + 1 >= text.size() || text[xEnd + 1] != 'y') return false;
    const std::size_t yStart = xEnd + 3;
    const std::size_t yEnd = SignedDigitsEnd(text, yStart);
    if (yEnd == std::string_view::npos) return false;
    // Both numbers are parsed into locals first, so a y that does not fit 32 bits leaves x
    // unchanged as well.
    std::int32_t vx = 0, vy = 0;
    if (!ReadWhole(text.substr(2, xEnd - 2), vx)) return false;
    if (!ReadWhole(text.substr(yStart, yEnd - yStart), vy)) return false;
    x = vx;
    y = vy;
    return true;
}

void AppendOneLine(std::string& out, std::string_view text) {
    for (char c : text)
        out.push_back((c == '\r' || c == '\n') ? ' ' : c);
}

std::string_view TrimRightControl(std::string_view text) {
    // The cast keeps bytes from 0x80 up, such as parts of UTF-8 letters, from counting as negative
    // and being trimmed.
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 0x21)
        text.remove_suffix(1);
    return text;
}

void WriteString(std::string& out, std::string_view value) {
    out.push_back('"');
    const std::size_t start = out.size();
    AppendOneLine(out, value);
    // Only the part after the opening quote is trimmed, so text already in out stays whole. Quotes
    // inside value are not escaped; ReadString's first-and-last rule gives `a"b` back from
    // `"a"b"`.
    out.resize(start + TrimRightControl(std::string_view(out).substr(start)).size());
    out.push_back('"');
}

bool ReadString(std::string_view text, std::string& value) {
    if (text.empty() || text.front() != '"' || text.back() != '"') return false;
    // A lone quote is both first and last character and reads as an empty text.
    if (text.size() < 2)
        value.clear();
    else
        value.assign(text.substr(1, text.size() - 2));
    return true;
}

void WriteFont(std::string& out, const TFontSpec& font) {
    out += "name=\"";
    AppendOneLine(out, font.Name);
    out += "\" size=";
    WriteInteger(out, font.Size);
    out += " color=";
    WriteColor(out, font.Color);
    if (!font.Style.Any()) return;
    out += " style=";
    // start is taken after "style=", so the first word gets no comma: bold and underline give
    // "style=bold,underline".
    const std::size_t start = out.size();
    auto word = [&](bool on, const char* w) {
        if (!on) return;
        if (out.size() != start) out.push_back(',');
        out += w;
    };
    word(font.Style.Bold, "bold");
    word(font.Style.Italic, "italic");
    word(font.Style.StrikeOut, "strikeout");
    word(font.Style.Underline, "underline");
}

TFontSpec ReadFont(std::string_view text) {
    TFontSpec font;
    if (const std::size_t pos = text.find("name=\""); pos != std::string_view::npos) {
        // 6 is the length of `name="`; the name ends at the next quote, and an empty one keeps the
        // default.
        const std::size_t start = pos + 6;
        const std::size_t end = text.find('"', start);
        if (end != std::string_view::npos && end > start)
            font.Name.assign(text.substr(start, end - start));
    }
    std::string_view part;
    if (FindPart(text, "size=", part)) {
        // Only digits pass, so a negative size leaves the default size.
        bool digitsOnly = !part.empty();
        for (char c : part)
            digitsOnly = digitsOnly && IsDigit(c);
        std::int32_t size = 0;
        if (digitsOnly && ReadWhole(part, size)) font.Size = size;
    }
    if (FindPart(text, "color=", part)) {
        TColor color = 0;
        if (ReadColor(part, color)) font.Color = color;
    }
    if (FindPart(text, "style=", part)) {
        // Words are found as substrings of the part, which ends at the next blank; without a style
        // part the default style stays.
        font.Style.Bold = part.find("bold") != std::string_view::npos;
        font.Style.Italic = part.find("italic") != std::string_view::npos;
        font.Style.StrikeOut = part.find("strikeout") != std::string_view::npos;
        font.Style.Underline = part.find("underline") != std::string_view::npos;
    }
    return font;
}

void WriteEnum(std::string& out, const std::vector<std::string>& names, std::int32_t index) {
    if (index >= 0 && std::size_t(index) < names.size()) out += names[std::size_t(index)];
}

bool ReadEnum(std::string_view text, const std::vector<std::string>& names, std::int32_t& index) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Lengths are compared first, so a text that only starts like a name never matches: with
        // {"left"}, "Le" matches nothing and "LEFT" gives 0.
        if (name.size() != text.size()) continue;
        bool equal = true;
        for (std::size_t k = 0; equal && k < name.size(); ++k)
            equal = LowerAscii(name[k]) == LowerAscii(text[k]);
        if (equal) {
            index = std::int32_t(i);
            return true;
        }
    }
    return false;
}

} // namespace fltext
