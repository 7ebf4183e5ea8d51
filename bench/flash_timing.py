#!/usr/bin/env python3
"""When a flash set's draws and clears reach a terminal, against their slots.

Runs an installed mipa on a pseudo-terminal (`taro f 3x15 1.5`: 15 numbers
in 1.5 s, ten sets a session), timestamps every byte it writes as this side of the
terminal reads it, and compares each draw and clear with its slot of the
schedule (slot k at k*4*ms/(4*count-1), shown for three quarters of it). The
first draw of a set is the set's anchor, so its error is 0 by definition and
left out. It measures when the writes arrive, not when a screen shows them.
Also the CPU time the program used while flashing (from /proc, user and
system) per second of flashing.

usage: flash_timing.py <installation folder> [sessions, default 1]"""
import os
import pty
import select
import sys
import time

SETS = 10  # a session's
ENTER = b"\x1b[?1049h\x1b[?25l"
LEAVE = b"\x1b[?25h\x1b[?1049l"
CLEAR = b"\x1b[H\x1b[2J"
DIGITS, COUNT, MS = 3, 15, 1500


def schedule():
    quarters = 4 * COUNT - 1
    events = []
    for k in range(COUNT):
        events.append(4 * k * MS // quarters)
        events.append((4 * k + 3) * MS // quarters)
    return events


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


class Terminal:
    def __init__(self, folder):
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(folder)
            os.execve("./mipa", ["./mipa", "taro", "f", f"{DIGITS}x{COUNT}", str(MS / 1000)],
                      {"HOME": folder, "PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
                       "TERM": "xterm"})
        self.pid, self.fd = pid, fd
        self.data = b""
        self.stamps = []  # (end offset in data, arrival in ns)
        self.pos = 0  # what the reads so far have looked at

    def read_until(self, text, timeout=10.0):
        end = time.monotonic() + timeout
        start = self.pos
        while text not in self.data[start:]:
            left = end - time.monotonic()
            if left <= 0:
                raise SystemExit(f"no {text!r} on the terminal:\n{self.data[-400:]!r}")
            if select.select([self.fd], [], [], left)[0]:
                chunk = os.read(self.fd, 65536)
                now = time.monotonic_ns()
                if not chunk:
                    raise SystemExit("the run ended")
                self.data += chunk
                self.stamps.append((len(self.data), now))
        at = self.data.index(text, start)
        self.pos = at + len(text)
        return at

    def arrival(self, offset):
        """When the byte at `offset` was read."""
        for end, ns in self.stamps:
            if end > offset:
                return ns
        raise ValueError(offset)

    def type(self, keys):
        os.write(self.fd, keys)


def flash_session(folder, want, errors):
    """One session of SETS sets; returns its CPU seconds and its seconds of flashing."""
    term = Terminal(folder)
    hz = os.sysconf("SC_CLK_TCK")
    cpu = 0
    flashing_ns = 0
    for _ in range(SETS):
        term.read_until("始めるにはEnterキーを押してください。".encode())
        before = cpu_ticks(term.pid)
        term.type(b"\r")
        begin = term.read_until(ENTER)
        end = term.read_until(LEAVE)
        after = cpu_ticks(term.pid)
        shown = term.data[begin:end]
        at, offsets = 0, []
        while True:
            at = shown.find(CLEAR, at)
            if at < 0:
                break
            offsets.append(begin + at + len(CLEAR) - 1)
            at += len(CLEAR)
        offsets = offsets[1:]  # the blank screen before the first number
        if len(offsets) != 2 * COUNT:
            raise SystemExit(f"{len(offsets)} draws and clears, not {2 * COUNT}")
        times = [term.arrival(o) for o in offsets]
        for k in range(1, len(times)):
            errors.append((times[k] - times[0]) / 1e6 - want[k])
        cpu += after - before
        flashing_ns += times[-1] - times[0] + 1_000_000_000  # with the blank second before
        term.read_until("答えは？: ".encode())
        term.type(b"0\r")
    term.read_until("終了するにはEnterキーを押してください。".encode())
    term.type(b"\r")
    os.waitpid(term.pid, 0)
    return cpu / hz, flashing_ns / 1e9


def main():
    folder = os.path.abspath(sys.argv[1])
    sessions = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    os.makedirs(os.path.join(folder, "dat", "taro"), exist_ok=True)
    with open(os.path.join(folder, "dat", "taro", "taro.txt"), "w") as f:
        f.write("5\t\t\t\t# kyuu\n10.0\n10.0\n10.0\n")
    want = schedule()
    errors = []
    cpu = flashing = 0.0
    for _ in range(sessions):
        c, w = flash_session(folder, want, errors)
        cpu += c
        flashing += w
    absolute = [abs(e) for e in errors]
    print(f"flash 3x15 in 1.5 s, {sessions * SETS} sets, {len(errors)} draws and clears after each set's first:")
    print(f"  error of the write's arrival against its slot: mean {sum(absolute) / len(absolute):.2f} ms,"
          f" worst {max(absolute):.2f} ms, mean signed {sum(errors) / len(errors):+.2f} ms (goal: within 17 ms)")
    print(f"  CPU while flashing: {cpu * 1000:.0f} ms in {flashing:.1f} s"
          f" ({cpu / flashing * 100:.2f}% of one core)")


if __name__ == "__main__":
    main()
