#!/usr/bin/env python3
"""Links a program keeping unwind information only for the functions it keeps.

GNU ld for PE keeps every .eh_frame section, and each one refers to its
function, so --gc-sections can drop no function that has unwind information
(nearly all C++ code). This links once with the unwind information of COMDAT
functions left to the collector, reads from the map which functions stayed,
and links again keeping exactly their unwind information, until the set of
kept functions no longer changes.

Usage: link_live_unwind.py LD -- LINK_COMMAND...  (LD: the linker the command runs)
"""
import os
import re
import subprocess
import sys

SECTION = re.compile(r"^ \.text(?:\.unlikely|\.startup)?\$(\S+)")


def default_script(ld):
    verbose = subprocess.run([ld, "--verbose"], check=True, capture_output=True, text=True).stdout
    return verbose.split("=" * 50)[1].strip("=\n")


def kept_functions(map_file):
    kept = set()
    with open(map_file) as lines:
        for line in lines:
            if line.startswith("Linker script and memory map"):
                break
        for line in lines:
            match = SECTION.match(line)
            if match:
                kept.add(match.group(1))
    return kept


def main():
    ld, command = sys.argv[1], sys.argv[sys.argv.index("--") + 1:]
    output = command[command.index("-o") + 1]
    script, map_file = output + ".ld", output + ".map"
    default = default_script(ld)
    keep_all = "KEEP(*(.eh_frame*))"
    if keep_all not in default:
        sys.exit(f"link_live_unwind.py: {ld}'s script keeps unwind information otherwise than expected")
    kept = None
    while True:
        rules = "".join(f" KEEP(*(.eh_frame${name}))" for name in sorted(kept or ()))
        with open(script, "w") as out:
            out.write(default.replace(keep_all, "KEEP(*(.eh_frame)) *(.eh_frame$*)" + rules))
        linked = subprocess.run(command + [f"-Wl,-T,{script}", f"-Wl,-Map,{map_file}"])
        if linked.returncode != 0:
            sys.exit(linked.returncode)
        now = kept_functions(map_file)
        if now == kept:
            break
        kept = now
    os.remove(script)
    os.remove(map_file)


if __name__ == "__main__":
    main()
