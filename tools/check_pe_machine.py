#!/usr/bin/env python3
"""Checks that every .exe and .dll under the given folders is a PE image for
one machine type, read from the COFF header's Machine field. For i386 every
program (but CMake's compiler probes) must also be linked as CEF's 32-bit
hosts are: large-address-aware, with a main-thread stack reserve of at least
1.5 MiB.

    check_pe_machine.py {i386|x86-64} FOLDER...

Exits with 1 when a file is not a PE image, is for another machine or lacks
those header fields, or when the folders hold no .exe or .dll at all."""
import pathlib
import struct
import sys

MACHINES = {"i386": 0x014C, "x86-64": 0x8664}
LARGE_ADDRESS_AWARE = 0x0020
# CEF's 32-bit programs need this much stack on the main thread.
MIN_STACK_RESERVE = 1536 * 1024
PE32_MAGIC = 0x10B


def headers_of(path):
    """(Machine, Characteristics, SizeOfStackReserve or None) of a PE image,
    or None when the file is not one."""
    with open(path, "rb") as f:
        dos = f.read(64)
        if len(dos) < 64 or dos[:2] != b"MZ":
            return None
        (pe_offset,) = struct.unpack_from("<I", dos, 0x3C)
        f.seek(pe_offset)
        header = f.read(24 + 80)
    if len(header) < 24 or header[:4] != b"PE\0\0":
        return None
    (machine,) = struct.unpack_from("<H", header, 4)
    (characteristics,) = struct.unpack_from("<H", header, 22)
    stack = None
    if len(header) >= 24 + 76 and struct.unpack_from("<H", header, 24)[0] == PE32_MAGIC:
        stack = struct.unpack_from("<I", header, 24 + 72)[0]
    return machine, characteristics, stack


def link_faults(headers):
    """What a 32-bit program lacks of the way CEF's 32-bit hosts are linked."""
    _, characteristics, stack = headers
    faults = []
    if not characteristics & LARGE_ADDRESS_AWARE:
        faults.append("not large-address-aware")
    if stack is None or stack < MIN_STACK_RESERVE:
        faults.append(f"stack reserve {stack} below {MIN_STACK_RESERVE}")
    return faults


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
            headers = headers_of(path)
            machine = headers[0] if headers else None
            if machine != want:
                found = "not a PE image" if machine is None else names.get(machine, hex(machine))
                wrong.append(f"{path}: {found}")
            elif argv[1] == "i386" and path.suffix.lower() == ".exe" and \
                    "CMakeFiles" not in path.parts:  # not CMake's own compiler probes
                wrong += [f"{path}: {fault}" for fault in link_faults(headers)]
    for line in wrong:
        print(f"not as {argv[1]} images must be: {line}", file=sys.stderr)
    if checked == 0:
        print(f"no .exe or .dll under {' '.join(argv[2:])}", file=sys.stderr)
        return 1
    if wrong:
        print(f"{len(wrong)} faults in {checked} .exe/.dll files", file=sys.stderr)
        return 1
    print(f"{checked} .exe/.dll files are {argv[1]} PE images")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
