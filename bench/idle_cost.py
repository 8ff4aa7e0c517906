#!/usr/bin/env python3
"""Idle cost of a connected program: two UDP ports and two serial ports (pseudo-terminals
whose far ends stay quiet), no traffic. Starts the program with -connect, lets it settle,
then reads its user and system time from /proc/<pid>/stat over the measuring time.

    bench/idle_cost.py [path/to/quandor] [seconds]
"""
import os, pty, socket, subprocess, sys, tempfile, time

program = sys.argv[1] if len(sys.argv) > 1 else "build/quandor"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30.0

def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port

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

env = dict(os.environ)
env.setdefault("QT_QPA_PLATFORM", "offscreen")
proc = subprocess.Popen([program, project, "-connect"], env=env,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
ticks = os.sysconf("SC_CLK_TCK")

def cpu_seconds():
    with open("/proc/%d/stat" % proc.pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

time.sleep(5)
threads = len(os.listdir("/proc/%d/task" % proc.pid))
start_cpu, start = cpu_seconds(), time.monotonic()
time.sleep(seconds)
used, elapsed = cpu_seconds() - start_cpu, time.monotonic() - start
proc.terminate()
proc.wait()
# Connected, each port runs a receive thread and a writer.
print("idle cost: %.3f %% of one core over %.0f s (%.2f s of CPU; %d threads)"
      % (100.0 * used / elapsed, elapsed, used, threads))
