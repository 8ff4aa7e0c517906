// SPDX-License-Identifier: GPL-3.0-or-later
// Colours are stored as 32-bit values with red in the lowest byte (the form
// project files use); this is the one place where they become QColor.
#pragma once

#include <QColor>
#include <cstdint>

inline QColor QColorOf(std::uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline std::uint32_t TColorOf(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
           (std::uint32_t(c.blue()) << 16);
}
