// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uDisplayText.h"

#include <algorithm>

void FormatDecimals(std::string_view s, int n, bool fixed, std::string& out) {
    out.clear();
    const std::size_t sep = s.find_first_of(",.");
    std::string_view exponent;
    if (const std::size_t e = s.find_first_of("Ee"); e != std::string_view::npos) {
        exponent = s.substr(e);
        s = s.substr(0, e);
    }
    if (sep == std::string_view::npos || sep >= s.size()) {
        out.append(s);
        if (fixed) {
            out += '.';
            out.append(std::size_t(std::max(0, n)), '0');
        }
    } else if (const int places = int(s.size() - sep - 1); places <= n) {
        out.append(s);
        if (fixed) out.append(std::size_t(n - places), '0');
    } else if (n != 0) {
        // Surplus places are cut, not rounded. A negative n cuts into the digits
        // before the separator, as far as there are any.
        const long keep = long(sep) + 1 + n;
        out.append(s.substr(0, std::size_t(std::max(0L, keep))));
    } else {
        out.append(s.substr(0, sep));
    }
    out.append(exponent);
}

std::string FirstCharacters(std::string_view s, int n) {
    std::size_t pos = 0;
    for (int count = 0; count < n && pos < s.size(); ++count) {
        ++pos;
        // Continuation bytes belong to the character before them.
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
            ++pos;
    }
    return std::string(s.substr(0, pos));
}
