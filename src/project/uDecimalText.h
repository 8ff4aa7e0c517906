// SPDX-License-Identifier: GPL-3.0-or-later
// The one range rule that every reader of decimal number texts shares: the received
// number commands and the project file's real values.
#pragma once

#include <string_view>

// A decimal number ("digits[.digits][e[sign]digits]", no sign of its own) whose value is
// out of a double's range lies below it, not above: too small, so it is 0.
bool DecimalUnderflows(std::string_view number);
