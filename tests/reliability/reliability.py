#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program under hostile but fair use, from outside: signals during a long load and
on a path that is no file, a UDP flood against a project of 100 instruments, and random
bytes among valid commands. `--long` runs the soak lengths.

Usage: reliability.py path/to/quandor [--long]
"""
import os
import random
import signal
import socket
import subprocess
import sys
import tempfile
import time

LONG = "--long" in sys.argv
PROGRAM = os.path.abspath(sys.argv[1])
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def free_udp_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start(args, folder):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=folder,
               XDG_CONFIG_HOME=folder, XDG_RUNTIME_DIR=folder)
    return subprocess.Popen([PROGRAM] + args, cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def end_time(proc, sig=signal.SIGTERM):
    """Seconds from the signal until the process is gone (None: still there after 10 s)."""
    t0 = time.monotonic()
    proc.send_signal(sig)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None
    return time.monotonic() - t0


def open_files(pid):
    names = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            names.add(os.readlink(f"/proc/{pid}/fd/{fd}"))
        except OSError:
            pass
    return names


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def displays(count, columns=100):
    out = []
    for i in range(count):
        out += ["QDNUMERICDISP",
                f"position x={(i % columns) * 90} y={(i // columns) * 40}",
                "size x=85 y=35", f'source "#{i % 100 + 1}"']
    return out


def udp_project(path, local, peer, count):
    lines = ["QDUDPPORT", 'ip "127.0.0.1"', f'port "{local}"', 'clientIp "127.0.0.1"',
             f'clientPort "{peer}"', "QDSHEET"]
    lines += displays(count)
    # A relay answers what comes on #1 on #200: the program's sign of life.
    lines += ["QDINOUT", "position x=0 y=4000", "size x=120 y=40",
              'inSource "#1"', 'outSource "#200"']
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def signal_during_load(folder):
    path = os.path.join(folder, "big.qndr")
    with open(path, "w") as f:  # ten full sheets
        for _ in range(10):
            f.write("\n".join(["QDSHEET"] + displays(10000)) + "\n")
    proc = start([path], folder)
    time.sleep(1.0)  # well inside the load of 100,000 instruments (several seconds)
    took = end_time(proc)
    check(took is not None and took < 1.5,
          f"SIGTERM during the load of 100,000 instruments ends the program ({took} s)")


def stacked_instruments(folder):
    """30,000 instruments on one spot overflowed the stack in Qt's painting of overlapping
    siblings (a crash on the edit page and in run mode): a sheet takes 20,000, the rest is
    refused with a notice, and the program runs on."""
    local, peer = free_udp_port(), free_udp_port()
    path = os.path.join(folder, "stacked.qndr")
    udp_project(path, local, peer, 0)  # the relay first on the sheet shown after the load
    with open(path, "a") as f:
        f.write("".join('QDNUMERICDISP\nposition x=10 y=10\nsize x=85 y=35\nsource "#1"\n'
                        for _ in range(30000)))
    proc = start([path, "-connect"], folder)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", peer))
    sock.settimeout(0.05)
    up = any(answers_on(sock, ("127.0.0.1", local), 1, 1.0) for _ in range(30))
    time.sleep(1.0)  # painted again and again meanwhile: the values change
    check(up and proc.poll() is None, "30,000 stacked instruments: no crash, the program answers")
    end_time(proc)
    sock.close()


def paths_that_are_no_files(folder):
    fifo = os.path.join(folder, "fifo.qndr")
    os.mkfifo(fifo)
    zero = os.path.join(folder, "zero.qndr")
    os.symlink("/dev/zero", zero)
    for path in (fifo, zero):
        proc = start([path], folder)
        time.sleep(1.5)
        busy = proc.poll() is None
        took = end_time(proc)
        check(busy and took is not None and took < 1.5,
              f"{os.path.basename(path)} is refused and SIGTERM ends the program ({took} s)")


def answers_on(sock, target, value, within):
    """The relay in udp_project answers #1F<value>; with #200F<value>; within the time."""
    sock.sendto(f"#1F{value};".encode(), target)
    deadline = time.monotonic() + within
    while time.monotonic() < deadline:
        try:
            if f"#200F{value};".encode() in sock.recv(65536):
                return True
        except socket.timeout:
            pass
    return False


def fifos_named_by_a_project(folder):
    """A FIFO as record file, console record file, picture and sheet background: a plain
    open would wait for a writer or reader for ever, and the ports would never start."""
    names = {}
    for what in ("record", "console", "picture", "background"):
        names[what] = os.path.join(folder, f"{what}.fifo")
        os.mkfifo(names[what])
    local, peer = free_udp_port(), free_udp_port()
    path = os.path.join(folder, "fifos.qndr")
    udp_project(path, local, peer, 1)
    with open(path) as f:
        text = f.read()
    text = text.replace("QDSHEET\n", f'QDGENERAL\nconsoleActive true\nconsoleRecActive true\n'
                        f'consoleRecFile "{names["console"]}"\nQDSHEET\n'
                        f'picFile "{names["background"]}"\n', 1)
    text += "\n".join(["QDFILEREC", "position x=0 y=100", "size x=200 y=60", 'source "#1"',
                       f'file "{names["record"]}"', "QDPICTURE", "position x=300 y=100",
                       "size x=100 y=100", f'picFile1 "{names["picture"]}"']) + "\n"
    with open(path, "w") as f:
        f.write(text)
    proc = start([path, "-connect"], folder)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", peer))
    sock.settimeout(0.05)
    up = any(answers_on(sock, ("127.0.0.1", local), 1, 1.0) for _ in range(10))
    check(up, "FIFOs as record file, console file, picture and background: the ports start")
    took = end_time(proc)
    check(took is not None and took < 1.5, f"... and SIGTERM ends the program ({took} s)")
    sock.close()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def many_sheets(folder):
    """Sheets load in linear time: the relay on the last of many sheets answers after a CPU
    time in proportion (0.3-0.4 ms per sheet; it was quadratic, 11 s for 10,000)."""
    count = 20000 if LONG else 10000
    local, peer = free_udp_port(), free_udp_port()
    path = os.path.join(folder, "sheets.qndr")
    udp_project(path, local, peer, 0)
    with open(path) as f:
        text = f.read()
    sheets = "".join(f'QDSHEET\nname "S{i}"\n' for i in range(count))
    text = text.replace("QDSHEET\n", sheets, 1)
    with open(path, "w") as f:
        f.write(text)
    proc = start([path, "-connect"], folder)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", peer))
    sock.settimeout(0.05)
    up = any(answers_on(sock, ("127.0.0.1", local), 1, 1.0) for _ in range(60))
    cpu = cpu_seconds(proc.pid)
    limit = count * 0.8e-3  # well below the 11 s that 10,000 sheets took
    check(up and cpu < limit, f"{count} sheets loaded and the program answers after "
          f"{cpu:.1f} s of CPU (limit {limit:.0f} s)")
    end_time(proc)
    sock.close()


def mqtt_relay_with_a_stalled_broker(folder):
    """A TCP device relayed into an MQTT port whose broker hangs (SIGSTOP): the port's queue
    is bounded whatever the broker does, so memory stays flat under a flood (it grew by
    5 MB/s). The run stands for a long one by its growth rate."""
    if not os.access("/usr/sbin/mosquitto", os.X_OK):
        check(False, "the Debian package mosquitto is installed")
        return
    broker_port, device_port = free_udp_port(), free_udp_port()  # free for TCP as well
    conf = os.path.join(folder, "mosquitto.conf")
    with open(conf, "w") as f:
        f.write(f"listener {broker_port} 127.0.0.1\npersistence false\nlog_dest none\n"
                "allow_anonymous true\n" + ("user root\n" if os.getuid() == 0 else ""))
    broker = subprocess.Popen(["/usr/sbin/mosquitto", "-c", conf],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = os.path.join(folder, "mqtt-relay.qndr")
    with open(path, "w") as f:
        f.write("\n".join([
            "QDTCPPORT", "mode server", 'ip "127.0.0.1"', f'port "{device_port}"',
            "QDMQTTPORT", 'host "127.0.0.1"', f'port "{broker_port}"', "QDSHEET",
            "QDINOUT", "position x=0 y=0", "size x=120 y=40", 'inSource "#1"',
            'outSource "#200"']) + "\n")
    time.sleep(0.5)
    proc = start([path, "-connect"], folder)
    device = None
    for _ in range(50):
        try:
            device = socket.create_connection(("127.0.0.1", device_port), timeout=1)
            break
        except OSError:
            time.sleep(0.1)
    check(device is not None, "the relay's TCP device connects")
    if device is None:
        end_time(proc)
        broker.kill()
        broker.wait()
        return
    time.sleep(0.5)
    broker.send_signal(signal.SIGSTOP)
    seconds = 60 if LONG else 8
    chunk = "".join(f"#1F{i};" for i in range(2000)).encode()
    samples, t0 = [], time.monotonic()
    device.settimeout(0.5)
    while time.monotonic() - t0 < seconds:
        try:
            device.sendall(chunk)
        except (socket.timeout, OSError):
            pass
        if time.monotonic() - t0 > seconds / 3:
            samples.append((time.monotonic(), rss_kb(proc.pid)))
    growth = (samples[-1][1] - min(v for _, v in samples)) / 1024 if samples else 0
    rate = growth / max(1e-3, samples[-1][0] - samples[0][0]) if samples else 0
    check(proc.poll() is None and growth < 5,
          f"MQTT relay with a stalled broker: memory flat under a flood "
          f"({growth:.1f} MB, {rate * 3600:.0f} MB per hour)")
    broker.send_signal(signal.SIGCONT)
    device.close()
    end_time(proc)
    broker.terminate()
    broker.wait()


def flood(folder):
    local, peer = free_udp_port(), free_udp_port()
    path = os.path.join(folder, "flood.qndr")
    udp_project(path, local, peer, 100)
    proc = start([path, "-connect"], folder)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", peer))
    sock.settimeout(0.05)
    target = ("127.0.0.1", local)

    def answers(value, within):
        sock.sendto(f"#1F{value};".encode(), target)
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            try:
                if f"#200F{value};".encode() in sock.recv(65536):
                    return True
            except socket.timeout:
                pass
        return False

    up = any(answers(1, 1.0) for _ in range(10))
    check(up, "the program connects and its relay answers")
    seconds = 60 if LONG else 6
    t0 = time.monotonic()
    samples = []
    sent = 0
    rng = random.Random(1)
    while time.monotonic() - t0 < seconds:
        for _ in range(200):
            ch = rng.randint(2, 100)
            sock.sendto(f"#{ch}F{rng.uniform(-1e6, 1e6):.3f};".encode(), target)
            sent += 1
        sock.setblocking(False)  # answers are drained without waiting: full rate
        try:
            while True:
                sock.recv(65536)
        except BlockingIOError:
            pass
        sock.settimeout(0.05)
        if time.monotonic() - t0 > seconds / 3 and len(samples) < sent // 2000:  # warm
            samples.append(rss_kb(proc.pid))
    growth = (max(samples) - min(samples)) / 1024 if samples else 0
    check(proc.poll() is None, f"no crash under a flood of {sent} commands in {seconds} s")
    check(growth < 5, f"resident memory flat after warm-up ({growth:.1f} MB)")
    check(answers(4242, 1.0), "after the flood the program answers within 1 s")

    # Random bytes, with valid commands standing alone among them.
    total = (10 if LONG else 1) * 1024 * 1024
    done, valid = 0, []
    while done < total:
        blob = rng.randbytes(rng.randint(1, 1400))
        sock.sendto(blob, target)
        done += len(blob)
        if rng.random() < 0.05:
            value = len(valid) + 10000
            valid.append(value)
            sock.sendto(f"#1F{value};".encode(), target)
        if done % 64 < 2:
            time.sleep(0.001)
    seen = set()
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        try:
            data = sock.recv(65536)
        except socket.timeout:
            continue
        for part in data.split(b";"):
            if part.startswith(b"#200F"):
                try:
                    seen.add(int(float(part[5:])))
                except ValueError:
                    pass
    missing = [v for v in valid if v not in seen]
    check(proc.poll() is None, f"no crash after {total // 1024} KB of random bytes")
    check(not missing, f"all {len(valid)} valid commands among them were processed "
          f"({len(missing)} missing)")
    took = end_time(proc)
    check(took is not None and took < 1.5, f"SIGTERM while connected ends the program ({took} s)")
    sock.close()


def serial_device_removed(folder):
    import pty
    import tty
    master, slave = pty.openpty()
    tty.setraw(master)
    device = os.ttyname(slave)
    os.close(slave)
    record = os.path.join(folder, "record.txt")
    path = os.path.join(folder, "serial.qndr")
    with open(path, "w") as f:
        f.write("\n".join(["QDCOMPORT", f'port "{device}"', "baudrate 115200", "QDSHEET",
                           "QDFILEREC", "position x=0 y=0", "size x=200 y=60",
                           'source "#1"', f'file "{record}"', "ordinal true"]) + "\n")
    proc = start([path, "-connect"], folder)
    time.sleep(2.0)
    count = 200000 if LONG else 20000
    data = "".join(f"#1F{i};" for i in range(1, count + 1)).encode()
    # Then random bytes with valid commands standing alone among them (a line break
    # before each, so no stray "/" makes one silent), and the last value once more.
    rng = random.Random(2)
    noise, valid = bytearray(), []
    while len(noise) < (10 if LONG else 1) * 1024 * 1024:
        noise += rng.randbytes(rng.randint(1, 2000))
        value = 1000000 + len(valid)
        valid.append(value)
        noise += f"\n#1F{value};".encode()
    data += bytes(noise) + f"\n#1F{count};".encode()
    written = 0
    os.set_blocking(master, False)
    deadline = time.monotonic() + 30
    while written < len(data) and time.monotonic() < deadline:
        try:
            written += os.write(master, data[written:written + 4096])
        except BlockingIOError:
            time.sleep(0.001)
    check(written == len(data), f"{count} commands written to the serial line")
    time.sleep(0.5)  # the line's last bytes reach the program
    check(device in open_files(proc.pid) and record in open_files(proc.pid),
          "connected: the device and the record file are open")
    os.close(master)  # the device is gone
    t0 = time.monotonic()
    # The hub notices the loss and disconnects: the device and the record file close.
    while time.monotonic() - t0 < 2 and {device, record} & open_files(proc.pid):
        time.sleep(0.001)
    closed = time.monotonic() - t0
    check(not {device, record} & open_files(proc.pid),
          f"device removed: disconnected, device and record file closed after "
          f"{closed * 1000:.0f} ms")
    last = ""
    while time.monotonic() - t0 < 2:
        try:
            with open(record) as f:
                lines = f.read().splitlines()
            last = lines[-1] if lines else ""
        except OSError:
            pass
        if last.endswith(f" {count}"):
            break
        time.sleep(0.05)
    took = time.monotonic() - t0
    check(last.endswith(f" {count}"),
          f"device removed under load: the recorder holds every value, flushed ({took:.2f} s)")
    recorded = set()
    with open(record) as f:
        for line in f:
            parts = line.split()
            if parts:
                try:
                    recorded.add(int(float(parts[-1])))
                except ValueError:
                    pass
    missing = [v for v in valid if v not in recorded]
    check(not missing and all(i in recorded for i in range(1, count + 1)),
          f"serial line: {count} commands and {len(valid)} among random bytes all recorded "
          f"({len(missing)} missing)")
    check(proc.poll() is None, "no crash when the device is removed")
    end_time(proc)


def main():
    with tempfile.TemporaryDirectory() as folder:
        signal_during_load(folder)
        paths_that_are_no_files(folder)
        stacked_instruments(folder)
        fifos_named_by_a_project(folder)
        many_sheets(folder)
        mqtt_relay_with_a_stalled_broker(folder)
        flood(folder)
        serial_device_removed(folder)
    if failures:
        print(f"{len(failures)} failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
