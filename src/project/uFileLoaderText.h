// SPDX-License-Identifier: GPL-3.0-or-later
// Value texts of the project file: how each kind of value is written on an entry line
// and which texts are accepted when reading. Locale-independent throughout.
// Writers append to `out`; readers return false (and leave `value` alone) for a text
// they do not accept.
#pragma once

#include "project/uCoreValues.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fltext {

void WriteInteger(std::string& out, std::int32_t value);
// Decimal digits with an optional leading minus; must fit 32 bits.
bool ReadInteger(std::string_view text, std::int32_t& value);

// General form, at most 15 significant digits, "." as decimal point, "E" exponent.
void WriteReal(std::string& out, double value);
// The first "," or "." is the decimal point; optional sign and exponent; blanks around.
bool ReadReal(std::string_view text, double& value);

void WriteBool(std::string& out, bool value);
// Case matters; only the beginning of the text is looked at.
bool ReadBool(std::string_view text, bool& value);

// "$" and exactly 8 upper-case hex digits.
void WriteColor(std::string& out, TColor value);
// "$" and hex digits, or decimal digits; must fit 32 bits.
bool ReadColor(std::string_view text, TColor& value);

// "x=<x> y=<y>".
void WriteIntXY(std::string& out, std::int32_t x, std::int32_t y);
bool ReadIntXY(std::string_view text, std::int32_t& x, std::int32_t& y);

// The text in double quotes; line breaks become blanks, trailing blanks and control
// characters are dropped.
void WriteString(std::string& out, std::string_view value);
// Everything between the first and the last character, which must both be quotes.
bool ReadString(std::string_view text, std::string& value);

void WriteFont(std::string& out, const TFontSpec& font);
// Always gives a font: the parts found are applied over the default font.
TFontSpec ReadFont(std::string_view text);

// The word at the index, nothing when the index is outside the list.
void WriteEnum(std::string& out, const std::vector<std::string>& names, std::int32_t index);
// The whole text against each word, ignoring letter case; the first match wins.
bool ReadEnum(std::string_view text, const std::vector<std::string>& names, std::int32_t& index);

// Line breaks would split an entry line; they are written as blanks.
void AppendOneLine(std::string& out, std::string_view text);
// Drops trailing characters below 0x21 (blanks and control characters).
std::string_view TrimRightControl(std::string_view text);

} // namespace fltext
