#!/usr/bin/env python3
"""Checks that every .exe and .dll under the given folders is a PE image for
one machine type, read from the COFF header's Machine field.

    check_pe_machine.py {i386|x86-64} FOLDER...

Exits with 1 when a file is not a PE image, is for another machine, or when
the folders hold no .exe or .dll at all."""
import pathlib
import struct
import sys

MACHINES = {"i386": 0x014C, "x86-64": 0x8664}


def machine_of(path):
    """The Machine field of a PE image, or None when the file is not one."""
    with open(path, "rb") as f:
        dos = f.read(64)
        if len(dos) < 64 or dos[:2] != b"MZ":
            return None
        (pe_offset,) = struct.unpack_from("<I", dos, 0x3C)
        f.seek(pe_offset)
        header = f.read(6)
    if len(header) < 6 or header[:4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", header, 4)[0]


def main(argv):
    if len(argv) < 3 or argv[1] not in MACHINES:
        print(__doc__, file=sys.stderr)
        return 2
    want = MACHINES[argv[1]]
    names = {value: name for name, value in MACHINES.items()}
    checked = 0
    wrong = []
    for folder in argv[2:]:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix.lower() not in (".exe", ".dll") or not path.is_file():
                continue
            checked += 1
            machine = machine_of(path)
            if machine != want:
                found = "not a PE image" if machine is None else names.get(machine, hex(machine))
                wrong.append(f"{path}: {found}")
    for line in wrong:
        print(f"not {argv[1]}: {line}", file=sys.stderr)
    if checked == 0:
        print(f"no .exe or .dll under {' '.join(argv[2:])}", file=sys.stderr)
        return 1
    if wrong:
        print(f"{len(wrong)} of {checked} .exe/.dll files are not {argv[1]} PE images",
              file=sys.stderr)
        return 1
    print(f"{checked} .exe/.dll files are {argv[1]} PE images")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
