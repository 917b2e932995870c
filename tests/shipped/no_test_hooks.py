#!/usr/bin/env python3
"""no_test_hooks.py NM HOOK_OBJECTS PROGRAM...: fails when a program defines a symbol that the test hooks define.

HOOK_OBJECTS are the hook library's object files joined by '|'. The hooks' own functions are the symbols
those objects define outright; what the compiler emits for library templates (weak or in one-only
sections) is left out, since a shipped program may well hold the same instantiation.
"""
import subprocess
import sys


def defined_symbols(nm, path):
    """The global symbols that the file defines outright, demangled."""
    out = subprocess.run([nm, "--defined-only", "--extern-only", "--demangle", path], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split(maxsplit=2)
        if len(fields) == 3 and fields[1] in ("T", "D", "B", "R"):
            names.add(fields[2])
    return names


def main():
    nm, objects, programs = sys.argv[1], sys.argv[2].split("|"), sys.argv[3:]
    hooks = set()
    for obj in objects:
        hooks |= defined_symbols(nm, obj)
    hooks = {name for name in hooks if not name.startswith(("std::", "__gnu_cxx::"))}
    if not hooks:
        sys.exit(f"no hook symbols found in {objects}: nothing to check against")
    failed = False
    for program in programs:
        found = sorted(hooks & defined_symbols(nm, program))
        for name in found:
            print(f"{program}: test hook {name}")
        failed |= bool(found)
        if not found:
            print(f"{program}: none of the {len(hooks)} test hook symbols")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
