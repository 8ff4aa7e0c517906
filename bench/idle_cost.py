#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Idle cost of a connected program: two UDP ports and two serial ports (pseudo-terminals
whose far ends stay quiet), no traffic. Starts the program with -connect, lets it settle,
then reads its user and system time from /proc/<pid>/stat over the measuring time.

    bench/idle_cost.py [path/to/quandor] [seconds]
"""
import os, pty, sys, tempfile

from proc_cost import free_port, measure

program = sys.argv[1] if len(sys.argv) > 1 else "build/quandor"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0

lines = [pty.openpty() for _ in range(2)]
folder = tempfile.mkdtemp()
project = os.path.join(folder, "idle.qndr")
with open(project, "w") as f:
    for master, slave in lines:
        f.write('QDCOMPORT\nport "%s"\nbaudrate 115200\n' % os.ttyname(slave))
    for _ in range(2):
        f.write('QDUDPPORT\nip "127.0.0.1"\nport "%d"\nclientIp "127.0.0.2"\nclientPort "%d"\n'
                % (free_port(), free_port()))
    f.write('QDSHEET\nname "Blatt 1"\n')

share, used, elapsed, threads = measure(program, project, seconds)
# Connected, each port runs a receive thread and a writer.
print("idle cost: %.3f %% of one core over %.0f s (%.2f s of CPU; %d threads)"
      % (share, elapsed, used, threads))
