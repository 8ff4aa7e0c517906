# SPDX-License-Identifier: GPL-3.0-or-later
"""What the cost scripts share: free UDP ports on 127.0.0.1, and the CPU share of the
program while it runs connected to a project, read from /proc/<pid>/stat (user + system
time)."""
import os, socket, subprocess, threading, time

TICKS = os.sysconf("SC_CLK_TCK")


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def measure(program, project, seconds, settle=5.0, feed=None, offscreen=True):
    """Starts the program on project with -connect, lets it settle, and measures over
    seconds. feed(stop) runs on a thread of its own meanwhile. offscreen=False keeps a
    DISPLAY that is set, so the repaints are drawn and shown. Returns the share of one
    core in percent, the CPU seconds used, the seconds measured and the thread count."""
    env = dict(os.environ)
    if offscreen or "DISPLAY" not in env:
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
    proc = subprocess.Popen([program, project, "-connect"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stop = threading.Event()
    if feed:
        threading.Thread(target=feed, args=(stop,), daemon=True).start()

    def cpu():
        with open("/proc/%d/stat" % proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS

    time.sleep(settle)
    threads = len(os.listdir("/proc/%d/task" % proc.pid))
    c0, t0 = cpu(), time.monotonic()
    time.sleep(seconds)
    used, elapsed = cpu() - c0, time.monotonic() - t0
    stop.set()
    proc.terminate()
    proc.wait()
    return 100.0 * used / elapsed, used, elapsed, threads
