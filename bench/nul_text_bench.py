#!/usr/bin/env python3
"""bench/nul_text_bench.py: morvane-convert on texts dense with NUL bytes: seconds and peak memory.

usage: nul_text_bench.py PROGRAM [EMULATOR]   (the host's build/host/cli/morvane-convert, or a Windows
build with scripts/wine-run). 20 MB and 80 MB of NULs, and of a Cyrillic or a Latin letter and a NUL in turn, in code page
1251 and in UTF-8; four times the text should take about four times as long, in a small multiple of its
size (the memory is the program's; under an emulator, that of the emulator's own process).
"""
import os
import subprocess
import sys
import tempfile
import time


def run(command, path):
    """Exit status, seconds and the peak memory in MB of one run."""
    start = time.monotonic()
    with open(path, "rb") as text, open(os.devnull, "wb") as out:
        child = subprocess.Popen(command, stdin=text, stdout=out)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    return child.returncode, time.monotonic() - start, usage.ru_maxrss // 1024


def main():
    command = ([os.path.abspath(sys.argv[2])] if len(sys.argv) > 2 else []) + [os.path.abspath(sys.argv[1])]
    with tempfile.TemporaryDirectory() as work:
        # A Latin letter may start a passage of the default table on the way to Latin.
        units = (("NULs", b"\0"), ("letter, NUL", "а\0".encode("cp1251")), ("Latin, NUL", b"a\0"))
        for name, unit in units:
            for mode in (["--cp1251"], []):
                if not mode:
                    unit = unit.decode("cp1251").encode()
                times = []
                for megabytes in (20, 80):
                    path = os.path.join(work, "text")
                    with open(path, "wb") as f:
                        f.write(unit * (megabytes * 1000000 // len(unit)))
                    code, seconds, peak = run(command + ["--to-latin"] + mode, path)
                    times.append(seconds)
                    print(f"{name:12} {'cp1251' if mode else 'UTF-8':6} {megabytes:3} MB: {seconds:6.2f} s, "
                          f"peak {peak} MB, exit {code}")
                print(f"{'':12} four times the text took {times[1] / times[0]:.1f} times as long")


if __name__ == "__main__":
    main()
