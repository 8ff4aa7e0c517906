// SPDX-License-Identifier: GPL-3.0-or-later
// Baud rates without a termios B constant, set through the kernel's termios2 interface.
// Kept apart because its kernel header clashes with <termios.h>.
#pragma once

// Sets input and output speed of the open tty fd to baud and reads back the rate the driver
// took. Returns 0 or an errno value.
int SetCustomSerialSpeed(int fd, int baud, int& actualBaud);
