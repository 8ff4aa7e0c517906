#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU cost of the time charts in the running program, read from /proc/<pid>/stat
(user + system time) over the measuring time, after 5 s of settling.

    bench/chart_cost.py serial [path/to/quandor] [seconds]
        One multi time chart of 700 x 340, four curves sampling every 10 ms, "Diagramme
        fluessig" on, fed over a pseudo-terminal serial line at 1000 lines a second, each
        line "#1F...;#2F...;#3F...;#4F...;". Run it under a real X server (Xvfb) so the
        repaints are drawn and shown. RATE=10000 in the environment: that many lines a
        second; EVERY=1: the chart keeps every value ("Jeder Wert") instead of sampling;
        SMOOTH=0: pages instead of the smooth window.
    bench/chart_cost.py idle [path/to/quandor] [seconds]
        Connected to one UDP port, no traffic, "Diagramme fluessig" on: ten time charts
        (sampling every 10 ms, and ten keeping every value) against none, measured from
        5 s after connecting.
"""
import math, os, pty, sys, tempfile, threading, time

import proc_cost
from proc_cost import free_port

mode = sys.argv[1] if len(sys.argv) > 1 else "serial"
program = sys.argv[2] if len(sys.argv) > 2 else "build/quandor"
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 30.0


def measure(project, feed=None, settle=5.0):
    # Under a DISPLAY the repaints are drawn and shown.
    return proc_cost.measure(program, project, seconds, settle, feed, offscreen=False)[0]


folder = tempfile.mkdtemp()

rate = float(os.environ.get("RATE", "1000"))

if mode == "serial":
    master, slave = pty.openpty()
    project = os.path.join(folder, "serial.qndr")
    with open(project, "w") as f:
        # SMOOTH=0 in the environment: the same with pages, for comparison.
        f.write("QDGENERAL\nsmoothCharts %s\n"
                % ("false" if os.environ.get("SMOOTH") == "0" else "true"))
        f.write('QDCOMPORT\nport "%s"\nbaudrate 921600\n' % os.ttyname(slave))
        f.write('QDSHEET\nname "Blatt 1"\n')
        f.write('QDMULTITIMECHART\nsource1 "#1"\nsource2 "#2"\nsource3 "#3"\nsource4 "#4"\n'
                'position x=10 y=10\nsize x=700 y=340\ndutycycle 0.01\nscaleYMin -2\n'
                'scaleYMax 2\n')
        if os.environ.get("EVERY") == "1":
            f.write("sampling every\n")

    def feed(stop):
        n, start = 0, time.monotonic()
        while not stop.is_set():
            # The curves follow the clock, so a writer that falls behind and catches up
            # draws no jumps.
            t = time.monotonic() - start
            line = "".join("#%dF%.4f;" % (k, math.sin(2 * math.pi * (0.5 + 0.2 * k) * t))
                           for k in range(1, 5)) + "\n"
            os.write(master, line.encode())
            n += 1
            delay = start + n / rate - time.monotonic()
            if delay > 0:
                time.sleep(delay)

    # Reads what the program sends, so the line never blocks.
    threading.Thread(target=lambda: [os.read(master, 4096) for _ in iter(int, 1)],
                     daemon=True).start()
    print("serial, %.0f lines/s, %s multi chart, %s: %.2f %% of one core over %.0f s"
          % (rate, "paged" if os.environ.get("SMOOTH") == "0" else "smooth",
             "every value" if os.environ.get("EVERY") == "1" else "sampled every 10 ms",
             measure(project, feed), seconds))
else:
    def project(charts, every):
        path = os.path.join(folder, "idle%d%s.qndr" % (charts, "every" if every else ""))
        with open(path, "w") as f:
            f.write("QDGENERAL\nsmoothCharts true\n")
            f.write('QDUDPPORT\nip "127.0.0.1"\nport "%d"\nclientIp "127.0.0.2"\n'
                    'clientPort "%d"\n' % (free_port(), free_port()))
            f.write('QDSHEET\nname "Blatt 1"\n')
            for i in range(charts):
                f.write('QDTIMECHART\nsource "#%d"\nposition x=%d y=%d\ndutycycle 0.01\n%s'
                        % (i + 1, 310 * (i % 3), 210 * (i // 3),
                           "sampling every\n" if every else ""))
        return path
    # A chart whose input has had no value takes no samples and draws nothing.
    without = measure(project(0, False))
    sampled = measure(project(10, False))
    every = measure(project(10, True))
    print("idle, connected, no traffic, smooth charts: %.3f %% without charts, %.3f %% with "
          "ten sampling every 10 ms, %.3f %% with ten keeping every value, of one core over "
          "%.0f s each" % (without, sampled, every, seconds))
