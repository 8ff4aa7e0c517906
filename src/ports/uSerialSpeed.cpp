// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/uSerialSpeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

// Sets any baud rate on the tty through termios2. It clears the speed field for output and for
// input (the input field sits IBSHIFT higher) and puts BOTHER in both, so the driver takes
// c_ospeed and c_ispeed. It then reads the settings back, so actualBaud holds the rate the driver
// chose, which can differ from baud.
int SetCustomSerialSpeed(int fd, int baud, int& actualBaud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return errno;
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(baud);
    tio.c_ospeed = static_cast<speed_t>(baud);
    if (ioctl(fd, TCSETS2, &tio) != 0) return errno;
    struct termios2 back {};
    if (ioctl(fd, TCGETS2, &back) != 0) return errno;
    actualBaud = static_cast<int>(back.c_ospeed);
    return 0;
}
