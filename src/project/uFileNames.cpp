// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/uFileNames.h"

#include "project/uFileLoader.h"

#include <algorithm>
#include <cctype>

namespace {
std::size_t LastSeparator(std::string_view name) {
    // Either separator counts, whichever comes last: in "a/b\c" it is the one at 3.
    return name.find_last_of("/\\");
}
} // namespace

std::string ExtractPath(std::string_view name) {
    const std::size_t sep = LastSeparator(name);
    return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep + 1));
}

bool IsAbsolute(std::string_view name) {
    const auto separator = [](char c) { return c == '/' || c == '\\'; };
    // A leading separator covers "/x" and "\\host\x"; a drive letter needs a separator after the
    // colon, so "C:x" is relative.
    if (!name.empty() && separator(name[0])) return true;
    // A drive letter.
    return name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) &&
           name[1] == ':' && separator(name[2]);
}

std::string MakeRelative(std::string_view name) {
    const std::string& folder = TFileLoad::ProjectPath;
    if (folder.empty() || !name.starts_with(folder)) return std::string(name);
    std::string_view rest = name.substr(folder.size());
    // Below the folder, never beside or above it through "..".
    if (rest.empty()) return std::string(name);
    // start runs up to rest.size() inclusive so the last part is checked too; with ProjectPath
    // "/p/", "/p/a/../x" splits into "a", "..", "x" and stays unchanged.
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find_first_of("/\\", start), rest.size());
        if (rest.substr(start, end - start) == "..") return std::string(name);
        start = end + 1;
    }
    return std::string(rest);
}

std::string MakeAbsolute(std::string_view name) {
    // An empty name stays empty instead of becoming the project folder.
    if (name.empty()) return std::string();
    if (IsAbsolute(name)) return std::string(name);
    return TFileLoad::ProjectPath + std::string(name);
}

std::string StripExtension(std::string_view name) {
    const std::size_t sep = LastSeparator(name);
    const std::size_t dot = name.rfind('.');
    // A dot before the last separator belongs to a folder: "a.d/f" stays whole, "f.tar.gz" gives
    // "f.tar".
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
        return std::string(name);
    return std::string(name.substr(0, dot));
}
