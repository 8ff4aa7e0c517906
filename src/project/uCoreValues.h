// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts and colours as plain values, so the core can store, copy and persist them
// without the widget toolkit. The UI converts them to its own types in one place.
#pragma once

#include <cstdint>
#include <string>

// 32-bit colour: red in the lowest byte, then green, then blue. Byte 3 is zero for
// plain colours; other values mark the toolkit's special colours.
using TColor = std::uint32_t;

// The colour the toolkit chooses itself (for a font: the palette's text colour).
inline constexpr TColor clDefault = 0x20000000;
// No colour at all (transparent).
inline constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}
constexpr std::uint8_t ColorRed(TColor c) {
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t ColorGreen(TColor c) {
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t ColorBlue(TColor c) {
    return std::uint8_t((c >> 16) & 0xFF);
}
constexpr bool IsPlainColor(TColor c) {
    return (c >> 24) == 0;
}

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;

    bool Any() const { return Bold || Italic || StrikeOut || Underline; }
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

// A font as the project keeps it. A default-constructed spec is the toolkit's default
// font: an empty family and size 0 mean "whatever the toolkit uses".
struct TFontSpec {
    std::string Name;
    std::int32_t Size = 0; // points
    TColor Color = clDefault;
    TFontStyles Style;

    bool IsDefaultFamily() const { return Name.empty(); }
    bool IsDefaultSize() const { return Size <= 0; }
    friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};
