// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uFileNames.h"

#include "project/uFileLoader.h"

namespace {
std::size_t LastSeparator(std::string_view name) {
    return name.find_last_of("/\\");
}
} // namespace

std::string ExtractPath(std::string_view name) {
    const std::size_t sep = LastSeparator(name);
    return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep + 1));
}

std::string MakeRelative(std::string_view name) {
    const std::string path = ExtractPath(name);
    if (path != TFileLoad::ProjectPath) return std::string(name);
    return std::string(name.substr(path.size()));
}

std::string MakeAbsolute(std::string_view name) {
    if (name.empty()) return std::string();
    if (LastSeparator(name) != std::string_view::npos) return std::string(name);
    return TFileLoad::ProjectPath + std::string(name);
}

std::string StripExtension(std::string_view name) {
    const std::size_t sep = LastSeparator(name);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
        return std::string(name);
    return std::string(name.substr(0, dot));
}
