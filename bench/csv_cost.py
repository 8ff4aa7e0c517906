#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU cost of the program reading lines of numbers ("Spalten") from a serial line with a
live chart, read from /proc/<pid>/stat (user + system time) after 5 s of settling.

    bench/csv_cost.py COLUMNS LINES_PER_S [path/to/quandor] [seconds]

A pseudo-terminal serial port in the columns format feeds channels 1..COLUMNS with lines
such as "0.1234,-0.5678,..."; a smooth 700 x 340 multi time chart samples the first four
channels every 10 ms. The lines are written in small bursts every 2 ms, as a USB serial
adapter delivers them. Run it under a real X server (Xvfb) so the repaints are drawn.
"""
import math, os, pty, sys, tempfile, threading, time

import proc_cost

columns = int(sys.argv[1]) if len(sys.argv) > 1 else 4
rate = float(sys.argv[2]) if len(sys.argv) > 2 else 1000.0
program = sys.argv[3] if len(sys.argv) > 3 else "build/quandor"
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20.0

master, slave = pty.openpty()
project = os.path.join(tempfile.mkdtemp(), "csv.qndr")
with open(project, "w") as f:
    f.write("QDGENERAL\nsmoothCharts true\n")
    f.write('QDCOMPORT\nport "%s"\nbaudrate 921600\ninputFormat columns\n' % os.ttyname(slave))
    f.write('QDSHEET\nname "Blatt 1"\n')
    f.write('QDMULTITIMECHART\nsource1 "#1"\nsource2 "#2"\nsource3 "#3"\nsource4 "#4"\n'
            'position x=10 y=10\nsize x=700 y=340\ndutycycle 0.01\nscaleYMin -2\n'
            'scaleYMax 2\n')

# One period of lines, computed beforehand so the feeder keeps up at 10,000 lines/s.
PERIOD = 2000
lines = [(",".join("%.4f" % math.sin(2 * math.pi * (i / PERIOD) * (1 + k % 4))
                   for k in range(columns)) + "\n").encode() for i in range(PERIOD)]


def feed(stop):
    n, start = 0, time.monotonic()
    while not stop.is_set():
        due = int((time.monotonic() - start) * rate)
        if due > n:
            burst = b"".join(lines[i % PERIOD] for i in range(n, due))
            os.write(master, burst)
            n = due
        time.sleep(0.002)


# Reads what the program sends, so the line never blocks.
threading.Thread(target=lambda: [os.read(master, 4096) for _ in iter(int, 1)],
                 daemon=True).start()
share = proc_cost.measure(program, project, seconds, 5.0, feed, offscreen=False)[0]
print("columns %d, %.0f lines/s, smooth multi chart: %.2f %% of one core over %.0f s"
      % (columns, rate, share, seconds))
