#!/usr/bin/env python3
"""Writes the module-definition file of libcef.dll: every function named
cef_... that the given object files define, which is CEF's C API and
nothing else (the C++ classes behind it stay inside the library)."""
import argparse
import subprocess


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("objects", nargs="+")
    args = parser.parse_args()
    listing = subprocess.run([args.nm, "--defined-only", "--extern-only", *args.objects],
                             check=True, capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) != 3 or fields[1] != "T":
            continue
        # i686 symbols carry a leading underscore.
        name = fields[2][1:] if fields[2].startswith("_cef_") else fields[2]
        if name.startswith("cef_"):
            names.add(name)
    with open(args.output, "w", encoding="ascii") as f:
        f.write("LIBRARY libcef.dll\nEXPORTS\n")
        f.writelines(f"    {name}\n" for name in sorted(names))


if __name__ == "__main__":
    main()
