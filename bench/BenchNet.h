// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks over UDP share: a free local port, and the kernel's count of
// datagrams it dropped.
#pragma once

#include "ports/uUdpSocket.h"

#include <cstdio>
#include <cstring>
#include <string>

// A UDP port on 127.0.0.1 that nobody uses right now.
inline std::string FreeUdpPort() {
    TUdpSocket probe;
    probe.Bind("127.0.0.1", "0");
    return std::to_string(probe.LocalPort());
}

// Datagrams the kernel dropped on full receive buffers, over the whole machine: per-socket
// counts are not available everywhere. Nothing else sends UDP during a run.
inline long KernelDrops() {
    std::FILE* file = std::fopen("/proc/net/snmp", "r");
    if (!file) return -1;
    char line[512];
    long drops = -1;
    bool header = true;
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, "Udp: ", 5) != 0) continue;
        // "Udp: InDatagrams NoPorts InErrors OutDatagrams RcvbufErrors ..." then the values.
        if (header) {
            header = false;
            continue;
        }
        long values[5] = {};
        if (std::sscanf(line + 5, "%ld %ld %ld %ld %ld", &values[0], &values[1], &values[2],
                        &values[3], &values[4]) == 5)
            drops = values[4];
    }
    std::fclose(file);
    return drops;
}
