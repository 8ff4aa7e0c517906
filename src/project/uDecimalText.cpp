// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uDecimalText.h"

#include <algorithm>
#include <cstddef>

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

bool DecimalUnderflows(std::string_view number) {
    // The power of ten of the first digit that is not 0, plus the exponent.
    long magnitude = 0;
    bool found = false;
    long digitsBeforePoint = 0;
    std::size_t pos = 0;
    for (; pos < number.size() && IsDigit(number[pos]); ++pos)
        ++digitsBeforePoint;
    for (std::size_t i = 0; i < pos && !found; ++i)
        if (number[i] != '0') {
            magnitude = digitsBeforePoint - 1 - long(i);
            found = true;
        }
    if (pos < number.size() && (number[pos] == '.' || number[pos] == ',')) {
        ++pos;
        for (long place = -1; pos < number.size() && IsDigit(number[pos]); ++pos, --place)
            if (!found && number[pos] != '0') {
                magnitude = place;
                found = true;
            }
    }
    if (!found) return false; // zero is never out of range
    if (pos < number.size() && (number[pos] == 'e' || number[pos] == 'E')) {
        ++pos;
        bool negative = false;
        if (pos < number.size() && (number[pos] == '+' || number[pos] == '-'))
            negative = number[pos++] == '-';
        long exponent = 0;
        // Saturated: a billion is far past either end of a double's range.
        for (; pos < number.size() && IsDigit(number[pos]); ++pos)
            exponent = std::min(exponent * 10 + (number[pos] - '0'), 1000000000L);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude < 0;
}
