#!/usr/bin/env python3
"""The lens while the pointer moves, against a floor that does the least a magnifier does, measured
from outside the Wine processes.

The pointer is moved through the X server (XTest), as a mouse moves it: along an ellipse around the
screen's centre at about 500 pixels a second, with 120 or 800 events a second. For each case this
script reads the CPU time that the Linux scheduler counted for the measured process, the Wine
server and the X server over the stretch, and prints each as a share of one core; the ratio is
(program + Wine server + X server) of the case against the floor of the same round, the median over
the rounds. The floor (bench_moving_floor) and each program are run in turn within a round, so that
each ratio compares runs made at nearly the same time on a machine whose speed drifts. At the end of
each stretch the process's resident memory is read. With a second program (the code before a
change), its rows are measured in the same rounds and each of its ratios is given too.

Usage: moving.py window|full ROUNDS SECONDS XSERVER_PID FLOOR.exe LATENCY.exe PROGRAM.exe [BEFORE.exe]
(with WINEPREFIX set). "window": a 600 x 150 lens at zoom 2 in modes 0, 1 and 2 at both rates, its
memory, and the pointer-to-lens latency; "full": full screen at zoom 2 in modes 0 and 1 at 120
events a second on the display as it is. The measured processes, the Wine server and the X server
are pinned to the processors in OPTIVANE_BENCH_CPUS (default 2,3), the pointer's driver to
OPTIVANE_BENCH_DRIVER_CPU (default 4).
"""
import ctypes
import math
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rest import newest_process, process_cpu_ns, wine_server_pid  # noqa: E402

CPUS = os.environ.get("OPTIVANE_BENCH_CPUS", "2,3")
DRIVER_CPU = os.environ.get("OPTIVANE_BENCH_DRIVER_CPU", "4")
PROGRAM_SETTLE = 7.5  # the start-up caption shows the bar for 6 s


def pin(pid, cpus=CPUS):
    if pid:
        subprocess.run(["taskset", "-apc", cpus, str(pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Pointer:
    """Moves the X pointer from a thread of this process, through XTest."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
        self.x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(None)
        if not self.dpy:
            raise RuntimeError("no X display")
        screen = self.x11.XDefaultScreen(self.dpy)
        self.width = self.x11.XDisplayWidth(self.dpy, screen)
        self.height = self.x11.XDisplayHeight(self.dpy, screen)
        self.running = False
        self.thread = None
        self.events = 0

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.x11.XFlush(self.dpy)

    def centre(self):
        self.move(self.width // 2, self.height // 2)

    def start(self, rate):
        self.running = True
        self.events = 0
        self.thread = threading.Thread(target=self._run, args=(rate,), daemon=True)
        self.thread.start()

    def stop(self):
        self.running = False
        if self.thread:
            self.thread.join()
        return self.events

    def _run(self, rate):
        period = 1.0 / rate
        cx, cy = self.width / 2, self.height / 2
        rx, ry = min(300, self.width / 4), min(150, self.height / 4)
        circumference = 2 * math.pi * math.sqrt((rx * rx + ry * ry) / 2)
        step = 2 * math.pi * 500.0 / circumference / rate  # about 500 pixels a second
        angle = 0.0
        nxt = time.perf_counter()
        while self.running:
            angle += step
            self.move(cx + rx * math.cos(angle), cy + ry * math.sin(angle))
            self.events += 1
            nxt += period
            while True:
                left = nxt - time.perf_counter()
                if left <= 0:
                    break
                if left > 0.002:
                    time.sleep(left - 0.0015)


def cpu_ns(pids):
    return [process_cpu_ns(p) if p else None for p in pids]


def memory_kib(pid):
    found = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "RssAnon", "RssFile"):
                    found[key] = int(value.split()[0])
    except OSError:
        pass
    return found


def wait_process(name, prefix, after, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pid = newest_process(name, prefix)
        if pid and pid != after:
            return pid
        time.sleep(0.05)
    return None


def measure(pointer, pid, xserver, rates, seconds):
    """For each rate: the shares of one core (program, Wine server, X server), the events a second
    and the memory at the end."""
    prefix = os.environ.get("WINEPREFIX", "")
    out = []
    for rate in rates:
        server = wine_server_pid(prefix)
        pids = [pid, server, xserver]
        pointer.start(rate)
        time.sleep(0.5)
        t0, c0 = time.monotonic_ns(), cpu_ns(pids)
        e0 = pointer.events
        time.sleep(seconds)
        t1, c1 = time.monotonic_ns(), cpu_ns(pids)
        e1 = pointer.events
        memory = memory_kib(pid)
        pointer.stop()
        wall = t1 - t0
        shares = [100.0 * (b - a) / wall if a is not None and b is not None else None for a, b in zip(c0, c1)]
        out.append((shares, (e1 - e0) * 1e9 / wall, memory))
        time.sleep(0.3)
    return out


def run_floor(floor_exe, width, height, pointer, xserver, rates, seconds):
    prefix = os.environ.get("WINEPREFIX", "")
    total = 2.0 + len(rates) * (seconds + 1.0) + 1.0
    old = newest_process("bench_moving_floor.exe", prefix)
    pointer.centre()
    process = subprocess.Popen(["taskset", "-c", CPUS, "wine", floor_exe, str(width), str(height), "2", str(total)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = wait_process("bench_moving_floor.exe", prefix, old)
    time.sleep(1.5)
    result = measure(pointer, pid, xserver, rates, seconds)
    process.wait()
    return result


def write_ini(folder, mode, full):
    path = os.path.join(folder, f"moving-{mode}-{full}.ini")
    with open(path, "w", newline="") as f:
        f.write(f"[Program]\r\nzoom=2.000000\r\ncx=600\r\ncy=150\r\nzoom_mode={mode}\r\nfull_screen={full}\r\n")
    return "Z:" + path.replace("/", "\\")


def start_program(exe, ini):
    prefix = os.environ.get("WINEPREFIX", "")
    old = newest_process("Optivane.exe", prefix)
    process = subprocess.Popen(["taskset", "-c", CPUS, "wine", exe, f"ini_path={ini}"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid = wait_process("Optivane.exe", prefix, old)
    return process, pid


def end_program(process, pid):
    if pid:
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
    time.sleep(0.5)


def run_program(exe, ini, pointer, xserver, rates, seconds):
    pointer.centre()
    process, pid = start_program(exe, ini)
    time.sleep(PROGRAM_SETTLE)
    result = measure(pointer, pid, xserver, rates, seconds)
    end_program(process, pid)
    return result


def run_latency(exe, ini, latency_exe, count):
    process, pid = start_program(exe, ini)
    time.sleep(PROGRAM_SETTLE)
    out = subprocess.run(["taskset", "-c", DRIVER_CPU, "wine", latency_exe, str(count)], capture_output=True,
                         text=True).stdout
    end_program(process, pid)
    figures = {}
    for line in out.splitlines():
        words = line.split()
        if len(words) == 4:
            figures[words[0]] = (int(words[1]), float(words[2]), float(words[3]))
    return figures


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def fmt(value, unit=""):
    return "    -" if value is None else f"{value:6.2f}{unit}"


def total(shares):
    return sum(s for s in shares if s is not None) if shares and shares[0] is not None else None


def main():
    if len(sys.argv) < 8:
        print(__doc__.strip().split("\n\n")[-1].splitlines()[0], file=sys.stderr)
        return 2
    what, rounds, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    xserver = int(sys.argv[4]) if sys.argv[4] else None
    floor_exe, latency_exe, program_exe = sys.argv[5], sys.argv[6], sys.argv[7]
    before_exe = sys.argv[8] if len(sys.argv) > 8 else None
    os.sched_setaffinity(0, {int(c) for c in DRIVER_CPU.split(",")})
    pin(xserver)
    prefix = os.environ.get("WINEPREFIX", "")
    subprocess.run(["wineserver", "-p"], check=False)
    pin(wine_server_pid(prefix))
    pointer = Pointer()
    folder = tempfile.mkdtemp(prefix="optivane-moving-")
    programs = [("after", program_exe)] + ([("before", before_exe)] if before_exe else [])

    if what == "window":
        cases = [(m, 0) for m in (0, 1, 2)]
        rates = [120, 800]
        size = (600, 150)
    else:
        cases = [(m, 1) for m in (0, 1)]
        rates = [120]
        size = (0, 0)
    # figure key -> list over rounds of (shares, events a second, memory)
    rows = {}
    # A first run not counted: the first program of a prefix also starts Wine's own programs.
    run_floor(floor_exe, size[0], size[1], pointer, xserver, rates[:1], 1.0)
    for _ in range(rounds):
        for rate, result in zip(rates, run_floor(floor_exe, size[0], size[1], pointer, xserver, rates, seconds)):
            rows.setdefault(("floor", rate), []).append(result)
        for mode, full in cases:
            ini = write_ini(folder, mode, full)
            for label, exe in programs:
                for rate, result in zip(rates, run_program(exe, ini, pointer, xserver, rates, seconds)):
                    rows.setdefault((label, mode, rate), []).append(result)

    screen = f"{pointer.width} x {pointer.height}"
    kind = "lens 600 x 150, zoom 2" if what == "window" else f"full screen {screen}, zoom 2"
    print(f"{kind}, pointer moving; share of one core over {seconds:g} s, median of {rounds} rounds; "
          "ratio = (program + Wine server + X server) / the floor's, round by round, median")
    print(f"{'':34} {'events/s':>8} {'program':>8} {'server':>7} {'X':>7} {'total':>7} {'/floor':>7} "
          f"{'/before':>8} {'RSS MiB':>8} {'anon':>6}")
    for rate in rates:
        floors = rows[("floor", rate)]
        for key in [("floor", rate)] + [(label, m, rate) for m, _ in cases for label, _ in programs]:
            found = rows.get(key, [])
            if not found:
                continue
            name = "floor (StretchBlt, 20 ms)" if key[0] == "floor" else f"{key[0]}: mode {key[1]}"
            events = median([r[1] for r in found])
            program = median([r[0][0] for r in found])
            server = median([r[0][1] for r in found])
            xs = median([r[0][2] for r in found])
            tot = median([total(r[0]) for r in found])
            ratio = median([total(r[0]) / total(f[0]) if total(f[0]) else None for r, f in zip(found, floors)])
            vs_before = None
            if key[0] == "after" and ("before", key[1], rate) in rows:
                befores = rows[("before", key[1], rate)]
                vs_before = median([total(r[0]) / total(b[0]) if total(b[0]) else None for r, b in zip(found, befores)])
            rss = median([r[2].get("VmRSS") for r in found])
            anon = median([r[2].get("RssAnon") for r in found])
            print(f"{name:34} {fmt(events):>8} {fmt(program):>8} {fmt(server):>7} {fmt(xs):>7} {fmt(tot):>7} "
                  f"{fmt(ratio if key[0] != 'floor' else None, 'x'):>7} {fmt(vs_before, 'x'):>8} "
                  f"{fmt(rss / 1024 if rss else None):>8} {fmt(anon / 1024 if anon else None):>6}")
        floor_rss = median([r[2].get("VmRSS") for r in floors])
        for label, _ in programs:
            for m, _ in cases:
                found = rows.get((label, m, rate), [])
                rss = median([r[2].get("VmRSS") for r in found])
                if rss and floor_rss:
                    print(f"  resident memory {label}, mode {m} / floor: {rss / floor_rss:.2f}x "
                          f"({rss / 1024:.1f} / {floor_rss / 1024:.1f} MiB)")
        if what != "window":
            break

    if what == "window":
        print("pointer move until the lens has moved (ms; isolated moves 40-70 ms apart, and a stream of one every"
              " 8 ms), mode 0, lens 600 x 150; before and after in turn:")
        ini = write_ini(folder, 0, 0)
        lat = {}
        for _ in range(2):
            for label, exe in programs:
                for k, v in run_latency(exe, ini, latency_exe, 150).items():
                    lat.setdefault((label, k), []).append(v)
        for label, _ in programs:
            for k in ("isolated", "stream"):
                found = lat.get((label, k), [])
                if found:
                    print(f"  {label:6} {k:8} median {median([f[1] for f in found]):6.2f}  "
                          f"p95 {median([f[2] for f in found]):6.2f}  ({sum(f[0] for f in found)} moves)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
