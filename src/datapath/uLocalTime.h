// SPDX-License-Identifier: GPL-3.0-or-later
// The local wall-clock time that record files and the console's file stamp on every
// connect; thread-safe, unlike std::localtime.
#pragma once

#include <ctime>

inline std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
