#!/usr/bin/env python3
"""Every program and DLL beside the launcher, the C++ runtime DLLs included,
has page-aligned sections in its file (Wine then maps it from the file
instead of reading it into private memory), and the C++ runtime DLLs, copied
from the toolchain, carry no debug sections (they are part of the loaded
image: 19 MB of libstdc++'s 21).

    image_layout_test.py OBJDUMP BIN_DIR
"""
import pathlib
import re
import subprocess
import sys

PAGE = 0x1000
RUNTIME = ["libstdc++-6.dll", "libgcc_s_seh-1.dll", "libgcc_s_dw2-1.dll", "libwinpthread-1.dll"]


def objdump(tool, *args):
    return subprocess.run([tool, *args], check=True, capture_output=True, text=True).stdout


def faults(tool, image):
    """What is wrong with one image's layout; empty when nothing is."""
    found = []
    match = re.search(r"^FileAlignment\s+([0-9a-fA-F]+)", objdump(tool, "-p", str(image)), re.M)
    if not match or int(match.group(1), 16) != PAGE:
        found.append(f"file alignment {match.group(1) if match else 'unknown'}, not {PAGE:#x}")
    if image.name not in RUNTIME:
        return found
    debug = sorted(set(re.findall(r"\s(\.debug_\w+)\s", objdump(tool, "-h", str(image)))))
    if debug:
        found.append("debug sections " + ", ".join(debug))
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    tool, bin_dir = argv[1], pathlib.Path(argv[2])
    images = sorted(p for p in bin_dir.iterdir() if p.suffix.lower() in (".exe", ".dll"))
    names = {p.name for p in images}
    failed = [f"{name}: missing" for name in ["libstdc++-6.dll", "hlvn.exe", "webhull.dll"]
              if name not in names]
    for image in images:
        failed += [f"{image.name}: {fault}" for fault in faults(tool, image)]
    for line in failed:
        print(line, file=sys.stderr)
    print(f"{len(images)} images checked, {len(failed)} faults")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
