// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the files a project names (record files, pictures, backgrounds) the one safe way:
// a path may name a FIFO, a device or a folder, and a plain open of a FIFO waits for the
// other end for ever, freezing whoever asked. Every such file is opened without waiting
// and taken only when it is a regular file.
#pragma once

#include <cstddef>
#include <string>

// An open descriptor of the regular file at path (flags as for open(2); O_CREAT makes a
// new one with mode 0666 under the umask), or -1 with error set: an errno value, EINVAL
// for a path that names no regular file. The descriptor closes on exec and blocks as
// usual.
int OpenRegularFile(const std::string& path, int flags, int& error);
// The whole regular file at path into data, when it holds at most maxBytes; false with
// error set otherwise (EFBIG when it is larger).
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& data, int& error);
