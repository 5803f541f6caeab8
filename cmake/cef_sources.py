#!/usr/bin/env python3
"""Prints, as a CMake list, the .cc files of the named source lists of a CEF
distribution's cef_paths.gypi and cef_paths2.gypi, as absolute paths."""
import ast
import os
import sys


def read_lists(path):
    with open(path, encoding="utf-8") as f:
        text = "\n".join(line for line in f if not line.lstrip().startswith("#"))
    return ast.literal_eval(text)["variables"]


def main():
    root, names = sys.argv[1], sys.argv[2:]
    lists = {}
    for gypi in ("cef_paths.gypi", "cef_paths2.gypi"):
        lists.update(read_lists(os.path.join(root, gypi)))
    files = []
    for name in names:
        if name not in lists:
            sys.exit(f"{name}: no such list in {root}")
        files += [os.path.join(root, f) for f in lists[name] if f.endswith(".cc")]
    print(";".join(files), end="")


if __name__ == "__main__":
    main()
