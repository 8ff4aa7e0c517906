// SPDX-License-Identifier: GPL-3.0-or-later
// The rules by which the project stores file names: a file in the project's folder or
// below it is kept relative to that folder, so the project can move with its files, and
// however a name was given (picked in a dialog or typed) the file holds it the same way.
// "/" and "\" both separate folders, as in files written on other systems.
#pragma once

#include <string>
#include <string_view>

// The folder part up to and including the last separator; empty without one.
std::string ExtractPath(std::string_view name);
// Whether the name starts at a root ("/x", "\\host\x", "C:\x"), not at a folder.
bool IsAbsolute(std::string_view name);
// A name in the project's folder or below it as relative to that folder; any other name
// (elsewhere, or no project folder yet) unchanged.
std::string MakeRelative(std::string_view name);
// A relative name as lying in the project's folder; absolute names unchanged.
std::string MakeAbsolute(std::string_view name);
// The name without its last extension; only the file part is looked at.
std::string StripExtension(std::string_view name);
