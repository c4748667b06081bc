#!/usr/bin/env python3
"""The lens at rest against its floor, measured from outside the Wine processes.

Runs, round after round, the floor program (one layered top-most window, a 20 ms timer that reads
the pointer and the key state once per tick) and the lens bench in its rest mode (modes 0, 1 and
2 in turn). Each announces on its standard output when a measured stretch begins and ends; this
script reads, at both marks, the CPU time that the Linux scheduler counted (in nanoseconds) for the
program's process, for the Wine server and for the X server, and prints each figure as a share of
one core with its ratio to the floor of the same round: the medians over the rounds.

A stretch announced as "begin NAME PROCESS" is measured on the newest process of that name in the
prefix instead of the announcing one: PROGRAM.exe announces so for the real program that it starts.

Usage: rest.py ROUNDS SECONDS FLOOR.exe LENS.exe [XSERVER_PID [PROGRAM.exe]]
(with WINEPREFIX set, so that the Wine server of that prefix is the one counted).
"""
import os
import statistics
import subprocess
import sys
import time


def process_cpu_ns(pid):
    """CPU time of every thread of a process, in nanoseconds; None when it is gone."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass  # a thread that ended in between
    except OSError:
        return None
    return total


def wine_server_pid(prefix):
    """The Wine server of this prefix (several may run on the machine)."""
    want = f"WINEPREFIX={prefix}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if want in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


def newest_process(name, prefix):
    """The process of this name (as the kernel shortens it) started last in this prefix."""
    want = f"WINEPREFIX={prefix}".encode()
    found, newest = None, -1
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                if f.read().strip() != name[:15]:
                    continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if want not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/stat") as f:
                started = int(f.read().rsplit(")", 1)[1].split()[19])
        except (OSError, ValueError, IndexError):
            continue
        if started > newest:
            found, newest = int(entry), started
    return found


def sample(pids):
    return time.monotonic_ns(), [process_cpu_ns(p) if p else None for p in pids]


def run(command, xserver):
    """Runs one program; for each stretch it announces, the share of one core (in %) used by the
    program, the Wine server and the X server."""
    figures = {}
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    begun = {}
    pids = []
    for line in process.stdout:
        words = line.split()
        if len(words) not in (2, 3):
            continue
        mark, name = words[:2]
        if mark == "begin":
            prefix = os.environ.get("WINEPREFIX", "")
            measured = newest_process(words[2], prefix) if len(words) == 3 else process.pid
            # The Wine server ends a while after its last program, so it is looked for each time.
            pids = [measured, wine_server_pid(prefix), xserver]
            begun[name] = sample(pids)
        elif mark == "end" and name in begun:
            t0, c0 = begun[name]
            t1, c1 = sample(pids)
            wall = t1 - t0
            shares = []
            for a, b in zip(c0, c1):
                shares.append(100.0 * (b - a) / wall if a is not None and b is not None else None)
            figures[name] = shares
    process.wait()
    return figures


def main():
    if len(sys.argv) < 5:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    rounds, seconds = int(sys.argv[1]), sys.argv[2]
    floor_exe, lens_exe = sys.argv[3], sys.argv[4]
    xserver = int(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[5] else None
    program_exe = sys.argv[6] if len(sys.argv) > 6 else None

    # One Wine server for all rounds, and a first run not counted: the first program of a prefix
    # also starts Wine's own background programs.
    subprocess.run(["wineserver", "-p"], check=False)
    run(["wine", floor_exe, "1"], xserver)

    names = ["floor", "mode0", "mode1", "mode2", "mode0follow", "mode1follow", "mode0lensfull", "mode0monitor",
             "mode1lensfull", "mode1monitor", "mode0wide", "mode0docked", "mode1wide", "mode1docked", "mode1widewin",
             "mode1dockedwin"]
    if program_exe:
        names += ["program0", "program1", "program2", "program0follow", "program1follow", "program2follow"]
    # figure name -> list over rounds of [program, wine server, X server] shares
    per_round = {n: [] for n in names}
    for _ in range(rounds):
        found = run(["wine", floor_exe, seconds], xserver)
        found.update(run(["wine", lens_exe, "rest", seconds], xserver))
        if program_exe:
            found.update(run(["wine", program_exe, seconds], xserver))
        for n in names:
            if n in found:
                per_round[n].append(found[n])

    def median(values):
        values = [v for v in values if v is not None]
        return statistics.median(values) if values else None

    def text(value, unit=" %"):
        return "    -   " if value is None else f"{value:6.2f}{unit}"

    labels = {
        "floor": "rest floor (one layered window, 20 ms timer)",
        "mode0": "mode 0, pointer at rest",
        "mode1": "mode 1, pointer at rest, GDI path",
        "mode2": "mode 2, pointer at rest, GDI path",
        "mode0follow": "mode 0 following the keyboard, at rest",
        "mode1follow": "mode 1 following the keyboard, at rest",
        "mode0lensfull": "mode 0, lens as large as the screen, at rest",
        "mode0monitor": "mode 0, full screen on one monitor, at rest",
        "mode1lensfull": "mode 1, lens as large as the screen, at rest",
        "mode1monitor": "mode 1, full screen on one monitor, at rest",
        "mode0wide": "mode 0, lens screen-wide x 150, at rest",
        "mode0docked": "mode 0, docked band of that size, at rest",
        "mode1wide": "mode 1, lens screen-wide x 150, at rest",
        "mode1docked": "mode 1, docked band of that size, at rest",
        "mode1widewin": "the same lens, Windows path, at rest",
        "mode1dockedwin": "the same band, Windows path, at rest",
        "program0": "Optivane.exe, mode 0, at rest",
        "program1": "Optivane.exe, mode 1, at rest",
        "program2": "Optivane.exe, mode 2, at rest",
        "program0follow": "Optivane.exe, mode 0 following, at rest",
        "program1follow": "Optivane.exe, mode 1 following, at rest",
        "program2follow": "Optivane.exe, mode 2 following, at rest",
    }
    print(f"share of one core over {seconds} s, median of {len(per_round['floor'])} rounds; "
          "ratio = figure / floor of the same round, median over the rounds")
    print(f"{'':46} {'program':>9} {'ratio':>7}   {'+ Wine server':>13} {'ratio':>7}   {'X server':>9}")
    floors = per_round["floor"]
    for n in names:
        if n == "program0":
            print("the real program, started on its own settings file, after its start-up caption:")
        rows = per_round[n]
        program = median([r[0] for r in rows])
        total = median([r[0] + r[1] if r[1] is not None else None for r in rows])
        xs = median([r[2] for r in rows])
        ratio_program = ratio_total = None
        if n != "floor" and len(rows) == len(floors):
            ratio_program = median([r[0] / f[0] if f[0] else None for r, f in zip(rows, floors)])
            ratio_total = median([(r[0] + r[1]) / (f[0] + f[1]) if r[1] is not None and f[1] else None
                                  for r, f in zip(rows, floors)])
        print(f"{labels[n]:46} {text(program):>9} {text(ratio_program, 'x') if n != 'floor' else '':>7}   "
              f"{text(total):>13} {text(ratio_total, 'x') if n != 'floor' else '':>7}   {text(xs):>9}")
    # Following the keyboard against the same mode without it, in the same round.
    for n, base in (("mode0follow", "mode0"), ("mode1follow", "mode1"), ("mode0monitor", "mode0lensfull"),
                    ("mode1monitor", "mode1lensfull"), ("mode0docked", "mode0wide"), ("mode1docked", "mode1wide"),
                    ("mode1dockedwin", "mode1widewin"), ("program0follow", "program0"),
                    ("program1follow", "program1"), ("program2follow", "program2")):
        rows, bases = per_round.get(n, []), per_round.get(base, [])
        if rows and len(rows) == len(bases):
            ratio = median([(r[0] + (r[1] or 0)) / (b[0] + (b[1] or 0)) if b[0] else None
                            for r, b in zip(rows, bases)])
            print(f"{labels[n]:46} {text(ratio, 'x')} of {base} (program + Wine server)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
