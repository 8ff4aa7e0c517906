// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which the project stores file names: a file in the project's folder is
// kept as its bare name, so the project can move with its files. "/" and "\" both
// separate folders, as in files written on other systems.
#pragma once

#include <string>
#include <string_view>

// The folder part up to and including the last separator; empty without one.
std::string ExtractPath(std::string_view name);
// A name in the project's folder as its bare file name; any other name unchanged.
std::string MakeRelative(std::string_view name);
// A bare file name inside the project's folder; names with a folder unchanged.
std::string MakeAbsolute(std::string_view name);
// The name without its last extension; only the file part is looked at.
std::string StripExtension(std::string_view name);
