// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that instruments show, worked out on plain strings: a number's decimal places
// and texts kept to a number of characters.
#pragma once

#include <string>
#include <string_view>

// Cuts or pads the decimal places of a number text, working on the text: the first
// "," or "." is the separator, surplus places are cut (not rounded), an exponent
// part is kept. fixed pads with zeros to exactly n places. Writes to out.
void FormatDecimals(std::string_view s, int n, bool fixed, std::string& out);

// The first n characters (not bytes) of a UTF-8 text. A byte that starts no character
// counts as one, so the result never splits a character and never exceeds the text.
std::string FirstCharacters(std::string_view s, int n);
